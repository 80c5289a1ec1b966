#pragma once
// The window controls, with the legacy toolkit's event rules.
//
// A Click runs when the value changes, from the user or from code, synchronously, before the
// setting code goes on:
//   CheckBox      on every change of its value; nothing when set to the value it has;
//   OptionButton  when it becomes selected; clearing one runs nothing. Option buttons with the
//                 same parent widget (window, frame or picture box) exclude each other;
//   ListBox/ComboBox when the selected entry changes (ListIndex), not for the same entry.
// Structural changes of a list (AddItem, RemoveItem, Clear) run no Click, as in the legacy
// toolkit. Never block signals to "load quietly": handlers are expected to run.
//
// Every control takes its legacy name as objectName, carries Tag and Index (its position in a
// control array, -1 when none) and is placed in twips (platform/twips.h). Enabled, Visible and
// SetFocus are QWidget's setEnabled, setVisible and setFocus; ui::Enabled and ui::Visible read the
// control's own flags the way the legacy properties did (see below).
//
// Key events: KeyDown(keyCode, shift) and KeyUp(keyCode, shift) carry legacy key codes (vbKey*);
// KeyPress(keyAscii) carries the character typed (its Unicode value; Enter 13, Backspace 8,
// Escape 27) before the control handles it: setting it to 0 swallows the key, another code types
// that character instead. Handlers connect with a direct connection (the default). Ctrl
// shortcuts (copy, paste ...) and Alt+letter (an access key, also one no control owns) type
// nothing and run no KeyPress; a text that comes in one piece (pasted with the keys, the edit
// menu or the middle button; an input method's commit, also one that replaces characters before
// the cursor) is typed through KeyPress character by character, MaxLength applying
// (platform/controlsupport.h, typeIn); a replacing commit that KeyPress refuses whole leaves the
// replaced characters. Text boxes and editable combos take only
// the characters a stored text may hold (sys::transferableChar), whatever the way in; the others
// are dropped before KeyPress sees them. Nothing is dropped into them with the mouse.
//
// GotFocus, LostFocus and Validate are registered with ui::FocusGuard (platform/focusguard.h).
//
// Invalid property values raise rt::RuntimeError with the legacy number (380 invalid property
// value, 381 invalid index, 383 read-only text).
#include "platform/entrylist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

class QKeyEvent;

namespace ui {

// ---------------------------------------------------------------- constants and helpers

enum CheckValue { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
enum ComboStyle { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
enum ShiftMask { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButtonMask { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum KeyCode {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF12 = 123
};

// The legacy Visible and Enabled properties: the control's own flag, whatever its container
// shows (a control inside a hidden frame is still "visible"; one inside a disabled frame is
// still "enabled").
bool Visible(const QWidget* w);
bool Enabled(const QWidget* w);

// Legacy key code of a key event (letters as capitals 65..90, digits 48..57, F1 112, ...);
// 0 for keys without one.
int keyCodeOf(const QKeyEvent* e);
// Legacy shift state: vbShiftMask | vbCtrlMask | vbAltMask.
int shiftOf(Qt::KeyboardModifiers m);
// Whether a key pressed with these modifiers types its character, as on the desktop: without
// Ctrl, Alt and the logo key, or with Ctrl and Alt together (AltGr where the platform reports it
// so; X11 reports AltGr as Qt::GroupSwitchModifier, which types). Alt alone belongs to access
// keys and Ctrl alone to shortcuts: such a key types nothing, even when no control owns it.
bool typingModifiers(Qt::KeyboardModifiers m);
// The KeyPress code of a key event: the typed character's code, Enter 13, Backspace 8,
// Escape 27; 0 for keys that type nothing (arrows, function keys, Ctrl shortcuts, Alt+letter,
// Tab).
int keyAsciiOf(const QKeyEvent* e);

// Tag and Index of every control.
class ControlProps {
  public:
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    int Index() const { return index_; }
    void setIndex(int index) { index_ = index; }

  private:
    QString tag_;
    int index_ = -1;
};

// ---------------------------------------------------------------- CheckBox

class CheckBox : public QCheckBox, public ControlProps {
    Q_OBJECT
  public:
    explicit CheckBox(QWidget* parent = nullptr, const QString& name = QString(),
                      const QString& caption = QString());
    // 0 unticked, 1 ticked, 2 greyed.
    int Value() const;
    // Runs Click when the value changes. Raises 380 for a value outside 0..2.
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

  signals:
    void Click();

  protected:
    void nextCheckState() override;
};

// ---------------------------------------------------------------- OptionButton

class OptionButton : public QRadioButton, public ControlProps {
    Q_OBJECT
  public:
    explicit OptionButton(QWidget* parent = nullptr, const QString& name = QString(),
                          const QString& caption = QString());
    bool Value() const { return isChecked(); }
    // Selecting clears the other option buttons of the same parent and then runs Click (only
    // when it was not selected). Clearing runs nothing.
    void setValue(bool value) { setChecked(value); }
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    // Whether the Click running now is the user's own choice (a click, Space or an arrow key)
    // rather than a value set by code.
    bool ChosenByUser() const { return byUser_ > 0; }

  signals:
    void Click();

  protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void onToggled(bool on);
    // Selects the button as the user's choice.
    void choose();
    int byUser_ = 0;
};

// ---------------------------------------------------------------- lists

// What the list box and the combo box share: their entries (List, ItemData, NewIndex, Sorted) and
// the Click rule. Box is the control; it declares Click and says which entry is selected
// (ListIndex).
template <class Box, class Widget> class ListControl : public Widget, public ControlProps {
  public:
    using Widget::Widget;

    int ListCount() const { return box()->count(); }
    // Entry text; "" outside the list.
    QString List(int index) const;
    void setList(int index, const QString& text);
    qint64 ItemData(int index) const;
    void setItemData(int index, qint64 data);
    // Index of the entry AddItem added last (-1 once it is gone).
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }

  protected:
    // How the widget keeps the entries' texts and data.
    virtual QString entryText(int index) const = 0;
    virtual void setEntryText(int index, const QString& text) = 0;
    virtual QVariant entryData(int index) const = 0;
    virtual void setEntryData(int index, const QVariant& data) = 0;

    // 381 unless index is an entry.
    void requireEntry(int index) const;
    // Where AddItem places an entry: at index (-1 = the end; 5 outside -1..count), or in
    // alphabetical order when Sorted (after the entries that sort equal to it).
    int insertPosition(const QString& text, int index) const;
    // Runs a structural change of the list: the selection it leaves runs no Click.
    template <class Change> void restructure(Change&& change) {
        ++internal_;
        change();
        --internal_;
        settle();
    }
    // Runs Click when the selected entry differs from the one reported last.
    void onCurrentChanged();
    // Takes the current selection as reported, without a Click.
    void settle();
    // Gives the widget the key of KeyPress code k (the handler's replacement) instead of e.
    void pressReplaced(QKeyEvent* e, int k);

    int reported_ = -1;
    int internal_ = 0; // > 0 while the list changes from inside
    int newIndex_ = -1;
    bool sorted_ = false;

  private:
    const Box* box() const { return static_cast<const Box*>(this); }
};

class ListBox;
class ComboBox;
extern template class ListControl<ListBox, QListView>;
extern template class ListControl<ComboBox, QComboBox>;

// An entry of a list box addressed the way item views address theirs (for code that locates an
// entry on the screen).
class ListBoxItem {
  public:
    ListBoxItem(const ListBox* box, int row) : box_(box), row_(row) {}
    int row() const { return row_; }
    QString text() const;
    bool isSelected() const;
    const ListBoxItem* operator->() const { return this; }

  private:
    const ListBox* box_;
    int row_;
};

// A list box (single selection). Once an entry is chosen the list keeps a choice, as the legacy
// list did: a user's gesture can choose another entry but never none (a click below the entries,
// Ctrl+click or Ctrl+Space on the chosen one change nothing and run no Click). Code still clears
// it with ListIndex = -1. DblClick runs for a double click on an entry only: one below the
// entries falls on none and runs nothing.
//
// The entries live in an EntryList the view reads on demand: a list of tens of thousands of
// entries costs no object per entry and draws only the rows shown.
class ListBox : public ListControl<ListBox, QListView> {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr, const QString& name = QString());

    // Adds an entry at index (-1 = the end; ignored when Sorted, which places it in
    // alphabetical order, letter case ignored). Returns its index, also kept in NewIndex.
    int AddItem(const QString& text, int index = -1);
    // Adds the entries, each with its item data, as AddItem at the end followed by ItemData would
    // for each in turn (Sorted places each in alphabetical order, after the entries that sort
    // equal to it, the ones added before included); NewIndex is the last one's index. The list
    // takes them in one change, so that a whole dictionary goes in at once.
    void AddItems(const QList<ListEntry>& entries);
    void AddItems(EntryBatch&& entries);
    void RemoveItem(int index);
    void Clear();
    // Selected entry (-1 none). Setting it runs Click when it changes; 380 outside -1..count-1.
    int ListIndex() const;
    void setListIndex(int index);
    // Text of the selected entry ("" when none).
    QString Text() const;
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int TopIndex() const;
    void setTopIndex(int index);
    // The entry under a vertical position in twips from the top of the list (-1 below the last).
    int ItemAtY(int yTwips) const;
    void setSorted(bool sorted);

    // The entries, as the view reads them.
    const EntryList& Entries() const { return *entries_; }
    int count() const { return entries_->count(); }
    // An entry as item views address theirs, and where it shows in the viewport.
    ListBoxItem item(int row) const { return ListBoxItem(this, row); }
    QRect visualItemRect(const ListBoxItem& item) const;
    int currentRow() const;

  signals:
    void Click();
    void DblClick();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void MouseMove(int button, int shift, int xTwips, int yTwips);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* e = nullptr) const override;
    QString entryText(int index) const override;
    void setEntryText(int index, const QString& text) override;
    QVariant entryData(int index) const override;
    void setEntryData(int index, const QVariant& data) override;

  private:
    // Makes `row` the current and selected entry (-1: none), as the user's own choice would.
    void setCurrentRow(int row);
    // After the entries moved: the entry that was selected (old row) selected again where it went.
    void reselect(int oldSelected, const std::vector<int>& newRowOf);
    EntryList* entries_;
};

class ComboBox : public ListControl<ComboBox, QComboBox> {
    Q_OBJECT
  public:
    // The legacy default style is the editable drop-down combo; selection-only lists pass
    // vbComboDropdownList.
    explicit ComboBox(QWidget* parent = nullptr, const QString& name = QString(),
                      int style = vbComboDropdown);
    int Style() const { return style_; }

    int AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    // Empties the list (and the text of an editable combo).
    void Clear();
    // Selected entry (-1 none; an editable combo whose text was typed over has none).
    int ListIndex() const;
    void setListIndex(int index);
    // The text shown: the selected entry's text, or what was typed in an editable combo.
    QString Text() const;
    // Editable: replaces the text (Change runs); it shows from its start, as the text of an entry
    // chosen does. Drop-down list: selects the entry with this text (letter case ignored), raising
    // 383 when none has it.
    void setText(const QString& text);
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    void setSorted(bool sorted);
    // 0 = no limit. Limits typing and pasting into an editable combo; setText is not limited.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }

  signals:
    void Click();
    void DblClick();
    // The text of an editable combo changed (user or code).
    void Change();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QString entryText(int index) const override;
    void setEntryText(int index, const QString& text) override;
    QVariant entryData(int index) const override;
    void setEntryData(int index, const QVariant& data) override;

  private:
    bool handleKey(QKeyEvent* e);
    void pasteText(const QString& text);
    void typeCode(int code);
    void composeInput(QInputMethodEvent* e);
    int style_;
    bool locked_ = false;
    int maxLength_ = 0;
};

// ---------------------------------------------------------------- text boxes

// What the one-line and the multi-line text box share: MaxLength and Locked, the key events
// (KeyDown; KeyPress before the box types the character; KeyUp), pasting and composed characters
// typed through KeyPress, and the edit menu. Box is the control; it declares the signals.
template <class Box, class Edit> class TextControl : public Edit, public ControlProps {
  public:
    using Edit::Edit;

    // 0 = no limit. Limits typing and pasting.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
    bool Locked() const { return this->isReadOnly(); }
    void setLocked(bool locked) { this->setReadOnly(locked); }
    // Pastes the clipboard text as if each character were typed (KeyPress and MaxLength apply).
    void pasteFiltered();
    // Types text as the user would: each character passes KeyPress first.
    virtual void typeText(const QString& text) = 0;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The middle button pastes the mouse selection (X11's primary selection).
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Types pasted text through KeyPress, as much of it as the box takes.
    virtual void pasteText(const QString& text) = 0;
    // Acts on a (possibly replaced) KeyPress code; original is the key event when unchanged.
    virtual void typeCode(int code, QKeyEvent* original) = 0;

    int maxLength_ = 0;
};

class TextBox;
class MultiLineTextBox;
extern template class TextControl<TextBox, QLineEdit>;
extern template class TextControl<MultiLineTextBox, QPlainTextEdit>;

class TextBox : public TextControl<TextBox, QLineEdit> {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent = nullptr, const QString& name = QString());

    QString Text() const { return text(); }
    // Not limited by MaxLength (as in the legacy toolkit, only typing is). Change runs when
    // the text changes. The text shows from its start (a handler of the user's own edit of the
    // box leaves the cursor at the typing point).
    void setText(const QString& text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }
    // Replaces the selection (or inserts at the cursor), not filtered.
    void setSelText(const QString& text);
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);
    void typeText(const QString& text) override;

  signals:
    void Change();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void Click();
    void DblClick();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void pasteText(const QString& text) override;
    void typeCode(int code, QKeyEvent* original) override;
    bool insertTyped(const QString& s);
    QString passwordChar_;
};

// A text box of several lines (legacy MultiLine = True) with the same members.
class MultiLineTextBox : public TextControl<MultiLineTextBox, QPlainTextEdit> {
    Q_OBJECT
  public:
    explicit MultiLineTextBox(QWidget* parent = nullptr, const QString& name = QString());

    // Line breaks read as "\r\n", as the legacy control returned them.
    QString Text() const;
    void setText(const QString& text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    void typeText(const QString& text) override;

  signals:
    void Change();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
    void insertFromMimeData(const QMimeData* source) override;

  private:
    void pasteText(const QString& text) override;
    void typeCode(int code, QKeyEvent* original) override;
    bool insertTyped(const QString& s);
    int length() const; // in legacy characters (a line break counts 2)
};

// ---------------------------------------------------------------- Label, buttons, containers

class Label : public QLabel, public ControlProps {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent = nullptr, const QString& name = QString(),
                   const QString& caption = QString());
    QString Caption() const { return caption_; }
    // "&x" shows x underlined, "&&" a single "&"; the text is plain (no markup).
    void setCaption(const QString& c);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool on);
    void setForeColor(const QColor& c);

  signals:
    void Click();
    void DblClick();
    void MouseMove(int button, int shift, int xTwips, int yTwips);

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QString caption_;
};

class CommandButton : public QPushButton, public ControlProps {
    Q_OBJECT
  public:
    explicit CommandButton(QWidget* parent = nullptr, const QString& name = QString(),
                           const QString& caption = QString());
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    // Enter anywhere in the window presses the Default button (unless the focused control
    // uses Enter itself, as another button does); Escape presses the Cancel button. One
    // Default and one Cancel per window: setting it clears the others.
    bool Default() const { return default_; }
    void setDefault(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on);
    // When true (the default) a press first runs the pending field check of the window
    // (ui::runPendingValidation) and runs no Click when the check keeps the focus. A press by
    // keyboard (access key, Enter, Escape) acts only where a click would: the focus moves to the
    // button first and the press is dropped when the field left refuses or shows a box. When
    // false (a Cancelar), it takes the focus and acts without the field's checks (FocusGuard).
    bool CausesValidation() const;
    void setCausesValidation(bool on);
    // Setting true presses the button from code (runs Click, through the same check).
    void setValue(bool press);

  signals:
    void Click();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void onClicked();
    bool focusForPress(Qt::FocusReason reason);
    void watchHost();
    QWidget* host() const;
    bool default_ = false;
    bool cancel_ = false;
    QPointer<QWidget> watched_;
};

class Frame : public QGroupBox, public ControlProps {
    Q_OBJECT
  public:
    explicit Frame(QWidget* parent = nullptr, const QString& name = QString(),
                   const QString& caption = QString());
    QString Caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
};

// A panel that holds other controls (and optionally shows a picture).
class PictureBox : public QFrame, public ControlProps {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr, const QString& name = QString());
    // 0 none, 1 fixed single (a sunken border).
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int style);
    void setBackColor(const QColor& c);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& p);

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QPixmap picture_;
};

// A timer control. Fires Tick every Interval milliseconds while Enabled and Interval > 0
// (the legacy "Timer" event; a member cannot carry its class's name).
class Timer : public QObject, public ControlProps {
    Q_OBJECT
  public:
    explicit Timer(QObject* parent = nullptr, const QString& name = QString());
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

  signals:
    void Tick();

  private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// A vertical scroll bar. Change runs on every change of Value, from the user or from code;
// setting the value it has runs nothing. Values outside Min..Max raise 380.
class VScrollBar : public QScrollBar, public ControlProps {
    Q_OBJECT
  public:
    explicit VScrollBar(QWidget* parent = nullptr, const QString& name = QString());
    int Min() const { return minimum(); }
    void setMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void setMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    void setValue(int v);
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int v) { setPageStep(v); }

  signals:
    void Change();
};

// ---------------------------------------------------------------- ProgressBar

// A progress bar: Value runs from Min to Max (0 and 100 unless set). A value outside the range
// raises 380; setting Min or Max keeps Value inside the new range.
class ProgressBar : public QProgressBar, public ControlProps {
    Q_OBJECT
  public:
    explicit ProgressBar(QWidget* parent = nullptr, const QString& name = QString());
    int Min() const { return minimum(); }
    void setMin(int v);
    int Max() const { return maximum(); }
    void setMax(int v);
    int Value() const { return value(); }
    void setValue(int v);
    bool Visible() const { return !isHidden(); }
    void setVisible(bool on) override { QProgressBar::setVisible(on); }
};

} // namespace ui

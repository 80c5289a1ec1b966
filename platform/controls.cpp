/*
 * Adapts Qt widgets to the property names, value ranges, error numbers and signals of legacy form
 * controls. A key press first meets keyDownCancelled(), then keyAsciiOf() reduces it to a
 * character code, KeyPress offers that code to the program, which may change it or set it to 0,
 * and what remains is typed. Pastes and input-method commits are taken through the same filter.
 * The two list controls share ListControl, which remembers the selection last reported so that one
 * change gives one Click; the two text boxes share TextControl. Buttons go through FocusGuard
 * before they press, so that the field left is checked first.
 */
#include "platform/controls.h"

#include "platform/accesskeys.h"
#include "platform/controlsupport.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/nestedloop.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <type_traits>
#include <vector>

namespace ui {

namespace {

// Does not return, so code after a call to it can take the index as valid.
[[noreturn]] void invalidIndex() {
    throwError(381, "Invalid property array index");
}
[[noreturn]] void invalidCall() {
    throwError(rt::errInvalidCall, "Invalid procedure call or argument");
}

// What an editor allows at the moment its menu opens, with the calls that carry it out. The flags
// are a snapshot and are not refreshed while the menu is open. A function left empty gives a
// disabled entry.
struct EditActions {
    bool readOnly = false;
    bool hasSelection = false;
    bool canUndo = false;
    bool canRedo = false;
    bool canCopy = true;
    std::function<void()> undo, redo, cut, copy, paste, del, selectAll;
};

// The edit menu's actions on a Qt editor; paste is the box's own (through the key filter).
template <class Edit> EditActions commonEditActions(Edit* w) {
    // Fills what both editor classes offer under the same names; the editActionsOf() overloads add
    // the selection, undo state and deletion, which each class exposes differently. The calls hold
    // the bare pointer, so the result must not outlive the editor.
    EditActions a;
    a.readOnly = w->isReadOnly();
    a.undo = [w] { w->undo(); };
    a.redo = [w] { w->redo(); };
    a.cut = [w] { w->cut(); };
    a.copy = [w] { w->copy(); };
    a.selectAll = [w] { w->selectAll(); };
    return a;
}
EditActions editActionsOf(QLineEdit* w) {
    EditActions a = commonEditActions(w);
    a.hasSelection = w->hasSelectedText();
    a.canUndo = w->isUndoAvailable();
    a.canRedo = w->isRedoAvailable();
    // Under a password echo neither Cut nor Copy is offered, since either would put the hidden
    // text on the clipboard.
    a.canCopy = w->echoMode() == QLineEdit::Normal;
    a.del = [w] { w->del(); };
    return a;
}
EditActions editActionsOf(QPlainTextEdit* w) {
    EditActions a = commonEditActions(w);
    a.hasSelection = w->textCursor().hasSelection();
    a.canUndo = w->document()->isUndoAvailable();
    a.canRedo = w->document()->isRedoAvailable();
    // textCursor() gives a copy, but removing through it edits the document itself, and the
    // editor's own cursor follows.
    a.del = [w] { w->textCursor().removeSelectedText(); };
    return a;
}

// The edit menu of the text fields, in Portuguese; its paste goes through the key filter.
void execEditMenu(QWidget* owner, const QPoint& globalPos, const EditActions& a) {
    // Owned by the box, the menu goes with it should the box be destroyed meanwhile.
    const QPointer<QMenu> owned = new QMenu(owner);
    QMenu& menu = *owned;
    const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
    // The owner is the connection's context, so an action triggered after the owner is gone calls
    // nothing. An entry that cannot be used stays in the menu, greyed.
    auto add = [&](const QString& text, bool enabled, const std::function<void()>& fn) {
        QAction* act = menu.addAction(text);
        act->setEnabled(enabled && fn != nullptr);
        if (fn) QObject::connect(act, &QAction::triggered, owner, fn);
    };
    add(QStringLiteral("Desfazer"), !a.readOnly && a.canUndo, a.undo);
    add(QStringLiteral("Refazer"), !a.readOnly && a.canRedo, a.redo);
    menu.addSeparator();
    add(QStringLiteral("Recortar"), !a.readOnly && a.hasSelection && a.canCopy, a.cut);
    add(QStringLiteral("Copiar"), a.hasSelection && a.canCopy, a.copy);
    add(QStringLiteral("Colar"), !a.readOnly && clipboardText, a.paste);
    add(QStringLiteral("Excluir"), !a.readOnly && a.hasSelection, a.del);
    menu.addSeparator();
    add(QStringLiteral("Selecionar tudo"), true, a.selectAll);
    execMenu(menu, globalPos);
    // The pointer is null when the owner was destroyed while the menu was open and took the menu
    // along; the delete then does nothing. The owner may be gone here, so nothing may touch it
    // from this point on.
    delete owned.data();
}

} // namespace

// ---------------------------------------------------------------- helpers

bool Visible(const QWidget* w) {
    // Tells the control's own setting, not whether it is on screen: a control not hidden itself
    // counts as visible even while the window that holds it has yet to be shown.
    return w && !w->isHidden();
}
bool Enabled(const QWidget* w) {
    // The attribute is set by disabling the widget itself, not by a disabled parent. A field
    // inside a disabled frame therefore still reports true, where isEnabled() would say false.
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

// The masks add up: Ctrl+Shift gives vbCtrlMask | vbShiftMask. The Meta key has no mask here and
// leaves no trace in the result.
int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

// Gives the legacy key code of a key, or 0 for one with no counterpart here. It names the key, not
// the character typed: A gives 65 with or without Shift, and the modifiers are told separately by
// shiftOf().
int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k; // same codes, 65..90
    // The digits of the keypad have codes of their own: 7 on the main keys gives 55, 7 on the
    // keypad gives 96 + 7 = 103.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, Backtab. Both give the Tab code here, and the
    // Shift mask tells them apart.
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Asterisk:
        // Off the keypad the asterisk gives 56, the same code as the digit 8. In the same way Plus
        // and Equal share 187 below.
        return keypad ? 106 : 56;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 193;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Semicolon:
        return 191;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Apostrophe:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 226;
    case Qt::Key_BracketRight:
        return 221;
    default:
        return 0;
    }
}

// Whether the modifiers held still let a key type a character. Shift is not looked at. Ctrl or Alt
// alone makes a command, but the two together count as typing, because AltGr can arrive as that
// pair; with Meta held the answer is no.
bool typingModifiers(Qt::KeyboardModifiers m) {
    const Qt::KeyboardModifiers held = m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !held || held == (Qt::ControlModifier | Qt::AltModifier);
}

// The code KeyPress receives, or 0 when the key raises no KeyPress. Despite the name it is not
// limited to ASCII: é gives 233. Enter, Backspace and Escape are settled before the modifiers are
// looked at, so Ctrl+Backspace still gives 8.
int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    if (!typingModifiers(e->modifiers())) return 0;
    const QString t = e->text();
    // Empty text (arrows, function keys) and text of more than one UTF-16 unit give 0: a character
    // beyond the basic plane takes two units and does not fit one code.
    if (t.size() != 1) return 0;
    const char16_t c = t.at(0).unicode();
    // Control characters are left out, 127 among them, which is what Delete may carry as its text;
    // Delete thus goes on as an editing key without a KeyPress.
    if (c < 32 || c == 127 || QChar::isSurrogate(c)) return 0;
    return c;
}

// Whether the text a key carries must be kept out of a field. Text that sys::transferableText()
// accepts passes. Of the rest, a lone control character passes when it comes from an editing key
// or with Ctrl, Alt or Meta held, since Ctrl+A carries the character 1 and still has to reach the
// editor as a command.
bool typesRefused(const QKeyEvent* e) {
    const QString t = e->text();
    if (sys::transferableText(t)) return false;
    if (t.size() == 1 && (t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F)) {
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        }
    }
    return true;
}

// ---------------------------------------------------------------- text that comes in one piece

void removeAroundCursor(QLineEdit* edit, int start, int length) {
    // Start counts from the cursor, negative for what lies before it. The selection goes first,
    // because removing it moves the cursor the count starts from. With "abcde", the cursor at 3,
    // start -2 and length 2, from is 1 and to is 3: "bc" goes and "ade" stays. Both ends are
    // clamped, so a range reaching outside the text removes only what exists, and a negative
    // length removes nothing.
    if (edit->hasSelectedText()) edit->del();
    const int size = int(edit->text().size());
    const int from = std::clamp(edit->cursorPosition() + start, 0, size);
    const int to = std::clamp(from + length, from, size);
    if (to == from) return;
    edit->setSelection(from, to - from);
    edit->del();
}

void removeAroundCursor(QPlainTextEdit* edit, int start, int length) {
    QTextCursor c = edit->textCursor();
    c.removeSelectedText();
    // characterCount() includes the separator that closes the last block, so an empty document
    // counts 1; without the subtraction the range could end one position past the text.
    const int size = edit->document()->characterCount() - 1;
    const int from = std::clamp(c.position() + start, 0, size);
    c.setPosition(from);
    c.setPosition(std::clamp(from + length, from, size), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The cursor worked on is a copy; the editor takes its position only when it is handed back.
    edit->setTextCursor(c);
}

namespace {
// Kept inside a function so that it exists from the first call, whatever order static objects are
// set up in. The reference returned serves both the reader and the setter.
std::function<std::optional<QString>()>& mouseSelectionSource() {
    static std::function<std::optional<QString>()> source;
    return source;
}
} // namespace

// No value means that the platform has no mouse selection at all, which differs from an empty
// selection. A source set by setMouseSelectionSource() replaces the clipboard entirely; setting an
// empty function brings the clipboard back.
std::optional<QString> mouseSelection() {
    if (mouseSelectionSource()) return mouseSelectionSource()();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return std::nullopt;
    return clipboard->text(QClipboard::Selection);
}

void setMouseSelectionSource(std::function<std::optional<QString>()> source) {
    mouseSelectionSource() = std::move(source);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    // Click follows a change of state, whoever makes it: setValue() from code raises it as a mouse
    // click does, and setting the state the box already has raises nothing.
    connect(this, &QCheckBox::stateChanged, this, [this](int) { emit Click(); });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::setValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) invalidValue();
    // The box stays tristate from here on. nextCheckState() is what keeps a later click from
    // cycling through the grey state again.
    if (value == vbGrayed) setTristate(true);
    setCheckState(value == vbChecked  ? Qt::Checked
                  : value == vbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}

// A click ticks an unticked or greyed box and unticks a ticked one.
void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent) {
    setObjectName(name);
    // Exclusion is ours: Qt's own would refuse to clear a selected button from code.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, &OptionButton::onToggled);
}

// Buttons with the same direct parent form one group, so those inside a nested frame are a group
// apart. Clearing a sibling brings its own toggled(false) here, which returns at once: one choice
// gives one Click, and by then the siblings are already clear, so a handler finds a single button
// selected.
void OptionButton::onToggled(bool on) {
    if (!on) return;
    if (QWidget* p = parentWidget()) {
        const auto siblings = p->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly);
        for (OptionButton* o : siblings)
            if (o != this && o->isChecked()) o->setChecked(false);
    }
    emit Click();
}

// A click selects; clicking the selected button leaves it selected.
void OptionButton::nextCheckState() {
    if (!isChecked()) choose();
}

// byUser_ stays raised while setChecked() runs, which includes the Click handlers it calls, and
// the guard lowers it on every way out. It is a count and not a flag, so that a choice made inside
// another does not lower it too early.
void OptionButton::choose() {
    ++byUser_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{byUser_};
    setChecked(true);
}

// Arrow keys move to the next option button of the group and select it.
void OptionButton::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(e);
        return;
    }
    QList<OptionButton*> group;
    if (QWidget* p = parentWidget()) {
        const auto siblings = p->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly);
        // This button is taken whatever its state, so that its place in the group can be found;
        // the others are taken only if they can be used and seen.
        for (OptionButton* o : siblings)
            if (o == this || (o->isEnabled() && o->isVisibleTo(p))) group.append(o);
    }
    const int n = group.size();
    const int at = group.indexOf(this);
    // Accepted even with nowhere to go, so that the arrow does not travel on to the parent.
    e->accept();
    if (n < 2 || at < 0) return;
    // Adding n keeps the remainder from being negative: with three buttons, Up on the first gives
    // (0 - 1 + 3) % 3 = 2, the last one, and Down on the last gives (2 + 1 + 3) % 3 = 0.
    OptionButton* next = group.at((at + step + n) % n);
    next->setFocus(Qt::TabFocusReason);
    // Moving the focus can run the check of the field left. When the move is refused the selection
    // must stay where it was, so the focus goes first and the choice second.
    if (FocusGuard::instance().consumeRefused(next)) return;
    next->choose();
}

// ---------------------------------------------------------------- ListControl

template <class Box, class Widget> void ListControl<Box, Widget>::requireEntry(int index) const {
    if (index < 0 || index >= box()->count()) invalidIndex();
}

// Reading an entry outside the list gives an empty text, while setList(), ItemData() and
// setItemData() raise error 381 for the same index.
template <class Box, class Widget> QString ListControl<Box, Widget>::List(int index) const {
    if (index < 0 || index >= box()->count()) return QString();
    return entryText(index);
}

template <class Box, class Widget> void ListControl<Box, Widget>::setList(int index, const QString& text) {
    requireEntry(index);
    setEntryText(index, text);
}

template <class Box, class Widget> qint64 ListControl<Box, Widget>::ItemData(int index) const {
    requireEntry(index);
    // An entry that was never given data reads as 0.
    return entryData(index).toLongLong();
}

template <class Box, class Widget> void ListControl<Box, Widget>::setItemData(int index, qint64 data) {
    requireEntry(index);
    setEntryData(index, data);
}

template <class Box, class Widget>
int ListControl<Box, Widget>::insertPosition(const QString& text, int index) const {
    const int n = box()->count();
    // A sorted list ignores the index asked for. The search finds the place after the last entry
    // that is not greater, so equal texts keep the order in which they were added. Adding C to A,
    // C, C, E: mid 2 is C, lo becomes 3; mid 3 is E, hi becomes 3; the result is 3. It relies on
    // the entries being in order already.
    if (sorted_) {
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareEntryTexts(entryText(mid), text) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // Unsorted, -1 means at the end, and n, the position after the last entry, is valid too: with
    // three entries -1 and 3 both append, and 4 is an error.
    if (index > n || index < -1) invalidCall();
    return index >= 0 ? index : n;
}

// Qt may send several signals for one change of selection; comparing with the row last reported
// turns them into one Click. That row is stored before the signal goes out, so a handler that
// changes the selection again starts from a correct state. While internal_ is raised nothing is
// reported.
template <class Box, class Widget> void ListControl<Box, Widget>::onCurrentChanged() {
    if (internal_) return;
    const int now = box()->ListIndex();
    if (now == reported_) return;
    reported_ = now;
    emit static_cast<Box*>(this)->Click();
}

// Takes the present selection as already reported, so that a change which must not raise Click is
// not reported later either.
template <class Box, class Widget> void ListControl<Box, Widget>::settle() {
    reported_ = box()->ListIndex();
}

// Stands in for a key whose code a KeyPress handler changed: Qt reads the key and its text from
// the event, so a new one has to be built. Enter, Backspace and Escape get their key, other codes
// only their text. Calling the base class directly keeps KeyPress from being raised a second time,
// and the original event takes over whether the key was accepted.
template <class Box, class Widget> void ListControl<Box, Widget>::pressReplaced(QKeyEvent* e, int k) {
    const int key = k == 13   ? Qt::Key_Return
                    : k == 8  ? Qt::Key_Backspace
                    : k == 27 ? Qt::Key_Escape
                              : Qt::Key_unknown;
    QKeyEvent replaced(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(char16_t(k))));
    Widget::keyPressEvent(&replaced);
    e->setAccepted(replaced.isAccepted());
}

// The member templates are defined in this source file, so the two lists that use them are
// instantiated here; a further control built on ListControl needs its own line.
template class ListControl<ListBox, QListView>;
template class ListControl<ComboBox, QComboBox>;

// ---------------------------------------------------------------- ListBox

QString ListBoxItem::text() const {
    // The item holds a row, not an entry: once something is inserted or removed above it, it names
    // whatever stands at that row.
    return box_->List(row_);
}

bool ListBoxItem::isSelected() const {
    // The range is checked first because Selected() raises an error outside it, while an item for
    // a missing row should simply be unselected.
    return row_ >= 0 && row_ < box_->ListCount() && box_->Selected(row_);
}

ListBox::ListBox(QWidget* parent, const QString& name) : ListControl(parent), entries_(new EntryList(this)) {
    setObjectName(name);
    setModel(entries_);
    QListView::setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and use its height for all, which keeps long lists quick.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking Qt sends mouse moves only while a button is held.
    viewport()->setMouseTracking(true);
    // Qt moves the current row and the selection one after the other: a click moves the current
    // row first, the keys and the type-ahead select first. The selection is reported once both
    // agree, so Click runs once, with the new entry selected.
    const auto report = [this] {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (!selected.isEmpty() && selected.first().row() != currentRow()) return;
        onCurrentChanged();
    };
    // Connected after setModel(), which gives the view the selection model these signals come
    // from.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, report);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, report);
}

QString ListBox::entryText(int index) const {
    return entries_->text(index);
}

void ListBox::setEntryText(int index, const QString& text) {
    entries_->setText(index, text);
}

QVariant ListBox::entryData(int index) const {
    return entries_->entryData(index);
}

void ListBox::setEntryData(int index, const QVariant& data) {
    entries_->setEntryData(index, data.toLongLong());
}

int ListBox::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A negative row means no current entry and nothing selected.
void ListBox::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(row >= 0 ? entries_->index(row) : QModelIndex(),
                                      QItemSelectionModel::ClearAndSelect);
}

QRect ListBox::visualItemRect(const ListBoxItem& item) const {
    return visualRect(entries_->index(item.row()));
}

int ListBox::AddItem(const QString& text, int index) {
    // The row is worked out before the list is touched, and is both returned and kept as the
    // newest entry's row.
    const int at = sorted_ ? entries_->sortedPosition(text) : insertPosition(text, index);
    restructure([&] { entries_->insert(at, text); });
    newIndex_ = at;
    return at;
}

// newRowOf gives, for each old row, where that entry now stands. With row 1 selected and the map
// 0, 2, 3, the entry has moved to row 2 and that row is selected, so the choice follows the entry
// and not the position.
void ListBox::reselect(int oldSelected, const std::vector<int>& newRowOf) {
    if (newRowOf.empty()) return; // nothing moved: the view kept its selection
    setCurrentRow(oldSelected >= 0 ? newRowOf[size_t(oldSelected)] : -1);
}

void ListBox::AddItems(const QList<ListEntry>& entries) {
    AddItems(EntryBatch(entries));
}

void ListBox::AddItems(EntryBatch&& entries) {
    if (entries.isEmpty()) return;
    // Read before the entries go in, since it is the old row that the map returned in moved is
    // indexed by.
    const int selected = ListIndex();
    std::vector<int> rows, moved;
    restructure([&] {
        rows = entries_->add(std::move(entries), sorted_, &moved);
        reselect(selected, moved);
    });
    // The early return for an empty batch matters here: back() needs at least one row.
    newIndex_ = rows.back();
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) invalidCall();
    const int selected = ListIndex();
    restructure([&] {
        entries_->remove(index);
        // Left to itself, Qt would move the current row to a neighbour when its entry goes.
        if (selected == index) setCurrentRow(-1); // the selected entry is gone: nothing is selected
    });
    if (newIndex_ >= count()) newIndex_ = -1;
}

void ListBox::Clear() {
    restructure([&] {
        selectionModel()->clear();
        entries_->clear();
    });
    newIndex_ = -1;
}

int ListBox::ListIndex() const {
    const int r = currentRow();
    // Qt can have a current row that is not selected, for instance after a list merely took the
    // focus; that counts as no choice.
    return r >= 0 && selectionModel()->isSelected(entries_->index(r)) ? r : -1;
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count()) invalidValue();
    if (index == -1) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index);
    }
    onCurrentChanged(); // a selection that Qt reports as no change of row may still be one
}

QString ListBox::Text() const {
    const int i = ListIndex();
    return i >= 0 ? entries_->text(i) : QString();
}

bool ListBox::Selected(int index) const {
    requireEntry(index);
    return selectionModel()->isSelected(entries_->index(index));
}

void ListBox::setSelected(int index, bool selected) {
    requireEntry(index);
    if (selected)
        setListIndex(index);
    else if (ListIndex() == index)
        setListIndex(-1);
}

int ListBox::TopIndex() const {
    // Looks one pixel inside the corner for the entry shown there. An empty list has none and
    // gives 0.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::setTopIndex(int index) {
    if (index < 0 || index >= count()) invalidValue();
    scrollTo(entries_->index(index), QAbstractItemView::PositionAtTop);
}

// The height comes in twips and is turned into pixels before the lookup; -1 means that no entry
// lies there, as below the last one.
int ListBox::ItemAtY(int yTwips) const {
    const QModelIndex at = indexAt(QPoint(1, twipsToPx(yTwips)));
    return at.isValid() ? at.row() : -1;
}

void ListBox::setSorted(bool sorted) {
    sorted_ = sorted;
    // Turning sorting off leaves the entries in their present order; only additions made from then
    // on go where they are asked.
    if (!sorted || count() < 2) return;
    const int selected = ListIndex();
    restructure([&] { reselect(selected, entries_->sort()); });
}

// A key takes one of four ways. Cancelled at key down, it goes no further; a KeyPress handler that
// sets the code to 0 swallows it; a changed code is pressed in its place; an unchanged one, or a
// key without a code such as an arrow, reaches Qt with its original event for moving and
// type-ahead.
void ListBox::keyPressEvent(QKeyEvent* e) {
    if (keyDownCancelled(this, e)) return;
    const int ascii = keyAsciiOf(e);
    if (ascii) {
        int k = ascii;
        emit KeyPress(k);
        if (k == 0) {
            e->accept();
            return;
        }
        if (k != ascii) {
            pressReplaced(e, k);
            return;
        }
    }
    QListView::keyPressEvent(e);
}

void ListBox::keyReleaseEvent(QKeyEvent* e) {
    keyUp(this, e);
    QListView::keyReleaseEvent(e);
}

// A double click on the blank area below the last entry falls on no entry: the list raises no
// DblClick (its first click changed nothing either), so the chosen entry is not taken as picked.
void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit DblClick();
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
    mouseMove(this, e, e->position().toPoint());
    QListView::mouseMoveEvent(e);
}

// Qt asks here, for every mouse and key gesture, how it changes the selection. A gesture that
// would leave a chosen list without a choice (one aimed at no entry, or one that deselects or
// toggles) changes nothing; code (no event) is not asked through here.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* e) const {
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, e);
    // While nothing is chosen Qt's own answer stands, so the first click can select.
    if (!e || !selectionModel() || !selectionModel()->hasSelection()) return command;
    const bool unchoose =
        !index.isValid() || (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle));
    return unchoose ? QItemSelectionModel::NoUpdate : command;
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* parent, const QString& name, int style) : ListControl(parent), style_(style) {
    setObjectName(name);
    // In the dropdown-list style there is no editor: lineEdit() is null, and the methods below use
    // that to tell the two kinds apart.
    setEditable(style != vbComboDropdownList);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    if (QLineEdit* le = lineEdit()) {
        setCompleter(nullptr); // type-ahead is the program's own (core/pesquisa)
        le->setAcceptDrops(false);
        le->setDragEnabled(false);
        le->installEventFilter(this);
        connect(le, &QLineEdit::textEdited, this, [this] {
            settle(); // typing over the text leaves no entry selected, silently
            const UserEdit user(this);
            emit Change();
        });
    }
    installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        // The text of the entry chosen shows from its start.
        if (QLineEdit* le = lineEdit(); le && !UserEdit::running(this)) showFromStart(le);
        onCurrentChanged();
    });
    // Needed beside currentIndexChanged. Suppose entry 2 is chosen and then typed over:
    // ListIndex() becomes -1 and settle() records that, while Qt's current index can still be 2.
    // Picking entry 2 again is then no change of index for Qt, and only this signal leads to the
    // Click.
    connect(this, &QComboBox::activated, this, [this](int) { onCurrentChanged(); });
}

QString ComboBox::entryText(int index) const {
    return itemText(index);
}

void ComboBox::setEntryText(int index, const QString& text) {
    setItemText(index, text);
}

QVariant ComboBox::entryData(int index) const {
    return itemData(index, Qt::UserRole);
}

void ComboBox::setEntryData(int index, const QVariant& data) {
    QComboBox::setItemData(index, data, Qt::UserRole);
}

int ComboBox::AddItem(const QString& text, int index) {
    const int at = insertPosition(text, index);
    const int before = currentIndex();
    // The text is kept because Qt, on choosing the first entry of a list that was empty, also
    // writes it over what the editor shows.
    const QString shown = currentText();
    restructure([&] {
        insertItem(at, text);
        if (before == -1 && currentIndex() != -1) {
            // Qt selects the first entry of an empty combo; the legacy list selected nothing.
            setCurrentIndex(-1);
            if (isEditable()) setEditText(shown);
        }
    });
    newIndex_ = at;
    return at;
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) invalidCall();
    const int selected = currentIndex();
    const QString shown = currentText();
    restructure([&] {
        removeItem(index);
        // Removing the chosen entry leaves nothing chosen, but an editable combo goes on showing
        // the text it had.
        if (selected == index) {
            setCurrentIndex(-1);
            if (isEditable()) setEditText(shown);
        }
    });
    if (newIndex_ >= count()) newIndex_ = -1;
}

void ComboBox::Clear() {
    restructure([&] {
        clear();
        if (isEditable()) clearEditText();
    });
    newIndex_ = -1;
}

// An editable combo whose text no longer matches its current entry has been typed over, and counts
// as having no entry chosen, although Qt still holds the index.
int ComboBox::ListIndex() const {
    const int i = currentIndex();
    if (i >= 0 && isEditable() && currentText() != itemText(i)) return -1;
    return i;
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count()) invalidValue();
    // Here the entry is Qt's current one but its text was typed over, so setCurrentIndex() would
    // see no change and leave the typed text. The text is put back directly, with reports held
    // meanwhile; the call below then reports the choice once.
    if (index >= 0 && index == currentIndex() && isEditable() && currentText() != itemText(index)) {
        ++internal_;
        setEditText(itemText(index));
        --internal_;
    } else {
        setCurrentIndex(index);
    }
    onCurrentChanged();
}

QString ComboBox::Text() const {
    return currentText();
}

void ComboBox::setText(const QString& text) {
    if (isEditable()) {
        if (text == currentText()) return;
        setLineText(lineEdit(), text, this);
        // New text from code raises Change and no Click, even when it happens to match the current
        // entry.
        settle();
        emit Change();
        return;
    }
    // A dropdown list can only show one of its entries, so setting its text chooses the first
    // entry that equals it, regardless of case. With no such entry it raises error 383.
    const int at = findText(text, Qt::MatchFixedString);
    if (at < 0) throwError(383, "'Text' property is read-only");
    setListIndex(at);
}

void ComboBox::setLocked(bool locked) {
    locked_ = locked;
    // Read-only covers the editor alone; the list part is held by handleKey() and eventFilter(),
    // which look at locked_.
    if (QLineEdit* le = lineEdit()) le->setReadOnly(locked);
}

int ComboBox::SelStart() const {
    const QLineEdit* le = lineEdit();
    return le ? lineSelStart(le) : 0;
}

void ComboBox::setSelStart(int start) {
    if (QLineEdit* le = lineEdit()) setLineSelStart(le, start);
}

int ComboBox::SelLength() const {
    const QLineEdit* le = lineEdit();
    return le ? le->selectionLength() : 0;
}

void ComboBox::setSelLength(int length) {
    if (QLineEdit* le = lineEdit()) setLineSelLength(le, length);
}

void ComboBox::setSorted(bool sorted) {
    sorted_ = sorted;
    if (!sorted || count() < 2) return;
    struct Entry {
        QString text;
        QVariant data;
    };
    QList<Entry> entries;
    for (int i = 0; i < count(); ++i)
        entries.append({itemText(i), itemData(i, Qt::UserRole)});
    const QString selected = ListIndex() >= 0 ? itemText(ListIndex()) : QString();
    const bool hadSelection = ListIndex() >= 0;
    // clear() empties the editor as well, so the text shown is kept here and put back when no
    // entry was chosen.
    const QString shown = currentText();
    // A stable sort leaves entries with equal texts in the order they had, as insertPosition()
    // does for those added one by one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return compareEntryTexts(a.text, b.text) < 0; });
    restructure([&] {
        clear();
        for (const Entry& en : entries)
            addItem(en.text, en.data);
        setCurrentIndex(hadSelection ? findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
        if (isEditable() && !hadSelection) setEditText(shown);
    });
}

// Pasted text is typed into the editor character by character through KeyPress.
void ComboBox::pasteText(const QString& text) {
    QLineEdit* le = lineEdit();
    if (!le || le->isReadOnly()) return;
    typeIn(this, text, Arrival::Pasted, true, [this](int k) { typeCode(k); });
}

// Acts on a KeyPress code that reaches the editor from a paste, an input method or a replaced key:
// a character within MaxLength, or Backspace.
void ComboBox::typeCode(int code) {
    QLineEdit* le = lineEdit();
    if (!le || le->isReadOnly()) return;
    if (code == 8) {
        le->backspace();
        return;
    }
    if (code < 32) return;
    // The selected text does not count, since the new character replaces it. With a limit of 5,
    // five characters and two of them selected, 5 - 2 = 3 leaves room; with nothing selected the
    // key only beeps. A limit of 0 means none.
    if (maxLength_ > 0 && le->text().size() - le->selectedText().size() >= maxLength_) {
        QApplication::beep();
        return;
    }
    le->insert(QString(QChar(char16_t(code))));
}

// An input method's commit passes the key filter like typed keys.
void ComboBox::composeInput(QInputMethodEvent* e) {
    // Needs an editable combo: the editor is used without a check, which eventFilter() makes
    // before calling. Handing the preedit to event() directly bypasses the event filters; sent the
    // usual way it would come back to eventFilter() and loop.
    QLineEdit* le = lineEdit();
    ui::composeInput(
        e, le->isReadOnly(), this, true,
        [le](int start, int length) { removeAroundCursor(le, start, length); },
        [le](QInputMethodEvent* preedit) { static_cast<QObject*>(le)->event(preedit); },
        [this](int k) { typeCode(k); });
}

// Key events reach the combo (its editor forwards them); true when consumed.
bool ComboBox::handleKey(QKeyEvent* e) {
    // The order matters. Key down may cancel anything; the lock then lets only Tab and Copy
    // through, so a locked combo raises no KeyPress; Paste and refused text are dealt with before
    // the key is reduced to a code.
    if (keyDownCancelled(this, e)) return true;
    QLineEdit* le = lineEdit();
    if (locked_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab &&
        !e->matches(QKeySequence::Copy)) {
        e->accept();
        return true;
    }
    if (le && e->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        e->accept();
        return true;
    }
    if (le && typesRefused(e)) {
        e->accept();
        return true;
    }
    const int ascii = keyAsciiOf(e);
    if (!ascii) return false;
    int k = ascii;
    emit KeyPress(k);
    if (k == 0) {
        e->accept();
        return true;
    }
    // With an editor, a printable character is typed here whether or not the handler changed it,
    // so that MaxLength holds for both.
    if (le && k >= 32) {
        typeCode(k);
        e->accept();
        return true;
    }
    // Still unchanged at this point are Enter, Backspace and Escape, or a character aimed at a
    // list without an editor; Qt handles those from the original event.
    if (k == ascii) return false;
    pressReplaced(e, k);
    return true;
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    if (handleKey(e)) return;
    if (keyAsciiOf(e))
        QComboBox::keyPressEvent(e); // a list's type-ahead, or Enter, Backspace, Escape
    else
        keyWithoutText(e, [this](QKeyEvent* bare) { QComboBox::keyPressEvent(bare); });
}

void ComboBox::keyReleaseEvent(QKeyEvent* e) {
    keyUp(this, e);
    QComboBox::keyReleaseEvent(e);
}

void ComboBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QComboBox::mouseDoubleClickEvent(e);
    emit DblClick();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* e) {
    const bool mine = watched == this || watched == lineEdit();
    if (!mine) return QComboBox::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (locked_) {
            // On a locked combo a press on the combo itself, which would open the list, is
            // swallowed, and so is the wheel on either part, which would change the entry. A press
            // in the editor passes, so its text can still be selected and copied.
            if (watched == this || e->type() == QEvent::Wheel) return true;
        }
        break;
    case QEvent::ContextMenu:
        if (watched == lineEdit()) {
            QLineEdit* le = lineEdit();
            EditActions a = editActionsOf(le);
            a.paste = [this] { pasteText(QGuiApplication::clipboard()->text()); };
            execEditMenu(le, static_cast<QContextMenuEvent*>(e)->globalPos(), a);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The middle button's paste is taken over here, because Qt's own would put the text in
        // without KeyPress.
        if (watched == lineEdit() &&
            pasteMouseSelection(static_cast<QMouseEvent*>(e), [this](const QString& s) { pasteText(s); }))
            return true;
        break;
    case QEvent::InputMethod:
        // Sent to the combo or to its editor; the combo hands it on without a filter.
        if (lineEdit()) {
            composeInput(static_cast<QInputMethodEvent*>(e));
            return true;
        }
        break;
    case QEvent::Drop:
        // Dropped text would enter without passing KeyPress, so the drop ends here.
        return true;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, e);
}

// ---------------------------------------------------------------- TextControl

template <class Box, class Edit> void TextControl<Box, Edit>::pasteFiltered() {
    pasteText(QGuiApplication::clipboard()->text());
}

// Paste is caught before the key becomes a code, so that each character of the clipboard meets
// KeyPress instead of the shortcut itself. The original event goes along to typeCode(), which
// needs it to leave unchanged editing keys to Qt and to pass Enter or Escape on to the window.
template <class Box, class Edit> void TextControl<Box, Edit>::keyPressEvent(QKeyEvent* e) {
    Box* box = static_cast<Box*>(this);
    if (keyDownCancelled(box, e)) return;
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered();
        e->accept();
        return;
    }
    if (typesRefused(e)) {
        e->accept();
        return;
    }
    // Tab moves the focus (before this handler, when another field can take it); it never types.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // Ignored, the key travels on to the parent instead of ending in the editor.
        e->ignore();
        return;
    }
    const int ascii = keyAsciiOf(e);
    if (!ascii) {
        keyWithoutText(e, [this](QKeyEvent* bare) { Edit::keyPressEvent(bare); });
        return;
    }
    int k = ascii;
    emit box->KeyPress(k);
    if (k == 0) {
        e->accept();
        return;
    }
    typeCode(k, e);
}

template <class Box, class Edit> void TextControl<Box, Edit>::keyReleaseEvent(QKeyEvent* e) {
    keyUp(static_cast<Box*>(this), e);
    Edit::keyReleaseEvent(e);
}

// Composed characters (dead keys), and those that replace the ones before the cursor, pass the key
// filter like typed ones.
template <class Box, class Edit> void TextControl<Box, Edit>::inputMethodEvent(QInputMethodEvent* e) {
    // Typed with no key event behind it, a code arrives in typeCode() with a null original: there
    // is nothing to hand to Qt, accept or ignore.
    Edit* edit = this;
    constexpr bool oneLine = std::is_base_of_v<QLineEdit, Edit>;
    composeInput(
        e, this->isReadOnly(), static_cast<Box*>(this), oneLine,
        [edit](int start, int length) { removeAroundCursor(edit, start, length); },
        [this](QInputMethodEvent* preedit) { Edit::inputMethodEvent(preedit); },
        [this](int k) { typeCode(k, nullptr); });
}

template <class Box, class Edit> void TextControl<Box, Edit>::mouseReleaseEvent(QMouseEvent* e) {
    const auto paste = [this, e](const QString& s) {
        // A line box has put its cursor under the mouse on the press; a multi-line one does it now.
        if constexpr (std::is_base_of_v<QPlainTextEdit, Edit>)
            this->setTextCursor(this->cursorForPosition(e->position().toPoint()));
        pasteText(s);
    };
    // Once the selection has been pasted the editor must not see the release, or Qt would paste it
    // a second time, unfiltered.
    if (pasteMouseSelection(e, paste)) return;
    Edit::mouseReleaseEvent(e);
}

template <class Box, class Edit> void TextControl<Box, Edit>::contextMenuEvent(QContextMenuEvent* e) {
    EditActions a = editActionsOf(static_cast<Edit*>(this));
    a.paste = [this] { pasteFiltered(); };
    execEditMenu(this, e->globalPos(), a);
}

template class TextControl<TextBox, QLineEdit>;
template class TextControl<MultiLineTextBox, QPlainTextEdit>;

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent, const QString& name) : TextControl(parent) {
    setObjectName(name);
    setAcceptDrops(false);
    setDragEnabled(false);
    // This is Qt's own limit, kept wide. The program's limit is maxLength_, which insertTyped()
    // checks, so it holds for what is typed or pasted and not for setSelText() from code.
    QLineEdit::setMaxLength(32767);
    connectChange(this, this, [this] { emit Change(); });
}

void TextBox::setText(const QString& text) {
    setLineText(this, text, this);
}

int TextBox::SelStart() const {
    return lineSelStart(this);
}

void TextBox::setSelStart(int start) {
    setLineSelStart(this, start);
}

int TextBox::SelLength() const {
    return selectionLength();
}

void TextBox::setSelLength(int length) {
    setLineSelLength(this, length);
}

void TextBox::setSelText(const QString& s) {
    insert(s);
}

void TextBox::setPasswordChar(const QString& c) {
    // Only the first character is kept, and it merely switches the masking on; which mark is drawn
    // is left to Qt. An empty text shows the field plainly again.
    passwordChar_ = c.left(1);
    setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool TextBox::insertTyped(const QString& s) {
    if (isReadOnly()) return false;
    // What the selection frees counts as room: with a limit of 8, eight characters and three
    // selected, one more gives 8 - 3 + 1 = 6 and fits. Text that does not fit is refused whole,
    // not cut.
    if (maxLength_ > 0 && text().size() - selectedText().size() + s.size() > maxLength_) {
        QApplication::beep();
        return false;
    }
    insert(s);
    return true;
}

void TextBox::typeCode(int code, QKeyEvent* original) {
    // True when the handler left the code as the key gave it. Qt then gets the real event with its
    // modifiers, so Ctrl+Backspace still removes a word; a code that was replaced is carried out
    // on its own instead.
    const bool same = original && keyAsciiOf(original) == code;
    switch (code) {
    case 8:
        if (same)
            QLineEdit::keyPressEvent(original);
        else if (!isReadOnly())
            backspace();
        return;
    case 13:
        // Enter types nothing; the window may use it (Default button).
        if (same)
            QLineEdit::keyPressEvent(original);
        else if (original)
            original->ignore();
        return;
    case 27:
        if (original) original->ignore(); // for the window's Cancel button
        return;
    default:
        break;
    }
    // Accepted from here on, even when nothing is typed, so that a character key is not offered to
    // the window as well.
    if (original) original->accept();
    if (code < 32) return;
    insertTyped(QString(QChar(char16_t(code))));
}

void TextBox::typeText(const QString& s) {
    typeIn(this, s, Arrival::Composed, true, [this](int k) { typeCode(k, nullptr); });
}

void TextBox::pasteText(const QString& s) {
    if (isReadOnly()) return;
    typeIn(this, s, Arrival::Pasted, true, [this](int k) { typeCode(k, nullptr); });
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    TextControl::mouseReleaseEvent(e);
    if (releasedInside(this, e)) emit Click();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

// ---------------------------------------------------------------- MultiLineTextBox

namespace {
// Positions counted as the legacy control did: a line break is two characters ("\r\n").
int toLegacy(const QString& plain, int pos) {
    // In "ab\ncd" position 3, just before the c, has one break before it and becomes 3 + 1 = 4.
    return pos + int(plain.left(pos).count(QLatin1Char('\n')));
}
int fromLegacy(const QString& plain, int legacy) {
    // Walks the text until enough legacy characters are counted. In "ab\ncd", 4 counts 1, 2, 4 and
    // gives position 3. A position inside a break (3 here) lands after it, one past the end gives
    // the end, and 0 or less gives the start.
    int pos = 0, counted = 0;
    while (pos < plain.size() && counted < legacy) {
        counted += plain.at(pos) == QLatin1Char('\n') ? 2 : 1;
        ++pos;
    }
    return pos;
}
} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& name) : TextControl(parent) {
    setObjectName(name);
    setTabChangesFocus(true);
    setAcceptDrops(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit Change(); });
}

void MultiLineTextBox::mousePressEvent(QMouseEvent* e) {
    pressWithoutDrag(this, e);
    TextControl::mousePressEvent(e);
}

QString MultiLineTextBox::Text() const {
    QString s = toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void MultiLineTextBox::setText(const QString& text) {
    QString s = text;
    // The pairs go first: with the lone carriage returns replaced before them, each "\r\n" would
    // turn into two breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Setting the text already there raises no Change and leaves the cursor and the undo history
    // alone.
    if (s == toPlainText()) return;
    setPlainText(s);
}

int MultiLineTextBox::length() const {
    // Counted by the document, without copying its text: every block's characters and a
    // separator after each, the last one's excepted, and one more per line break.
    const QTextDocument* d = document();
    // For "ab\ncd" the document counts 6 characters in 2 blocks: 6 - 1 + 2 - 1 = 6, the length of
    // "ab\r\ncd".
    return d->characterCount() - 1 + d->blockCount() - 1;
}

int MultiLineTextBox::SelStart() const {
    return toLegacy(toPlainText(), textCursor().selectionStart());
}

void MultiLineTextBox::setSelStart(int start) {
    QTextCursor c = textCursor();
    // Moving the cursor drops any selection, so SelStart has to be set before SelLength. A
    // negative start is taken as 0.
    c.setPosition(fromLegacy(toPlainText(), std::max(0, start)));
    setTextCursor(c);
}

int MultiLineTextBox::SelLength() const {
    const QTextCursor c = textCursor();
    const QString plain = toPlainText();
    return toLegacy(plain, c.selectionEnd()) - toLegacy(plain, c.selectionStart());
}

void MultiLineTextBox::setSelLength(int length) {
    const QString plain = toPlainText();
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // The length is counted in legacy characters, so the start is converted, the length added and
    // the sum converted back. In "ab\ncd" from position 1, a length of 3 gives 1 + 3 = 4, which is
    // position 3: "b" and the break are selected.
    const int end = fromLegacy(plain, toLegacy(plain, start) + std::max(0, length));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString MultiLineTextBox::SelText() const {
    QString s = textCursor().selectedText();
    // Qt puts a paragraph separator, not a newline, between the blocks of a cursor's selected
    // text.
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return s;
}

void MultiLineTextBox::setSelText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    textCursor().insertText(s);
}

bool MultiLineTextBox::insertTyped(const QString& s) {
    if (isReadOnly()) return false;
    // A break costs two characters, in the same measure as length() and SelLength(), so the sum
    // below compares like with like.
    const int added = int(s.size() + s.count(QLatin1Char('\n')));
    if (maxLength_ > 0 && length() - SelLength() + added > maxLength_) {
        QApplication::beep();
        return false;
    }
    textCursor().insertText(s);
    // The insertion goes through a copy of the cursor, which does not scroll the view by itself.
    ensureCursorVisible();
    return true;
}

void MultiLineTextBox::typeCode(int code, QKeyEvent* original) {
    const bool same = original && keyAsciiOf(original) == code;
    // Accepted up front because Enter types a line break here instead of going to the window's
    // default button; Escape alone is given back below.
    if (original) original->accept();
    switch (code) {
    case 8:
        if (same)
            QPlainTextEdit::keyPressEvent(original);
        else if (!isReadOnly())
            textCursor().deletePreviousChar();
        return;
    case 13:
        insertTyped(QStringLiteral("\n"));
        return;
    case 27:
        if (original) original->ignore();
        return;
    default:
        break;
    }
    if (code < 32) return;
    insertTyped(QString(QChar(char16_t(code))));
}

void MultiLineTextBox::typeText(const QString& s) {
    typeIn(this, s, Arrival::Composed, false, [this](int k) { typeCode(k, nullptr); });
}

void MultiLineTextBox::pasteText(const QString& s) {
    if (isReadOnly()) return;
    // Each character passes KeyPress as typed, and what it lets through goes in at once (one edit,
    // laid out once). A paste fills the box up to MaxLength: the rest is dropped, with one beep.
    int livre = maxLength_ > 0 ? maxLength_ - (length() - SelLength()) : std::numeric_limits<int>::max();
    // livre is the room left, in legacy characters, with the selection counted as free: a limit of
    // 10, a length of 8 and 3 selected leave 10 - (8 - 3) = 5. cheia is set once something did not
    // fit, and from then on the rest of the paste is dropped.
    bool cheia = false;
    QString texto;
    typeIn(this, s, Arrival::Pasted, false, [&](int k) {
        if (cheia || (k < 32 && k != 13)) return; // a control character types nothing
        const int ocupa = k == 13 ? 2 : 1;       // a line break counts two
        // A break with room for one character closes the paste, although a single letter after it
        // would still fit; otherwise later text would join the line before the missing break.
        if (ocupa > livre) {
            cheia = true;
            QApplication::beep();
            return;
        }
        livre -= ocupa;
        texto += k == 13 ? QChar(QLatin1Char('\n')) : QChar(char16_t(k));
    });
    // insertTyped() counts in the same way, so text that kept within livre passes its check,
    // provided no KeyPress handler altered the box meanwhile. With nothing let through, the
    // selection is left as it was.
    if (!texto.isEmpty()) insertTyped(texto);
}

// Whatever Qt itself would paste (its paste slot, the middle button) is typed as a paste.
void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (source) pasteText(source->text());
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
    setObjectName(name);
    // A caption that looks like markup is shown as written.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
    setCaption(caption);
}

void Label::setCaption(const QString& c) {
    caption_ = c;
    QString shown;
    shown.reserve(c.size());
    for (int i = 0; i < c.size(); ++i) {
        // A single & marks an access key and is not shown, while a pair stands for one real &:
        // "&Save && exit" shows as "Save & exit". The caption as given stays in caption_.
        if (c.at(i) == QLatin1Char('&')) {
            if (i + 1 < c.size() && c.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += c.at(i);
    }
    setText(shown);
}

void Label::setFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void Label::setFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void Label::setForeColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (releasedInside(this, e)) emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

void Label::mouseMoveEvent(QMouseEvent* e) {
    mouseMove(this, e, e->position().toPoint());
    QLabel::mouseMoveEvent(e);
}

// ---------------------------------------------------------------- CommandButton

bool escapeForWindow(const QWidget* w, const QKeyEvent* e) {
    // Answers whether Escape belongs to the window: true only without modifiers (the keypad's own
    // mark aside) and when the window holds a Cancel button that is enabled and visible at that
    // moment.
    if (e->key() != Qt::Key_Escape || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const QWidget* host = programWindow(w->parentWidget());
    if (!host) return false;
    const auto buttons = host->findChildren<CommandButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const CommandButton* b) {
        return b->Cancel() && b->isEnabled() && b->isVisible();
    });
}

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setAutoDefault(true); // Enter presses the focused button, as Space does
    connect(this, &QAbstractButton::clicked, this, &CommandButton::onClicked);
    installAccessKeys(); // the window in front answers its access keys
}

void CommandButton::onClicked() {
    // A button that causes no validation tells the guard that the field was left unchecked and
    // goes straight to Click, which is what lets it work while a field holds an invalid value.
    if (!CausesValidation()) {
        FocusGuard::instance().leaveUnchecked(this);
    } else {
        // The check may wait on a box, during which the window can go: the press is then dropped.
        const QPointer<CommandButton> self(this);
        if (!runPendingValidation(this) || !self) return;
        // The button can still exist after its window was unloaded, so the pointer check alone is
        // not enough.
        if (Form::wasUnloaded(host())) return;
    }
    emit Click();
}

bool CommandButton::CausesValidation() const {
    return causesValidation(this);
}

void CommandButton::setCausesValidation(bool on) {
    ui::setCausesValidation(this, on);
}

void CommandButton::setValue(bool press) {
    // Setting true presses the button as a click would, checks included; setting false does
    // nothing.
    if (press) click();
}

// Moves the focus to the button for a press by keyboard, as a click does, so that the field left
// runs its Validate and LostFocus. False when the press must be dropped, where a click's press
// would be: the field refused, or showed a box. A field that led the focus elsewhere owes its own
// check, which the click runs. Where the focus does not move (an inactive window, a button that
// takes no focus) the click runs the pending check alone.
bool CommandButton::focusForPress(Qt::FocusReason reason) {
    // Already holding the focus, or not reachable by Tab, the button has no move to make, and the
    // press goes ahead.
    if (!(focusPolicy() & Qt::TabFocus) || hasFocus()) return true;
    const QPointer<CommandButton> self(this);
    setFocus(reason);
    // The field left may show a box, during which the window can go: nothing is pressed then.
    if (!self) return false;
    if (Form::wasUnloaded(host())) return false;
    return !FocusGuard::instance().consumeRefused(this);
}

QWidget* CommandButton::host() const {
    return programWindow(parentWidget());
}

// Listens to the window's keys only while the button is its default or cancel button. It must run
// again whenever one of those marks or the parent changes; the old window is let go first, so that
// a moved button does not answer keys of a window it has left.
void CommandButton::watchHost() {
    QWidget* h = (default_ || cancel_) ? host() : nullptr;
    if (h == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = h;
    if (h) h->installEventFilter(this);
}

void CommandButton::setDefault(bool on) {
    if (on)
        if (QWidget* h = host()) {
            const auto buttons = h->findChildren<CommandButton*>();
            // Keeps at most one default button in the window. The inner call passes false and so
            // skips this loop, which is why the recursion stops there.
            for (CommandButton* b : buttons)
                if (b != this && b->default_) b->setDefault(false);
        }
    default_ = on;
    QPushButton::setDefault(on);
    watchHost();
}

void CommandButton::setCancel(bool on) {
    if (on)
        if (QWidget* h = host()) {
            const auto buttons = h->findChildren<CommandButton*>();
            // The same rule for the cancel button, independent of the default: one button may be
            // both.
            for (CommandButton* b : buttons)
                if (b != this && b->cancel_) b->setCancel(false);
        }
    cancel_ = on;
    watchHost();
}

bool CommandButton::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Shortcut:
        // An access key moves the focus first, as a click does; a press the click would not
        // make is dropped. The focus is not pulled back to the button when the field left led it
        // elsewhere: that field's check is owed, and the click runs it.
        if (isEnabled() && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            // The press is queued rather than made inside the shortcut's delivery. Returning true
            // either way keeps Qt from clicking the button itself, also when the press was
            // dropped.
            if (focusForPress(Qt::ShortcutFocusReason)) clickLater(this);
            return true;
        }
        break;
    case QEvent::ParentChange:
        watchHost();
        break;
    default:
        break;
    }
    return QPushButton::event(e);
}

bool CommandButton::eventFilter(QObject* watched, QEvent* e) {
    // Keys reach the window when the control in focus ignores them, which is why TextBox passes
    // Enter and Escape on. The keypad's Enter counts too; with Ctrl, Alt or Shift held, neither
    // key presses the button.
    if (watched == watched_ && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        const bool enter =
            (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
        const bool escape = ke->key() == Qt::Key_Escape && mods == Qt::NoModifier;
        if (((enter && default_) || (escape && cancel_)) && isEnabled() && isVisible()) {
            // As a click: the focus moves to the button and the field left runs its checks. A
            // button that causes no validation acts at once, wherever the focus is.
            if (CausesValidation() && !focusForPress(Qt::OtherFocusReason)) return true;
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, e);
}

// ---------------------------------------------------------------- Frame, PictureBox, Timer

Frame::Frame(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent) {
    setObjectName(name);
}

PictureBox::PictureBox(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
}

void PictureBox::setBorderStyle(int style) {
    if (style == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }
}

void PictureBox::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    // Qt does not paint a child widget's background from its palette unless asked to.
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QPixmap& p) {
    picture_ = p;
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (picture_.isNull()) return;
    QPainter painter(this);
    // Drawn at its own size from the top left corner inside the border; what does not fit is cut
    // off.
    painter.drawPixmap(contentsRect().topLeft(), picture_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    if (releasedInside(this, e)) emit Click();
}

Timer::Timer(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setInterval(int ms) {
    if (ms < 0) invalidValue();
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    apply();
}

// An interval of 0 keeps the timer still even when enabled, whereas a QTimer started with 0 would
// fire on every turn of the event loop. Starting a running timer begins its count afresh, so a new
// interval counts from now.
void Timer::apply() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

VScrollBar::VScrollBar(QWidget* parent, const QString& name) : QScrollBar(Qt::Vertical, parent) {
    setObjectName(name);
    connect(this, &QScrollBar::valueChanged, this, &VScrollBar::Change);
}

void VScrollBar::setValue(int v) {
    // QScrollBar would quietly clamp such a value; here it is an error, as in the other controls.
    if (v < minimum() || v > maximum()) invalidValue();
    QScrollBar::setValue(v);
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(QWidget* parent, const QString& name) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 100);
    // A new QProgressBar holds a value below its minimum, meaning no progress yet; this makes it
    // read 0 from the start.
    QProgressBar::setValue(0);
    setTextVisible(false);
}

void ProgressBar::setMin(int v) {
    if (v > maximum()) invalidValue();
    // Worked out before the range changes, because Qt resets a bar whose value falls outside its
    // new range. With 0 to 100 and a value of 30, a minimum of 50 gives 50.
    const int keep = qMax(value(), v);
    setMinimum(v);
    QProgressBar::setValue(keep);
}

void ProgressBar::setMax(int v) {
    if (v < minimum()) invalidValue();
    // The value is first raised to the minimum, since a reset bar holds one below it, and then
    // held to the new maximum: 80 with a maximum of 60 becomes 60.
    const int keep = qMin(qMax(value(), minimum()), v);
    setMaximum(v);
    QProgressBar::setValue(keep);
}

void ProgressBar::setValue(int v) {
    if (v < minimum() || v > maximum()) invalidValue();
    QProgressBar::setValue(v);
}

} // namespace ui

#pragma once
// The boxes a user types free text into, one of each kind, and every way text gets into them.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// The ways a user puts text into a box.
enum class Entry {
    Typed,           // key by key, each character its key event
    CtrlV,           // the clipboard, with Ctrl+V
    ShiftInsert,     // the clipboard, with Shift+Insert
    Menu,            // the clipboard, with "Colar" of the menu a right click opens
    MiddleButton,    // the mouse selection, with a middle click
    Composed,        // an input method's commit (a dead key's character)
    ReplacingCommit, // an input method's commit that replaces the character before the cursor
    Dropped,         // dragged in with the mouse and dropped
};
// Every way, in the order above.
QList<Entry> entries();
const char* nameOf(Entry how);

// The mouse selection a middle click pastes: the window system's where it keeps one (X11); while
// this lives, a stand-in for it where the platform keeps none (offscreen).
class MouseSelection {
  public:
    MouseSelection();
    ~MouseSelection();
    MouseSelection(const MouseSelection&) = delete;
    MouseSelection& operator=(const MouseSelection&) = delete;
    void set(const QString& text);

  private:
    QString text_;
};

// Focuses the box (in a shown window) and puts text into it the given way, as a user does: key
// events and clicks through the window, the clipboard or the mouse selection holding text, an
// input method's commit sent to the focus (the replacing one over the character before the cursor),
// a drag and drop through the window.
void enter(QWidget* box, Entry how, const QString& text, MouseSelection& selection);

// A TextBox, a MultiLineTextBox, an editable ComboBox and a MaskEdBox without a mask, in a shown,
// active window.
class TextBoxes {
  public:
    // What every kind of box has, for tables of cases over all of them.
    struct Box {
        std::string kind;
        QWidget* widget;
        bool multiLine;
        std::function<QString()> text; // Text (a multi-line box's line breaks as CR LF)
        std::function<void(int)> setMaxLength;
        // Connects a KeyPress handler for the life of the box.
        std::function<void(std::function<void(int&)>)> onKeyPress;
        std::function<void(const QString&)> setText; // by code, the cursor left at its end
    };

    TextBoxes();
    ~TextBoxes();
    const QList<Box>& boxes() const { return boxes_; }

    // Empties the box and puts text into it the given way (testsupport::enter); the replacing
    // commit replaces an "X" set by code first.
    void enter(const Box& box, Entry how, const QString& text);

  private:
    std::unique_ptr<QWidget> window_;
    QList<Box> boxes_;
    MouseSelection selection_;
};

} // namespace testsupport

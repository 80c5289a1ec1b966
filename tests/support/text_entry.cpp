/*
 * Puts a text into an entry box by each way a user can, and builds a window with one box of each
 * kind to try them on. The boxes' different classes are reached through one record of functions,
 * so a test can run every box against every way of entry. Entering goes through the box's window
 * and the real focus, so the window must be shown; key, mouse and drag events are sent to the
 * window and find the box as they would in use. The middle button takes its text from a mouse
 * selection, a simulated one where the platform has none.
 */
#include "tests/support/text_entry.h"

#include "platform/controls.h"
#include "platform/controlsupport.h"
#include "platform/maskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace testsupport {

// The same eight ways that nameOf() can name; a new one has to be added to both, and to the switch
// in enter().
QList<Entry> entries() {
    return {Entry::Typed,        Entry::CtrlV,    Entry::ShiftInsert,     Entry::Menu,
            Entry::MiddleButton, Entry::Composed, Entry::ReplacingCommit, Entry::Dropped};
}

const char* nameOf(Entry how) {
    switch (how) {
    case Entry::Typed:
        return "typed";
    case Entry::CtrlV:
        return "Ctrl+V";
    case Entry::ShiftInsert:
        return "Shift+Insert";
    case Entry::Menu:
        return "menu Colar";
    case Entry::MiddleButton:
        return "middle button";
    case Entry::Composed:
        return "composed";
    case Entry::ReplacingCommit:
        return "replacing commit";
    case Entry::Dropped:
        return "dropped";
    }
    // Reached only by a value that is none of the cases above.
    return "";
}

namespace {

// Wraps a box of any of the classes in functions of one shape, since the tests handle them alike.
// The functions hold the bare pointer, so they may be called only while the widget lives.
template <class T> TextBoxes::Box boxOf(T* w, const char* kind, bool multiLine) {
    TextBoxes::Box b;
    b.kind = kind;
    b.widget = w;
    b.multiLine = multiLine;
    b.text = [w] { return w->Text(); };
    b.setMaxLength = [w](int n) { w->setMaxLength(n); };
    b.onKeyPress = [w](std::function<void(int&)> handler) { QObject::connect(w, &T::KeyPress, w, handler); };
    b.setText = [w](const QString& s) {
        w->setText(s);
        // Twice the length is never before the end of the text, even where a line break counts as
        // two positions. ReplacingCommit depends on this: it replaces the character before the
        // caret, so the caret must stand after it.
        w->setSelStart(int(s.size()) * 2);
    };
    return b;
}

// The key that types a character: letters and digits their own, line breaks Enter, Tab Tab; any
// other a key without a code carrying the character as its text.
Qt::Key keyOf(QChar c) {
    // Qt's codes for A to Z and 0 to 9 equal the ASCII ones, so 'a' gives Key_A; its lower case
    // travels in the text sent with the key. An accented letter falls through to the key without a
    // code.
    const char16_t u = c.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return Qt::Key(u);
    if (u == '\r' || u == '\n') return Qt::Key_Return;
    if (u == '\t') return Qt::Key_Tab;
    return Qt::Key(0);
}

// Chooses "Colar" in the edit menu once it is open.
void pasteFromMenuWhenOpen() {
    // Started before the right click, because the click may not return while the menu is open; the
    // timer then fires inside the menu's own event loop.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks = 0]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without a menu it looks again every 5 ms and gives up at the 400th time, after about 2
        // seconds.
        if (!menu && ++ticks < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Colar")) a->trigger();
        // Closes the menu even when it has no "Colar", so that it does not stay open over the
        // boxes and hold up the test.
        menu->close();
    });
    timer->start();
}

} // namespace

// The window owns the boxes as their parent, and the records in boxes_ only point to them.
TextBoxes::TextBoxes() : window_(std::make_unique<QWidget>()) {
    window_->resize(400, 360);
    boxes_ << boxOf(new ui::TextBox(window_.get(), QStringLiteral("Text1")), "TextBox", false)
           << boxOf(new ui::MultiLineTextBox(window_.get(), QStringLiteral("Text2")), "MultiLineTextBox",
                    true)
           << boxOf(new ui::ComboBox(window_.get(), QStringLiteral("Combo1")), "ComboBox", false)
           << boxOf(new ui::MaskEdBox(window_.get(), QStringLiteral("MaskEdBox1")), "MaskEdBox", false);
    // The boxes stand at 10, 60, 180 and 230 from the top, with 20 between them, so a click at the
    // middle of one never falls on another.
    int top = 10;
    for (const Box& b : boxes_) {
        const int height = b.multiLine ? 100 : 30;
        b.widget->setGeometry(10, top, 300, height);
        top += height + 20;
    }
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) ADD_FAILURE() << "the window of the boxes is not active";
}

TextBoxes::~TextBoxes() = default;

// ReplacingCommit needs a character to replace, so its box starts with "X"; the others start
// empty. The call is qualified because this member hides the free function of the same name.
void TextBoxes::enter(const Box& box, Entry how, const QString& text) {
    box.setText(how == Entry::ReplacingCommit ? QStringLiteral("X") : QString());
    testsupport::enter(box.widget, how, text, selection_);
}

MouseSelection::MouseSelection() {
    // Where the window system keeps a mouse selection (X11), the boxes paste the real one.
    if (!QGuiApplication::clipboard()->supportsSelection())
        ui::setMouseSelectionSource([this] { return std::optional<QString>(text_); });
}

// The source given in the constructor holds this object's address, so it must be taken away before
// the object goes.
MouseSelection::~MouseSelection() {
    ui::setMouseSelectionSource({});
}

void MouseSelection::set(const QString& text) {
    text_ = text;
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
}

// Gives the box the focus, then sends the events of the chosen way. The clipboard ways leave the
// text on the clipboard afterwards.
void enter(QWidget* box, Entry how, const QString& text, MouseSelection& selection) {
    QWidget* top = box->window();
    QWindow* window = top->windowHandle();
    if (!window) {
        ADD_FAILURE() << "the window of the box is not shown";
        return;
    }
    if (QGuiApplication::focusWindow() != window) {
        // A closed popup menu does not give the focus back offscreen, as a window system does.
        window->requestActivate();
        if (!QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }))
            ADD_FAILURE() << "the window of the box is not active";
    }
    box->setFocus(Qt::OtherFocusReason);
    // The events go to the window, so the middle of the box is taken in the window's coordinates.
    const QPoint at = box->mapTo(top, box->rect().center());
    switch (how) {
    case Entry::Typed:
        for (int i = 0; i < text.size(); ++i) {
            // A character outside the basic plane takes two units of the string and is sent as one
            // key: a letter followed by an emoji has size 3 but makes two key events.
            const int n = text.at(i).isHighSurrogate() ? 2 : 1;
            const QString typed = text.mid(i, n);
            box->setFocus(Qt::OtherFocusReason); // back into the box after a Tab
            QTest::sendKeyEvent(QTest::Click, window, keyOf(typed.at(0)), typed, Qt::NoModifier);
            i += n - 1;
        }
        break;
    case Entry::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::Menu:
        QGuiApplication::clipboard()->setText(text);
        pasteFromMenuWhenOpen();
        QTest::mouseClick(window, Qt::RightButton, {}, at);
        break;
    case Entry::MiddleButton:
        selection.set(text);
        QTest::mouseClick(window, Qt::MiddleButton, {}, at);
        break;
    case Entry::Composed:
    case Entry::ReplacingCommit: {
        QInputMethodEvent commit;
        // The replacing form removes one character starting one before the caret: with "X" in the
        // box, committing "abc" leaves "abc", not "Xabc".
        if (how == Entry::Composed)
            commit.setCommitString(text);
        else
            commit.setCommitString(text, -1, 1);
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        break;
    }
    case Entry::Dropped: {
        QMimeData data;
        data.setText(text);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enterEvent(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enterEvent);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        // As in a real drag, the drop comes only if the move was accepted, with the action the box
        // chose; a refused drag ends with a leave, and the text does not arrive.
        if (move.isAccepted()) {
            QDropEvent drop(at, move.dropAction(), &data, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window, &drop);
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
        }
        break;
    }
    }
}

} // namespace testsupport

#include "platform/msgbox.h"

#include "platform/busywork.h"
#include "platform/dialogs.h"
#include "platform/nestedloop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <utility>

namespace ui {

namespace {
MsgBoxHandler* gHandler = nullptr;
int gBoxes = 0;
int gPointer = vbDefault;

// A box without an escape button (Yes/No, Abort/Retry/Ignore) ignores Esc and the close button,
// as the legacy boxes did; Qt's own box would take "No" for Esc.
class Box : public QMessageBox {
public:
    explicit Box(QWidget* parent) : QMessageBox(parent) {}
    bool escapable = true;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!escapable && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!escapable) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

// A closed box gives the keyboard focus back to the window that asked, to the control that
// had it, also where no window manager does so.
void giveFocusBack(QWidget* w) {
    if (!w || !w->isVisible()) return;
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == w) w->activateWindow();
}

// Runs a box until it is answered. A click or key given with the answer, in the same instant
// (still on its way from the display server, or taken in after the answer by the box's own loop),
// was given to the box: it is dropped, as the box drops what is given while it is up, never carried
// out by the window under it before the code that asked has the answer (a button pressed past the
// refusal the box told, that refusal shown again).
int execTakingWhatCameWithAnswer(QDialog& box) {
    std::optional<BusyWork> answered;
    const QMetaObject::Connection c = QObject::connect(&box, &QDialog::finished, &box, [&answered] {
        if (!answered) answered.emplace(BusyWork::Hold::Everything);
    });
    const int result = execDialog(box);
    QObject::disconnect(c);
    return result;
}

int showReal(const QString& prompt, int style, const QString& title) {
    // The window that asks: its box is centred on it and above every window of the program.
    const QPointer<QWidget> parent = dialogOwner();
    // Owned by its window, the box goes with it should that window be destroyed meanwhile.
    const QPointer<Box> owned = new Box(parent);
    Box& box = *owned;
    keepAboveProgram(&box);
    box.setWindowTitle(title);
    // The text is shown as written: a user's text that looks like markup is not interpreted.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton std; int code; };
    QList<B> buttons;
    switch (style & 0x7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    // Sim and Não carry their access letters: S and N answer the box, as a desktop's Yes/No box
    // answers the letters it underlines.
    const QMap<int, QString> texts = {{vbOK, "OK"},         {vbCancel, "Cancelar"}, {vbAbort, "Anular"},
                                      {vbRetry, "Repetir"}, {vbIgnore, "Ignorar"},  {vbYes, "&Sim"},
                                      {vbNo, "&Não"}};
    int def = (style & 0x300) >> 8;
    QAbstractButton* escape = nullptr;
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton* b = box.addButton(buttons[i].std);
        b->setText(texts.value(buttons[i].code));
        if (i == def) box.setDefaultButton(static_cast<QPushButton*>(b));
        // Esc (or the close button) answers Cancel, or OK on a box with OK alone.
        if (buttons[i].code == vbCancel || buttons.size() == 1) escape = b;
    }
    box.escapable = escape != nullptr;
    if (escape) box.setEscapeButton(escape);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    execTakingWhatCameWithAnswer(box);
    QApplication::restoreOverrideCursor();
    giveFocusBack(parent);
    int answer = buttons.last().code;
    if (!owned) return answer;
    QAbstractButton* clicked = box.clickedButton();
    for (const B& b : buttons)
        if (box.button(b.std) == clicked) answer = b.code;
    delete owned.data();
    return answer;
}
} // namespace

QString appTitle() { return QStringLiteral("Trelvisa"); }

MsgBoxHandler* setMsgBoxHandler(MsgBoxHandler* h) {
    MsgBoxHandler* old = gHandler;
    gHandler = h;
    return old;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    const QString t = title.isNull() ? appTitle() : title;
    ++gBoxes;
    if (gHandler) return gHandler->msgBox(prompt, style, t);
    return showReal(prompt, style, t);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def) {
    const QString t = title.isNull() ? appTitle() : title;
    ++gBoxes;
    if (gHandler) return gHandler->inputBox(prompt, t, def);
    const QPointer<QWidget> parent = dialogOwner();
    const QPointer<QInputDialog> owned = new QInputDialog(parent);
    QInputDialog& dialog = *owned;
    keepAboveProgram(&dialog);
    dialog.setWindowTitle(t);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    // The prompt is shown as written, never as markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(def);
    const bool ok = execTakingWhatCameWithAnswer(dialog) == QDialog::Accepted;
    giveFocusBack(parent);
    if (!owned) return QString();
    const QString text = ok ? dialog.textValue() : QString();
    delete owned.data();
    return text;
}

int boxesShown() { return gBoxes; }

void setMousePointer(int pointer) {
    if (pointer == gPointer) return;
    if (gPointer != vbDefault && QGuiApplication::instance()) QApplication::restoreOverrideCursor();
    gPointer = pointer;
    if (pointer == vbHourglass && QGuiApplication::instance()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

int mousePointer() { return gPointer; }

} // namespace ui

/*
 * Takes over the program's boxes for as long as a recorder lives and answers both kinds from one
 * ordered queue. Each box is recorded first, then handed to the test's callback, then answered, so
 * the callback can still queue the answer of the very box it is told about.
 */
#include "tests/support/msgbox_recorder.h"

#include <gtest/gtest.h>

namespace testsupport {

MsgBoxRecorder::MsgBoxRecorder() { previous_ = ui::setMsgBoxHandler(this); }
// Puts back the handler found at construction, so nested recorders must end in the reverse order
// of their making.
MsgBoxRecorder::~MsgBoxRecorder() { ui::setMsgBoxHandler(previous_); }

MsgBoxRecorder& MsgBoxRecorder::answer(int code) {
    answers_.append({false, code, QString()});
    return *this;
}

MsgBoxRecorder& MsgBoxRecorder::answerInput(const QString& text) {
    answers_.append({true, 0, text});
    return *this;
}

QStringList MsgBoxRecorder::prompts() const {
    QStringList r;
    for (const ShownBox& b : shown_) r << b.prompt;
    return r;
}

int MsgBoxRecorder::msgBox(const QString& prompt, int style, const QString& title) {
    shown_.append({prompt, style, title, false});
    if (onShown) onShown(shown_.last());
    // An answer of the other kind stays at the head of the queue: after answerInput("5"), a
    // message box fails the test and the "5" still waits for the next input box.
    if (answers_.isEmpty() || answers_.first().input) {
        ADD_FAILURE() << "Unexpected message box: [" << title.toStdString() << "] " << prompt.toStdString();
        // The safest answer: Cancel where offered, otherwise OK.
        const int buttons = style & 0x7;
        // A Yes/No box has no Cancel to give, so it gets No.
        return buttons == ui::vbOKCancel || buttons == ui::vbRetryCancel || buttons == ui::vbYesNoCancel
                   ? ui::vbCancel
                   : (buttons == ui::vbYesNo ? ui::vbNo : ui::vbOK);
    }
    return answers_.takeFirst().code;
}

QString MsgBoxRecorder::inputBox(const QString& prompt, const QString& title, const QString&) {
    shown_.append({prompt, 0, title, true});
    if (onShown) onShown(shown_.last());
    if (answers_.isEmpty() || !answers_.first().input) {
        ADD_FAILURE() << "Unexpected input box: " << prompt.toStdString();
        return QString();
    }
    return answers_.takeFirst().text;
}

} // namespace testsupport

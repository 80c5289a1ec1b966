#pragma once
// The message-box and input-box seam. The program calls MsgBox/InputBox; tests install a
// handler (see tests/support) that records each call and answers from a queue.
#include <QString>
#include <functional>

namespace ui {

// Styles: buttons + icon + default button, summed as the legacy code did.
enum MsgStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
// Answer codes.
enum MsgResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The application's title, used when a box is shown without one.
QString appTitle();

class MsgBoxHandler {
public:
    virtual ~MsgBoxHandler() = default;
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // Returns the typed text, or "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& def) = 0;
};

// Installs a handler (nullptr restores the real dialogs). Returns the previous one.
MsgBoxHandler* setMsgBoxHandler(MsgBoxHandler* h);

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());
// How many boxes (message or input) have been asked for so far, shown or answered by a test's
// handler alike: the focus guard tells by it whether a field's handler showed one.
int boxesShown();

// The mouse pointer, with set semantics (never a stack): 0 default, 11 hourglass.
enum { vbDefault = 0, vbHourglass = 11 };
void setMousePointer(int pointer);
int mousePointer();

} // namespace ui

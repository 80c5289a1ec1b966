#pragma once
// Records every message box and input box the program shows and answers them from a queue.
// A box with no queued answer fails the test (an unexpected box).
#include "platform/msgbox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

struct ShownBox {
    QString prompt;
    int style = 0;
    QString title;
    bool input = false;
};

class MsgBoxRecorder : public ui::MsgBoxHandler {
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder() override;

    // Queue the answer of the next box (ui::vbOK, ui::vbYes, ...).
    MsgBoxRecorder& answer(int code);
    // Queue the text of the next input box.
    MsgBoxRecorder& answerInput(const QString& text);

    const QList<ShownBox>& shown() const { return shown_; }
    QStringList prompts() const;
    // The prompt of the last box ("" when none was shown).
    QString lastPrompt() const { return shown_.isEmpty() ? QString() : shown_.last().prompt; }
    int pending() const { return answers_.size(); }
    void clear() { shown_.clear(); answers_.clear(); }

    // Called as each box is shown, before it is answered: a test sees what the program holds
    // while the box is up.
    std::function<void(const ShownBox&)> onShown;

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& def) override;

private:
    struct Answer { bool input; int code; QString text; };
    QList<Answer> answers_;
    QList<ShownBox> shown_;
    ui::MsgBoxHandler* previous_ = nullptr;
};

} // namespace testsupport

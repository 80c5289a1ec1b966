/*
 * Tells a user's edit of a line edit from text set by code, so that text rewritten while that edit
 * is being handled keeps the cursor where typing goes on.
 */
#include "platform/controlsupport.h"

#include <QSet>
#include <memory>

namespace ui {

namespace {

QSet<const QObject*>& editing() {
    static QSet<const QObject*> boxes;
    return boxes;
}

} // namespace

// When these nest for one box, the outermost alone clears the mark.
UserEdit::UserEdit(const QObject* box) : box_(box), outer_(!editing().contains(box)) {
    editing().insert(box);
}

UserEdit::~UserEdit() {
    if (outer_) editing().remove(box_);
}

bool UserEdit::running(const QObject* box) {
    return editing().contains(box);
}

void connectChange(QLineEdit* edit, QObject* box, std::function<void()> change) {
    const auto edited = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, box, [edited] { *edited = true; });
    // For a user's edit Qt emits textEdited first, for setText textChanged alone, so the flag is
    // current here.
    QObject::connect(edit, &QLineEdit::textChanged, box, [edited, box, change = std::move(change)] {
        std::optional<UserEdit> user;
        if (std::exchange(*edited, false)) user.emplace(box);
        change();
    });
}

void showFromStart(QLineEdit* edit) {
    edit->setCursorPosition(0);
}

void setLineText(QLineEdit* edit, const QString& text, const QObject* box) {
    // Read before setText, which moves the cursor; 3 becomes 2 if the new text is "ab".
    const int typingPoint = edit->cursorPosition();
    edit->setText(text);
    if (UserEdit::running(box))
        edit->setCursorPosition(std::min(typingPoint, int(edit->text().size())));
    else
        showFromStart(edit);
}

} // namespace ui

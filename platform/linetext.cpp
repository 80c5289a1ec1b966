#include "platform/controlsupport.h"

#include <QKeyEvent>
#include <QSet>
#include <memory>

namespace ui {

namespace {

QSet<const QObject*>& editing() {
    static QSet<const QObject*> boxes;
    return boxes;
}

// The editors whose cursor is still where showFromStart put it, before the first character of a
// text set from code.
QSet<const QLineEdit*>& leftAtStart() {
    static QSet<const QLineEdit*> edits;
    return edits;
}
bool placingCursor = false;

// Whether a key edits the text: it types a character, deletes or pastes.
bool editingKey(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste))
        return true;
    return !e->text().isEmpty() && e->text().at(0).isPrint() && typingModifiers(e->modifiers());
}

// The user's first edit of a text set from code, the cursor not moved since, goes after the text
// (where Qt leaves the cursor of a text it is given): showing the text from its start changes
// nothing of where the user's typing goes.
class TypingAfterText : public QObject {
  public:
    TypingAfterText(QLineEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const bool edits = (e->type() == QEvent::KeyPress && editingKey(static_cast<QKeyEvent*>(e))) ||
                           (e->type() == QEvent::InputMethod &&
                            !static_cast<QInputMethodEvent*>(e)->commitString().isEmpty());
        if (edits) typingStarts(edit_);
        return false;
    }

  private:
    QLineEdit* edit_;
};

} // namespace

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
    QObject::connect(edit, &QLineEdit::textChanged, box, [edited, box, change = std::move(change)] {
        std::optional<UserEdit> user;
        if (std::exchange(*edited, false)) user.emplace(box);
        change();
    });
    keepTypingAfterText(edit, edit);
}

void keepTypingAfterText(QLineEdit* edit, QObject* keys) {
    // The cursor moved or a selection made, by the user or by code: it is no longer where the
    // text set from code left it.
    const auto moved = [edit] {
        if (!placingCursor) leftAtStart().remove(edit);
    };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, moved);
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, moved);
    QObject::connect(edit, &QObject::destroyed, [edit] { leftAtStart().remove(edit); });
    keys->installEventFilter(new TypingAfterText(edit, edit));
}

void typingStarts(QLineEdit* edit) {
    if (leftAtStart().contains(edit) && !edit->hasSelectedText()) edit->end(false);
}

void showFromStart(QLineEdit* edit) {
    placingCursor = true;
    edit->setCursorPosition(0);
    placingCursor = false;
    leftAtStart().insert(edit);
}

void setLineText(QLineEdit* edit, const QString& text, const QObject* box) {
    const int typingPoint = edit->cursorPosition();
    edit->setText(text);
    if (UserEdit::running(box))
        edit->setCursorPosition(std::min(typingPoint, int(edit->text().size())));
    else
        showFromStart(edit);
}

} // namespace ui

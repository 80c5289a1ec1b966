/*
 * Edits a line under a mask kept as one entry per character shown, so that an index means the same
 * place in the mask and in the text. Keys, pasted text and input method commits end in typeChar or
 * backspace, which change positions in place, while setText and typeIntoMask build the line afresh
 * from empty(). Both ways hand the finished line to show. An empty position list means there is no
 * mask, and the editing methods then work as a plain line edit's.
 */
#include "platform/maskedit.h"

#include "platform/controlsupport.h"
#include "platform/nestedloop.h"
#include "platform/system.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

MaskEdBox::MaskEdBox(QWidget* parent, const QString& name, const QString& mask) : QLineEdit(parent) {
    setObjectName(name);
    // Text dropped in or dragged out would be edited by the line edit itself, past the mask.
    setAcceptDrops(false);
    setDragEnabled(false);
    connectChange(this, this, [this] { emit Change(); });
    setMask(mask);
}

// Turns the mask into positions: ">AA-##" gives five, two of them upper case letters or digits,
// the literal "-" and two digits. The case mode holds until the next ">" or "<", and a "\" with
// nothing after it adds nothing.
void MaskEdBox::setMask(const QString& mask) {
    mask_ = mask;
    pos_.clear();
    int caseMode = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        switch (m.unicode()) {
        case '>':
            caseMode = 1;
            continue;
        case '<':
            caseMode = -1;
            continue;
        case '\\':
            if (i + 1 < mask.size()) pos_.append({Literal, mask.at(++i), 0});
            continue;
        case '#':
            pos_.append({Digit, QChar(), caseMode});
            break;
        case '9':
            pos_.append({OptDigit, QChar(), caseMode});
            break;
        case '?':
            pos_.append({Letter, QChar(), caseMode});
            break;
        case 'A':
            pos_.append({AlphaNum, QChar(), caseMode});
            break;
        case 'a':
            pos_.append({OptAlphaNum, QChar(), caseMode});
            break;
        case '&':
            pos_.append({AnyChar, QChar(), caseMode});
            break;
        case 'C':
            pos_.append({OptAnyChar, QChar(), caseMode});
            break;
        default:
            pos_.append({Literal, m, 0});
            break;
        }
    }
    // Set before show, because the line edit cuts a text to its limit: a limit left from a shorter
    // mask would lose the last positions.
    QLineEdit::setMaxLength(pos_.isEmpty() ? (plainMax_ > 0 ? plainMax_ : 32767) : int(pos_.size()));
    show(empty(), 0);
}

// Empty positions are found by the old prompt, so they are rewritten before prompt_ changes. A
// null character is ignored.
void MaskEdBox::setPromptChar(QChar c) {
    if (c.isNull()) return;
    QString d = text();
    for (int p = 0; p < pos_.size() && p < d.size(); ++p)
        if (pos_[p].kind != Literal && d[p] == prompt_) d[p] = c;
    prompt_ = c;
    show(d, cursorPosition());
}

// Digits are 0 to 9 alone, while letters are those of any script. A literal accepts nothing here,
// so callers step over literals first. Optional and required kinds accept the same characters.
bool MaskEdBox::accepts(const Pos& p, QChar c) const {
    switch (p.kind) {
    case Digit:
    case OptDigit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Letter:
        return c.isLetter();
    case AlphaNum:
    case OptAlphaNum:
        return c.isLetterOrNumber();
    case AnyChar:
    case OptAnyChar:
        return c.unicode() >= 32;
    case Literal:
        return false;
    }
    return false;
}

// Foretells typeChar without changing anything. In "##/##" at position 2, "/" is taken as the
// literal and "5" by position 3, but "x" is refused.
bool MaskEdBox::takes(int at, QChar c) const {
    if (!sys::transferableChar(c)) return false;
    if (at < pos_.size() && pos_[at].kind == Literal && c == pos_[at].literal) return true;
    int p = at;
    while (p < pos_.size() && pos_[p].kind == Literal)
        ++p;
    return p < pos_.size() && accepts(pos_[p], c);
}

QChar MaskEdBox::convert(const Pos& p, QChar c) const {
    return p.caseMode > 0 ? c.toUpper() : p.caseMode < 0 ? c.toLower() : c;
}

QString MaskEdBox::empty() const {
    QString d;
    d.reserve(pos_.size());
    for (const Pos& p : pos_)
        d += p.kind == Literal ? p.literal : prompt_;
    return d;
}

// An equal text is not set again, so passing over a literal only moves the cursor. Placing the
// cursor also drops any selection.
void MaskEdBox::show(const QString& display, int cursor) {
    if (display != text()) QLineEdit::setText(display);
    setCursorPosition(std::clamp(cursor, 0, int(display.size())));
}

// Walks mask and text side by side: in "##.###-###", "12345678" and "12.345-678" both give
// "12.345-678", since a literal uses up a character only when it matches. The line is built aside
// and shown last, so a text that raises leaves the box as it was.
void MaskEdBox::setText(const QString& t) {
    if (pos_.isEmpty()) {
        setLineText(this, t, this);
        return;
    }
    QString out = empty();
    int j = 0;
    for (int p = 0; p < pos_.size() && j < t.size(); ++p) {
        const Pos& ps = pos_[p];
        if (ps.kind == Literal) {
            if (t.at(j) == ps.literal) ++j; // the literal written out, or left out
            continue;
        }
        const QChar c = t.at(j++);
        const bool anyKind = ps.kind == AnyChar || ps.kind == OptAnyChar;
        // The position keeps its prompt but the character is used up: " 5/03" in "##/##" shows
        // "_5/03". Where any character is allowed, a space is a value.
        if (c == prompt_ || (c == QLatin1Char(' ') && !anyKind)) continue; // an empty position
        if (!accepts(ps, c)) invalidValue();
        out[p] = convert(ps, c);
    }
    // Characters left when the positions have run out do not fit the mask, as the "5" of "12:345"
    // in "##:##".
    if (j < t.size()) invalidValue();
    show(out, 0);
}

void MaskEdBox::typeIntoMask(const QString& t) {
    if (pos_.isEmpty()) {
        setLineText(this, plainMax_ > 0 ? t.left(plainMax_) : t, this);
        return;
    }
    QString out = empty();
    int p = 0;
    for (const QChar c : t) {
        if (p < pos_.size() && pos_[p].kind == Literal && c == pos_[p].literal) {
            ++p;
            continue;
        }
        // The search for a free position uses q, so a refused character leaves p where it was:
        // "1a2" in "##" gives "12". Stopping right after the filled position lets a literal that
        // comes next in the text be passed over.
        int q = p;
        while (q < pos_.size() && pos_[q].kind == Literal)
            ++q;
        if (q >= pos_.size()) break;
        if (!accepts(pos_[q], c)) continue;
        out[q] = convert(pos_[q], c);
        p = q + 1;
    }
    show(out, 0);
}

// Gaps close up, so the place of a character is lost: "1_/_2" and "12/__" both give "12".
QString MaskEdBox::ClipText() const {
    if (pos_.isEmpty()) return text();
    const QString d = text();
    QString clip;
    for (int p = 0; p < pos_.size() && p < d.size(); ++p)
        if (pos_[p].kind != Literal && d[p] != prompt_) clip += d[p];
    return clip;
}

int MaskEdBox::MaxLength() const {
    return pos_.isEmpty() ? plainMax_ : int(pos_.size());
}

// The limit is remembered even under a mask and applies once setMask takes the mask away. Negative
// values count as 0, no limit.
void MaskEdBox::setMaxLength(int n) {
    plainMax_ = std::max(0, n);
    if (pos_.isEmpty()) QLineEdit::setMaxLength(plainMax_ > 0 ? plainMax_ : 32767);
}

int MaskEdBox::SelStart() const {
    return lineSelStart(this);
}

void MaskEdBox::setSelStart(int start) {
    setLineSelStart(this, start);
}

int MaskEdBox::SelLength() const {
    return selectionLength();
}

void MaskEdBox::setSelLength(int length) {
    setLineSelLength(this, length);
}

void MaskEdBox::typeChar(QChar c) {
    if (isReadOnly()) return;
    // Only what a stored text may hold, as in every text box.
    if (!sys::transferableChar(c)) {
        QApplication::beep();
        return;
    }
    if (pos_.isEmpty()) {
        // The selection is about to be replaced, so it does not count: with a limit of 5, five
        // characters of which two are selected leave room.
        if (plainMax_ > 0 && text().size() - selectedText().size() >= plainMax_) {
            QApplication::beep();
            return;
        }
        insert(QString(c));
        return;
    }
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int to = hasSelectedText() ? from + selectionLength() : from;
    // A literal typed where it stands moves past it.
    if (from == to && from < pos_.size() && pos_[from].kind == Literal && c == pos_[from].literal) {
        show(text(), from + 1);
        return;
    }
    // The key goes to the first free position from the cursor or the start of the selection. It is
    // checked before anything is emptied, so a refused key leaves the selection and its text
    // alone.
    int p = from;
    while (p < pos_.size() && pos_[p].kind == Literal)
        ++p;
    if (p >= pos_.size() || !accepts(pos_[p], c)) {
        QApplication::beep();
        return;
    }
    QString d = text();
    // With the first four characters of "12/34" selected, "9" gives "9_/_4": the literal and what
    // lies outside the selection stay in place.
    for (int q = from; q < to && q < d.size(); ++q)
        if (pos_[q].kind != Literal) d[q] = prompt_;
    d[p] = convert(pos_[p], c);
    // The cursor skips literals too: after the second digit in "##/##" it stands at 3, not 2.
    int next = p + 1;
    while (next < pos_.size() && pos_[next].kind == Literal)
        ++next;
    show(d, next);
}

// Empties positions from `from` up to but not including `to`, which may lie past the end, and
// leaves the cursor at `from`. `from` must not be negative.
void MaskEdBox::clearRange(int from, int to) {
    QString d = text();
    for (int q = from; q < to && q < d.size(); ++q)
        if (q < pos_.size() && pos_[q].kind != Literal) d[q] = prompt_;
    show(d, from);
}

void MaskEdBox::backspace() {
    if (isReadOnly()) return;
    if (pos_.isEmpty()) {
        QLineEdit::backspace();
        return;
    }
    if (hasSelectedText()) {
        clearRange(selectionStart(), selectionStart() + selectionLength());
        return;
    }
    // Looks left past literals: in "12/__" with the cursor at 3 it empties the "2" and leaves the
    // cursor at 1. With only literals before the cursor nothing happens.
    int p = cursorPosition() - 1;
    while (p >= 0 && pos_[p].kind == Literal)
        --p;
    if (p < 0) return;
    QString d = text();
    d[p] = prompt_;
    show(d, p);
}

void MaskEdBox::deleteForward() {
    if (isReadOnly()) return;
    if (pos_.isEmpty()) {
        del();
        return;
    }
    if (hasSelectedText()) {
        clearRange(selectionStart(), selectionStart() + selectionLength());
        return;
    }
    // Empties the next position that is not a literal, while the cursor stays where it was.
    const int at = cursorPosition();
    int p = at;
    while (p < pos_.size() && pos_[p].kind == Literal)
        ++p;
    if (p >= pos_.size()) return;
    QString d = text();
    d[p] = prompt_;
    show(d, at);
}

// Control codes other than Backspace are dropped.
void MaskEdBox::typeCode(int code) {
    if (code == 8)
        backspace();
    else if (code >= 32)
        typeChar(QChar(char16_t(code)));
}

void MaskEdBox::typeText(const QString& s) {
    typeIn(this, s, Arrival::Composed, true, [this](int k) { typeCode(k); });
}

void MaskEdBox::pasteText(const QString& s) {
    // Left at once, so a read-only box gets no KeyPress for text it could not take.
    if (isReadOnly()) return;
    typeIn(this, s, Arrival::Pasted, true, [this](int k) { typeCode(k); });
}

void MaskEdBox::pasteFiltered() {
    pasteText(QGuiApplication::clipboard()->text());
}

// The order matters: KeyDown may cancel the key before anything else sees it, and the editing
// shortcuts are caught before the line edit could act on them without regard to the mask.
void MaskEdBox::keyPressEvent(QKeyEvent* e) {
    if (keyDownCancelled(this, e)) return;
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        copy();
        // Without a selection backspace would empty the position before the cursor. In a read-only
        // box it does nothing, so Cut merely copies.
        if (hasSelectedText()) backspace();
        e->accept();
        return;
    }
    // The numeric pad's Delete carries KeypadModifier and counts as plain; with Shift or Ctrl it
    // does not.
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::KeypadModifier)) {
        deleteForward();
        e->accept();
        return;
    }
    if (typesRefused(e)) {
        e->accept();
        return;
    }
    const int ascii = keyAsciiOf(e);
    if (!ascii) {
        // Moving and selecting are the line edit's; anything that would edit it is not.
        const bool moves =
            e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll) ||
            e->matches(QKeySequence::MoveToNextChar) || e->matches(QKeySequence::MoveToPreviousChar) ||
            e->matches(QKeySequence::MoveToStartOfLine) || e->matches(QKeySequence::MoveToEndOfLine) ||
            e->matches(QKeySequence::SelectNextChar) || e->matches(QKeySequence::SelectPreviousChar) ||
            e->matches(QKeySequence::SelectStartOfLine) || e->matches(QKeySequence::SelectEndOfLine) ||
            e->matches(QKeySequence::MoveToNextWord) || e->matches(QKeySequence::MoveToPreviousWord) ||
            e->matches(QKeySequence::SelectNextWord) || e->matches(QKeySequence::SelectPreviousWord);
        if (moves || pos_.isEmpty())
            keyWithoutText(e, [this](QKeyEvent* bare) { QLineEdit::keyPressEvent(bare); });
        else
            e->ignore();
        return;
    }
    int k = ascii;
    // The handler gets k by reference and may change it, so the tests below use k and not ascii:
    // 97 turned into 65 types "A", and 0 types nothing.
    emit KeyPress(k);
    if (k == 13 || k == 27) {
        e->ignore(); // for the window's Default and Cancel buttons
        return;
    }
    e->accept();
    if (k == 8)
        backspace();
    else if (k >= 32)
        typeChar(QChar(char16_t(k)));
}

void MaskEdBox::keyReleaseEvent(QKeyEvent* e) {
    keyUp(this, e);
    QLineEdit::keyReleaseEvent(e);
}

// A commit is typed like keys; the positions it replaces are emptied just before the first
// character the mask takes there (a commit the mask refuses whole changes nothing). A mask shows
// no preedit.
void MaskEdBox::inputMethodEvent(QInputMethodEvent* e) {
    std::optional<std::pair<int, int>> replaced;
    composeInput(
        e, isReadOnly(), this, true,
        [this, &replaced](int start, int length) {
            if (pos_.isEmpty()) {
                removeAroundCursor(this, start, length);
                return;
            }
            // `start` counts from the cursor and may be negative: cursor 4, start -2 and length 2
            // give positions 2 to 4.
            const int from = std::clamp(cursorPosition() + start, 0, int(pos_.size()));
            replaced.emplace(from, from + length);
        },
        [this](QInputMethodEvent* preedit) {
            if (pos_.isEmpty()) QLineEdit::inputMethodEvent(preedit);
        },
        [this, &replaced](int k) {
            if (replaced) {
                const auto [from, to] = *replaced;
                // takes is asked first because clearRange would already have emptied the
                // positions. After a refusal `replaced` stays set, so a later character of the
                // commit can still replace them.
                if (k != 8 && !(k >= 32 && takes(from, QChar(char16_t(k))))) {
                    QApplication::beep();
                    return;
                }
                // Reset so that the next characters do not empty what this one fills; from and to
                // are copies and outlive it.
                replaced.reset();
                clearRange(from, to);
            }
            typeCode(k);
        });
}

void MaskEdBox::contextMenuEvent(QContextMenuEvent* e) {
    // Owned by the box, the menu goes with it should the box be destroyed meanwhile.
    const QPointer<QMenu> owned = new QMenu(this);
    QMenu& menu = *owned;
    const bool sel = hasSelectedText();
    const bool ro = isReadOnly();
    QAction* cut = menu.addAction(QStringLiteral("Recortar"));
    cut->setEnabled(sel && !ro);
    connect(cut, &QAction::triggered, this, [this] {
        copy();
        backspace();
    });
    QAction* cp = menu.addAction(QStringLiteral("Copiar"));
    cp->setEnabled(sel);
    connect(cp, &QAction::triggered, this, [this] { copy(); });
    QAction* paste = menu.addAction(QStringLiteral("Colar"));
    paste->setEnabled(!ro && !QGuiApplication::clipboard()->text().isEmpty());
    connect(paste, &QAction::triggered, this, [this] { pasteFiltered(); });
    QAction* del = menu.addAction(QStringLiteral("Excluir"));
    del->setEnabled(sel && !ro);
    // Enabled only with a selection, where backspace and Delete do the same.
    connect(del, &QAction::triggered, this, [this] { backspace(); });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Selecionar tudo")), &QAction::triggered, this,
            [this] { selectAll(); });
    execMenu(menu, e->globalPos());
    // The box may be gone once the menu closes, so no member is used after execMenu; the pointer
    // is then null and deleting it does nothing.
    delete owned.data();
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* e) {
    // Text pasted with the mouse goes through pasteText, so that KeyPress and the mask see each
    // character.
    if (pasteMouseSelection(e, [this](const QString& s) { pasteText(s); })) return;
    QLineEdit::mouseReleaseEvent(e);
}

} // namespace ui

#pragma once
// The masked entry box.
//
// The mask gives one position per character shown: "#" a digit, "9" an optional digit,
// "?" a letter, "A" a letter or digit, "a" an optional letter or digit, "&" and "C" any
// character; "\" makes the next character a literal; ">" and "<" turn the letters that follow to
// upper or lower case and take no position; every other character is a literal shown as it is
// ("##.###-###", "##:##", "##/##"). Empty positions show the prompt character ("_").
//
// Text is what the box shows, literals and prompts included ("12.3__-___"); ClipText only the
// characters typed ("123"). Typing fills the next position that accepts the key, skipping
// literals (typing a literal moves past it); other keys are refused. Backspace and Delete empty
// positions, they never shift the rest. Pasted and composed text is typed character by character
// through KeyPress, as in the text boxes (platform/controls.h); the positions an input method's
// commit replaces are emptied only when the mask takes a character of it.
// Without a mask the box is a plain text box.
#include "platform/controls.h"

#include <QLineEdit>
#include <QVector>

namespace ui {

class MaskEdBox : public QLineEdit, public ControlProps {
    Q_OBJECT
  public:
    explicit MaskEdBox(QWidget* parent = nullptr, const QString& name = QString(),
                       const QString& mask = QString());

    QString Mask() const { return mask_; }
    // A new mask empties the box (every position shows the prompt).
    void setMask(const QString& mask);
    QChar PromptChar() const { return prompt_; }
    void setPromptChar(QChar c);

    QString Text() const { return text(); }
    // Accepts the text as shown ("12.345-678") or the bare characters ("12345678"), also
    // incomplete; "" empties the box. A text that does not fit the mask raises 380.
    void setText(const QString& text);
    QString ClipText() const;
    // Enters a text as if typed from the first position of the empty box, without KeyPress:
    // each character fills the next free position that takes it, a character equal to the
    // literal at the current position passes over that literal, a character that the next
    // position refuses is dropped, and what does not fit is dropped ("08:00:00" in "##:##" shows
    // 08:00; seven digits in "####-####" show "1234-567_"). Never raises.
    void typeIntoMask(const QString& text);
    // The number of positions of the mask (0 = no limit without a mask).
    int MaxLength() const;
    void setMaxLength(int n); // only without a mask, as in the legacy control
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    // Types text as the user would (KeyPress first, then the mask decides).
    void typeText(const QString& text);
    void pasteFiltered();

  signals:
    void Change();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    enum Kind { Literal, Digit, OptDigit, Letter, AlphaNum, OptAlphaNum, AnyChar, OptAnyChar };
    struct Pos {
        Kind kind;
        QChar literal;
        int caseMode; // 0 as typed, 1 upper, -1 lower
    };
    bool accepts(const Pos& p, QChar c) const;
    // Whether typing c with the cursor at position `at` (nothing selected) changes the box.
    bool takes(int at, QChar c) const;
    QChar convert(const Pos& p, QChar c) const;
    QString empty() const;
    void typeChar(QChar c);
    // Acts on a KeyPress code (Backspace, or a character the mask may take).
    void typeCode(int code);
    // Types pasted text through KeyPress, up to its first line break.
    void pasteText(const QString& text);
    void clearRange(int from, int to);
    void backspace();
    void deleteForward();
    void show(const QString& display, int cursor);

    QString mask_;
    QVector<Pos> pos_;
    QChar prompt_ = QLatin1Char('_');
    int plainMax_ = 0;
};

} // namespace ui

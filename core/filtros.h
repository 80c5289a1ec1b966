#pragma once
// Key filters, separator counts and the display mask of text boxes.
//
// Key filters take the key code of a key press by reference (legacy KeyAscii); setting it to 0
// cancels the key. Masks live in a text box's Tag: each "@" stands for one character of the
// content, every other character is a literal shown as it is ("@@.@@@.@@@/@@@@-@@" for CNPJ).
#include "platform/value.h"

#include <QString>

namespace ui {
class TextBox;
}

// Keeps the digits, Enter (13) and Backspace (8); any other key becomes 0.
void So_Numeros(int& KeyAscii);
// Keeps the digits, "," (44) and Backspace (8); any other key becomes 0 (Enter and "." too).
void So_Numeros_Virgula(int& KeyAscii);
// Turns an apostrophe (39) into a backquote (96); other keys pass unchanged.
void Trocar_Aspas(int& KeyAscii);

// Counts the "," and "." of the value into gQtdSeparadores; more than one shows
// "Preenchimento Incorreto". What follows (keeping the focus) is the caller's.
void Verificar_Separador(const vtq::Value& valor);
// The number of "," and "." characters in the value's text.
qint16 Contar_Separadores(const vtq::Value& valor);
// The number of "." and "/" characters in the value's text.
qint16 Contar_Pontos_Barras(const vtq::Value& valor);
// The value's text without any blank; Null and empty give "".
QString Tirar_Espacos(const vtq::Value& valor);

// Formats the mask in Tag over a text (right to left: each "@" takes the next character from the
// right, a blank once the text is used up; literals are copied), then trims the ends.
// Characters beyond the mask's "@" count are kept, in order, in front of the result.
QString Formatar_Mascara(const QString& texto, const QString& mascara);
// Removes the mask's literals from a text, one pass per literal occurrence in the mask.
QString Remover_Mascara(const QString& texto, const QString& mascara);

// Sets the box's MaxLength to the length of its mask (Tag) and shows its text through the mask.
// A box without a mask keeps its text (trimmed) and gets no length limit.
void Aplicar_Mascara(ui::TextBox* caixa);
// Removes the mask's literal characters from the box's text, for editing: the box then takes as
// many characters as the mask has places (typed over a selection too, as any box with a maximum).
void Tirar_Mascara(ui::TextBox* caixa);

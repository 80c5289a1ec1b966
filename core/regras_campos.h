#pragma once
// The rules of the fields the data-entry windows check, when their box is left and again at every
// save, in one place: the windows call them on what the user typed, and the import on what a
// transfer file carries, so that a file holds only values the windows can show and save again.
#include <QString>
#include <QtGlobal>
#include <optional>

// The number a box holds when its text, blanks at the ends aside, is made of digits only
// (at most 9 of them); nothing otherwise. An empty box holds no number either.
std::optional<qint64> Numero_Digitado(const QString& texto);

// The municipality part of an agency registration number: 100 or 150 to 794.
bool Municipio_Valido(qint64 municipio);

// The check digit of the sequence part: six digits d1..d6 (a shorter text is read with leading
// zeros) are valid when (1*d1 + 2*d2 + 3*d3 + 4*d4 + 5*d5) mod 11, 10 counting as 0, equals d6
// and the sequence is not 0. A text that is not made of digits is never valid.
bool Digito_Sequencia_Valido(const QString& sequencia);
bool Digito_Sequencia_Valido(qint64 sequencia);

// The most characters a comment of "Sugestões" holds (a line break counts two).
inline constexpr int kCaracteresSugestao = 32767;

// An area code typed in its two digits: 10 to 99.
bool DDD_Valido(double ddd);

// A telephone or fax number of its eight-digit box: more than six digits.
bool Telefone_Valido(double numero);

// The company situations the request offers after "Não" (SITCAEMPRS rows): the condition of the
// query that lists them, on the column NSITCA.
QString Condicao_Situacoes_Oferecidas();

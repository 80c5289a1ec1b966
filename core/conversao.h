#pragma once
// Numbers typed in the locale's notation, turned into SQL numbers and back into values.
//
// The decimal and thousands separators are the first characters of the "INTL" values
// "sDecimal" and "sThousand" of the settings file, read on every call; "&" stands for a
// missing key.
#include "platform/value.h"

#include <QString>
#include <optional>

// The value of a key of an initialisation-style settings file; "&" when the key is missing.
QString Ler_Ini(const QString& secao, const QString& chave, const QString& arquivo);

// The text of the SQL number a value holds: every thousands separator removed and the first
// decimal separator replaced by ".". Texts are worked as they are (nothing checks that the
// result is a number); numbers are first written as the locale writes them; empty, Null,
// dates, yes/no and other kinds give "".
QString Valor_SQL(const vtq::Value& valor);

// Valor_SQL's text as a value to bind in place of a "?": a Double when the text is a number
// (with "." as its decimal point), Null when the text is empty. A text that is no number raises
// the database error 3075, as the engine did for the statement that used it.
vtq::Value Valor_SQL_Numero(const vtq::Value& valor);

// Whether a box's text holds nothing: empty or blanks of any kind only (spaces, no-break spaces,
// line breaks, tabs and the other white space). The transfer file carries such a text as Null, so a
// required box refuses it as it refuses an empty one, and a stored Null shows as it.
bool Texto_Em_Branco(const QString& texto);

// The text without the spaces and no-break spaces at its ends, as the transfer file writes it. Its
// line breaks stay: a multi-line box's are its text, and a one-line box refuses them (core/caixas).
QString Sem_Brancos_Nas_Pontas(const QString& texto);

// The value a window stores for an optional text box: Null when the text is blank
// (Texto_Em_Branco), as the transfer file carries it; otherwise the text without the spaces at its
// ends (Sem_Brancos_Nas_Pontas), as the window shows it when opened again and the file carries it.
vtq::Value Texto_Opcional(const QString& texto);

// The number a field's text stands for, as a Double (locale notation, end blanks ignored);
// an empty text gives the Integer 0. A text that is only "," (blanks aside) is emptied in the
// caller's variable and gives 0. A text that is not a number, blanks only included, raises a
// type-mismatch error (13).
vtq::Value Valor_Numerico(QString& texto);

// The activity code as stored in EMPRS.CIBGE, always 10 digits (the CNAE code's 7, then its
// sub-code's 3; zeros in front, which a numeric column loses); "" when the column is empty or Null.
QString Codigo_Atividade(const vtq::Value& cibge);
vtq::Value Valor_Numerico(const QString& texto);

// The number a field typed with the decimal comma holds ("1234,5", ",5", "7"; the locale's
// decimal separator is taken too): blanks at the ends ignored, digits with at most one decimal
// separator, an optional leading "-"; a lone separator is 0. Nothing for an empty text or a
// text that is no such number (letters, a second separator, thousands grouping).
std::optional<double> Numero_Decimal(const QString& texto);

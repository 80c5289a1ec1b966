#pragma once
// The transfer file: one memorial as Windows-1252 text with CR LF line ends. A section line
// "[TABELA]" per table, then one row line per row: every value followed by the byte 0xAC ("¬"),
// Null written "Null", a line break inside a value written as the byte 0xA0.
//
// Nothing here knows a window: the export and the import build on these functions.
#include "platform/dao.h"
#include "platform/value.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace transfer {

using vtq::Value;

inline constexpr QChar kSeparador = QChar(0xAC);   // ends every value of a row line
inline constexpr QChar kQuebraLinha = QChar(0xA0); // stands for a line break inside a value

// The twenty tables of the file, in section order.
const QStringList& tabelas();

// "VTQ_" + version ("." as "_") + "_" + company + "_" + NMUNCP + NSEQNC + ".TXT". Every path
// separator, reserved character (/ \ : * ? " < > |) and control character of the company name
// becomes a blank.
QString nomeArquivo(const QString& versao, const QString& razao, const QString& nmuncp,
                    const QString& nseqnc);

// Raised by the export for a text the file cannot carry (sys::transferableText).
class CaractereInvalido : public vtq::Error {
  public:
    CaractereInvalido(const QString& tabela, const QString& coluna);
};

// The text of one value in a row line (without its separator): Null "Null"; numbers with ","
// before a fraction whatever the settings; dates "dd/MM/yyyy", with " HH:mm:ss" when the time is
// not midnight, a time alone "HH:mm:ss"; yes/no "True"/"False"; texts as stored. A no-break space
// becomes a blank, blanks at both ends are removed, and every line break (CR LF, CR, LF) becomes
// 0xA0. A text with nothing left (empty or blanks of any kind only, Texto_Em_Branco: an optional
// box left blank) is "Null", which is how the import reads it back, so that the memorial it
// imports exports the same file.
// Returns nullopt for a text holding a character the file cannot carry (sys::transferableChar:
// "¬", a control character other than CR and LF, or one outside Windows-1252).
std::optional<QString> textoValor(const Value& v);

// Whether the file carries the value as no value: Null, or a text with nothing left once
// textoValor trims it.
bool semValorNoArquivo(const Value& v);

// ---- Reading ----

// The reader's state: the line just read, the position of the last character consumed in it
// (0 before the first token) and the token just cut.
extern QString gRegistroArq;
extern int gPosicaoArq;
extern QString gCampoArq;

// Cuts the next token of gRegistroArq into gCampoArq: from the character after gPosicaoArq up
// to the next separator, on which gPosicaoArq is left (the end of the line when none follows).
// An empty token, also one beyond the end of the line, is the text "Null".
void Proximo_Campo();
// Whether the line holds anything after the token just cut (values beyond the fields read).
bool Sobra_Na_Linha();

// Each 0xA0 followed by a blank, then each remaining 0xA0, becomes CR LF.
QString Restaurar_Quebras(const QString& token);

// The value a token stands for in a field, parsed strictly by the field's type and size: the
// token "Null" is Null; numbers take "," or "." before a fraction; dates "dd/MM/yyyy" (a time of
// day after it is dropped, except in HINICIPRODT and HTERMNPRODT, which keep the value as
// written, a time alone included); texts after the line-break restoration, no longer than the
// field and holding only characters that a stored text may hold (sys::transferableChar: no
// control character other than CR and LF; a NUL would cut the text short in the database).
// nullopt when the token is not a value of the field.
std::optional<Value> Valor_Campo_SQL(const QString& token, const dao::FieldDef& campo);

// Splits a file's text into lines: CR LF or a CR alone ends a line.
QStringList linhasDoArquivo(const QString& texto);

} // namespace transfer

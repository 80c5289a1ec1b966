#pragma once
// The pages of the printed memorial: the company page, one section per part of the memorial,
// the index and the cover, installed as the printout's build steps (secoes.h).
//
// Every database value is HTML-escaped once, where it enters a cell or a field; only the
// program's own fragments (font and bold wrappers, table heads, separators, "&nbsp;") go in as
// HTML. A stored "<" or "&" prints as typed and never reaches the engine's markers.
#include "platform/value.h"

#include <QString>

namespace printout {

// Installs the twelve steps (the builder runs them in their fixed order).
void Instalar_Secoes();

// Code-to-text functions of the printout.
QString dic_DOBJTO(const vtq::Value& objeto);       // the licence requested, in full
QString DicPosição(const vtq::Value& posicao);      // a fuel storage's position
QString Mov_bran(const vtq::Value& valor, const QString& unidade); // value and unit, or " "
QString dicnr_metodo(const vtq::Value& vMetodo);    // a flow-measurement method

// The control-equipment frame of an air process and the parameter and treatment table heads
// of a discharge (fixed HTML of the program).
extern const QString tmp_fontar1;
extern const QString tmp_fonta1;
extern const QString tmp_fonta2;
// The separators the paginated sections put before each page's rows.
extern const QString kSeparadorProcessos;
extern const QString kSeparadorFontesAgua;

} // namespace printout

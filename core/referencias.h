#pragma once
// The rows of one window that a row of another window names by its code, declared once: who names
// whom. The deletes (a row named is not deleted from under the row naming it), the allocation of
// new own codes (a code named is never given again), the judge of a memorial (a row naming a code
// no row of the memorial holds makes it incomplete), the air window's "OK" and the import (a file
// with such a row is refused) read this table.
//
// Only the user's own codes (core/proprios.h) are named this way: their description lives in the
// memorial's row that holds them, which every memorial of the file finds; a dictionary's code is
// described by its dictionary. A memorial's row names a row of its own memorial: the export writes
// one memorial, and its file must carry what its rows name.
//
// The other own items are held by the row that names them: an own process (AR.NPROCS), fuel
// (COMBS.NCOMBS), discharge type (AGUA.NPROCS), parameter (AGUAPOLNT.NPOLNT) and treatment unit
// (AGUATRATM.NTRATM) keep their description in each row of theirs, and only their own detail rows
// (deleted with them) repeat their code; no row of another window names them.
#include "core/derivados.h"
#include "core/situacao.h"
#include "core/proprios.h"
#include "platform/dao.h"
#include "platform/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace referencias {

struct Referencia {
    const char* tabela;         // the naming rows' table
    const char* coluna;         // the column that names the code (a box its window declares)
    proprios::Faixa faixa;      // the codes named that a row must hold: the user's own
    const char* referida;       // the table whose rows hold the codes
    const char* colunaReferida; // their code column
    const char* papel;          // what the named row is to the naming row ("fonte", "material")
    const char* plural;         // the naming rows in the plural ("processos")
    const char* mNaoCadastrado; // the naming window's words for a code no row holds (%1: the code)
};

// Every reference, the naming window's order.
const QList<Referencia>& Todas();

// The naming window's refusal of `codigo` in the reference's column when no row of memorial
// (nmuncp, nseqnc) holds it (a dictionary's code, an empty one: none).
std::optional<QString> Codigo_Recusado(dao::Database& banco, const Referencia& r, const vtq::Value& codigo,
                                       qint32 nmuncp, double nseqnc);
// The reference of a naming column; nullptr for none.
const Referencia* Da_Coluna(const QString& tabela, const QString& coluna);

// A naming row's refusal as the judge and the import word it (caixas::Recusa): its window, the row,
// the box and the window's words. `linha` gives the row's columns.
QString Recusa(const Referencia& r, const derivados::Campo& linha);

// The rows of memorial (nmuncp, nseqnc) that name a code no row of the memorial holds, one refusal
// each (Recusa), in the order of Todas(). Empty when every named code is held. Only the naming rows
// of the windows on the road of the mask `secoes` (core/situacao.h) are judged.
QStringList Recusas_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, int secoes = kEstradaInteira);

// A row about to be deleted: its key columns past the memorial's (NMUNCP, NSEQNC) and their values.
using Chave = QList<std::pair<const char*, vtq::Value>>;

// Why the row `chave` of `tabela` of memorial (nmuncp, nseqnc) may not be deleted: the rows of the
// memorial that name its code, which no other row of the memorial would hold once it is gone, and
// the window where to change them. Nothing when no row would be left naming a code no row holds.
// The naming rows of a window off the memorial's road are not counted: the road cannot reach them
// to change them, and they are judged again, naming what they lack, when it does.
std::optional<QString> Exclusao_Recusada(dao::Database& banco, const QString& tabela, qint32 nmuncp,
                                         double nseqnc, const Chave& chave);
// The step each delete window takes before it asks to confirm: the current memorial's row (gBanco,
// gNmuncp, gNseqnc) judged by Exclusao_Recusada, its refusal shown (critical icon, the window's
// title) and false returned; true when it may be deleted. A database error passes on to the
// caller's trap.
bool Exclusao_Permitida(const QString& tabela, const Chave& chave, const QString& titulo);

// The own codes in use of a kind whose rows are `tabela`.`coluna`: a query of one column, CODIGO,
// over the rows that hold them and every column that names them, each branch taking two parameters
// (the codes lie above the first, up to the second; `ramos` says how many pairs). A new own code is
// chosen outside these, so that no row ever comes to name a row it did not name.
struct Consulta {
    QString sql;
    int ramos = 0;
};
Consulta Codigos_Em_Uso(const QString& tabela, const QString& coluna);

} // namespace referencias

#pragma once
// Who names whom, declared once: the columns of a memorial's rows that name another row of the
// memorial by its key as stored (the code, with the sequence or the type where that row's key has
// one). The deletes (a row named is not deleted from under a row a window shows naming it; a
// naming row no window shows goes with it), the allocation of new own codes (a code named is never
// given again), the judge of a memorial (a row naming what the memorial does not hold makes it
// incomplete), the air window's "OK" and the import (a file with such a row is refused) read this
// table.
//
// A memorial's row names a row of its own memorial: the export writes one memorial, and its file
// must carry what its rows name. A row no window shows names a row whatever its code, the
// dictionary's or the user's own. An air process names its source and its material by code alone,
// and a dictionary's code there need not be held by the memorial (the dictionary describes it);
// only the user's own codes (core/proprios.h), described by the memorial's row that holds them,
// must be.
//
// The other own items are held by the row that names them: an own process (AR.NPROCS), fuel
// (COMBS.NCOMBS), discharge type (AGUA.NPROCS), parameter (AGUAPOLNT.NPOLNT) and treatment unit
// (AGUATRATM.NTRATM) keep their description in each row of theirs, and their detail rows repeat
// their key under a FOREIGN KEY ... ON DELETE CASCADE (deleted with them), but for a discharge's
// launch place (AGUALOCALLANCM), declared here.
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
    // The codes named that a row of the memorial must hold: the user's own where the naming
    // window also takes a dictionary's entry the memorial lacks; every code where no window shows
    // the naming row.
    proprios::Faixa faixa;
    const char* referida;       // the table whose rows hold the codes
    const char* colunaReferida; // their code column
    const char* papel;          // what the named row is to the naming row ("fonte", "material")
    const char* plural;         // the naming rows in the plural ("processos")
    // The naming window's words for a code no row holds (%1: the code); nullptr where no window
    // shows the naming row.
    const char* mNaoCadastrado;
    // The rest of the named row's key, a column of the same name both tables hold (a storage row
    // names a raw material or a product: the code and IMATRIPRIMAPRODT; a noise row a machine's
    // item: the code and NFONTEIDENT); nullptr where the code alone is named.
    const char* tambem = nullptr;
    // Rows no window shows (carried by the transfer file, or kept from older files): nobody can
    // change them, so the delete of the row they name takes them along in its transaction.
    // `singular` names one of them as the delete's words do ("registro de estocagem").
    bool oculta = false;
    const char* singular = nullptr;
    // The transfer file carries the naming rows: the import refuses a file with one naming what the
    // file lacks, and the judge counts one an older program left naming what its memorial lacks,
    // which the export would write so. Rows no file carries, no window shows and no printout reads
    // (the noise and launch place rows) are only taken along by the deletes.
    bool exportada = true;
};

// Every reference, the naming window's order.
const QList<Referencia>& Todas();

// The naming window's refusal of `codigo` in the reference's column when no row of memorial
// (nmuncp, nseqnc) holds it (a dictionary's code, an empty one: none).
std::optional<QString> Codigo_Recusado(dao::Database& banco, const Referencia& r, const vtq::Value& codigo,
                                       qint32 nmuncp, double nseqnc);
// The reference of a naming column; nullptr for none.
const Referencia* Da_Coluna(const QString& tabela, const QString& coluna);

// A naming row's refusal as the judge words it: for a row a window shows, caixas::Recusa (its
// window, the row, the box and the window's words); for a row no window shows, its table and the
// row it names. `linha` gives the row's columns.
QString Recusa(const Referencia& r, const derivados::Campo& linha);
// A naming row of a transfer file whose named row the file does not carry, as the import words it:
// the row of the file, its table, what it names and the table that would hold it.
QString Recusa_Do_Arquivo(const Referencia& r, const derivados::Campo& linha);

// The rows of memorial (nmuncp, nseqnc) that name what no row of the memorial holds, one refusal
// each (Recusa), in the order of Todas(). Empty when every named row is held. The naming rows of
// the windows on the road of the mask `secoes` (core/situacao.h) are judged, and on every road
// the rows no window shows that the transfer file carries.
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
// The step each delete window may take before it asks to confirm: the current memorial's row
// (gBanco, gNmuncp, gNseqnc) judged by Exclusao_Recusada, its refusal shown (critical icon, the
// window's title) and false returned; true when it may be deleted. A database error passes on to
// the caller's trap. It spares the user a question whose answer would be refused: the judgement
// that counts is Excluir_Nomeado's.
bool Exclusao_Permitida(const QString& tabela, const Chave& chave, const QString& titulo);

// The delete of the current memorial's row `chave` of `tabela` (a row other rows can name), the
// one way every list deletes one: in one writer's transaction (Gravar_Memorial), on the file as
// the transaction takes it, the row is judged again (Exclusao_Recusada; a row another program
// added meanwhile counts, and so does a file put in the folder's place): a refusal rolls the
// transaction back, nothing deleted, and is told in the window's box (critical icon, `titulo`).
// Otherwise the rows no window shows that would be left naming a code no row holds go with it.
// Returns the success words the window shows («Excluído com Sucesso», and what went with it) once
// committed; nothing when nothing was deleted (the failure has been told).
std::optional<QString> Excluir_Nomeado(const QString& tabela, const Chave& chave, const QString& titulo);
// Inside a writer's transaction, the step of a delete of row `chave` of `tabela` of memorial
// (nmuncp, nseqnc) that takes along the rows no window shows that name it (Referencia::oculta),
// when no other row of the memorial would hold what they name once it is gone. Returns what went,
// as the words added to «Excluído com Sucesso» (". Também foram excluídos 2 registros de
// estocagem deste item."); empty when nothing went.
QString Excluir_Ocultos(const QString& tabela, qint32 nmuncp, double nseqnc, const Chave& chave);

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

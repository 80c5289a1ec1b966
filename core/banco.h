#pragma once
// The program's database file: opened for the main menu and the data-entry frame, checked at
// start (whole, and the program's own), and why it cannot be used or written, in the user's words.
#include "platform/dao.h"

#include <QStringList>
#include <memory>
#include <optional>

// Every table the program uses.
const QStringList& Tabelas_Programa();

// Whether the file is whole (SQLite's integrity check of the whole file passes) and holds every
// table of the program. A check that fails itself, as on a badly damaged file, means damaged; one
// another program keeps from reading the file past the wait raises its errLocked (not damage).
bool Banco_Integro(dao::Database& banco);

// The program's database file: VTQ.MDB of the program's folder, in the letter case it has there.
QString Arquivo_Banco_Programa();

// The program's database file `arquivo` not found in its folder (or found damaged), in the user's
// words: the file, its folder and what to do, as `quando` finds it so.
enum class Ausencia {
    Abertura, // opening it (at start, an option of the menu): a copy to put in that folder
    Trabalho, // a work on it (the import, the export, the print): nothing was written
    Gravacao, // a save: nothing was written, and once a copy is back a save writes what is still typed
    Pedido,   // an action that would write, refused before it began: a copy to put back, then try again
};
QString Mensagem_Banco_Ausente(const QString& arquivo, Ausencia quando);

// A failure of the database that shows the program's file damaged under the program (SQLite finds
// it malformed or not a database; a table of the program is missing from it, as from a file
// emptied in place), in the user's words as `quando` meets it: the file, its folder, that it is
// damaged or not the program's database, and what to do. The file is then kept read-only until it
// is found sound again: the next write (Exigir_Gravavel) or open (Abrir_Banco_Programa) checks
// it whole first and takes a good copy put in its place. Empty for any other failure, and for one
// already told in the user's words (source kFonteArquivoBanco).
QString Mensagem_Banco_Danificado(const dao::ErrorItem& erro, Ausencia quando);

// Opens the program's database file for the main menu (`verificar`: the check at start, by
// Banco_Integro) or the data-entry frame. Shows nothing. Without a usable file there is no
// connection and `falha` says why (emptied when it opens): a missing file (errCantOpen) or one
// that is damaged or not the program's (errNotDatabase), in the user's words naming the file and
// its folder; any other failure of the open as the engine reports it. A file found damaged is
// remembered: every later open of it checks it whole again (a good copy may have been put in its
// place) and fails the same way while it is still damaged, and any other connection to it reads
// it only.
std::shared_ptr<dao::Database> Abrir_Banco_Programa(std::optional<dao::DaoError>& falha, bool verificar = false);

// The connection `banco` of the main menu or of the data-entry windows (gBanco), taken again at the
// user's next action from the file as it now is: none (the file missing, damaged or held by another
// program past the wait when it was last opened) is opened again as Abrir_Banco_Programa opens it
// (`verificar`: checked whole, as at start); one whose file was found damaged, or is gone from its
// folder, is taken back in place (the same object for every holder) once the file at its path is
// sound, outside a transaction. False, `falha` saying why, only without a connection; a file still
// unusable under an existing connection is told by the action's own read or write.
bool Retomar_Banco(std::shared_ptr<dao::Database>& banco, std::optional<dao::DaoError>& falha, bool verificar);

// Opens the program's database file for a window's work on it (the import, the export, the print),
// which may come long after the window opened: a file missing by then (removed, its folder
// unmounted) or damaged raises its failure in the user's words, naming the file and its folder and
// saying that nothing was written (source kFonteArquivoBanco), which the central handler shows as
// it is; any other failure of the open as the engine reports it.
std::shared_ptr<dao::Database> Abrir_Banco_Trabalho();
// The source of the failures above told in the user's words.
inline const QString kFonteArquivoBanco = QStringLiteral("DAO.VTQ.MDB");

// A work on the database (the import, the export) asks it before it commits and before it gives
// its work a name (the transfer file): a file no longer at the path `banco` opened (removed,
// renamed, its folder unmounted or renamed) raises Falta_Banco_Trabalho(), so that nothing is
// reported done that the file does not hold. That failure is the one Abrir_Banco_Trabalho raises
// for a file missing when the work begins: not found, nothing written (source kFonteArquivoBanco).
void Exigir_Banco_Presente(dao::Database& banco);
dao::DaoError Falta_Banco_Trabalho();

// Before a list reads the program's database: the file as the user may have left it since the
// connection opened it. Another file put in its place is taken (checked whole first, as a save
// takes it); a file gone from its folder, or found damaged, raises its failure in the user's words
// (source kFonteArquivoBanco), naming the file and its folder. Nothing inside a transaction, nor
// for a file still where it was (a read of it tells its damage itself: Mensagem_Leitura_Banco).
void Exigir_Legivel(dao::Database& banco);
// The words of a read's failure that comes from the state of the program's file (gone, emptied,
// damaged, another program's): what a list says instead of showing no rows as if there were none.
// Empty for any other failure.
QString Mensagem_Leitura_Banco(const dao::ErrorItem& erro);
// Whether these words of the file's state have already been said to the user since the event loop
// last turned, marking them said: the reads of one action (a window's load, its lists) that fail
// for the same file tell it once.
bool Estado_Banco_Ja_Dito(const QString& palavras);

// A work that writes the program's database (the import, the export) asks it right before its
// commit and again right after it: the file its connection writes is no longer the folder's
// VTQ.MDB (replaced by another file, renamed, removed, its folder renamed; told as FileMoved
// tells it, by the path and the open file's identity) raises BancoTrocado. `gravado` says which
// of the two found it: after the commit, what the work wrote is in that other file, and the
// folder's database does not hold it. Mensagem_Banco_Trocado names the file and its folder and
// says that it changed during `trabalho` ("a importação"); the work says the rest.
struct BancoTrocado {
    bool gravado = false;
};
void Exigir_Banco_Da_Pasta(dao::Database& banco, bool gravado);
QString Mensagem_Banco_Trocado(const QString& trabalho);

// Says why there is no connection to the program's database: a missing or damaged file in its
// own box, any other failure of the open through the central handler, as the database error it
// is; without a failure, "Object invalid or no longer set.".
void Relatar_Falta_Banco(const std::optional<dao::DaoError>& falha);

// Raises that failure instead, for code that needs the connection (its caller's trap reports it).
[[noreturn]] void Lancar_Falta_Banco(const std::optional<dao::DaoError>& falha);

// Whether changes can be saved to the database. If not, says so at once: `consequencia` (what
// the user cannot do, e.g. "Nenhum memorial pode ser excluído"), the file and why it is only read,
// or that it is gone from its folder. The connection first takes its file as the user may have
// left it, as Exigir_Gravavel does (a file back in the folder, a good copy over a damaged one, a
// file made writable).
bool Banco_Gravavel(dao::Database& banco, const QString& consequencia);

// Says that the memorial a window holds is no longer in the database (deleted meanwhile, in the
// data-entry frame or by an import): the window then writes nothing and comes back usable.
inline const QString kMemorialAusente = QStringLiteral("O memorial não foi encontrado: ele pode ter sido excluído.");
void Avisar_Memorial_Ausente();
// Whether memorial (nmuncp, nseqnc) is in the database (its EMPRS row).
bool Memorial_Existe(dao::Database& banco, qint32 nmuncp, double nseqnc);

// What tells the memorial a list or a window read from another memorial under the same key (another
// company's, or a copy of it from before a change): its company row's registration date (ACADST) and
// CNPJ (CCGC), with the file it was read from. Read when a list shows the memorial, when a window of
// it opens and after each save of it (the registration changes the CNPJ); every work that names the
// memorial by its key (a save, the chooser's delete, the export) compares it with the row the file
// holds, in its transaction.
struct IdentidadeMemorial {
    qint32 nmuncp = 0;
    double nseqnc = 0;
    QString cadastro;    // ACADST as stored
    QString cnpj;        // CCGC as stored
    dao::FileId arquivo; // the file it was read from, not part of the memorial's identity
    // The same memorial: its key and its company row, whichever file each was read from.
    bool operator==(const IdentidadeMemorial& o) const {
        return nmuncp == o.nmuncp && nseqnc == o.nseqnc && cadastro == o.cadastro && cnpj == o.cnpj;
    }
};
// The identity of memorial (nmuncp, nseqnc) from the ACADST and CCGC of its company row, as a read
// on `banco` gave them.
IdentidadeMemorial Identidade_Lida(const dao::Database& banco, qint32 nmuncp, double nseqnc, const vtq::Value& cadastro,
                                   const vtq::Value& cnpj);
// The identity of memorial (nmuncp, nseqnc) as `banco` holds it; nullopt without its company row.
std::optional<IdentidadeMemorial> Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);
// Keeps the identity of the memorial the windows hold (nullopt: none kept, no save is compared).
void Guardar_Identidade_Memorial(const std::optional<IdentidadeMemorial>& identidade);
// Keeps it as `banco` holds it; a file that cannot be read keeps none.
void Guardar_Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);
// A window of the memorial opens and reads it as the file holds it now: the kept identity is read
// again with it while the file is the one it was read from (a change another program saved, its
// CNPJ too, is the memorial's from then on). Another file put in place is never taken for it.
void Renovar_Identidade_Memorial(dao::Database& banco);

// The work on a memorial chosen by the user that its refusal names.
enum class ObraMemorial {
    Gravacao,   // a window's save: the window keeps what was typed
    Exclusao,   // the chooser's delete
    Exportacao, // the export, with the status it writes
};
// Why memorial `escolhido` (as a list or a window read it) is not the one `banco` holds under its
// key, in the user's words for `obra`: changed by another program in the same file (or a file
// copied over it, which keeps the file), or another file put in place whose memorial under that key
// differs; what differs (the CNPJ, the registration date), that nothing was done and what to do
// next. Empty when they are the same memorial, or when the file lacks it (the work's own refusal).
QString Memorial_Mudou(dao::Database& banco, const IdentidadeMemorial& escolhido, ObraMemorial obra);
// Inside a work's transaction: raises those words as a write refused (Recusar_Gravacao), so that
// nothing is written and no success is said.
void Conferir_Memorial_Escolhido(dao::Database& banco, const IdentidadeMemorial& escolhido, ObraMemorial obra);
// Inside a save's transaction: the kept identity of memorial (nmuncp, nseqnc), when one is kept,
// compared as above (ObraMemorial::Gravacao).
void Conferir_Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);

// Raises errReadOnly, which the central handler shows as the box below, when changes cannot be
// saved to the database: a writer calls it before it begins, so that it writes nothing. Outside a
// transaction it first takes the file as the user may have left it since the connection opened it:
// - gone from its folder (removed, renamed, its folder removed or renamed, another file put in its
//   place), or found damaged under the program (Mensagem_Banco_Danificado): the file that is at its
//   path is reopened in place, checked whole as at start (a damaged file, or another program's,
//   is only read from then on and raised as damaged, in the words of Ausencia::Gravacao). No file
//   there: raises errFileGone, told as Mensagem_Banco_Ausente (Ausencia::Gravacao); no file is
//   ever made in its place.
// - only read by the connection (a read-only file, or folder): opened again, so that a file made
//   writable since is written; one made read-only since the connection opened it is not written
//   (dao::Database::Updatable).
void Exigir_Gravavel(dao::Database& banco);

// A write of the database's file that the disk refused, a file gone from its folder, or a file
// another program held past the wait (dao::isWriteRefused), in the user's words, naming the file: why it could
// not be written, and, when the journal of the failed write is still beside it (the disk refused
// even its undoing), that the next open puts it back as it was. Empty for any other error.
QString Causa_Falha_Gravacao(long numero);

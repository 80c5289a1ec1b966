#pragma once
// Central error handling and the transaction protocol of the writers.
//
// Every event handler traps its errors with a Trap, one step per statement that may fail:
//
//     Trap trap;
//     trap([&] { Consistir_Dados(); });   // an error -> Tratar_Erro: stop, or go on
//     trap([&] { Gravar(); });            // skipped once the trap has stopped
//
// Writers run their statements through Executar_Transacao: all or nothing.
#include "platform/dao.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The error being handled: number, source and description; for a file's failure, the words
// that tell the user what happened to the file.
struct ErrorInfo {
    ErrorInfo() = default;
    ErrorInfo(long number_, QString source_, QString description_, QString arquivo_ = QString())
        : number(number_), source(std::move(source_)), description(std::move(description_)),
          arquivo(std::move(arquivo_)) {}
    long number = 0;
    QString source;
    QString description;
    QString arquivo;
    // A writer's refusal told in a window's own box (Recusar_Gravacao with a style and a title):
    // its icon and buttons, and its title; 0 and empty for the handler's own box.
    int estilo = 0;
    QString titulo;
    // Captures the error currently being thrown (call inside a catch block).
    static ErrorInfo current();
};

// Shows the message of the error (a file's failure in the user's words, else the box to note the
// number), resets the mouse pointer and sets gRetomar (true = go on with the next statement) and
// gHouveErro. No box waits with a transaction open, so that no lock of the database is held while
// the user reads it: before the box, the writers' transactions are rolled back (all of them: a
// writer running the failed one commits nothing either); below a writer, a batch's level marked
// by LoteConfirmavel is committed and any other level is undone with it; with no writer running,
// the open levels (reads, or a batch's) are committed. While a long work holds the database
// (TrabalhoLongo), the handler ends no level of it: only the levels of writers begun inside it are
// rolled back, every other level is left to the work that opened it, the operation stops and its
// box waits until the work has ended. A refusal the program can name (a duplicate, a missing
// master row, dependants, the database having ended the transaction, its file found damaged:
// Mensagem_Banco_Danificado) is told in words only.
void Tratar_Erro(const ErrorInfo& err);

// Marks a batch's transaction level (one that holds what the batch has already written, as the
// completeness sweep's): before its box, the error handler commits a level below a writer only
// when it is marked so, keeping what the batch wrote; an unmarked level below a writer is undone
// with the writer. The mark lasts while this object lives and the level is open; it must not
// outlive the transaction.
class LoteConfirmavel {
  public:
    explicit LoteConfirmavel(const dao::Transaction& nivel);
    ~LoteConfirmavel();
    LoteConfirmavel(const LoteConfirmavel&) = delete;
    LoteConfirmavel& operator=(const LoteConfirmavel&) = delete;

  private:
    const dao::Transaction* nivel_;
};
// Marks the transaction of a long work that lets events in while it holds the database (the
// export, the import): its levels are a writer's that no error handler ends but the work's own.
// While the mark lives and the level is open, Banco_Retido() is true; an error handled meanwhile
// by other work (a timer of another window) neither commits nor undoes the work's levels, nor
// shows its box then: the box is shown once no long work holds the database, from the event loop.
// The mark must not outlive the transaction.
class TrabalhoLongo {
  public:
    explicit TrabalhoLongo(const dao::Transaction& nivel);
    ~TrabalhoLongo();
    TrabalhoLongo(const TrabalhoLongo&) = delete;
    TrabalhoLongo& operator=(const TrabalhoLongo&) = delete;

  private:
    const dao::Transaction* nivel_;
};

// A long work holds the database (TrabalhoLongo): other windows show no box and wait on nothing
// meanwhile (the print manager holds its next page); they go on once it has ended.
bool Banco_Retido();

// The box of an error that did not come from the database; true = abandon the operation. While a
// long work holds the database the box waits for its end, tells that the operation stopped and asks
// nothing (OK only), and the operation is abandoned.
bool Mensagem_Erro(long number, const QString& description);

class Trap {
public:
    // Runs one step. Returns true when it ran without error. After an error the handler decides:
    // go on (the next step runs) or stop (every later step is skipped).
    bool operator()(const std::function<void()>& step);
    bool stopped() const { return stopped_; }
    // Stops it from outside a step (the work was abandoned): every later step is skipped.
    void stop() { stopped_ = true; }
    // Whether the last step failed (handled) — for a test that guards the statements after it.
    bool failed() const { return failed_; }

private:
    bool stopped_ = false;
    bool failed_ = false;
};

// Runs a writer's statements in one engine transaction: all or nothing. Any error while the
// transaction is open goes to Tratar_Erro, rolls everything back and stops the writer (nothing
// after the error is written). An error that a procedure called by the statements traps itself
// also rolls it back: the statements that follow write nothing (through Executar) and nothing
// is committed. After a failure gHouveErro stays true, so that a writer running this one does
// not commit either. Returns true only when the transaction was committed; the caller gives its
// success feedback only then. hourglass shows the wait pointer meanwhile.
bool Executar_Transacao(const std::function<void()>& statements, bool hourglass = true);

// A writer's engine transaction whose errors pass on to the caller's trap: begun (and
// gTransacao set) on construction, gBanco taking the file for writing (a lock another program
// holds is waited for a few seconds, then raised as errLocked); the destructor rolls back
// whatever was not committed and puts gTransacao back as the writer running this one (if any)
// needs it.
class Transacao {
public:
    Transacao();
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    // Still open: no error handled meanwhile has rolled it back, nor has the database ended it.
    bool aberta() const;
    void commit();

private:
    int nivelAnterior_ = 0;
    dao::Transaction transacao_;
};

// Test-only pause points a writer's transaction passes: after each statement it ran, just before
// its commit and just after the commit returned. Null in the program (one pointer test each); the
// kill-during-save test program sets it to stop the process at a chosen point.
enum class PontoEscrita { Comando, AntesDoCommit, DepoisDoCommit };
extern void (*gPausaEscrita)(PontoEscrita);

// Runs gSql (or the given statement) on gBanco with fail-on-error and bound parameters. Inside
// a writer whose transaction an error has rolled back it writes nothing. Inside a writer, a row
// whose master row the file does not hold is refused through Recusar_Gravacao: as kMemorialAusente
// (core/banco.h) when that is the memorial's own row (EMPRS), else as kRegistroAusente.
long Executar(const QString& sql, const dao::Params& params = {}, int options = dao::dbFailOnError);

// A writer's refusal in the program's words, raised inside its transaction: a database error of
// source kFonteRecusa whose description the central handler shows as it is, alone (title "VTQ"),
// the transaction rolled back, so that nothing is stored and the window keeps what was typed. Its
// default words say that a row the writer meant to change is not in the file it holds (an older
// copy or another company's file put in its place, another program having removed it meanwhile).
inline const QString kRegistroAusente = QStringLiteral("Registro não encontrado. Nada foi alterado.");
inline const QString kFonteRecusa = QStringLiteral("DAO.VTQ.Recusa");
[[noreturn]] void Recusar_Gravacao(const QString& palavras = kRegistroAusente);
// The same refusal told in the box of the window that asked for the write: `palavras` with the
// icon and buttons of `estilo` (ui::vbCritical + ui::vbOKOnly) under the window's `titulo`.
[[noreturn]] void Recusar_Gravacao(const QString& palavras, int estilo, const QString& titulo);

// Executar for a statement that must find its rows (the row a window alters or deletes): none
// changed raises kRegistroAusente. Inside a writer an error has already rolled back it raises
// nothing (that error has been told).
long Executar_Exigido(const QString& sql, const dao::Params& params = {});

// How many rows Executar has changed inside writers' transactions since the program began: a
// writer compares it before and after its statements to know whether they found any row.
long long Linhas_Gravadas();

#pragma once
// The completeness sweep of the memorial chooser's "Tela inicial": each listed memorial is
// examined by the memorial's judge (core/completude.h), with its own section mask.
#include "core/errors.h"
#include "platform/dao.h"

#include <QString>
#include <functional>
#include <optional>

class Trap;

// The sweep's reads and writes since its last box, in one engine transaction: a reading one while
// nothing is to be written (the memorials are read under one read lock, not one per statement),
// replaced by a writing one as the first memorial to change is written, which then holds each
// memorial's own nested transaction (all or nothing per memorial). It ends before every box and at
// the end of the sweep, so that no lock is held while a box waits and the file is not synced once
// per memorial. Its writing transaction is marked for the error handler: a writer failing inside it
// (one memorial) is undone, and what the batch holds of the memorials before it is committed.
class LoteVarredura {
  public:
    // Whatever gravar() has not committed is rolled back when the batch goes.
    LoteVarredura() = default;
    LoteVarredura(const LoteVarredura&) = delete;
    LoteVarredura& operator=(const LoteVarredura&) = delete;
    // Begins a reading transaction when none is open.
    void ler();
    // Begins the batch's writing transaction when none is open, ending a reading one first; the
    // file is then taken for writing (another program holding it is waited for a few seconds).
    // True when it began one: what was read before may have changed meanwhile.
    bool abrir();
    // Commits the memorials written since the last commit, or ends the reading transaction;
    // errors pass on to the caller.
    void gravar();

  private:
    std::optional<dao::Transaction> transacao_; // the batch's, while one is open
    std::optional<LoteConfirmavel> marca_;      // on the writing one, while it is open
    bool escrita_ = false;                      // transacao_ takes the file for writing
};

// Examines the memorial of a chooser code (3-digit NMUNCP followed by 6-digit NSEQNC): shows one
// box per problem the judge finds, in order (a gap naming the code); writes CSITCA (0 incomplete; a
// stored 0 or Null raised to 1 when complete) and the inventory flags SINVNTAR, SINVNTAGUA and SINVNTRESDU, those that differ
// from the stored ones, all in one transaction inside `lote` (an error leaves the memorial as
// stored); with nothing to change it begins no transaction, so it does not wait for another
// program holding the file. `mostrarSituacao` receives the status text to show in the memorial's
// row once a change is written. Each statement is one step of the caller's trap; once the trap
// stops, nothing more runs.
void Verificar_Memorial(Trap& trap, LoteVarredura& lote, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao);
// The same for one memorial on its own: what it writes is committed before it returns (also
// after a stop).
void Verificar_Memorial(Trap& trap, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao);

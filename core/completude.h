#pragma once
// The one judge of a memorial: it is "OK" (exportable) only when it is complete (it has what the
// data-entry sequence offers it) and every water row is one its window takes back as it is
// (derivados::Recusas_Da_Agua). The delivery, the raw-material list and every other save write
// the status it gives (core/situacao.h), as do the chooser's "Tela inicial" sweep, the export and
// the import; the chooser's "OK" and the export list's "A EXPORTAR" show that stored status.
//
// Nothing here traps errors: an error (a memorial without its questionnaire row raises "No current
// record." 3021) passes on to the caller.
#include "platform/dao.h"
#include "platform/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct IdentidadeMemorial;

// A memorial's code as the chooser lists it and the rule's messages name it: NMUNCP in 3 digits
// followed by NSEQNC in 6.
QString Codigo_Memorial(qint32 nmuncp, double nseqnc);

// Judges memorial (nmuncp, nseqnc) on its road `estrada` (Estrada_Do_Memorial, core/situacao.h: 1
// fuels, 2 air sources, 4 water, 8 the inventory): the checks of a complete memorial, in order (a
// raw material, a product, a machine, a solid waste; fuels, stacks; the water balance, the
// discharges; the delivery; a memorial of the short road for its delivery only), then the rows of the windows its
// road reaches that those windows would not take back (the balance's rules among them). Each problem
// found calls `problema` with its whole message (a gap's followed by the memorial's code) before
// the next check runs. Each check runs as one call of `passo` (the sweep runs each as a step of
// its trap, so that the error handler decides whether the next one runs); without it the checks
// run directly and an error passes on. `vistas`, when given, receives for each table looked for
// whole whether it has the memorial's rows. `nomear`, where several memorials are judged in turn,
// names the memorial in a row's refusal too (a gap's message ends with its code already).
// `caixasJulgadas`: every stored box was judged by its declaration already (the import refuses a
// file with a row a box refuses), so the boxes are not read again.
// Returns whether a problem was found.
bool Verificar_Completude(dao::Database& banco, qint32 nmuncp, double nseqnc, int estrada,
                          const std::function<void(const QString&)>& problema,
                          const std::function<void(const std::function<void()>&)>& passo = {},
                          QHash<QString, bool>* vistas = nullptr, bool nomear = false,
                          bool caixasJulgadas = false);

// The judge's problems with a memorial, on the road its own answers give, in the order of the
// checks; empty when it is "OK". Every status written, every list's verdict and the export's
// refusal come from here.
QStringList Lacunas_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, bool caixasJulgadas = false);

// The status the judge gives a memorial whose stored status is `guardada`: 0 when it is incomplete
// (unless 0 is stored); a stored 0 or Null (which the lists read as incomplete) raised to 1 when it
// is complete. nullopt when the stored status stays (a complete memorial's 1 or 2).
std::optional<int> Situacao_Verificada(const vtq::Value& guardada, bool incompleto);

// Reads the memorial's stored status and writes the one the rule gives where it differs, in the
// caller's transaction on `banco` (fail-on-error). Returns the status written.
std::optional<int> Gravar_Situacao_Verificada(dao::Database& banco, qint32 nmuncp, double nseqnc,
                                              bool incompleto);

// Judges a memorial now: its problems (as Lacunas_Memorial gives them) and its status written as the
// sweep writes it, in a transaction of its own on `banco`. Returns the problems. With `escolhido`
// (the memorial as a list read it), a status is written only into that memorial: another under its
// key is refused in the transaction (Conferir_Memorial_Escolhido, core/banco.h).
QStringList Julgar_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc,
                            const IdentidadeMemorial* escolhido = nullptr);

// Shows each problem in its own box, as the sweep does (critical icon, OK, title "VTQ").
void Avisar_Lacunas(const QStringList& lacunas);

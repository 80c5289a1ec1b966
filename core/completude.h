#pragma once
// Whether a memorial is complete, decided from its rows: the one rule by which the delivery and
// the raw-material list write the status, the chooser offers the export, its "Tela inicial"
// sweep, the export (and the list it shows) and the import judge a memorial, and the status that
// rule gives it. The rule asks for what the data-entry sequence offers the memorial.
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

// A memorial's code as the chooser lists it and the rule's messages name it: NMUNCP in 3 digits
// followed by NSEQNC in 6.
QString Codigo_Memorial(qint32 nmuncp, double nseqnc);

// Whether the memorial's request names a company situation (NSITCA of its request row other than
// 0): the chooser then takes it from the registration straight to the delivery, and the delivery
// row is all it needs. A memorial without its request row raises "No current record." 3021.
bool Sequencia_Curta(dao::Database& banco, qint32 nmuncp, double nseqnc);

// Runs the checks of a complete memorial, in order, on memorial (nmuncp, nseqnc) with section mask
// `secoes` (1 fuels, 2 air sources, 4 water): a raw material, a product, a machine, a solid waste;
// fuels, stacks; the water balance, captured water equal to water used (to the cent) where it has
// lines, the discharges; the delivery. A memorial of the short sequence (Sequencia_Curta) is
// checked for its delivery only. Each check that finds a gap calls `lacuna` with its message
// (which the memorial's code follows) before the next check runs. Each check runs as one call of
// `passo` (the sweep runs each as a step of its trap, so that the error handler decides whether
// the next one runs); without it the checks run directly and an error passes on. `vistas`, when
// given, receives for each table looked for whole whether it has the memorial's rows. Returns
// whether a gap was found.
bool Verificar_Completude(dao::Database& banco, qint32 nmuncp, double nseqnc, int secoes,
                          const std::function<void(const QString&)>& lacuna,
                          const std::function<void(const std::function<void()>&)>& passo = {},
                          QHash<QString, bool>* vistas = nullptr);

// The gaps of a memorial, judged with the mask its own answers give: each message followed by the
// memorial's code, in the order of the checks; empty when it is complete.
QStringList Lacunas_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);

// The status the rule gives a memorial whose stored status is `guardada`: 0 when it is incomplete
// (unless 0 is stored); a stored 0 raised to 1 when it is complete. nullopt when the stored status
// stays (a complete memorial's 1, 2 or Null).
std::optional<int> Situacao_Verificada(const vtq::Value& guardada, bool incompleto);

// Reads the memorial's stored status and writes the one the rule gives where it differs, in the
// caller's transaction on `banco` (fail-on-error). Returns the status written.
std::optional<int> Gravar_Situacao_Verificada(dao::Database& banco, qint32 nmuncp, double nseqnc,
                                              bool incompleto);

// Judges a memorial now: its gaps (as Lacunas_Memorial gives them) and its status written as the
// sweep writes it, in a transaction of its own on `banco`. Returns the gaps.
QStringList Julgar_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);

// Shows each gap in its own box, as the sweep does (critical icon, OK, title "VTQ").
void Avisar_Lacunas(const QStringList& lacunas);

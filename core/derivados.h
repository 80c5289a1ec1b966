#pragma once
// The values one window derives from what another window stores, each by one rule here that the
// windows, the registration's save, the import's check and the export all use:
// - the discharged flow of a discharge (AGUA.QVAZAOLANCM), from its continuous flow, the daily
//   volume of its discontinuous releases and its recirculated flow;
// - the loads and the efficiency of a discharge's parameter (AGUAPOLNT), from its stored row, its
//   units and its discharge's flows (the arithmetic is core/carga_poluente's);
// - the sanitary lines of the water balance (core/esgoto): the use (line 31) from the staff, the
//   effluent (line 61) from the continuous flow of the first sanitary-sewage discharge.
// Every save that changes a source derives again, in its own transaction, what depends on it
// (Derivar_Memorial, Derivar_Despejo).
#include "core/carga_poluente.h"
#include "platform/dao.h"
#include "platform/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace derivados {

inline constexpr qint64 kEsgoto = 999901;

// The titles of the water windows whose rows the messages name.
inline const QString kJanelaDespejos = QStringLiteral("Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)");
inline const QString kJanelaParametros =
    QStringLiteral("Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)");
inline const QString kJanelaBalanco = QStringLiteral("Balanço Hídrico");
// The registration, which writes the sanitary-sewage discharge from the staff.
inline const QString kJanelaCadastro = QStringLiteral("Informações Cadastrais");

// A field of a stored row by its column's name; a name the row lacks raises (a misspelt column is
// an error, never a Null).
using Campo = std::function<vtq::Value(const char* coluna)>;

// Whether a stored value shows in its window's box: a number other than 0, a text not blank.
bool Mostrado(const vtq::Value& v);

// The flows of a discharge as stored (a Null or blank reads 0): continuous flow and volume in m³,
// periodicity as releases × 1000 + days, recirculated flow.
struct Vazoes {
    double continua = 0;
    double volume = 0;
    qint64 periodicidade = 0;
    double recirculada = 0;
};
Vazoes Vazoes_Do_Despejo(const Campo& campo);
// The gross flow of the raw loads: the continuous flow plus volume × releases ÷ days (no
// discontinuous part without a volume, releases or days).
double Vazao_Bruta(const Vazoes& v);
// The discontinuous part of it: volume × releases ÷ days, 0 without a volume, releases or days.
double Vazao_Descontinua(const Vazoes& v);
// Whether the recirculated flow is within the continuous plus the discontinuous flow, compared as
// the boxes show them (three decimals), never as a binary sum: 0,8 is within 0,7 + 0,1.
bool Recirculacao_Cabe(const Vazoes& v);
// The discharged flow as the discharge window computes it (no limit: a recirculation above the
// sum gives a negative flow, which the window refuses), not yet as stored.
double Vazao_Lancada_Calculada(const Vazoes& v);
// The discharged flow as stored.
double Vazao_Lancada(const Vazoes& v);
// The flows as derived where the discharge window is off the memorial's road (the sanitary sewage,
// which the registration writes and the export sends on every road): the recirculation typed in
// that window counts only up to the flows, so the discharged flow and loads are never below 0. The
// stored recirculation is kept as typed; the window refuses it once the road reaches it again.
Vazoes Fora_Da_Janela(const Vazoes& v);
// Whether the discharge window is on the road of memorial (nmuncp, nseqnc) of `banco`.
bool Despejos_Na_Estrada(dao::Database& banco, qint32 nmuncp, double nseqnc);

// The units the parameter window lists for a parameter's concentrations (the same for every
// parameter); a stored unit outside them is one the window would not take back.
const QList<qint64>& Unidades_Da_Janela(qint64 npolnt);
bool Unidade_Listada(qint64 npolnt, const vtq::Value& unidade);

// A unit code's row of DICNRUNIDDMEDDA: none, one that cannot convert (a heading without factor
// or exponent), or its conversion.
struct UnidadeLida {
    bool existe = false;
    std::optional<carga::Unidade> conversao;
};
using Unidades = std::function<UnidadeLida(qint64 codigo)>;
// The lookup on gBanco.
UnidadeLida Ler_Unidade(qint64 codigo);

// A derived value as stored: a number or Null; nothing where the rule leaves the stored value
// (a unit without a row or that cannot convert).
using Derivado = std::optional<vtq::Value>;

struct Cargas {
    carga::Fim fim = carga::Fim::Completo;
    bool semConversao = false; // a unit that cannot convert: the window stops on its error
    Derivado bruta, final_, eficiencia;
};
// The loads and efficiency of a parameter row (its concentrations, exponents and units as stored)
// over its discharge's flows. A raw concentration not shown (blank or 0) has no raw load and no
// efficiency (Null); a final one not shown is 0. pH and the like (100 to 103) have no load and no
// efficiency, the coliforms (401, 402) no load (Null).
Cargas Cargas_Do_Parametro(const Campo& parametro, const Vazoes& despejo, const Unidades& unidades = Ler_Unidade);

// The sanitary lines of the balance as stored.
double Linha_Uso_Sanitario(double funcionarios);
double Linha_Efluente_Sanitario(const vtq::Value& vazao);

// Whether a stored value is what its rule derives (a rule that leaves it: always). A Null where
// the rule gives a number differs: the windows store the number.
bool Igual(const vtq::Value& guardado, const Derivado& derivado);

// The memorial's sanitary-sewage discharges (every column of AGUA), in the one order every reader
// takes them: by identifier. The first is the one whose flow is the balance's sanitary effluent.
dao::Recordset Esgotos(dao::Database& banco, qint32 nmuncp, double nseqnc);
// The first sanitary-sewage discharge's identifier and continuous flow; nothing without one.
std::optional<std::pair<qint64, vtq::Value>> Primeiro_Esgoto(dao::Database& banco, qint32 nmuncp, double nseqnc);
// The staff of the memorial (production plus administration); nothing without its inventory row.
std::optional<double> Funcionarios(dao::Database& banco, qint32 nmuncp, double nseqnc);

// The balance's totals on its line values (a line the memorial lacks reads 0), as its window
// compares them: the use against the captured total to the cent, and the outflow (effluents,
// incorporation and losses) against the captured total as the boxes show it. The rules that read
// them are declared in core/caixas_balanco.h.
struct Balanco {
    double captado = 0; // the "Total Captado" box
    double uso = 0;     // the use, to the cent
    double saida = 0;   // "Total de Efluentes" plus incorporation and losses
    bool usoDifere = false;
    int saidaComparada = 0; // < 0 below the captured total, > 0 above
};
Balanco Conferir_Balanco(const std::function<double(int linha)>& linha);
// A group's total as the balance window shows it in its total box.
QString Total_Do_Balanco(const QList<double>& valores);
// The window's own texts for the refused and the asked outflow (the balance's rules are declared
// in core/caixas_balanco.h).
QString Saida_Menor(const Balanco& b);
QString Saida_Maior(const Balanco& b);
// The balance's refusals as Recusas_Da_Agua words them (empty when it passes); read on `banco`.
QStringList Recusas_Do_Balanco(dao::Database& banco, qint32 nmuncp, double nseqnc);

// What a save that derives a discharge again from new flows would store that a window refuses:
// a recirculation above the flows (a negative discharged flow and loads), a parameter's unit the
// parameter window does not list or cannot convert. The message names the window, the row and
// the box to change first; nothing when the derivation is valid. Read on gBanco, before writing.
std::optional<QString> Recusa_Ao_Derivar(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident,
                                         const Vazoes& novas);
// The same for the registration's save, which gives every sanitary-sewage discharge the sewage
// flow of the staff; nothing where the memorial's road does not reach the discharge window: there the
// save derives the discharge with the recirculation within the new flow (Fora_Da_Janela), so a lower
// staff is always taken.
std::optional<QString> Recusa_Do_Esgoto(qint32 nmuncp, double nseqnc, double funcionarios);
// The parameter window's rule on a row's final concentration, for its include and its alter alike:
// the concentration (an empty box stores 0) or its unit. `concentracao` and `unidade` as stored or
// as the boxes hold them; true when neither is given.
inline constexpr const char* kSemConcentracaoFinal = "Preenchimento obrigatório da concentração final";
extern const QString kConcentracaoFinalObrigatoria;
bool Sem_Concentracao_Final(const vtq::Value& concentracao, const vtq::Value& unidade);
// The message of a save that would derive the loads of a parameter whose unit cannot convert,
// naming its window, row and box.
QString Unidade_Sem_Conversao(qint64 nprocs, qint64 ident, qint64 npolnt);
// The message of a parameter's load or efficiency (QCARGABRUTA, QCARGAFINAL, PEFICNTRATM) that is
// not the one the window derives (none, for pH and the like), naming its window, row and box.
QString Carga_Nao_Derivada(const char* coluna, qint64 nprocs, qint64 ident, qint64 npolnt);
// The message of a discharge whose recirculation is above its flows.
QString Recirculacao_Recusada(qint64 nprocs, qint64 ident);
// The box a save shows after it went through when the balance no longer passes its rules: the
// window to visit. Nothing when the balance passes.
std::optional<QString> Aviso_Do_Balanco(qint32 nmuncp, double nseqnc);

// Derives again, through Executar inside the caller's writer transaction, everything derived from
// a discharge: its discharged flow, its parameters' loads and efficiencies and, when it is the
// first sanitary-sewage discharge, balance line 61. A parameter whose unit row cannot convert raises
// run-time error 94, as the parameter window does; off the memorial's road it keeps its loads, and
// the flows derive as Fora_Da_Janela gives them.
void Derivar_Despejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident);
// Everything derived from what the registration stores: its sanitary-sewage discharges as above
// (their flow comes from the staff), and balance line 31 from the staff. Other discharges depend on
// nothing it writes and are left as they are.
void Derivar_Memorial(qint32 nmuncp, double nseqnc);
// The balance's sanitary lines as the file's rows give them, through Executar inside the caller's
// writer transaction, after the balance's own lines were written: line 31 from the staff, line 61
// from the first sanitary-sewage discharge. A line whose source the file does not hold (no
// inventory row, no sanitary discharge) is not kept: never a value derived from rows that are not
// there.
void Derivar_Balanco(qint32 nmuncp, double nseqnc);

// What the stored memorial holds that its rule derives otherwise (read on gBanco), for the window
// that shows it to count as a change (the discharge window compares the flow its own boxes show).
// Esgoto_Desatualizado: off the discharge window's road, a sanitary-sewage discharge whose
// discharged flow is not what the registration's save derives (Fora_Da_Janela); on the road the
// discharge window shows and mends it, and this is false.
bool Esgoto_Desatualizado(qint32 nmuncp, double nseqnc);
bool Despejo_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident);
bool Parametro_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident, qint64 npolnt);
bool Balanco_Desatualizado(qint32 nmuncp, double nseqnc);

// Every stored row of the memorial's water windows (discharges, parameters, balance) that its
// window would not take back as it is, read on `banco`: each a message that names the window by
// its title, the row, the box by its label and what to do there. Empty when every row passes.
QStringList Recusas_Da_Agua(dao::Database& banco, qint32 nmuncp, double nseqnc);
// The same for the sanitary-sewage discharges off the discharge window's road, where the
// registration writes them and the export still sends them: a discharged flow that is not what the
// registration's save derives (Fora_Da_Janela), each message naming the registration, whose "OK"
// writes it (the window opens altering). Read on `banco`.
QStringList Recusas_Do_Esgoto(dao::Database& banco, qint32 nmuncp, double nseqnc);

} // namespace derivados

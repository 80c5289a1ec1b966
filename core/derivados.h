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
#include <functional>
#include <optional>

namespace derivados {

inline constexpr qint64 kEsgoto = 999901;

// A field of a stored row by its column's name (Null where the row has none).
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
// The discharged flow as the discharge window computes it (no limit: a recirculation above the
// sum gives a negative flow, which the window refuses), not yet as stored.
double Vazao_Lancada_Calculada(const Vazoes& v);
// The discharged flow as stored.
double Vazao_Lancada(const Vazoes& v);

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
// (a unit without a row or that cannot convert, pH and the like, the loads of 401 and 402).
using Derivado = std::optional<vtq::Value>;

struct Cargas {
    carga::Fim fim = carga::Fim::Completo;
    bool semConversao = false; // a unit that cannot convert: the window stops on its error
    Derivado bruta, final_, eficiencia;
};
// The loads and efficiency of a parameter row (its concentrations, exponents and units as stored)
// over its discharge's flows. A raw concentration not shown (blank or 0) has no raw load and no
// efficiency (Null); a final one not shown is 0.
Cargas Cargas_Do_Parametro(const Campo& parametro, const Vazoes& despejo, const Unidades& unidades = Ler_Unidade);

// The sanitary lines of the balance as stored.
double Linha_Uso_Sanitario(double funcionarios);
double Linha_Efluente_Sanitario(const vtq::Value& vazao);

// Whether a stored value is what its rule derives (a rule that leaves it: always).
bool Igual(const vtq::Value& guardado, const Derivado& derivado);

// Derives again, through Executar inside the caller's writer transaction, everything derived from
// a discharge: its discharged flow, its parameters' loads and efficiencies and, when it is the
// first sanitary-sewage discharge, balance line 61. A parameter whose unit row cannot convert raises
// run-time error 94, as the parameter window does.
void Derivar_Despejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident);
// Everything derived from what the registration stores: its sanitary-sewage discharges as above
// (their flow comes from the staff), and balance line 31 from the staff. Other discharges depend on
// nothing it writes and are left as they are.
void Derivar_Memorial(qint32 nmuncp, double nseqnc);

// What the stored memorial holds that its rule derives otherwise (read on gBanco), for the window
// that shows it to count as a change (the discharge window compares the flow its own boxes show).
bool Parametro_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident, qint64 npolnt);
bool Balanco_Desatualizado(qint32 nmuncp, double nseqnc);

// Every stored row of the memorial's water windows (discharges, parameters, balance) that its
// window would not take back as it is, read on `banco`: each a message that names the window by
// its title, the row, the box by its label and what to do there. Empty when every row passes.
QStringList Recusas_Da_Agua(dao::Database& banco, qint32 nmuncp, double nseqnc);

} // namespace derivados

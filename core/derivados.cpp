#include "core/derivados.h"

#include "core/conversao.h"
#include "core/errors.h"
#include "core/esgoto.h"
#include "core/globals.h"
#include "core/caixas.h"
#include "core/caixas_balanco.h"
#include "core/regras_despejo.h"
#include "core/situacao.h"
#include "platform/dao.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <QHash>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

using vtq::Value;

namespace derivados {

namespace {

// A value its box would not show counts as 0. A text that shows without being a number still
// reaches rt::CDbl, so a caller must be ready for its type-mismatch error.
double numero(const Value& v) {
    if (!Mostrado(v)) return 0;
    return v.isNumeric() ? v.toDouble() : rt::CDbl(v);
}

// A stored value as its window's box shows it: "" where it does not show.
QString texto(const Value& v) {
    return Mostrado(v) ? rt::Str(v) : QString();
}

// For keys and unit codes: Null or empty gives 0 and a fraction is dropped, so 901.7 reads as 901.
// Where a fraction must be refused, it has to be tested before this call, as Unidade_Listada does.
qint64 codigo(const Value& v) {
    if (v.isEmptyOrNull()) return 0;
    return v.isNumeric() ? qint64(v.toDouble()) : qint64(rt::Val(v.toString()));
}

// A computed load or efficiency as stored; nothing when it is not a finite number (an exponent
// above any the parameter window takes overflows): the rule then leaves the stored value, which the
// export's check of the exponent box refuses.
Derivado gravado(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return Value(carga::Como_Gravado(v));
}

dao::Params chaveDespejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident) {
    return {Value(qint64(nmuncp)), Value(nseqnc), Value(nprocs), Value(ident)};
}

// The four placeholders follow the order of chaveDespejo. In an UPDATE the SET values go before
// that key, and a condition appended to this text has its parameter after it.
const QString kOndeDespejo =
    QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?");

Campo campoDe(const dao::Recordset& rs) {
    // The recordset is captured by reference: the Campo must not outlive it, and after a MoveNext
    // the same Campo reads the new row.
    return [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
}

// The columns a set query reads, by name, for the rules' Campo over the row being read.
class Colunas {
  public:
    explicit Colunas(QStringList nomes) : nomes_(std::move(nomes)) {}
    QString lista() const { return nomes_.join(QStringLiteral(", ")); }
    Campo campo(const dao::RowReader& row) const {
        // Holds references to this object and to the row, so the Campo is for use inside the row
        // callback that made it.
        return [this, &row](const char* nome) {
            // The position in the name list is also the position in the SELECT, because lista()
            // builds the query from the same list. A rule that starts reading another column needs
            // that column added to the list, or the throw below ends the pass.
            const qsizetype i = nomes_.indexOf(QLatin1String(nome), 0);
            if (i < 0) throw std::logic_error(std::string("coluna fora da consulta: ") + nome);
            return row.Field(int(i));
        };
    }

  private:
    QStringList nomes_;
};


QString despejoTexto(qint64 nprocs, qint64 ident) {
    return QStringLiteral("despejo %1/%2").arg(nprocs).arg(ident);
}

QString parametroTexto(qint64 nprocs, qint64 ident, qint64 npolnt) {
    return QStringLiteral("parâmetro %1 do %2").arg(npolnt).arg(despejoTexto(nprocs, ident));
}

// Whether one of the discharge window's declarations refuses the stored row.
bool despejoRecusado(const Campo& campo) {
    // AGUA may be declared by more than one window, so declarations of other windows are passed
    // over. The whole row goes along with the box's own value because a rule can compare columns.
    for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUA")))
        if (QString::fromUtf8(c->janela) == kJanelaDespejos && caixas::Conferir_Guardado(*c, campo(c->coluna), campo))
            return true;
    return false;
}

QString recirculacaoRecusada(const QString& despejo) {
    return QStringLiteral("A vazão de recirculação (\"Recirc.\") do %1 da janela \"%2\" é maior que a soma da "
                          "vazão contínua com a descontínua: a vazão lançada ficaria negativa. Abra esse despejo "
                          "nessa janela com \"Alterar\" e diminua \"Recirc.\" (ou aumente as vazões) antes de "
                          "continuar.")
        .arg(despejo, kJanelaDespejos);
}

void gravarLinhaBalanco(qint32 nmuncp, double nseqnc, int linha, double valor) {
    // An UPDATE alone: a memorial that does not have this line gets none created, and the call
    // then changes nothing.
    Executar(QStringLiteral("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = ? WHERE NMUNCP = ? AND NSEQNC = ? AND "
                            "NRECRSHIDRC = ?"),
             {Value(valor), Value(qint64(nmuncp)), Value(nseqnc), Value(linha)});
}

} // namespace

dao::Recordset Esgotos(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    return banco.OpenRecordset(
        QStringLiteral("SELECT * FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? ORDER BY NPROCSIDENT"),
        {Value(qint64(nmuncp)), Value(nseqnc), Value(kEsgoto)}, dao::dbOpenSnapshot);
}

std::optional<std::pair<qint64, Value>> Primeiro_Esgoto(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = Esgotos(banco, nmuncp, nseqnc);
    if (rs.EOF_()) return std::nullopt;
    return std::pair{rs.Fields(QStringLiteral("NPROCSIDENT")).toLongLong(), rs.Fields(QStringLiteral("QVAZAO"))};
}

std::optional<double> Funcionarios(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT QFUNCNPRODT, QFUNCNADMNS FROM EMPRSINVNT WHERE NMUNCP = ? AND NSEQNC = ?"),
        {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
    if (rs.EOF_()) return std::nullopt;
    return rs.Fields(0).toDouble() + rs.Fields(1).toDouble();
}

// Zero counts as not shown, whether stored as a number or as a numeric text, and so do blank
// texts. The rules below therefore treat a concentration or unit of 0 exactly like a missing one.
// Kinds that are neither number nor text, when not empty, count as shown.
bool Mostrado(const Value& v) {
    if (v.isEmptyOrNull()) return false;
    if (v.isNumeric()) return v.toDouble() != 0;
    if (v.isText()) {
        if (v.rawText().trimmed().isEmpty()) return false;
        return !(rt::IsNumeric(v) && rt::CDbl(v) == 0);
    }
    return true;
}

Vazoes Vazoes_Do_Despejo(const Campo& campo) {
    Vazoes v;
    v.continua = numero(campo("QVAZAO"));
    v.volume = numero(campo("QDESCT"));
    v.periodicidade = qint64(numero(campo("NPERDCLANCMDIA")));
    v.recirculada = numero(campo("QVAZAORECRC"));
    return v;
}

double Vazao_Bruta(const Vazoes& v) {
    return v.continua + Vazao_Descontinua(v);
}

double Vazao_Descontinua(const Vazoes& v) {
    // "nn/ddd": no more than two digits of releases.
    const qint64 p = v.periodicidade > 0 && v.periodicidade < 100000 ? v.periodicidade : 0;
    // The releases and the days share one number: 2007 splits into 2 releases in 7 days, so a
    // volume of 70 m³ adds 70 × 2 / 7 = 20 m³/d. A periodicity that is negative or has more than
    // five digits becomes 0, and carga::Vazao_Bruta then adds no discontinuous part.
    return carga::Vazao_Bruta(0, v.volume, int(p / 1000), int(p % 1000));
}

bool Recirculacao_Cabe(const Vazoes& v) {
    // Both sides are compared at three decimals, so a recirculation of 10.0004 fits a gross flow
    // of 10. The small negative difference this admits disappears in the rounding of
    // Vazao_Lancada_Calculada.
    return v.recirculada == 0 || rt::Round(v.recirculada, 3) <= rt::Round(Vazao_Bruta(v), 3);
}

double Vazao_Lancada_Calculada(const Vazoes& v) {
    const double s = Vazao_Bruta(v);
    // Without recirculation the gross flow passes on unrounded; with it the difference is rounded
    // to two decimals. A gross flow of 12.347 gives 12.347 alone, but 10.35 after a recirculation
    // of 2.
    if (v.recirculada == 0) return s;
    const double l = rt::Round(s - v.recirculada, 2);
    return l == 0 ? 0.0 : l; // a recirculation equal to the shown sum leaves 0, not -0
}

double Vazao_Lancada(const Vazoes& v) {
    // Passing the result through the stored form makes it comparable by plain equality with the
    // column, as Igual does.
    return carga::Como_Gravado(Vazao_Lancada_Calculada(v));
}

Vazoes Fora_Da_Janela(const Vazoes& v) {
    Vazoes r = v;
    // With a gross flow of 8 and a recirculation of 10, the copy carries 8 and the discharged flow
    // becomes 0. The caller's flows stay as they are.
    if (!Recirculacao_Cabe(v)) r.recirculada = Vazao_Bruta(v);
    return r;
}

bool Despejos_Na_Estrada(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    return Na_Estrada(Secao_Da_Janela(kJanelaDespejos), Secoes_Da_Estrada(banco, nmuncp, nseqnc));
}

// The pollutant argument is unnamed and has no effect: each parameter gets the same list. The list
// is static, so the returned reference stays valid after the call.
const QList<qint64>& Unidades_Da_Janela(qint64) {
    static const QList<qint64> unidades{9104, 9106, 901, 5301, 9201};
    return unidades;
}

bool Unidade_Listada(qint64 npolnt, const Value& unidade) {
    // A blank or zero unit passes, because a missing unit is a matter for other checks. The
    // whole-number test comes before the lookup since the cast would turn 901.5 into 901 and find
    // it listed.
    if (!Mostrado(unidade)) return true;
    if (!unidade.isNumeric() && !rt::IsNumeric(unidade)) return false;
    const double c = numero(unidade);
    return std::floor(c) == c && Unidades_Da_Janela(npolnt).contains(qint64(c));
}

// Keeps three cases apart: no row (existe false), a row lacking factor or exponent (existe true,
// conversao empty) and a usable conversion. Cargas_Do_Parametro reacts differently to each, so the
// first two must not be merged.
UnidadeLida Ler_Unidade(qint64 codigo) {
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT NCONVRMULTP, ISINALOPERC, NEXPNT FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?"),
        {Value(codigo)}, dao::dbOpenSnapshot);
    UnidadeLida u;
    if (rs.EOF_()) return u;
    u.existe = true;
    const Value m = rs.Fields(0);
    const Value n = rs.Fields(2);
    if (!m.isEmptyOrNull() && !n.isEmptyOrNull())
        u.conversao = carga::Unidade_Da_Linha(m.toDouble(), rs.Fields(1).toString(), n.toDouble());
    return u;
}

// Each early return leaves the results not yet assigned empty, meaning "keep what is stored",
// while an assigned Null means "clear the column". Moving a return or an assignment therefore
// changes which columns are written.
Cargas Cargas_Do_Parametro(const Campo& parametro, const Vazoes& despejo, const Unidades& unidades) {
    Cargas c;
    carga::Entrada e;
    e.npolnt = codigo(parametro("NPOLNT"));
    // A raw concentration of 0 is treated as absent here, so its unit is not even looked up, and
    // further down the raw load and the efficiency become Null.
    const bool bruta = Mostrado(parametro("QCONCNBRUTA"));
    if (bruta) {
        const UnidadeLida u = unidades(codigo(parametro("CUNIDDMEDDA")));
        if (!u.existe) {
            c.fim = carga::Fim::SemUnidadeBruta;
            return c;
        }
        if (!u.conversao) {
            c.semConversao = true;
            return c;
        }
        e.unidadeBruta = u.conversao;
        e.concBruta = numero(parametro("QCONCNBRUTA"));
        e.expBruta = carga::Expoente(parametro("ISINALCONCNBRUTA").toString(), texto(parametro("QEXPNTCONCNBRUTA")));
    }
    // pH and the like have no loads and no efficiency: none stored, as the window stores none.
    if (e.npolnt >= 100 && e.npolnt <= 103) {
        c.fim = carga::Fim::SemCalculo;
        c.bruta = c.final_ = c.eficiencia = Value::null();
        return c;
    }
    // The coliforms have an efficiency and no loads: none stored, as the window stores none.
    if (e.npolnt == 401 || e.npolnt == 402) c.bruta = c.final_ = Value::null();
    const UnidadeLida u = unidades(codigo(parametro("CUNIDDMEDDA1")));
    // A final unit whose row exists but cannot convert ends the calculation. A unit with no row
    // goes on with an empty conversion, so that Calcular can still give the raw load before it
    // reports SemUnidadeFinal.
    if (u.existe && !u.conversao) {
        c.semConversao = true;
        return c;
    }
    e.unidadeFinal = u.conversao;
    if (Mostrado(parametro("QCONCNFINAL"))) {
        e.concFinal = numero(parametro("QCONCNFINAL"));
        e.expFinal = carga::Expoente(parametro("ISINALCONCNFINAL").toString(), texto(parametro("QEXPNTCONCNFINAL")));
    }
    // The raw load uses the gross flow and the final load the discharged one. With 100 m³/d gross,
    // 20 recirculated, and concentrations of 0.5 and 0.1 kg/m³, the loads are 50 and 80 × 0.1 = 8
    // kg/d. The efficiency compares concentrations, not loads: 100 - 0.1 × 100 / 0.5 = 80.
    e.vazaoBruta = Vazao_Bruta(despejo);
    e.vazaoLancamento = Vazao_Lancada(despejo);
    const carga::Resultado r = carga::Calcular(e);
    c.fim = r.fim;
    // Without a raw concentration there is no raw load and no efficiency.
    if (!bruta) {
        c.bruta = Value::null();
        c.eficiencia = Value::null();
    } else if (r.cargaBruta) {
        c.bruta = gravado(*r.cargaBruta);
    }
    // Stops before the final load, which stays as stored. Without a raw concentration, the Nulls
    // assigned just above still go out with this return.
    if (r.fim == carga::Fim::SemUnidadeFinal) return c;
    if (r.cargaFinal) c.final_ = gravado(*r.cargaFinal);
    // Since a shown raw concentration is not 0, this case comes from the conversion: a unit factor
    // of 0.4, for example, rounds to 0 and makes the converted raw concentration 0. The loads are
    // kept and the stored efficiency is left alone.
    if (r.fim == carga::Fim::UnidadesIncoerentes) return c;
    if (r.eficiencia) c.eficiencia = gravado(*r.eficiencia);
    return c;
}

double Linha_Uso_Sanitario(double funcionarios) {
    // The number is read back from the text Balanco_Uso_Sanitario gives, so what is stored and
    // compared has the decimals of that text and no more.
    return Valor_Numerico(Balanco_Uso_Sanitario(funcionarios)).toDouble();
}

double Linha_Efluente_Sanitario(const Value& vazao) {
    return Valor_Numerico(Balanco_Efluente_Sanitario(vazao)).toDouble();
}

// Nothing derived agrees with whatever is stored, and a derived Null agrees only with an empty or
// Null column. Numbers are compared exactly, without tolerance, so the derived side must already
// be in its stored form (Como_Gravado or a parsed box text).
bool Igual(const Value& guardado, const Derivado& derivado) {
    if (!derivado) return true;
    if (derivado->isEmptyOrNull()) return guardado.isEmptyOrNull();
    if (guardado.isEmptyOrNull() || !guardado.isNumeric()) return false;
    return guardado.toDouble() == derivado->toDouble();
}

void Derivar_Despejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident) {
    const dao::Params chave = chaveDespejo(nmuncp, nseqnc, nprocs, ident);
    // The road is read once and decides two things below: whether an excessive recirculation is
    // limited, and whether a unit that cannot convert stops the save.
    const bool naEstrada = Despejos_Na_Estrada(*gBanco, nmuncp, nseqnc);
    Vazoes vazoes;
    {
        // The flows are copied out inside this block, so the recordset is gone before the same row
        // is updated. A discharge that no longer exists is left without any write.
        dao::Recordset d = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUA") + kOndeDespejo, chave,
                                                 dao::dbOpenSnapshot);
        if (d.EOF_()) return;
        vazoes = Vazoes_Do_Despejo(campoDe(d));
    }
    // Off the road the user cannot reach the recirculation: a lower staff never leaves a negative
    // discharged flow the export would refuse.
    if (!naEstrada) vazoes = Fora_Da_Janela(vazoes);
    // The limited recirculation serves the calculation alone: QVAZAORECRC keeps the stored number,
    // and just the discharged flow is written.
    Executar(QStringLiteral("UPDATE AGUA SET QVAZAOLANCM = ?") + kOndeDespejo,
             dao::Params{Value(Vazao_Lancada(vazoes))} + chave);

    QList<std::pair<Value, Cargas>> parametros;
    {
        // The loads of the whole list are worked out from the flows in memory before the first
        // parameter is updated, so this cursor is closed by the time its table is written.
        dao::Recordset p = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUAPOLNT") + kOndeDespejo, chave,
                                                 dao::dbOpenSnapshot);
        for (; !p.EOF_(); p.MoveNext())
            parametros << std::pair{p.Fields(QStringLiteral("NPOLNT")), Cargas_Do_Parametro(campoDe(p), vazoes)};
    }
    const QString onde = kOndeDespejo + QStringLiteral(" AND NPOLNT = ?");
    for (const auto& [npolnt, c] : parametros) {
        // A unit row that cannot convert stops the save, as it stops the parameter window; off the
        // memorial's road that window is not reached, and the row keeps its loads until it is.
        if (c.semConversao) {
            // The throw comes after the discharged flow, and perhaps earlier parameters, have been
            // written. Undoing those writes depends on a transaction held by the caller;
            // Recusa_Ao_Derivar finds the same condition before anything is saved.
            if (!naEstrada) continue;
            throw rt::RuntimeError(rt::errInvalidUseOfNull, Unidade_Sem_Conversao(nprocs, ident, npolnt.toLongLong()));
        }
        // The pollutant goes last because onde adds its condition after the discharge key.
        const dao::Params linha = chave + dao::Params{npolnt};
        // Tests whether there is an answer, not whether there is a number: a Null is an answer and
        // clears the load. The sign and exponent are reset with it because the load is stored as a
        // plain number, and an old exponent left beside it would change its magnitude.
        if (c.bruta)
            Executar(QStringLiteral("UPDATE AGUAPOLNT SET QCARGABRUTA = ?, ISINALCARGABRUTA = '+', "
                                    "QEXPNTCARGABRUTA = 0") +
                         onde,
                     dao::Params{*c.bruta} + linha);
        if (c.final_)
            Executar(QStringLiteral("UPDATE AGUAPOLNT SET QCARGAFINAL = ?, ISINALCARGAFINAL = '+', "
                                    "QEXPNTCARGAFINAL = 0") +
                         onde,
                     dao::Params{*c.final_} + linha);
        if (c.eficiencia)
            Executar(QStringLiteral("UPDATE AGUAPOLNT SET PEFICNTRATM = ?") + onde, dao::Params{*c.eficiencia} + linha);
    }

    if (nprocs != kEsgoto) return;
    const auto esgoto = Primeiro_Esgoto(*gBanco, nmuncp, nseqnc);
    if (esgoto && esgoto->first == ident)
        gravarLinhaBalanco(nmuncp, nseqnc, 61, Linha_Efluente_Sanitario(esgoto->second));
}

void Derivar_Memorial(qint32 nmuncp, double nseqnc) {
    QList<std::pair<qint64, qint64>> despejos;
    {
        // The keys are gathered before any discharge is derived, because Derivar_Despejo updates
        // the table this recordset reads.
        dao::Recordset rs = Esgotos(*gBanco, nmuncp, nseqnc);
        for (; !rs.EOF_(); rs.MoveNext())
            despejos << std::pair{rs.Fields(QStringLiteral("NPROCS")).toLongLong(),
                                  rs.Fields(QStringLiteral("NPROCSIDENT")).toLongLong()};
    }
    for (const auto& [nprocs, ident] : despejos)
        Derivar_Despejo(nmuncp, nseqnc, nprocs, ident);
    if (const auto f = Funcionarios(*gBanco, nmuncp, nseqnc)) gravarLinhaBalanco(nmuncp, nseqnc, 31, Linha_Uso_Sanitario(*f));
}

void Derivar_Balanco(qint32 nmuncp, double nseqnc) {
    const auto f = Funcionarios(*gBanco, nmuncp, nseqnc);
    const auto esgoto = Primeiro_Esgoto(*gBanco, nmuncp, nseqnc);
    // Each line is paired with its source, the staff for 31 and the first sewage for 61. A line
    // whose source is gone is deleted, unlike in Derivar_Memorial, which leaves it in place. A
    // line with a source but no row stays absent, since the write is an UPDATE.
    for (const auto& [linha, valor] : {std::pair{31, f ? std::optional(Linha_Uso_Sanitario(*f)) : std::nullopt},
                                       std::pair{61, esgoto ? std::optional(Linha_Efluente_Sanitario(esgoto->second))
                                                            : std::nullopt}}) {
        if (valor) {
            gravarLinhaBalanco(nmuncp, nseqnc, linha, *valor);
            continue;
        }
        Executar(QStringLiteral("DELETE FROM AGUABALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND NRECRSHIDRC = ?"),
                 {Value(qint64(nmuncp)), Value(nseqnc), Value(linha)});
    }
}

bool Esgoto_Desatualizado(qint32 nmuncp, double nseqnc) {
    // On the discharge window's road the answer is false whatever is stored: there Recusas_Da_Agua
    // judges the flow, with the recirculation as typed.
    return !Despejos_Na_Estrada(*gBanco, nmuncp, nseqnc) && !Recusas_Do_Esgoto(*gBanco, nmuncp, nseqnc).isEmpty();
}

bool Despejo_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident) {
    dao::Recordset d = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUA") + kOndeDespejo,
                                             chaveDespejo(nmuncp, nseqnc, nprocs, ident), dao::dbOpenSnapshot);
    if (d.EOF_()) return false;
    // Compares with the recirculation as stored, without the limit of Fora_Da_Janela. A row
    // derived off the road with an excessive recirculation therefore shows here as outdated.
    return !Igual(d.Fields(QStringLiteral("QVAZAOLANCM")), Value(Vazao_Lancada(Vazoes_Do_Despejo(campoDe(d)))));
}

bool Parametro_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident, qint64 npolnt) {
    const dao::Params chave = chaveDespejo(nmuncp, nseqnc, nprocs, ident);
    Vazoes vazoes;
    {
        // The flows come from the discharge's input columns and not from QVAZAOLANCM, so an
        // outdated discharged flow does not hide or cause a difference in the loads.
        dao::Recordset d = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUA") + kOndeDespejo, chave,
                                                 dao::dbOpenSnapshot);
        if (d.EOF_()) return false;
        vazoes = Vazoes_Do_Despejo(campoDe(d));
    }
    dao::Recordset p = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUAPOLNT") + kOndeDespejo +
                                                 QStringLiteral(" AND NPOLNT = ?"),
                                             chave + dao::Params{Value(npolnt)}, dao::dbOpenSnapshot);
    if (p.EOF_()) return false;
    const Cargas c = Cargas_Do_Parametro(campoDe(p), vazoes);
    // Results left empty agree with any stored value. A raw unit with no row, or with no
    // conversion, therefore reads as up to date here; it is refused elsewhere.
    return !Igual(p.Fields(QStringLiteral("QCARGABRUTA")), c.bruta) ||
           !Igual(p.Fields(QStringLiteral("QCARGAFINAL")), c.final_) ||
           !Igual(p.Fields(QStringLiteral("PEFICNTRATM")), c.eficiencia);
}

bool Balanco_Desatualizado(qint32 nmuncp, double nseqnc) {
    const auto f = Funcionarios(*gBanco, nmuncp, nseqnc);
    const auto esgoto = Primeiro_Esgoto(*gBanco, nmuncp, nseqnc);
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT NRECRSHIDRC, QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "NRECRSHIDRC IN (31, 61)"),
        {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const qint64 linha = rs.Fields(0).toLongLong();
        // Stays empty when the line has no source, and Igual then accepts the stored value. A
        // balance without rows 31 and 61 is up to date for the same reason: there is nothing to
        // compare.
        Derivado d;
        if (linha == 31 && f) d = Value(Linha_Uso_Sanitario(*f));
        if (linha == 61 && esgoto) d = Value(Linha_Efluente_Sanitario(esgoto->second));
        if (!Igual(rs.Fields(1), d)) return true;
    }
    return false;
}

QString Recirculacao_Recusada(qint64 nprocs, qint64 ident) {
    return recirculacaoRecusada(despejoTexto(nprocs, ident));
}

const QString kConcentracaoFinalObrigatoria = QString::fromUtf8(kSemConcentracaoFinal);

bool Sem_Concentracao_Final(const Value& concentracao, const Value& unidade) {
    // Both must be missing. A concentration without its unit, or a unit without its concentration,
    // is not this case. A concentration of 0 counts as missing, as Mostrado defines it.
    return !Mostrado(concentracao) && !Mostrado(unidade);
}

QString Carga_Nao_Derivada(const char* coluna, qint64 nprocs, qint64 ident, qint64 npolnt) {
    // The column name is matched without regard to case, and any name other than the two loads is
    // described as the efficiency. A new derived column needs its own branch here.
    const char* nome = qstricmp(coluna, "QCARGABRUTA") == 0   ? "A carga bruta (\"Carga\", linha \"Bruto\")"
                       : qstricmp(coluna, "QCARGAFINAL") == 0 ? "A carga final (\"Carga\", linha \"Final\")"
                                                              : "A eficiência (\"Eficiência %\")";
    return QStringLiteral("%1 do %2 da janela \"%3\" não é a que essa janela calcula das concentrações do parâmetro "
                          "e das vazões do despejo. Abra esse parâmetro nessa janela com \"Alterar\" e confirme com "
                          "\"OK\": a janela grava os valores calculados.")
        .arg(QString::fromUtf8(nome), parametroTexto(nprocs, ident, npolnt), kJanelaParametros);
}

QString Unidade_Sem_Conversao(qint64 nprocs, qint64 ident, qint64 npolnt) {
    return QStringLiteral("A unidade (\"Unidade\") do %1 da janela \"%2\" não tem conversão para o cálculo das "
                          "cargas. Abra esse parâmetro nessa janela com \"Alterar\" e escolha a unidade na lista. "
                          "Nada foi gravado.")
        .arg(parametroTexto(nprocs, ident, npolnt), kJanelaParametros);
}

// Runs the checks of a save in advance, with the flows it would store, and writes nothing. The
// recirculation comes first since it concerns the whole discharge; after that the first parameter
// with an inconvertible unit ends the search. The parameters are read as stored.
std::optional<QString> Recusa_Ao_Derivar(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident,
                                         const Vazoes& novas) {
    const sys::IniSnapshot separadores;
    if (!Recirculacao_Cabe(novas)) return recirculacaoRecusada(despejoTexto(nprocs, ident));
    dao::Recordset p = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUAPOLNT") + kOndeDespejo,
                                             chaveDespejo(nmuncp, nseqnc, nprocs, ident), dao::dbOpenSnapshot);
    for (; !p.EOF_(); p.MoveNext())
        if (Cargas_Do_Parametro(campoDe(p), novas).semConversao)
            return Unidade_Sem_Conversao(nprocs, ident, codigo(p.Fields(QStringLiteral("NPOLNT"))));
    return std::nullopt;
}

std::optional<QString> Recusa_Do_Esgoto(qint32 nmuncp, double nseqnc, double funcionarios) {
    // A discharge window off the memorial's road refuses nothing here: the user cannot reach it, and
    // its rules are judged when the road reaches it again.
    if (!Na_Estrada(Secao_Da_Janela(kJanelaDespejos), Secoes_Da_Estrada(*gBanco, nmuncp, nseqnc)))
        return std::nullopt;
    const sys::IniSnapshot separadores;
    // The recirculated flow's rule between the flows, as the discharge window declares it.
    const caixas::Caixa* recirculacao = nullptr;
    // Takes the first declaration of the recirculation that carries a rule between columns, and
    // skips those that check the box alone. If none exists, the limit is still applied by
    // Recusa_Ao_Derivar in the loop below.
    for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUA")))
        if (!recirculacao && c->regraDe && qstricmp(c->coluna, "QVAZAORECRC") == 0) recirculacao = c;
    // Each sanitary-sewage discharge as the save would leave it: its continuous flow the staff's.
    QList<QHash<QString, Value>> esgotos;
    {
        // Whole rows are copied, with column names in upper case, because the declared rules may
        // ask for any column of the table. The lookup below also converts to upper case; the two
        // must stay alike or values would come back empty.
        dao::Recordset rs = Esgotos(*gBanco, nmuncp, nseqnc);
        for (; !rs.EOF_(); rs.MoveNext()) {
            QHash<QString, Value> l;
            for (int i = 0; i < rs.FieldCount(); ++i)
                l.insert(rs.FieldName(i).toUpper(), rs.Fields(i));
            // Must follow the column copy, which has just inserted the stored flow under the same
            // key: this second insert replaces it with the flow the new staff gives.
            l.insert(QStringLiteral("QVAZAO"), Value(Vazao_Esgoto(funcionarios)));
            esgotos << l;
        }
    }
    for (const QHash<QString, Value>& l : esgotos) {
        const Campo linha = [&l](const char* nome) { return l.value(QString::fromLatin1(nome).toUpper()); };
        // The declared rule goes first because its refusal tells the user which staff number and
        // which flow led to it. Recusa_Ao_Derivar repeats the recirculation check with a more
        // general message and adds the units. The first refusal found ends the whole check.
        if (recirculacao)
            if (const auto m = caixas::Conferir_Guardado(*recirculacao, linha("QVAZAORECRC"), linha))
                return QStringLiteral("Com %1 funcionários a vazão contínua do esgoto sanitário passa a %2 m³/d. %3 "
                                      "Nada foi gravado.")
                    .arg(rt::Str(Value(funcionarios)), rt::Str(linha("QVAZAO")),
                         caixas::Recusa(*recirculacao, caixas::Linha(QStringLiteral("AGUA"), linha), *m));
        if (auto r = Recusa_Ao_Derivar(nmuncp, nseqnc, kEsgoto, codigo(linha("NPROCSIDENT")),
                                       Vazoes_Do_Despejo(linha)))
            return r;
    }
    return std::nullopt;
}

QString Total_Do_Balanco(const QList<double>& valores) {
    // Summed as the window's total box sums, then shown to the cent.
    QString soma = QStringLiteral("0");
    // The running sum goes through text after each addition, so digits that rt::Str does not print
    // cannot pile up into a different last cent. Adding the doubles directly could give another
    // total than the box.
    for (double v : valores)
        soma = rt::Str(Value(rt::CDbl(Value(soma)) + v));
    // The pattern has no obligatory digit, so a total of 0 may come out without one.
    // Conferir_Balanco reads the text through Valor_Numerico, which takes an empty text or a lone
    // "," as 0.
    return rt::Format(Value(soma), QStringLiteral("########.##"));
}

Balanco Conferir_Balanco(const std::function<double(int linha)>& linha) {
    // Each total as the window shows it, to the cent: the use and the outflow are compared with
    // the "Total Captado" the user sees, never with a sum of more decimals.
    const auto total = [&](std::initializer_list<int> linhas) {
        QList<double> v;
        for (int c : linhas)
            v << linha(c);
        return Valor_Numerico(Total_Do_Balanco(v)).toDouble();
    };
    Balanco b;
    b.captado = total({1, 2, 3, 4, 5, 6, 7});
    b.uso = total({31, 32, 33});
    // Exact comparison holds here because both totals were read back from texts with two decimals.
    b.usoDifere = b.uso != b.captado;
    b.saida = linha(51) + linha(52) + total({61, 62, 63});
    // The sum is brought to the cent before the comparison. With 100 captured, losses of 30.004
    // and effluents of 70, saida is 100.004 but is compared as 100, so saidaComparada is 0.
    const double mostrada = Valor_Numerico(Total_Do_Balanco({b.saida})).toDouble();
    b.saidaComparada = mostrada > b.captado ? 1 : mostrada < b.captado ? -1 : 0;
    return b;
}

namespace {
QString somaDaSaida(const Balanco& b) {
    return QStringLiteral("A Soma do Total de Efluentes com o Total de Perdas e Incorporação = ") +
           rt::Str(Value(b.saida)) + QStringLiteral("\n\r");
}
} // namespace

QString Saida_Menor(const Balanco& b) {
    // The outflow printed in this message and in Saida_Maior is the unrounded saida, so it can
    // show more decimals than the captured total beside it.
    return somaDaSaida(b) + QStringLiteral("É Menor que o Total Captado = ") + rt::Str(Value(b.captado)) +
           QStringLiteral(". Deve Ser Igual.");
}

QString Saida_Maior(const Balanco& b) {
    return somaDaSaida(b) + QStringLiteral("É Maior que o Total Captado = ") + rt::Str(Value(b.captado)) +
           QStringLiteral(" !! Confirma essa Informação ?");
}

QStringList Recusas_Do_Balanco(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    const sys::IniSnapshot separadores;
    // Keyed by line number, so if a number occurred twice the row read last would count. Lines
    // absent here are told apart from lines stored as Null further down, where just the stored
    // ones can be refused as outdated.
    QHash<int, Value> linhas;
    banco.ForEachRow(QStringLiteral("SELECT NRECRSHIDRC, QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP = ? AND "
                                    "NSEQNC = ?"),
                     {Value(qint64(nmuncp)), Value(nseqnc)},
                     [&](const dao::RowReader& row) { linhas.insert(int(codigo(row.Field(0))), row.Field(1)); });
    QHash<int, QString> complementos;
    banco.ForEachRow(QStringLiteral("SELECT NRECRSHIDRC, DHIDRCCOMPM FROM AGUABALNCCOMPM WHERE NMUNCP = ? AND "
                                    "NSEQNC = ?"),
                     {Value(qint64(nmuncp)), Value(nseqnc)}, [&](const dao::RowReader& row) {
                         complementos.insert(int(codigo(row.Field(0))), row.Field(1).toString());
                     });
    // A memorial with neither lines nor complements has no balance to judge and gets no refusal
    // here; that it lacks one is reported by the completeness check. A complement alone is enough
    // to go on.
    if (linhas.isEmpty() && complementos.isEmpty()) return {};
    QStringList r;
    // The sanitary lines as the window shows them: derived from the staff and the sewage.
    QHash<int, double> mostradas;
    const auto f = Funcionarios(banco, nmuncp, nseqnc);
    const auto esgoto = Primeiro_Esgoto(banco, nmuncp, nseqnc);
    // A value enters this map just when its source exists, so a missing inventory row or sewage
    // discharge leaves the stored line to be used as it is.
    if (f) mostradas.insert(31, Linha_Uso_Sanitario(*f));
    if (esgoto) mostradas.insert(61, Linha_Efluente_Sanitario(esgoto->second));
    const QString abrir = QStringLiteral("Abra a janela \"%1\": ela ").arg(kJanelaBalanco);
    for (const auto& [linha, origem, nome] :
         {std::tuple{31, "dos funcionários das Informações Cadastrais", "O uso sanitário"},
          std::tuple{61, "da vazão do esgoto sanitário", "O efluente sanitário"}}) {
        // Needs both a stored line and a derived value. A line that is not stored cannot be
        // outdated, and one without a source has nothing to be compared with.
        if (!linhas.contains(linha) || !mostradas.contains(linha)) continue;
        if (Igual(linhas.value(linha), Value(mostradas.value(linha)))) continue;
        r << QStringLiteral("%1 (linha %2) da janela \"%3\" não é o que essa janela calcula %4. %5mostra o valor "
                            "calculado e já vem em alteração; confirme com \"OK\" para gravá-lo.")
                 .arg(QString::fromUtf8(nome)).arg(linha).arg(kJanelaBalanco, QString::fromUtf8(origem), abrir);
    }
    // A line's box as the window fills it: the derived sanitary lines, else the stored mean flow
    // (its box empty where the memorial lacks the line or stores Null).
    const auto vazao = [&](int linha) -> std::optional<double> {
        if (mostradas.contains(linha)) return mostradas.value(linha);
        const Value v = linhas.value(linha, Value::null());
        // Tests the text rather than Mostrado, so a stored 0 stays a filled box worth 0, while
        // Null or a missing line gives an empty box. The declared rules receive that difference.
        if (rt::Str(v).isEmpty()) return std::nullopt;
        return numero(v);
    };
    // The balance's declared rules; a question of the window (an outflow above the captured total,
    // taken when confirmed) is no refusal.
    for (const caixas::FalhaDoBalanco& f :
         caixas::Falhas_Do_Balanco({vazao, [&](int linha) { return complementos.value(linha); }}))
        if (!f.pergunta) r << f.recusa;
    return r;
}

std::optional<QString> Aviso_Do_Balanco(qint32 nmuncp, double nseqnc) {
    // A balance the road no longer reaches is not named: it is judged again when it is.
    if (!Na_Estrada(Secao_Da_Janela(kJanelaBalanco), Secoes_Da_Estrada(*gBanco, nmuncp, nseqnc))) return std::nullopt;
    // The message tells the user that the change has been stored, so the call belongs after the
    // save, when gBanco already gives the new staff and flows.
    const QStringList r = Recusas_Do_Balanco(*gBanco, nmuncp, nseqnc);
    if (r.isEmpty()) return std::nullopt;
    return QStringLiteral("A alteração foi gravada, mas o balanço da janela \"%1\" não passa mais nas regras dessa "
                          "janela:\n\n")
               .arg(kJanelaBalanco) +
           r.join(QStringLiteral("\n\n"));
}

QStringList Recusas_Do_Esgoto(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    QStringList r;
    dao::Recordset rs = Esgotos(banco, nmuncp, nseqnc);
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Applies the same limit as Derivar_Despejo does off the road, so a row just derived there
        // passes. With a gross flow of 8 and a stored recirculation of 10, the expected discharged
        // flow is 0; without the limit it would be -2 and the row would be refused.
        const Vazoes v = Fora_Da_Janela(Vazoes_Do_Despejo(campoDe(rs)));
        if (Igual(rs.Fields(QStringLiteral("QVAZAOLANCM")), Value(Vazao_Lancada(v)))) continue;
        r << QStringLiteral("A vazão de lançamento do esgoto sanitário (%1) não é a que a janela \"%2\" calcula "
                            "dos funcionários. Abra a janela \"%2\": ela já vem em alteração; confirme com \"OK\" "
                            "para gravar a vazão calculada.")
                 .arg(despejoTexto(kEsgoto, codigo(rs.Fields(QStringLiteral("NPROCSIDENT")))), kJanelaCadastro);
    }
    return r;
}

QStringList Recusas_Da_Agua(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    const sys::IniSnapshot separadores; // every number judged with the same separators
    QStringList r;
    // One key serves the queries on discharges and parameters. The passes depend on their order:
    // the discharges fill the map of flows that the parameters then look up.
    const dao::Params chave{Value(qint64(nmuncp)), Value(nseqnc)};
    const auto chaveDe = [](qint64 nprocs, qint64 ident) { return std::pair{nprocs, ident}; };

    // The discharges: the window's save rules (the recirculation within the flows among them), the
    // discharged flow its rule derives.
    const Colunas despejo({QStringLiteral("NPROCS"), QStringLiteral("NPROCSIDENT"), QStringLiteral("QVAZAO"),
                           QStringLiteral("QDESCT"), QStringLiteral("NPERDCLANCMDIA"), QStringLiteral("QVAZAORECRC"),
                           QStringLiteral("QVAZAOLANCM"), QStringLiteral("DDESPJ"), QStringLiteral("IMETDOVAZAO"),
                           QStringLiteral("QDESCTHORA"), QStringLiteral("NDISPSFINAL"),
                           QStringLiteral("DDISPSFINALCOMPM"), QStringLiteral("QQ710"), QStringLiteral("QEXPNTQ710")});
    QHash<std::pair<qint64, qint64>, Vazoes> vazoes;
    banco.ForEachRow(QStringLiteral("SELECT ") + despejo.lista() +
                         QStringLiteral(" FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY NPROCS, NPROCSIDENT"),
                     chave, [&](const dao::RowReader& row) {
                         const Campo campo = despejo.campo(row);
                         const qint64 nprocs = codigo(campo("NPROCS")), ident = codigo(campo("NPROCSIDENT"));
                         const Vazoes v = Vazoes_Do_Despejo(campo);
                         // Recorded before the check that may leave this callback. The parameters
                         // of a refused discharge still find their flows, and the parameter pass
                         // decides for itself whether they can be judged.
                         vazoes.insert(chaveDe(nprocs, ident), v);
                         const QString linha = despejoTexto(nprocs, ident);
                         // The window's rules (the recirculation within the flows among them) are
                         // its declarations, told by caixas::Recusas_Do_Memorial: a row they refuse
                         // derives nothing.
                         if (!Recirculacao_Cabe(v) || despejoRecusado(campo)) return;
                         // A row whose stored flow differs is refused but not corrected; the loads
                         // further down are judged with the flow calculated from the inputs, so
                         // one wrong flow does not produce a refusal for each parameter.
                         if (!Igual(campo("QVAZAOLANCM"), Value(Vazao_Lancada(v))))
                             r << QStringLiteral("A vazão de lançamento (\"Lançam.\") do %1 da janela \"%2\" não é "
                                                 "a que essa janela calcula das vazões do despejo. Abra esse despejo "
                                                 "nessa janela com \"Alterar\" e confirme com \"OK\": a janela grava "
                                                 "a vazão calculada.")
                                      .arg(linha, kJanelaDespejos);
                     });

    // The parameters: a listed unit that converts, the loads and efficiency their rule derives.
    QHash<qint64, UnidadeLida> unidades;
    // The unit table is read once for the memorial, where Ler_Unidade would query it for each
    // concentration. The conditions match Ler_Unidade's and must be changed together with them, or
    // saving and judging would disagree about the same unit.
    banco.ForEachRow(QStringLiteral("SELECT CUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT FROM DICNRUNIDDMEDDA"), {},
                     [&](const dao::RowReader& row) {
                         UnidadeLida u;
                         u.existe = true;
                         if (!row.Field(1).isEmptyOrNull() && !row.Field(3).isEmptyOrNull())
                             u.conversao = carga::Unidade_Da_Linha(row.Field(1).toDouble(), row.Field(2).toString(),
                                                                   row.Field(3).toDouble());
                         unidades.insert(codigo(row.Field(0)), u);
                     });
    // A code not in the table yields a default UnidadeLida, the same answer Ler_Unidade gives when
    // it finds no row.
    const Unidades lerUnidade = [&](qint64 c) { return unidades.value(c); };
    // Includes the three derived columns besides the inputs: the comparison at the end of the pass
    // reads them through the same Campo.
    const Colunas parametro({QStringLiteral("NPROCS"), QStringLiteral("NPROCSIDENT"), QStringLiteral("NPOLNT"),
                             QStringLiteral("QCONCNBRUTA"), QStringLiteral("ISINALCONCNBRUTA"),
                             QStringLiteral("QEXPNTCONCNBRUTA"), QStringLiteral("CUNIDDMEDDA"),
                             QStringLiteral("QCONCNFINAL"), QStringLiteral("ISINALCONCNFINAL"),
                             QStringLiteral("QEXPNTCONCNFINAL"), QStringLiteral("CUNIDDMEDDA1"),
                             QStringLiteral("QCARGABRUTA"), QStringLiteral("QCARGAFINAL"),
                             QStringLiteral("PEFICNTRATM")});
    banco.ForEachRow(
        QStringLiteral("SELECT ") + parametro.lista() +
            QStringLiteral(" FROM AGUAPOLNT WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY NPROCS, NPROCSIDENT, NPOLNT"),
        chave, [&](const dao::RowReader& row) {
            const Campo campo = parametro.campo(row);
            const qint64 nprocs = codigo(campo("NPROCS")), ident = codigo(campo("NPROCSIDENT"));
            const qint64 npolnt = codigo(campo("NPOLNT"));
            const auto v = vazoes.constFind(chaveDe(nprocs, ident));
            // A parameter whose discharge row was not read has no flows to be judged with and is
            // passed over.
            if (v == vazoes.cend()) return;
            // A unit the window does not list, or cannot convert, is its box's refusal
            // (caixas::Recusas_Do_Memorial): no load is judged without it.
            if (!Unidade_Listada(npolnt, campo("CUNIDDMEDDA")) || !Unidade_Listada(npolnt, campo("CUNIDDMEDDA1")))
                return;
            // A concentration without its unit is its box's refusal (caixas::Recusas_Do_Memorial):
            // no load is judged without it.
            const auto semUnidade = [&](const char* concentracao, const char* unidade) {
                return Mostrado(campo(concentracao)) && !Mostrado(campo(unidade));
            };
            // From here on each shown concentration has a shown unit, and at least one of the two
            // final boxes is filled. Without this filter the loads would be calculated with unit
            // code 0.
            if (Sem_Concentracao_Final(campo("QCONCNFINAL"), campo("CUNIDDMEDDA1")) ||
                semUnidade("QCONCNBRUTA", "CUNIDDMEDDA") || semUnidade("QCONCNFINAL", "CUNIDDMEDDA1"))
                return;
            // A discharge whose recirculation is refused is told once, at the discharge.
            if (!Recirculacao_Cabe(*v)) return;
            const Cargas c = Cargas_Do_Parametro(campo, *v, lerUnidade);
            if (c.semConversao) return;
            // The columns are taken in the order raw load, final load, efficiency, and the first
            // one refused ends the loop: a parameter gives at most one message, since confirming
            // it once in its window rewrites the derived values together.
            for (const auto& [coluna, derivado] : {std::pair{"QCARGABRUTA", &c.bruta}, std::pair{"QCARGAFINAL", &c.final_},
                                                   std::pair{"PEFICNTRATM", &c.eficiencia}}) {
                const Value guardado = campo(coluna);
                // Agreement is not enough for a negative number: a stored load of -5 is refused
                // even where the rule derives -5, or derives nothing and so agrees with whatever
                // is stored.
                if (Igual(guardado, *derivado) && !(Mostrado(guardado) && numero(guardado) < 0)) continue;
                r << Carga_Nao_Derivada(coluna, nprocs, ident, npolnt);
                break;
            }
        });

    // The balance comes last, after discharges and parameters, and on the same database. It is
    // judged even when earlier rows were refused, so the caller receives the whole list at once.
    r << Recusas_Do_Balanco(banco, nmuncp, nseqnc);
    return r;
}

} // namespace derivados

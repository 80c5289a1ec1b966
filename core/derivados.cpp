#include "core/derivados.h"

#include "core/conversao.h"
#include "core/errors.h"
#include "core/esgoto.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/runtime.h"

#include <cmath>

using vtq::Value;

namespace derivados {

namespace {

double numero(const Value& v) {
    if (!Mostrado(v)) return 0;
    return v.isNumeric() ? v.toDouble() : rt::CDbl(v);
}

// A stored value as its window's box shows it: "" where it does not show.
QString texto(const Value& v) {
    return Mostrado(v) ? rt::Str(v) : QString();
}

qint64 codigo(const Value& v) {
    if (v.isEmptyOrNull()) return 0;
    return v.isNumeric() ? qint64(v.toDouble()) : qint64(rt::Val(v.toString()));
}

Value gravado(double v) {
    return Value(carga::Como_Gravado(v));
}

dao::Params chaveDespejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident) {
    return {Value(qint64(nmuncp)), Value(nseqnc), Value(nprocs), Value(ident)};
}

const QString kOndeDespejo =
    QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?");

Campo campoDe(const dao::Recordset& rs) {
    return [&rs](const char* nome) {
        try {
            return rs.Fields(QLatin1String(nome));
        } catch (const dao::DaoError&) {
            return Value::null();
        }
    };
}

// The first sanitary-sewage discharge's identifier, and its continuous flow; nothing without one.
std::optional<std::pair<qint64, Value>> primeiroEsgoto(qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT NPROCSIDENT, QVAZAO FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? "
                       "ORDER BY NPROCSIDENT"),
        {Value(qint64(nmuncp)), Value(nseqnc), Value(kEsgoto)}, dao::dbOpenSnapshot);
    if (rs.EOF_()) return std::nullopt;
    return std::pair{rs.Fields(0).toLongLong(), rs.Fields(1)};
}

// The staff of the memorial; nothing without its inventory row.
std::optional<double> funcionarios(qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT QFUNCNPRODT, QFUNCNADMNS FROM EMPRSINVNT WHERE NMUNCP = ? AND NSEQNC = ?"),
        {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
    if (rs.EOF_()) return std::nullopt;
    return rs.Fields(0).toDouble() + rs.Fields(1).toDouble();
}

void gravarLinhaBalanco(qint32 nmuncp, double nseqnc, int linha, double valor) {
    Executar(QStringLiteral("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = ? WHERE NMUNCP = ? AND NSEQNC = ? AND "
                            "NRECRSHIDRC = ?"),
             {Value(valor), Value(qint64(nmuncp)), Value(nseqnc), Value(linha)});
}

} // namespace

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
    return carga::Vazao_Bruta(0, v.volume, int(p / 1000), int(p % 1000));
}

double Vazao_Lancada_Calculada(const Vazoes& v) {
    const double s = Vazao_Bruta(v);
    if (v.recirculada == 0) return s;
    return rt::Round(s - v.recirculada, 2);
}

double Vazao_Lancada(const Vazoes& v) {
    return carga::Como_Gravado(Vazao_Lancada_Calculada(v));
}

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

Cargas Cargas_Do_Parametro(const Campo& parametro, const Vazoes& despejo, const Unidades& unidades) {
    Cargas c;
    carga::Entrada e;
    e.npolnt = codigo(parametro("NPOLNT"));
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
    if (e.npolnt >= 100 && e.npolnt <= 103) {
        c.fim = carga::Fim::SemCalculo;
        return c;
    }
    const UnidadeLida u = unidades(codigo(parametro("CUNIDDMEDDA1")));
    if (u.existe && !u.conversao) {
        c.semConversao = true;
        return c;
    }
    e.unidadeFinal = u.conversao;
    if (Mostrado(parametro("QCONCNFINAL"))) {
        e.concFinal = numero(parametro("QCONCNFINAL"));
        e.expFinal = carga::Expoente(parametro("ISINALCONCNFINAL").toString(), texto(parametro("QEXPNTCONCNFINAL")));
    }
    e.vazaoBruta = Vazao_Bruta(despejo);
    e.vazaoLancamento = Vazao_Lancada(despejo);
    const carga::Resultado r = carga::Calcular(e);
    c.fim = r.fim;
    // Without a raw concentration there is no raw load and no efficiency.
    if (!bruta) {
        if (e.npolnt != 401 && e.npolnt != 402) c.bruta = Value::null();
        c.eficiencia = Value::null();
    } else if (r.cargaBruta) {
        c.bruta = gravado(*r.cargaBruta);
    }
    if (r.fim == carga::Fim::SemUnidadeFinal) return c;
    if (r.cargaFinal) c.final_ = gravado(*r.cargaFinal);
    if (r.fim == carga::Fim::UnidadesIncoerentes) return c;
    if (r.eficiencia) c.eficiencia = gravado(*r.eficiencia);
    return c;
}

double Linha_Uso_Sanitario(double funcionarios) {
    return Valor_Numerico(Balanco_Uso_Sanitario(funcionarios)).toDouble();
}

double Linha_Efluente_Sanitario(const Value& vazao) {
    return Valor_Numerico(Balanco_Efluente_Sanitario(vazao)).toDouble();
}

bool Igual(const Value& guardado, const Derivado& derivado) {
    if (!derivado) return true;
    if (derivado->isEmptyOrNull()) return guardado.isEmptyOrNull();
    if (guardado.isEmptyOrNull() || !guardado.isNumeric()) return false;
    return guardado.toDouble() == derivado->toDouble();
}

void Derivar_Despejo(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident) {
    const dao::Params chave = chaveDespejo(nmuncp, nseqnc, nprocs, ident);
    Vazoes vazoes;
    {
        dao::Recordset d = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUA") + kOndeDespejo, chave,
                                                 dao::dbOpenSnapshot);
        if (d.EOF_()) return;
        vazoes = Vazoes_Do_Despejo(campoDe(d));
    }
    Executar(QStringLiteral("UPDATE AGUA SET QVAZAOLANCM = ?") + kOndeDespejo,
             dao::Params{Value(Vazao_Lancada(vazoes))} + chave);

    QList<std::pair<Value, Cargas>> parametros;
    {
        dao::Recordset p = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM AGUAPOLNT") + kOndeDespejo, chave,
                                                 dao::dbOpenSnapshot);
        for (; !p.EOF_(); p.MoveNext())
            parametros << std::pair{p.Fields(QStringLiteral("NPOLNT")), Cargas_Do_Parametro(campoDe(p), vazoes)};
    }
    const QString onde = kOndeDespejo + QStringLiteral(" AND NPOLNT = ?");
    for (const auto& [npolnt, c] : parametros) {
        // A unit row that cannot convert stops the save, as it stops the parameter window.
        if (c.semConversao) throw rt::RuntimeError(rt::errInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        const dao::Params linha = chave + dao::Params{npolnt};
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
    const auto esgoto = primeiroEsgoto(nmuncp, nseqnc);
    if (esgoto && esgoto->first == ident)
        gravarLinhaBalanco(nmuncp, nseqnc, 61, Linha_Efluente_Sanitario(esgoto->second));
}

void Derivar_Memorial(qint32 nmuncp, double nseqnc) {
    QList<std::pair<qint64, qint64>> despejos;
    {
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT NPROCS, NPROCSIDENT FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ?"),
            {Value(qint64(nmuncp)), Value(nseqnc), Value(kEsgoto)}, dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            despejos << std::pair{rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong()};
    }
    for (const auto& [nprocs, ident] : despejos)
        Derivar_Despejo(nmuncp, nseqnc, nprocs, ident);
    if (const auto f = funcionarios(nmuncp, nseqnc)) gravarLinhaBalanco(nmuncp, nseqnc, 31, Linha_Uso_Sanitario(*f));
}

bool Parametro_Desatualizado(qint32 nmuncp, double nseqnc, qint64 nprocs, qint64 ident, qint64 npolnt) {
    const dao::Params chave = chaveDespejo(nmuncp, nseqnc, nprocs, ident);
    Vazoes vazoes;
    {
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
    return !Igual(p.Fields(QStringLiteral("QCARGABRUTA")), c.bruta) ||
           !Igual(p.Fields(QStringLiteral("QCARGAFINAL")), c.final_) ||
           !Igual(p.Fields(QStringLiteral("PEFICNTRATM")), c.eficiencia);
}

bool Balanco_Desatualizado(qint32 nmuncp, double nseqnc) {
    const auto f = funcionarios(nmuncp, nseqnc);
    const auto esgoto = primeiroEsgoto(nmuncp, nseqnc);
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT NRECRSHIDRC, QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "NRECRSHIDRC IN (31, 61)"),
        {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const qint64 linha = rs.Fields(0).toLongLong();
        Derivado d;
        if (linha == 31 && f) d = Value(Linha_Uso_Sanitario(*f));
        if (linha == 61 && esgoto) d = Value(Linha_Efluente_Sanitario(esgoto->second));
        if (!Igual(rs.Fields(1), d)) return true;
    }
    return false;
}

QStringList Recusas_Da_Agua(dao::Database&, qint32, double) {
    return {};
}

} // namespace derivados

/*
 * Answers yes-or-no and lookup questions about a registration from the values passed in and, for
 * the CEP, the municipality and the cost frame, from one parameterised query each. The activity
 * rules all go through one reduction of the stored number to ten digits, split by 1000 into code
 * and sub-code, so they agree on what an activity is. Nothing is written or kept between calls.
 */
#include "core/regras_cadastro.h"

#include "platform/runtime.h"

#include <cmath>

using vtq::Value;

namespace regras_cadastro {

std::optional<qint32> Regional_Do_Cep(dao::Database& banco, const QString& cep, qint64 nmuncp) {
    // For "12345-678" the patterns are "1234*", "123**" and "12345". An asterisk sorts before the
    // digits in character-code order, so there the broadest pattern listed comes first and decides
    // the office.
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT NREGNL FROM CEP WHERE NMUNCP = ? AND (CCEP = ? OR CCEP = ? OR CCEP = ?) "
                       "ORDER BY CCEP"),
        {Value(nmuncp), Value(rt::Left(cep, 4) + QStringLiteral("*")),
         Value(rt::Left(cep, 3) + QStringLiteral("**")), Value(rt::Left(cep, 5))},
        dao::dbOpenForwardOnly);
    std::optional<qint32> regional;
    if (!rs.EOF_()) regional = qint32(rt::CLng(rs.Fields(0)));
    rs.Close();
    return regional;
}

bool Municipio_Listado(dao::Database& banco, qint64 nmuncp) {
    dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT NMUNCP FROM MUNCP WHERE NMUNCP = ?"),
                                            {Value(nmuncp)}, dao::dbOpenForwardOnly);
    const bool listado = !rs.EOF_();
    rs.Close();
    return listado;
}

namespace {

// The last ten digits of a stored activity.
qint64 atividade(const Value& cibge) {
    // Zero stands for no activity: its code 0 falls outside every range tested below.
    if (cibge.isEmptyOrNull() || !rt::IsNumeric(cibge)) return 0;
    const double v = std::fabs(rt::CDbl(cibge));
    // The remainder is taken before the cast: 34011800002 leaves 4011800002, hence code 4011800
    // and sub-code 2.
    return qint64(std::fmod(std::floor(v), 1e10));
}

} // namespace

qint64 Codigo_Da_Atividade(const Value& cibge) {
    return atividade(cibge) / 1000;
}

qint64 Subcodigo_Da_Atividade(const Value& cibge) {
    return atividade(cibge) % 1000;
}

bool Atividade_Mineraria(const Value& cibge) {
    const qint64 c = Codigo_Da_Atividade(cibge);
    return c >= 1000000 && c <= 1499999;
}

Custo Quadro_Do_Custo(dao::Database& banco, const Value& cibge) {
    const qint64 c = Codigo_Da_Atividade(cibge), s = Subcodigo_Da_Atividade(cibge);
    // These two codes lie outside the range tested next, so they must be settled before it.
    if (c == 4011800 || c == 4100901) return Custo::Exibido;
    if (c < 9000000 || c > 9099999) return Custo::Oculto;
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT W FROM CNAE WHERE NNIVEL = 4 AND CCNAE = ? AND NSEQNC = ?"),
        {Value(c), Value(s)}, dao::dbOpenForwardOnly);
    if (rs.EOF_()) return Custo::NaoCadastrada;
    // A null weight counts as 0 and shows the frame.
    const double w = rs.Fields(0).isEmptyOrNull() ? 0 : rt::CDbl(rs.Fields(0));
    rs.Close();
    return w == 0 && !(c == 9000099 && s == 2) ? Custo::Exibido : Custo::Oculto;
}

bool Area_De_Equipamentos_Em_Uso(const Value& dobjto, const Value& nequpmnovo) {
    if (!dobjto.isEmptyOrNull() && rt::Str(dobjto) == QStringLiteral("RENOVAÇÃO")) return false;
    // The numeric test must precede the conversion, since the answer may be text.
    return !nequpmnovo.isEmptyOrNull() && rt::IsNumeric(nequpmnovo) && rt::CDbl(nequpmnovo) == 5;
}

bool Producao_Sazonal(const Value& periodo) {
    return !periodo.isEmptyOrNull() && !rt::Str(periodo).isEmpty();
}

bool Objeto_Exige_Cnpj(const Value& dobjto) {
    if (dobjto.isEmptyOrNull()) return false;
    const QString o = rt::Str(dobjto);
    // The match is exact, so case and surrounding spaces count.
    return o == QStringLiteral("RENOVAÇÃO") || o == QLatin1String("LO");
}

} // namespace regras_cadastro

/*
 * Turns the texts and stored values of the discharge window into numbers, flows and displayed
 * text, and judges a sanitary-sewage row already stored. The readers of typed text all go through
 * one conversion, whose exception means "not a number". The judging at the end applies the
 * declarations of the window's boxes to each row and gathers the refusals into one message.
 */
#include "core/regras_despejo.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "core/situacao.h"
#include "platform/dao.h"
#include "platform/runtime.h"

#include <QRegularExpression>

using vtq::Value;

namespace regras_despejo {

const QString kRecirculacao = QStringLiteral(
    "Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão Descontínua");

double Valor(const QString& texto) {
    return Valor_Numerico(texto).toDouble();
}

bool Numerico(const QString& texto) {
    // The converted number is dropped: only whether the conversion throws matters here, whatever
    // the type of the exception.
    try {
        Valor(texto);
        return true;
    } catch (...) {
        return false;
    }
}

bool Disposicao_Com_Complemento(double d) {
    return d == 890 || d == 899 || (d >= 831 && d <= 834);
}

bool Disposicao_Com_Q710(double d) {
    return d >= 831 && d <= 834;
}

std::optional<std::pair<int, int>> Ler_Periodicidade(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^([0-9]{1,2})/([0-9]{1,3})$"));
    const auto m = formato.match(texto);
    // Only the shape is checked: "0/000" matches and gives the pair 0 and 0, so a rule against
    // zero has to be applied by the caller.
    if (!m.hasMatch()) return std::nullopt;
    return std::make_pair(m.captured(1).toInt(), m.captured(2).toInt());
}

derivados::Vazoes Vazoes_Dos_Textos(const QString& continua, const QString& volume,
                                    const QString& periodicidade, const QString& recirculada) {
    derivados::Vazoes v;
    v.continua = Valor(continua);
    v.volume = Valor(volume);
    // Both parts are packed into one number: "5/30" becomes 5 * 1000 + 30 = 5030. The second part
    // has three digits at most, so it never runs into the first. A text of another shape is not an
    // error here; the field then keeps its initial value.
    if (const auto p = Ler_Periodicidade(periodicidade)) v.periodicidade = p->first * 1000 + p->second;
    v.recirculada = Valor(recirculada);
    return v;
}

QString Texto_Mostrado(const Value& v) {
    if (v.isEmptyOrNull()) return QString();
    if (v.isNumeric()) return v.toDouble() == 0 ? QString() : rt::Str(v);
    // The tests run in this order so that CDbl sees only a text that is not blank and that
    // IsNumeric accepts.
    if (v.isText() && rt::IsNumeric(v) && !v.rawText().trimmed().isEmpty() && rt::CDbl(v) == 0)
        return QString();
    return rt::Str(v);
}

QString Mostrado_Na_Caixa(const char* coluna, const Value& v) {
    if (const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUA"), QLatin1String(coluna)))
        return caixas::Mostrar(*c, v);
    return Texto_Mostrado(v);
}

std::optional<QString> Aviso_Do_Esgoto(qint32 nmuncp, double nseqnc) {
    // A discharge window the road does not reach is not named: its rules are judged when it is.
    if (!Na_Estrada(Secao_Da_Janela(derivados::kJanelaDespejos), Secoes_Da_Estrada(*gBanco, nmuncp, nseqnc)))
        return std::nullopt;
    dao::Recordset rs = derivados::Esgotos(*gBanco, nmuncp, nseqnc);
    QStringList r;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Reads through the recordset by reference, so it answers for the row the loop stands on
        // and must not be kept past MoveNext.
        const derivados::Campo campo = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
        // The discharge window's declarations: the first that refuses the row, as its OK says it.
        for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUA"))) {
            if (QString::fromUtf8(c->janela) != derivados::kJanelaDespejos) continue;
            if (const auto m = caixas::Conferir_Guardado(*c, campo(c->coluna), campo)) {
                // The hidden Q7,10 pair is told at the disposal's box.
                const bool q710 = qstricmp(c->coluna, "QQ710") == 0 || qstricmp(c->coluna, "QEXPNTQ710") == 0;
                const QString rotulo = q710 ? QStringLiteral("Disposição Final") : QString::fromUtf8(c->rotulo);
                // The label fills both places of %4. The last three texts go in by a single call,
                // so a percent sign inside one of them is not taken for a place to fill.
                r << QStringLiteral("O despejo %1/%2 da janela \"%3\" não passa na regra dessa janela para \"%4\": "
                                    "%5. Abra esse despejo nessa janela com \"Alterar\", corrija \"%4\" e confirme "
                                    "com \"OK\".")
                         .arg(derivados::kEsgoto)
                         .arg(qint64(rs.Fields(QStringLiteral("NPROCSIDENT")).toDouble()))
                         .arg(derivados::kJanelaDespejos, rotulo, m->simplified());
                // Leaves the declarations only; the next row is still judged, so each refused row
                // adds one paragraph.
                break;
            }
        }
    }
    if (r.isEmpty()) return std::nullopt;
    return QStringLiteral(
               "A alteração foi gravada, mas o esgoto sanitário da janela \"%1\" não passa mais nas "
               "regras dessa janela:\n\n")
               .arg(derivados::kJanelaDespejos) +
           r.join(QStringLiteral("\n\n"));
}

} // namespace regras_despejo

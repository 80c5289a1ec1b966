/*
 * Works out the fee in one pass over four tables: EMPRS gives the activity code, CNAE its weight,
 * EMPRSINVNT the areas and the cost, EMPRSQUEST the object of the request. Code and weight settle
 * a category, the category picks the formula, and reductions are then multiplied onto the result.
 * A missing row, or a zero cost where the cost is needed, ends the pass through parada with a
 * message instead of an amount.
 */
#include "delivery/taxa.h"

#include "core/conversao.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>

namespace delivery {

namespace {

const QString kMinerária = QStringLiteral("MINERARIA");
const QString kLoteamento = QStringLiteral("LOTEAMENTO");
const QString kSistemaPublico = QStringLiteral("SISTEMA PUBLICO");
const QString kCemiterio = QStringLiteral("CEMITERIO");
const QString kIndustria = QStringLiteral("INDUSTRIA");
const QString kAgrotoxico = QStringLiteral("AGROTOXICO");
const QString kServicoColeta = QStringLiteral("SERVICO COLETA");

// The fee is carried between steps in the default number form (15 significant digits), as the
// agency's own computation does; each step reads that text back.
double passo(double v) {
    // 0.1 + 0.2 is held as 0.30000000000000004 and comes back as 0.3, so the next factor
    // multiplies the rounded number.
    return rt::CDbl(vtq::Value(rt::numberText(v)));
}

double numero(const vtq::Value& v) {
    return v.isEmptyOrNull() ? 0.0 : v.toDouble();
}

// An area as the fee takes its square root: one not given, or below zero, counts as 0.
double area(const vtq::Value& v) {
    // Without the floor, the square root of a negative area would be NaN and spoil the whole fee.
    return std::max(0.0, numero(v));
}

// The fixed text starts with a blank, so inicio must end without one. The bank's name follows "no
// ", so the setting has to read well after that word.
QString explicacao(const QString& inicio) {
    return inicio +
           QStringLiteral(
               " é o preço relativo à análise da sua solicitação. Ao protocolar o pedido de Licença, a Agência "
               "Ambiental emitirá a Ficha de Compensação com o preço da solicitação da Licença, que poderá ser "
               "recolhido em qualquer banco, até o vencimento. Após o vencimento, somente poderá ser recolhido no ") +
           Banco_Vencido() +
           QStringLiteral(
               ", num prazo de 10 dias. Decorrido este prazo, uma nova Ficha de Compensação deverá ser obtida junto "
               "à Agência Ambiental da KESTRO. Salienta-se que a análise de sua solicitação somente terá início após "
               "o pagamento da Ficha de Compensação e a entrega de toda documentação complementar descrita no texto "
               "\"Orientações Gerais\", constante da Tela Inicial deste programa.");
}

// Starts from a fresh Taxa, so a stopped computation returns only the message, even when activity
// and category were already known.
Taxa parada(const QString& mensagem) {
    Taxa t;
    t.mensagem = mensagem;
    return t;
}

} // namespace

QString Banco_Vencido() {
    return sys::setting(QStringLiteral("taxa/bancoVencido"), QStringLiteral("banco indicado na Ficha de Compensação"))
        .toString();
}

Taxa Calcular_Taxa(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    const dao::Params chave{vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)};
    Taxa t;

    // The activity: CIBGE holds the seven digits of the code and the three of its sub-code, as a
    // number (leading zeros lost, so they are put back).
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT CIBGE, SMICROEMPRS FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"), chave);
    if (rs.EOF_()) return parada(QStringLiteral("Empresa Não Cadastrada"));
    const QString microempresa = rs.Fields(QStringLiteral("SMICROEMPRS")).toString();
    // Ten digits, zeros also for a code that is missing, so that it names a seven-digit activity.
    const QString cibge =
        rt::Right(QStringLiteral("0000000000") + Codigo_Atividade(rs.Fields(QStringLiteral("CIBGE"))), 10);
    rs.Close();
    // A code of 111201001 is padded to 0111201001 and splits into activity 0111201 and sub-code
    // 001.
    t.atividade = rt::Left(cibge, 7);
    const QString subcodigo = rt::Right(cibge, 3);
    const double codigo = rt::Val(t.atividade);
    const double sub = rt::Val(subcodigo);

    // Both ends of a range count and the first match wins; 9303302 with a sub-code other than 1 or
    // 2 falls through to industry. For 9000000 to 9099999 the choice is provisional.
    if (codigo >= 1000000 && codigo <= 1499999) t.categoria = kMinerária;
    else if (codigo >= 7000000 && codigo <= 7099999) t.categoria = kLoteamento;
    else if (codigo == 4011800 || codigo == 4100901) t.categoria = kSistemaPublico;
    else if (codigo == 9303302 && (sub == 1 || sub == 2)) t.categoria = kCemiterio;
    else t.categoria = kIndustria;

    // In CNAE, NSEQNC is matched with the sub-code, not with the memorial's sequence number as in
    // the other queries.
    rs = banco.OpenRecordset(QStringLiteral("SELECT W FROM CNAE WHERE NNIVEL=4 AND CCNAE=? AND NSEQNC=?"),
                             {vtq::Value(codigo), vtq::Value(sub)});
    if (rs.EOF_()) return parada(QStringLiteral("Código da Atividade ") + t.atividade + QStringLiteral(" Não Cadastrado"));
    const double w = numero(rs.Fields(QStringLiteral("W")));
    rs.Close();
    // The weight decides here, so this has to wait for the CNAE row: 9000099 with sub-code 3 and a
    // weight is AGROTOXICO, with sub-code 2 and no weight SERVICO COLETA.
    if (codigo >= 9000000 && codigo <= 9099999) {
        if (w != 0) t.categoria = codigo == 9000099 && sub == 3 ? kAgrotoxico : kIndustria;
        else t.categoria = codigo == 9000099 && sub == 2 ? kServicoColeta : kSistemaPublico;
    }

    rs = banco.OpenRecordset(QStringLiteral("SELECT QAREACONST, QAREAARLIVRE, QAREAEQUPMNOVO, QAREALAVRA, QAREATERRN, "
                                            "VCUSTO FROM EMPRSINVNT WHERE NMUNCP=? AND NSEQNC=?"),
                             chave);
    if (rs.EOF_()) return parada(QStringLiteral("Empresa Não Cadastrada"));
    // Each area is floored before the sum, so 100, -20 and 44 give 144 rather than 124.
    const double areas = area(rs.Fields(QStringLiteral("QAREACONST"))) +
                         area(rs.Fields(QStringLiteral("QAREAARLIVRE"))) +
                         area(rs.Fields(QStringLiteral("QAREAEQUPMNOVO")));
    const double lavra = area(rs.Fields(QStringLiteral("QAREALAVRA")));
    const double terreno = area(rs.Fields(QStringLiteral("QAREATERRN")));
    const double custo = numero(rs.Fields(QStringLiteral("VCUSTO")));
    rs.Close();

    double taxa = 0;
    // With w = 2, areas = 400 and lavra = 100 this gives 70 + 3 * (20 + 10) = 160; the roots are
    // added, not the areas. A terreno of 10000 gives 70 + 0.15 * 100 = 85.
    if (t.categoria == kIndustria || t.categoria == kMinerária || t.categoria == kAgrotoxico)
        taxa = passo(70 + 1.5 * w * (std::sqrt(areas) + std::sqrt(lavra)));
    else if (t.categoria == kLoteamento || t.categoria == kCemiterio)
        taxa = passo(70 + 0.15 * std::sqrt(terreno));
    else if (t.categoria == kServicoColeta)
        taxa = 70;
    else {
        // Only SISTEMA PUBLICO gets here. A null cost reads as 0 and stops too, as the fee would
        // otherwise come out as zero.
        if (custo == 0)
            return parada(QStringLiteral("Informar o Custo do Empreemdimento em Informações Cadastrais"));
        taxa = passo(custo * 0.005);
    }

    rs = banco.OpenRecordset(QStringLiteral("SELECT DOBJTO FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?"), chave);
    if (rs.EOF_()) return parada(QStringLiteral("Empresa não cadastrada"));
    const QString objeto = rs.Fields(QStringLiteral("DOBJTO")).toString();
    rs.Close();

    // Reductions multiply: a fee of 160 in INDUSTRIA becomes 48 for LP, and 7.2 if SMICROEMPRS is
    // also S.
    if (objeto == QLatin1String("LP")) taxa = passo(taxa * 0.3);
    if (objeto == QStringLiteral("RENOVAÇÃO") && t.categoria != kMinerária && t.categoria != kServicoColeta)
        taxa = passo(taxa * 0.5);
    if (microempresa == QLatin1String("S") && (t.categoria == kIndustria || t.categoria == kAgrotoxico))
        taxa = passo(taxa * 0.15);

    t.valor = rt::Trim(rt::Format(vtq::Value(taxa), QStringLiteral("####,###,###,##0.00")));
    if (t.categoria == kSistemaPublico) {
        t.unidade = QStringLiteral("Reais");
        t.explicacao = explicacao(QStringLiteral("O valor acima indicado, Reais (R$) ,"));
    } else {
        t.unidade = QStringLiteral("UFESP");
        t.explicacao = explicacao(QStringLiteral("O valor acima indicado, em UFESP ,"));
    }
    return t;
}

} // namespace delivery

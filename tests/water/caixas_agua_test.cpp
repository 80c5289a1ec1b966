// Every declared box of the discharge, parameter and treatment windows driven through its window
// over a stored row: values just inside, at and just beyond each bound, zero, blank, "Null" and a
// character the transfer file cannot write typed into the box, then "&Ok". The window refuses
// exactly what the box's declaration (caixas::Conferir) refuses, with its message, and stores
// nothing then; what it takes it stores so that its unchanged "&Ok" takes it back and rewrites
// nothing.
#include "core/caixas.h"
#include "core/conversao.h"
#include "core/derivados.h"
#include "platform/runtime.h"
#include "tests/water/efluentes_fixture.h"

#include <algorithm>
#include <cmath>

namespace efluentestest {
namespace {

using caixas::Caixa;
using caixas::Tipo;

// A refusal of a blank box that comes from the window's rules between its boxes (another box of
// the row asks for this one), not from the box's own rule.
struct RegraDaLinha {
    const char* coluna;
    const char* mensagem;
};
const RegraDaLinha kRegrasDaLinha[] = {
    {"QVAZAO", "Preenchimento obrigatório da Vazão Contínua"},
    {"IMETDOVAZAO", "Preenchimento obrigatório do Método de medição da Vazão"},
    {"NPERDCLANCMDIA", "Preenchimento obrigatório da Periodicidade"},
    {"QDESCT", "Preenchimento obrigatório da Vazão Descontínua"},
    {"QDESCTHORA", "Preenchimento obrigatório da Duração do despejo"},
    {"DDISPSFINALCOMPM", "Preenchimento obrigatório do Complemento da Disposição Final"},
};

// The texts typed into a box: around each bound, zero, blank, "Null", a character the file
// cannot carry, and the values of a list.
QStringList textos(const Caixa& c) {
    QStringList t{QString(), QStringLiteral("Null"), QStringLiteral(" Null ")};
    switch (c.tipo) {
    case Tipo::Numero: {
        const QString maximo = rt::numberText(c.maximo);
        const int casas = maximo.contains(QLatin1Char(',')) ? int(maximo.size() - maximo.indexOf(QLatin1Char(',')) - 1) : 0;
        const double passo = std::pow(10.0, -casas);
        t << maximo << rt::numberText(c.maximo - passo) << rt::numberText(c.maximo + passo)
          << rt::numberText(c.minimo) << rt::numberText(c.minimo + passo) << rt::numberText(c.minimo - passo)
          << QStringLiteral("0") << QStringLiteral("0,0") << QStringLiteral("1") << QStringLiteral("dez");
        break;
    }
    case Tipo::Texto:
        t << QStringLiteral("0") << QStringLiteral("RIO AZUL") << QStringLiteral("NULL DE FATO")
          << QString::fromUtf8("RIO \xe6\xbc\xa2");
        break;
    case Tipo::Lista:
        t << QString::fromUtf8(c.valores).split(QLatin1Char('|')) << QStringLiteral("X");
        break;
    case Tipo::Periodo:
        t << QStringLiteral("01/001") << QStringLiteral("99/365") << QStringLiteral("01/366")
          << QStringLiteral("00/005") << QStringLiteral("01/000") << QStringLiteral("10") << QStringLiteral("1400");
        break;
    }
    return t;
}

struct Caso {
    const Caixa* caixa;
    QString texto;
};

// Boxes not typed over a stored row: picked from a list (the discharge's disposal, the units, the
// way the concentrations were obtained), or typed only while the row is included (the treatment's
// sequence, part of its key). The rules of a row name no box of their own; the table below drives
// them.
const char* const kNaoDigitadas[] = {"NDISPSFINAL", "IFORMAOBTNC", "CUNIDDMEDDA", "CUNIDDMEDDA1", "NSEQNCTRATM"};

std::vector<Caso> casos() {
    std::vector<Caso> r;
    for (const Caixa& c : caixas::Caixas_Agua()) {
        const QLatin1String tabela(c.tabela);
        if (tabela != QLatin1String("AGUA") && tabela != QLatin1String("AGUAPOLNT") &&
            tabela != QLatin1String("AGUATRATM"))
            continue;
        if (c.regraDe || std::any_of(std::begin(kNaoDigitadas), std::end(kNaoDigitadas),
                                     [&c](const char* n) { return qstrcmp(n, c.coluna) == 0; }))
            continue;
        for (const QString& t : textos(c))
            r.push_back({&c, t});
    }
    return r;
}

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.caixa->tabela << "." << c.caixa->coluna << " \"" << c.texto.toStdString() << "\"";
}

// An own discharge with every box of the window filled, its parameter and its treatment.
class RegrasDaLinhaTest : public EfluentesFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EfluentesFixture::SetUp());
        derivados::Vazoes v;
        v.continua = 99999.999;
        v.volume = 1;
        v.periodicidade = 1001;
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
             "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, DDISPSFINALCOMPM, QQ710, QEXPNTQ710, QVAZAORECRC, "
             "QVAZAOLANCM) VALUES (350,1,?,999001,1,'LAVAGEM',99999.999,'E',1001,1,1,831,'RIO',0,0,0,?)",
             {kData, derivados::Vazao_Lancada(v)});
        parametro(999001, 1, 901, 250, 50);
        exec("UPDATE AGUAPOLNT SET DPOLNT = 'CROMO'");
        tratamento(999001, 1, 901, 1, Value::null(), Value(QStringLiteral("WETLAND")));
    }

    // The stored row of the box's table, every column as text.
    static QString linha(const char* tabela) {
        dao::Recordset rs =
            gBanco->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)), {}, dao::dbOpenSnapshot);
        QStringList t;
        for (int i = 0; i < rs.FieldCount(); ++i)
            t << (rs.Fields(i).isNull() ? QStringLiteral("<Null>") : rt::Str(rs.Fields(i)));
        return t.join(QLatin1Char('|'));
    }

    // The row of the box's table as its window's box check reads it.
    static derivados::Campo campo(const char* tabela) {
        return [tabela](const char* coluna) {
            return ler(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(coluna), QLatin1String(tabela)));
        };
    }

    // The window of the box's table opened by the navigator's "Alterar" on the stored row.
    ui::Form* abrir(const char* tabela) {
        frminvntaguar* n = abrirNavegador();
        const QLatin1String t(tabela);
        if (t == QLatin1String("AGUA")) {
            n->grdDespj_DblClick();
        } else if (t == QLatin1String("AGUAPOLNT")) {
            n->optOperacao[1]->setValue(true);
            clicar(n->grdPolnt, 1);
            n->grdPolnt_DblClick();
        } else {
            n->optOperacao[2]->setValue(true);
            clicar(n->grdTratm, 1);
            n->grdTratm_DblClick();
        }
        eventos();
        if (t == QLatin1String("AGUA")) return entradaDespejo();
        if (t == QLatin1String("AGUAPOLNT")) return entradaParametro();
        return entradaTratamento();
    }

    static void ok(ui::Form* w) {
        if (auto* d = qobject_cast<frminvntagua*>(w)) d->cmdOk_Click();
        else if (auto* p = qobject_cast<frminvaguap*>(w)) p->cmdOk_Click();
        else if (auto* t = qobject_cast<frminvttrat*>(w)) t->cmdOk_Click();
        eventos();
    }

    // "OK" on the window filled by a row rule's case: refused with `mensagem`, the focus in `foco`,
    // the stored row of `tabela` unchanged; or, for no message, «Alterado com Sucesso». The window
    // is closed after.
    template <class W> void salvarComo(W* w, const char* tabela, const char* mensagem, const char* foco) {
        const QString antes = linha(tabela);
        if (*mensagem) {
            okRecusado(w, mensagem, foco);
            EXPECT_EQ(linha(tabela), antes) << "a refused row was stored";
        } else {
            rec.clear();
            rec.answer(ui::vbOK);
            ok(w);
            EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
        }
        if (ui::Form* aberta = ui::Forms::loaded(w->formName())) aberta->Unload();
        eventos();
    }

    // The judge on the stored memorial: the row the refusals name after `janela` refused once in
    // the window's words `mensagem`, or, for no message, not refused.
    static void julgadoComo(const QString& janela, const char* mensagem) {
        const QStringList recusas = caixas::Recusas_Do_Memorial(*gBanco, 350, 1);
        QStringList daLinha;
        for (const QString& m : recusas)
            if (m.startsWith(janela)) daLinha << m;
        if (*mensagem) {
            ASSERT_EQ(daLinha.size(), 1) << recusas.join('\n').toStdString();
            EXPECT_TRUE(daLinha.first().contains(QStringLiteral(": %1. Abra-a").arg(QString::fromUtf8(mensagem))))
                << daLinha.first().toStdString();
        } else {
            EXPECT_EQ(daLinha, QStringList{});
        }
    }
};

class CaixasAguaTest : public RegrasDaLinhaTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(CaixasAguaTest, TheWindowRefusesWhatItsBoxRefusesAndTakesBackWhatItStores) {
    const Caixa& c = *GetParam().caixa;
    const QString& texto = GetParam().texto;
    const QString antes = linha(c.tabela);
    ui::Form* w = abrir(c.tabela);
    ASSERT_NE(w, nullptr);
    auto* caixa = w->findChild<ui::TextBox*>(QLatin1String(c.controle));
    ASSERT_NE(caixa, nullptr) << c.controle;

    // What the box's declaration says of the text, or the row's rule for a blank box another
    // box asks for.
    std::optional<QString> esperada = caixas::Conferir(c, texto, campo(c.tabela));
    if (!esperada && Texto_Em_Branco(texto))
        for (const RegraDaLinha& r : kRegrasDaLinha)
            if (QLatin1String(r.coluna) == QLatin1String(c.coluna)) esperada = QString::fromUtf8(r.mensagem);

    caixa->setText(texto);
    rec.clear();
    rec.answer(ui::vbOK);
    ok(w);
    if (esperada) {
        ASSERT_FALSE(rec.prompts().isEmpty());
        EXPECT_EQ(rec.prompts().first(), *esperada);
        EXPECT_EQ(linha(c.tabela), antes) << "a refused value was stored";
        return;
    }
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    // Stored so that it shows as the box takes it, and taken back as it is.
    const QString guardada = linha(c.tabela);
    EXPECT_FALSE(caixas::Conferir_Guardado(c, campo(c.tabela)(c.coluna), campo(c.tabela)));
    if (ui::Form* aberta = ui::Forms::loaded(w->formName())) aberta->Unload();
    eventos();
    w = abrir(c.tabela);
    ASSERT_NE(w, nullptr);
    rec.clear();
    rec.answer(ui::vbOK);
    ok(w);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(linha(c.tabela), guardada) << "the unchanged \"Ok\" rewrote the row";
}

// The rules of a parameter's row: a concentration needs its unit, a parameter gives its raw or its
// final concentration, and its final concentration or that one's unit. Typed over a stored
// parameter (every box but the ones a case sets as stored), "&Ok" refuses with the rule's message,
// its box in focus, nothing written; the same row stored is refused by the judge in those words.
TEST_F(RegrasDaLinhaTest, AParametersRowRulesAreTheWindowsAndTheJudges) {
    struct Regra {
        const char* bruta;
        const char* unidade;
        const char* final_;
        const char* unidadeFinal;
        const char* mensagem; // "" taken
        const char* foco;
    };
    const Regra regras[] = {
        {"1", "", "50", "9104", "Informe a Unidade de Medida", "txtUnid"},
        {"1,5", "", "50", "9104", "Informe a Unidade de Medida", "txtUnid"},
        {"12", "", "50", "9104", "Informe a Unidade de Medida", "txtUnid"},
        {"99999,999", "", "50", "9104", "Informe a Unidade de Medida", "txtUnid"},
        {"250", "9104", "50", "", "Informe a Unidade de Medida", "txtUnid"},
        // Neither concentration, the final one's unit only: asked only while a parameter is included.
        {"", "9104", "", "9104", "", ""},
        {"250", "9104", "", "", "Preenchimento obrigatório da concentração final", "TXTQCONCNFINAL"},
        {"250", "", "", "9104", "Informe a Unidade de Medida", "txtUnid"},
        {"", "", "50", "9104", "", ""},
        {"250", "9104", "", "9104", "", ""},
    };
    for (const Regra& r : regras) {
        SCOPED_TRACE(QStringLiteral("%1 [%2] / %3 [%4]")
                         .arg(QLatin1String(r.bruta), QLatin1String(r.unidade), QLatin1String(r.final_),
                              QLatin1String(r.unidadeFinal))
                         .toStdString());
        auto* w = qobject_cast<frminvaguap*>(abrir("AGUAPOLNT"));
        ASSERT_NE(w, nullptr);
        w->txtqconcnbruta->setText(QLatin1String(r.bruta));
        w->TXTCUNIDDMEDDA->setText(QLatin1String(r.unidade));
        w->TXTQCONCNFINAL->setText(QLatin1String(r.final_));
        w->TXTCUNIDDMEDDA1->setText(QLatin1String(r.unidadeFinal));
        salvarComo(w, "AGUAPOLNT", r.mensagem, r.foco);

        // The row stored so, judged: refused in the window's words, or taken.
        const auto numero = [](const char* t) { return *t ? Value(*Numero_Decimal(QLatin1String(t))) : Value(0.0); };
        const auto codigo = [](const char* t) { return *t ? Value(QString::fromLatin1(t).toLongLong()) : Value::null(); };
        exec("UPDATE AGUAPOLNT SET QCONCNBRUTA = ?, CUNIDDMEDDA = ?, QCONCNFINAL = ?, CUNIDDMEDDA1 = ?",
             {numero(r.bruta), codigo(r.unidade), numero(r.final_), codigo(r.unidadeFinal)});
        ASSERT_NO_FATAL_FAILURE(julgadoComo(
            QStringLiteral("A janela \"%1\" (parâmetro 901 do despejo 999001/1)").arg(derivados::kJanelaParametros),
            r.mensagem));
        exec("DELETE FROM AGUAPOLNT");
        parametro(999001, 1, 901, 250, 50);
        exec("UPDATE AGUAPOLNT SET DPOLNT = 'CROMO'");
    }
}

// The rules between a discharge's boxes: the continuous flow and its method, the period, volume
// and duration together, one of the flows, the complement of a disposal that takes one, the
// recirculation within the flows. Typed over the stored discharge (its other boxes as stored),
// "OK" refuses with the rule's message, the focus on the box it names, nothing written; the same
// row stored is refused by the judge in those words.
TEST_F(RegrasDaLinhaTest, ADischargesRowRulesAreTheWindowsAndTheJudges) {
    struct Regra {
        const char* vazao;
        const char* metodo;
        const char* periodo;
        const char* volume;
        const char* duracao;
        const char* complemento;
        const char* recirculada;
        const char* mensagem; // "" taken
        const char* foco;
    };
    const Regra regras[] = {
        {"", "E", "01/001", "1", "1", "RIO", "", "Preenchimento obrigatório da Vazão Contínua", "txtqvazao"},
        {"5", "", "01/001", "1", "1", "RIO", "", "Preenchimento obrigatório do Método de medição da Vazão",
         "cboimetdovazao"},
        {"", "", "", "", "", "RIO", "", "Preenchimento obrigatório da Vazão Contínua ou Descontínua", "txtqvazao"},
        {"5", "E", "", "1", "", "RIO", "", "Preenchimento obrigatório da Periodicidade", "txtnperdclancmdia"},
        {"5", "E", "01/001", "", "1", "RIO", "", "Preenchimento obrigatório da Vazão Descontínua", "txtqdesct"},
        {"5", "E", "", "", "1", "RIO", "", "Preenchimento obrigatório da Vazão Descontínua", "txtqdesct"},
        {"5", "E", "01/001", "1", "", "RIO", "", "Preenchimento obrigatório da Duração do despejo", "txtqdescthora"},
        {"5", "E", "01/001", "1", "1", "", "", "Preenchimento obrigatório do Complemento da Disposição Final",
         "txtddispsfinalcompm"},
        {"5", "E", "", "", "", "RIO", "5,001",
         "Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão Descontínua",
         "txtqvazaorecrc"},
        {"5", "E", "", "", "", "RIO", "5", "", ""},
        {"", "", "01/001", "1", "1", "RIO", "", "", ""},
    };
    for (const Regra& r : regras) {
        SCOPED_TRACE(QStringLiteral("%1 %2 | %3 %4 %5 | %6 | %7")
                         .arg(QLatin1String(r.vazao), QLatin1String(r.metodo), QLatin1String(r.periodo),
                              QLatin1String(r.volume), QLatin1String(r.duracao), QLatin1String(r.complemento),
                              QLatin1String(r.recirculada))
                         .toStdString());
        auto* w = qobject_cast<frminvntagua*>(abrir("AGUA"));
        ASSERT_NE(w, nullptr);
        w->txtqvazao->setText(QLatin1String(r.vazao));
        w->txtimetdovazao->setText(QLatin1String(r.metodo));
        w->txtnperdclancmdia->setText(QLatin1String(r.periodo));
        w->txtqdesct->setText(QLatin1String(r.volume));
        w->txtqdescthora->setText(QLatin1String(r.duracao));
        w->txtddispsfinalcompm->setText(QLatin1String(r.complemento));
        w->txtqvazaorecrc->setText(QLatin1String(r.recirculada));
        salvarComo(w, "AGUA", r.mensagem, r.foco);

        // The row stored so, judged: refused in the window's words, or taken.
        const auto numero = [](const char* t) { return *t ? Value(*Numero_Decimal(QLatin1String(t))) : Value(0.0); };
        const auto periodo = [](const char* t) {
            const auto p = regras_despejo::Ler_Periodicidade(QLatin1String(t));
            return Value(qint64(p ? p->first * 1000 + p->second : 0));
        };
        const auto texto = [](const char* t) { return *t ? Value(QString::fromLatin1(t)) : Value::null(); };
        exec("UPDATE AGUA SET QVAZAO = ?, IMETDOVAZAO = ?, NPERDCLANCMDIA = ?, QDESCT = ?, QDESCTHORA = ?, "
             "DDISPSFINALCOMPM = ?, QVAZAORECRC = ?",
             {numero(r.vazao), texto(r.metodo), periodo(r.periodo), numero(r.volume), numero(r.duracao),
              texto(r.complemento), numero(r.recirculada)});
        ASSERT_NO_FATAL_FAILURE(
            julgadoComo(QStringLiteral("A janela \"%1\" (despejo 999001/1)").arg(derivados::kJanelaDespejos),
                        r.mensagem));
        exec("UPDATE AGUA SET QVAZAO = 99999.999, IMETDOVAZAO = 'E', NPERDCLANCMDIA = 1001, QDESCT = 1, "
             "QDESCTHORA = 1, DDISPSFINALCOMPM = 'RIO', QVAZAORECRC = 0");
    }
}

INSTANTIATE_TEST_SUITE_P(Caixas, CaixasAguaTest, ::testing::ValuesIn(casos()), [](const auto& info) {
    return QStringLiteral("%1_%2").arg(QLatin1String(info.param.caixa->coluna)).arg(info.index).toStdString();
});

} // namespace
} // namespace efluentestest

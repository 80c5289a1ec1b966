// The checks of OK, in their order, through the window: the message, where the focus goes, and
// whether the balance is stored.
#include "tests/water/balanco_fixture.h"

#include "core/caixas_balanco.h"
#include "core/derivados.h"

namespace balancotest {
namespace {

struct Regra {
    const char* nome;
    QMap<int, QString> vazoes;       // line index -> typed mean flow
    QMap<int, QString> complementos; // line index -> typed complement
    int funcionarios = 50;           // sanitary use 3,50
    bool despejo = true;             // sanitary effluent 2,80
    QList<int> respostas;            // answers to the boxes, in order
    QStringList mensagens;           // every box shown
    std::string foco;                // where the focus ends ("" when the balance is stored)
    bool grava = false;
};

const QString kIncorporacao = QStringLiteral("Preenchimento Incorreto da Vazão Média da Incorporação de "
                                             "Água. Tem de ser menor que a Vazão Média de Uso "
                                             "Industrial");
const QString kSoma = QStringLiteral("A Soma do Total de Efluentes com o Total de Perdas e Incorporação = ");
const QString kIncluido = QStringLiteral("Incluído com Sucesso");

// clang-format off
const QList<Regra> kRegras{
    {"1: incorporation above industrial use",
     {{4, "13,5"}, {9, "10"}, {11, "10,01"}, {14, "0,69"}}, {}, 50, true, {ui::vbOK}, {kIncorporacao},
     "txtqmedia(11)"},
    {"1: incorporation equal to industrial use passes",
     {{4, "20"}, {9, "16,5"}, {11, "16,5"}, {14, "0,7"}}, {}, 50, true, {ui::vbOK}, {kIncluido}, "", true},
    {"2 before 3: a complement without its flow",
     {{1, "10"}}, {{15, "rede pública"}}, 50, true, {ui::vbOK}, {"Preenchimento Obrigatório da Vazão"},
     "txtqmedia(15)"},
    {"3: other use without its complement",
     {{4, "13,5"}, {10, "1"}}, {}, 50, true, {ui::vbOK}, {"Informar o Uso"}, "Cmbdhidrccompm(10)"},
    {"3: other effluent without its complement",
     {{4, "13,5"}, {15, "1"}}, {}, 50, true, {ui::vbOK}, {"Informar o Efluente"}, "Cmbdhidrccompm(15)"},
    {"3: lake without its complement",
     {{2, "1"}}, {}, 50, true, {ui::vbOK}, {"Informar a Captação"}, "Cmbdhidrccompm(2)"},
    {"3: a complement of blanks is none (the transfer file carries it as Null)",
     {{2, "1"}}, {{2, "   "}}, 50, true, {ui::vbOK}, {"Informar a Captação"}, "Cmbdhidrccompm(2)"},
    {"3: other underground capture without its complement",
     {{6, "1"}}, {}, 50, true, {ui::vbOK}, {"Informar a Captação"}, "Cmbdhidrccompm(6)"},
    {"3: a complement of blanks is none",
     {{2, "1"}}, {{2, "  "}}, 50, true, {ui::vbOK}, {"Informar a Captação"}, "Cmbdhidrccompm(2)"},
    {"4: a complement with its mean typed as 0 passes 2 and 3, no capture stops at 4",
     {{2, "0"}}, {{2, "lagoa"}}, 50, true, {ui::vbOK}, {"Preencher Dados de Captação"}, "txtqmedia(0)"},
    {"4: a capture of a lone comma is none",
     {{0, ","}}, {}, 50, true, {ui::vbOK}, {"Preencher Dados de Captação"}, "txtqmedia(0)"},
    {"5: no use at all", {{4, "5"}}, {}, 0, true, {ui::vbOK}, {"Preencher Dados de Uso"}, "cmdOk"},
    {"5: the sanitary use alone is a use",
     {{4, "3,5"}, {12, "0,7"}}, {}, 50, true, {ui::vbOK}, {kIncluido}, "", true},
    {"6: no effluent", {{4, "3,5"}}, {}, 50, false, {ui::vbOK}, {"Preencher Dados de Efluente"}, "cmdOk"},
    {"7: use of 99,99 against a capture of 100",
     {{4, "100"}, {9, "96,49"}, {14, "97,19"}}, {}, 50, true, {ui::vbOK},
     {"Preenchimento Incorreto. Total de Uso Difere do Total Captado"}, "txtqmedia(9)"},
    {"7: capture and use equal to the cent, typed with three decimals",
     {{4, "13,504"}, {9, "10,004"}, {14, "10,7"}}, {}, 50, true, {ui::vbOK}, {kIncluido}, "", true},
    // Captures of 10,004 and 5,001 show "Total Captado" 15,01: the use and the outflow are
    // compared with that total.
    {"7 and 8: use and outflow of 15,01 against the 15,01 the capture shows",
     {{0, "10,004"}, {4, "5,001"}, {9, "11,51"}, {14, "12,21"}}, {}, 50, true, {ui::vbOK}, {kIncluido}, "", true},
    {"7: use of 15 against the 15,01 the capture shows",
     {{0, "10,004"}, {4, "5,001"}, {9, "11,5"}, {14, "12,21"}}, {}, 50, true, {ui::vbOK},
     {"Preenchimento Incorreto. Total de Uso Difere do Total Captado"}, "txtqmedia(9)"},
    {"8: outflow of 15 against the 15,01 the capture shows",
     {{0, "10,004"}, {4, "5,001"}, {9, "11,51"}, {14, "12,2"}}, {}, 50, true, {ui::vbOK},
     {kSoma + "15\n\rÉ Menor que o Total Captado = 15,01. Deve Ser Igual."}, "txtqmedia(11)"},
    {"8: incorporation 10,004 rounds to the capture",
     {{4, "100"}, {9, "96,5"}, {11, "10,004"}, {12, "5"}, {14, "82,2"}}, {}, 50, true, {ui::vbOK}, {kIncluido},
     "", true},
    {"8: incorporation 10,006 asks, No",
     {{4, "100"}, {9, "96,5"}, {11, "10,006"}, {12, "5"}, {14, "82,2"}}, {}, 50, true, {ui::vbNo},
     {kSoma + "100,006\n\rÉ Maior que o Total Captado = 100 !! Confirma essa Informação ?"}, "txtqmedia(11)"},
    {"8: incorporation 10,006 asks, Yes stores",
     {{4, "100"}, {9, "96,5"}, {11, "10,006"}, {12, "5"}, {14, "82,2"}}, {}, 50, true, {ui::vbYes, ui::vbOK},
     {kSoma + "100,006\n\rÉ Maior que o Total Captado = 100 !! Confirma essa Informação ?", kIncluido}, "", true},
    {"8: incorporation 9,99 is refused",
     {{4, "100"}, {9, "96,5"}, {11, "9,99"}, {12, "5"}, {14, "82,2"}}, {}, 50, true, {ui::vbOK},
     {kSoma + "99,99\n\rÉ Menor que o Total Captado = 100. Deve Ser Igual."}, "txtqmedia(11)"},
};
// clang-format on

using RegrasTest = BalancoFixture;

TEST_F(RegrasTest, OkChecksTheBalanceInOrder) {
    memorial();
    for (const Regra& c : kRegras) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"AGUABALNCHIDRC", "AGUABALNCCOMPM", "AGUA"})
            db->exec(QStringLiteral("DELETE FROM ") + t, {});
        db->exec("UPDATE EMPRSINVNT SET QFUNCNADMNS=0, QFUNCNPRODT=? WHERE NMUNCP=? AND NSEQNC=?",
                 {c.funcionarios, kN, kS});
        if (c.despejo)
            db->exec(
                "INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, QVAZAO) VALUES (?,?,999901,1,2.8)",
                {kN, kS});
        frmBalancHidrc* w = abrir();
        clicar(w->cmdInclr);
        for (auto it = c.complementos.begin(); it != c.complementos.end(); ++it)
            complemento(w, it.key(), it.value());
        for (auto it = c.vazoes.begin(); it != c.vazoes.end(); ++it)
            digitar(w, it.key(), it.value());
        const std::string digitadas = medias(w);
        rec.clear();
        for (int r : c.respostas)
            rec.answer(r);
        clicar(w->cmdOk);

        EXPECT_EQ(rec.prompts(), c.mensagens);
        ASSERT_FALSE(rec.shown().isEmpty());
        EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
        const bool pergunta = c.respostas.first() != ui::vbOK;
        EXPECT_EQ(rec.shown().first().style, pergunta ? ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2
                                                      : (c.grava ? ui::vbInformation : ui::vbCritical));
        if (c.grava) {
            EXPECT_EQ(contar("AGUABALNCHIDRC"), c.vazoes.size() + 2);
            EXPECT_EQ(w->mModo, QStringLiteral("Confirmar"));
        } else {
            // Nothing written; the mode, the lines and the buttons as they were.
            EXPECT_EQ(contar("AGUABALNCHIDRC") + contar("AGUABALNCCOMPM"), 0);
            EXPECT_EQ(focado(), c.foco);
            EXPECT_EQ(w->mModo, QStringLiteral("Incluir"));
            EXPECT_EQ(botoes(w), std::string("0001100"));
            EXPECT_TRUE(linhasHabilitadas(w));
            EXPECT_EQ(medias(w), digitadas);
        }
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
}

// A flow its own rule refuses, put in its field without that rule running (while the focus was
// elsewhere) and with every sum still agreeing, is refused again by OK, in include and alter
// modes: its message once, the focus in the field, nothing written.
TEST_F(RegrasTest, OkChecksEveryFlowAgainWithItsOwnRule) {
    memorial();
    for (const bool inclusao : {true, false}) {
        SCOPED_TRACE(inclusao ? "Incluir" : "Alterar");
        rec.clear();
        frmBalancHidrc* w = abrir();
        clicar(w->cmdInclr);
        digitar(w, 4, QStringLiteral("3,5"));
        digitar(w, 12, QStringLiteral("0,7"));
        if (!inclusao) {
            rec.answer(ui::vbOK);
            clicar(w->cmdOk);
            ASSERT_EQ(rec.prompts(), QStringList{kIncluido});
            clicar(w->cmdAltrr);
        }
        const QList<Linha> antes = linhas();
        w->txtqmedia[4]->setText(QStringLiteral("100000000"));
        w->txtqmedia[9]->setText(QStringLiteral("99999996,5"));
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(),
                  QStringList{QStringLiteral("Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99")});
        EXPECT_EQ(focado(), "txtqmedia(4)");
        EXPECT_EQ(linhas(), antes);
        EXPECT_EQ(w->mModo, inclusao ? QStringLiteral("Incluir") : QStringLiteral("Alterar"));
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
}

// A stored balance as the judge and the window read it: each declared rule of the balance (and a
// balance that passes them) stored as lines, the window opened on it and its unchanged "OK"
// pressed. The window refuses exactly when the judge does, with the declared rule's message and
// the focus in the box the rule names; what passes is stored back.
TEST_F(RegrasTest, AStoredBalanceIsRefusedByTheWindowExactlyWhenTheJudgeRefusesIt) {
    const struct Caso {
        const char* nome;
        QMap<int, double> vazoes;       // line code -> stored mean flow
        QMap<int, QString> descricoes;  // line code -> stored description
        int funcionarios = 50;          // sanitary use 3,5
        bool esgoto = true;             // sanitary effluent 2,8
        int regra = -1;                 // the declared rule refused (its place in the list); -1 none
        std::string foco;
    } casos[] = {
        {"incorporation above the industrial use", {{5, 13.5}, {31, 3.5}, {32, 10}, {51, 10.01}, {61, 2.8}, {62, 0.69}},
         {}, 50, true, 0, "txtqmedia(11)"},
        {"a description without its flow", {{1, 10}, {31, 3.5}, {61, 2.8}}, {{63, "REDE"}}, 50, true, 1, "txtqmedia(15)"},
        {"a capture without its description", {{3, 1}, {31, 3.5}, {61, 2.8}}, {}, 50, true, 2, "Cmbdhidrccompm(2)"},
        {"another use without its description", {{5, 13.5}, {31, 3.5}, {33, 1}, {61, 2.8}}, {}, 50, true, 3,
         "Cmbdhidrccompm(10)"},
        {"another effluent without its description", {{5, 13.5}, {31, 3.5}, {61, 2.8}, {63, 1}}, {}, 50, true, 4,
         "Cmbdhidrccompm(15)"},
        {"nothing captured", {{31, 3.5}, {32, 1}, {61, 2.8}}, {}, 50, true, 5, "txtqmedia(0)"},
        {"no use", {{5, 5}, {31, 0}, {61, 2.8}}, {}, 0, true, 6, "cmdOk"},
        {"no effluent", {{5, 3.5}, {31, 3.5}}, {}, 50, false, 7, "cmdOk"},
        {"the use differs from the capture", {{5, 100}, {31, 3.5}, {32, 96.49}, {61, 2.8}, {62, 97.19}}, {}, 50, true,
         8, "txtqmedia(9)"},
        {"the outflow below the capture", {{5, 100}, {31, 3.5}, {32, 96.5}, {51, 9.99}, {52, 5}, {61, 2.8}, {62, 82.2}},
         {}, 50, true, 9, "txtqmedia(11)"},
        {"a balance that passes", {{3, 13.5}, {31, 3.5}, {32, 10}, {61, 2.8}, {63, 10.7}},
         {{3, "Lagoa azul"}, {63, "rede"}}, 50, true, -1, ""},
    };
    const QList<caixas::RegraDoBalanco>& regras = caixas::Regras_Do_Balanco();
    QSet<int> vistas;
    memorial();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"AGUABALNCHIDRC", "AGUABALNCCOMPM", "AGUA"})
            db->exec(QStringLiteral("DELETE FROM ") + t, {});
        db->exec("UPDATE EMPRSINVNT SET QFUNCNADMNS=0, QFUNCNPRODT=? WHERE NMUNCP=? AND NSEQNC=?",
                 {c.funcionarios, kN, kS});
        if (c.esgoto)
            db->exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, QVAZAO) VALUES (?,?,999901,1,2.8)",
                     {kN, kS});
        for (auto it = c.vazoes.begin(); it != c.vazoes.end(); ++it)
            db->balanco(kN, kS, it.key(), it.value(), kData);
        for (auto it = c.descricoes.begin(); it != c.descricoes.end(); ++it)
            db->exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) VALUES (?,?,?,?,?)",
                     {kN, kS, kData, it.key(), it.value()});
        const QStringList juiz = derivados::Recusas_Do_Balanco(*gBanco, kN, kS);
        EXPECT_EQ(juiz.isEmpty(), c.regra < 0) << juiz.join('\n').toStdString();
        const QList<Linha> antes = linhas();

        frmBalancHidrc* w = abrir();
        // A refused balance opens altering; one that passes is altered with "Alterar".
        if (!w->cmdOk->isEnabled()) clicar(w->cmdAltrr);
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        if (c.regra < 0) {
            EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
            EXPECT_EQ(linhas(), antes);
        } else {
            const caixas::RegraDoBalanco& r = regras[c.regra];
            vistas << c.regra;
            ASSERT_EQ(rec.prompts().size(), 1) << rec.prompts().join(" | ").toStdString();
            if (r.mensagem) {
                EXPECT_EQ(rec.prompts().first(), QString::fromUtf8(r.mensagem));
            } else {
                EXPECT_TRUE(rec.prompts().first().startsWith(QStringLiteral("A Soma do Total de Efluentes")));
            }
            // The focus in the box the rule names: a line's description or its mean flow (none for a
            // rule of the whole group: the focus stays on "OK").
            EXPECT_EQ(focado(), c.foco);
            if (c.foco.rfind("Cmbdhidrccompm", 0) == 0) {
                EXPECT_STREQ(r.coluna, "DHIDRCCOMPM");
            }
            if (c.foco.rfind("txtqmedia", 0) == 0) {
                EXPECT_STREQ(r.coluna, "QCONSMMEDIA");
            }
            EXPECT_EQ(linhas(), antes);
        }
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
    // Every declared rule of the balance is among the cases.
    EXPECT_EQ(vistas.size(), regras.size());
}

TEST_F(RegrasTest, DeletingRunsNoRule) {
    memorial();
    db->balanco(kN, kS, 33, 5.0, kData); // a use without its complement
    frmBalancHidrc* w = abrir();
    // Opened altering (its totals differ): "Cancelar", then "Excluir".
    clicar(w->cmdCancl);
    clicar(w->cmdExclr);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(),
              (QStringList{QStringLiteral("Confirma a Exclusão dos Dados \n\rdo Balanço Hídrico ?"),
                           QStringLiteral("Excluído com Sucesso")}));
    EXPECT_EQ(contar("AGUABALNCHIDRC"), 0);
}

} // namespace
} // namespace balancotest

// The effluent navigator as the user meets it: the three linked grids and the DBO/DQO ratios,
// the option buttons, the return to a saved row, the deletes and the way on and back.
#include "core/derivados.h"
#include "tests/support/vazoes_descontinuas.h"
#include "tests/water/efluentes_fixture.h"
#include "water/frmBalancHidrc.h"

#include <QMouseEvent>

namespace efluentestest {
namespace {

using NavegadorTest = EfluentesFixture;

TEST_F(NavegadorTest, MemorialWithoutDischargesShowsOnlyHeadings) {
    frminvntaguar* w = abrirNavegador();
    EXPECT_EQ(w->windowTitle(), "Fontes de Poluição da Água  -  Efluentes Líquidos ");
    EXPECT_EQ(w->txtVTQ->Text(), "350001");
    EXPECT_EQ(w->txtRazaoSocil->Text(), "Metalúrgica Exemplo Ltda");
    EXPECT_EQ(w->grdDespj->Rows(), 1);
    EXPECT_EQ(w->grdDespj->TextMatrix(0, 5), "Lançamento(m³/d)");
    EXPECT_EQ(w->grdPolnt->Rows(), 1);
    EXPECT_EQ(w->grdTratm->Rows(), 1);
    EXPECT_EQ(w->mQtdDespejos, 0);
    EXPECT_TRUE(w->optOperacao[0]->Value());
    EXPECT_EQ(gModo, "D");
    const char* topicos[] = {"15_efluentes_liquidos_despejos.htm", "16_efluentes_liquidos_parametros.htm",
                             "17_efluentes_liquidos_tratamento.htm"};
    for (int i : {1, 2, 0}) {
        w->optOperacao[i]->setValue(true);
        EXPECT_TRUE(w->helpTopic().endsWith(QLatin1String(topicos[i]))) << w->helpTopic().toStdString();
        EXPECT_EQ(gModo, QString("DPT"[i]));
        EXPECT_FALSE(w->cmdAltrr->isEnabled()) << i;
        EXPECT_FALSE(w->cmdExclr->isEnabled()) << i;
        EXPECT_TRUE(w->cmdInclr->isEnabled()) << i;
    }
    EXPECT_TRUE(w->txtqdbodqobruto->Text().isEmpty());
    EXPECT_TRUE(w->txtdbodqofinal->Text().isEmpty());

    // Parameters and treatment units need a discharge: the navigator stays as it was.
    for (auto [i, mensagem] : {std::pair{1, "Cadastrar Despejo para Parâmetro"}, std::pair{2, "Cadastrar Despejo para Tratamento"}}) {
        w->optOperacao[i]->setValue(true);
        rec.answer(ui::vbOK);
        w->cmdInclr->click();
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(mensagem));
        EXPECT_EQ(rec.shown().last().style, ui::vbCritical);
        EXPECT_EQ(navegador(), w);
    }
    EXPECT_EQ(entradaParametro(), nullptr);
    EXPECT_EQ(entradaTratamento(), nullptr);
}

TEST_F(NavegadorTest, ListsDischargesWithParametersTreatmentsAndRatios) {
    despejo(101, 1, 100, 80);                                  // dictionary type
    despejo(999001, 1, 10, 10, 831, QStringLiteral("Lavagem de caminhões"));
    despejo(999901, 1, 5, 5);                                  // sanitary sewage
    despejo(102, 1, 7, 7, 777);                                // a disposal without a dictionary row
    // DBO raw 2,5e1 and DQO raw 5e1; DBO final 4e-3 and DQO final 2e-2.
    parametro(101, 1, 106, 250, 50, 2.5, "+", 1, 4.0, "-", 3);
    parametro(101, 1, 107, 500, 100, 5.0, "+", 1, 2.0, "-", 2);
    parametro(999001, 1, 105, 30, 10, 3.0);
    tratamento(101, 1, 7, 2);
    tratamento(101, 1, 1, 1, "R");
    memorial(100, 1, QStringLiteral("Outra"));
    despejo(101, 1, 1, 1, 81, Value::null(), 100, 1);
    exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT) VALUES (100,1,101,1,905,'Boro')");
    parametro(999001, 1, 905, 1, 1);

    frminvntaguar* w = abrirNavegador();
    ASSERT_EQ(w->grdDespj->Rows(), 5) << "every discharge is listed";
    EXPECT_EQ(w->mQtdDespejos, 4);
    EXPECT_EQ(w->grdDespj->TextMatrix(1, 2), "Lavagem de carcaças e pisos");
    EXPECT_EQ(w->grdDespj->TextMatrix(1, 4), "0") << "discontinuous = discharged - continuous + recirculated";
    EXPECT_EQ(w->grdDespj->TextMatrix(1, 5), "80");
    EXPECT_EQ(w->grdDespj->TextMatrix(1, 7), "Rede pública coletora de esgotos");
    EXPECT_EQ(w->grdDespj->TextMatrix(2, 0), "102");
    EXPECT_EQ(w->grdDespj->TextMatrix(2, 6), "777");
    EXPECT_EQ(w->grdDespj->TextMatrix(2, 7), "Não Cadastrado") << "a disposal without a dictionary row";
    EXPECT_EQ(w->grdDespj->TextMatrix(3, 2), "Lavagem de caminhões");
    EXPECT_EQ(w->grdDespj->TextMatrix(4, 2), "Esgoto sanitário");

    // The first discharge is selected: its parameters, ratios and treatment units.
    EXPECT_EQ(w->grdDespj->Row(), 1);
    ASSERT_EQ(w->grdPolnt->Rows(), 3);
    EXPECT_EQ(w->grdPolnt->TextMatrix(1, 1), "DBO 5 dias 20 °C");
    EXPECT_EQ(w->grdPolnt->TextMatrix(1, 5), "mg/L");
    EXPECT_EQ(w->grdPolnt->TextMatrix(1, 7), "+1");
    EXPECT_EQ(w->grdPolnt->TextMatrix(1, 12), "-3");
    EXPECT_EQ(w->txtqdbodqobruto->Text(), "0,50");
    EXPECT_EQ(w->txtdbodqofinal->Text(), "0,20");
    ASSERT_EQ(w->grdTratm->Rows(), 3);
    EXPECT_EQ(w->grdTratm->TextMatrix(1, 0), "1") << "in sequence order";
    EXPECT_EQ(w->grdTratm->TextMatrix(1, 2), "R");
    EXPECT_EQ(w->grdTratm->TextMatrix(1, 3), "Gradeamento");
    EXPECT_TRUE(w->cmdAltrr->isEnabled());

    // Another discharge: its own parameters (an own code shows the name stored in the file),
    // no DBO/DQO, no treatment unit.
    clicar(w->grdDespj, 3);
    EXPECT_EQ(gLinhaDespj, 3);
    ASSERT_EQ(w->grdPolnt->Rows(), 3);
    EXPECT_EQ(w->grdPolnt->TextMatrix(1, 1), "Sólidos suspensos totais");
    EXPECT_EQ(w->grdPolnt->TextMatrix(2, 1), "Boro");
    EXPECT_TRUE(w->txtqdbodqobruto->Text().isEmpty());
    EXPECT_EQ(w->grdTratm->Rows(), 1);
    w->optOperacao[2]->setValue(true);
    EXPECT_EQ(gModo, "T");
    EXPECT_FALSE(w->cmdAltrr->isEnabled());

    // Tooltips follow the column under the mouse.
    const auto dica = [w](ui::FlexGrid* g, int coluna) {
        const QPoint p(g->columnViewportPosition(coluna) + 2, g->rowViewportPosition(1) + 2);
        QMouseEvent e(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
        return g->ToolTipText();
    };
    EXPECT_EQ(dica(w->grdDespj, 6), "Disposição Final");
    EXPECT_EQ(dica(w->grdDespj, 2), "");
    EXPECT_EQ(dica(w->grdPolnt, 3), "Concentração Bruta");

    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

// The discontinuous flow of a discharge as its derivation computes it, at the 15 significant
// digits the grid shows of every flow; never worked back from the discharged flow the window
// rounds to two decimals.
TEST_F(NavegadorTest, TheDiscontinuousFlowIsTheDerivedOne) {
    const auto& casos = testsupport::kVazoesDescontinuas;
    int ident = 0;
    for (const auto& c : casos) {
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
             "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
             "VALUES (350,1,?,101,?,?,'E',?,?,1,81,0,0,?,?)",
             {kData, ++ident, c.continua, c.periodicidade, c.volume, c.recirculada, c.lancada()});
    }
    frminvntaguar* w = abrirNavegador();
    ASSERT_EQ(w->grdDespj->Rows(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(w->grdDespj->TextMatrix(r, 4).toStdString(), casos[r - 1].descontinua) << r;
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

TEST_F(NavegadorTest, ReturnSelectsTheSavedRowAndEmptiesTheKey) {
    despejo(101, 1, 10, 10);
    despejo(101, 2, 20, 20);
    despejo(999001, 2, 30, 30, 81, QStringLiteral("Próprio"));
    tratamento(999001, 2, 1, 1);
    tratamento(999001, 2, 2, 2);
    tratamento(999001, 2, 3, 3);
    gUltNprocs = QStringLiteral("999001");
    gUltNprocsident = QStringLiteral("2");
    gUltNtratm = QStringLiteral("3");
    gModo = QStringLiteral("IT");
    frminvntaguar* w = abrirNavegador();
    EXPECT_EQ(w->grdDespj->Row(), 3);
    EXPECT_EQ(w->grdTratm->Rows(), 4);
    EXPECT_EQ(w->grdTratm->Row(), 3);
    EXPECT_TRUE(gUltNprocs.isEmpty());
    EXPECT_TRUE(gUltNprocsident.isEmpty());
    EXPECT_TRUE(gUltNtratm.isEmpty());
    EXPECT_TRUE(w->optOperacao[2]->Value()) << "the mode's last letter chooses the list";

    // A remembered row beyond the shrunk list becomes the last one.
    w->Unload();
    eventos();
    exec("DELETE FROM AGUATRATM");
    exec("DELETE FROM AGUA WHERE NPROCS = 999001");
    gLinhaDespj = 5;
    gModo = QStringLiteral("Incluir");
    w = abrirNavegador();
    EXPECT_EQ(gModo, "D");
    EXPECT_EQ(w->grdDespj->Row(), 2);
    EXPECT_EQ(gLinhaDespj, 2);
}

TEST_F(NavegadorTest, DeletesAskFirstAndTheSanitaryDischargeStays) {
    despejo(101, 1, 10, 10);
    despejo(999901, 1, 5, 5);
    parametro(101, 1, 106, 10, 5);
    parametro(101, 1, 107, 10, 5);
    parametro(999901, 1, 106, 10, 5);
    tratamento(101, 1, 1, 1);
    tratamento(999901, 1, 1, 1);
    frminvntaguar* w = abrirNavegador();

    // One parameter of the selected discharge; the same code elsewhere stays.
    w->optOperacao[1]->setValue(true);
    clicar(w->grdPolnt, 1);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExclr->click();
    EXPECT_EQ(rec.prompts(), (QStringList{"Confirma a exclusão do Parâmetro selecionado ?", "Excluído com Sucesso"}));
    EXPECT_EQ(rec.shown().first().style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(contar("AGUAPOLNT"), 2);
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUAPOLNT WHERE NPOLNT = 106").toLongLong(), 1);
    EXPECT_EQ(w->grdPolnt->Rows(), 2);

    // The sanitary sewage, by the button and by Delete: refused before anything is asked.
    w->optOperacao[0]->setValue(true);
    clicar(w->grdDespj, 2);
    rec.clear();
    rec.answer(ui::vbOK).answer(ui::vbOK);
    w->cmdExclr->click();
    int tecla = ui::vbKeyDelete;
    w->grdDespj_KeyDown(tecla, 0);
    const QString recusa = QStringLiteral("Esgoto Sanitário não pode ser Excluído");
    EXPECT_EQ(rec.prompts(), (QStringList{recusa, recusa}));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUA WHERE NPROCS = 999901").toLongLong(), 1);

    // A discharge goes with its parameters and treatment units.
    clicar(w->grdDespj, 1);
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExclr->click();
    EXPECT_EQ(rec.prompts().first(),
              "Confirma a exclusão do Despejo selecionado,\rjuntamente com todos os seus Parâmetros e Tratamentos ?");
    EXPECT_EQ(rec.lastPrompt(), "Excluído com Sucesso");
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUA WHERE NPROCS = 101").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUAPOLNT WHERE NPROCS = 101").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUATRATM WHERE NPROCS = 101").toLongLong(), 0);
    EXPECT_EQ(w->grdDespj->Rows(), 2);
    EXPECT_EQ(contar("AGUATRATM"), 1);
}

// The launch place of a discharge (a row no window shows) goes with the discharge it names, the
// dictionary's or an own one, and the words say so; the launch place of its other item stays.
TEST_F(NavegadorTest, ADischargeTakesItsLaunchPlaceAlong) {
    for (const int codigo : {101, 999001}) {
        SCOPED_TRACE(codigo);
        exec("DELETE FROM AGUA WHERE NMUNCP = 350");
        exec("DELETE FROM AGUALOCALLANCM WHERE NMUNCP = 350");
        for (int ident : {1, 2}) {
            despejo(codigo, ident, 10, 10, 81,
                    codigo == 101 ? Value::null() : Value(QStringLiteral("Lavagem de caminhões")));
            exec("INSERT INTO AGUALOCALLANCM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DLOCALLANCM) VALUES "
                 "(?, ?, ?, ?, ?, 'Córrego')",
                 {350, 1, kData, codigo, ident});
        }
        frminvntaguar* w = abrirNavegador();
        clicar(w->grdDespj, 1);
        ASSERT_EQ(w->grdDespj->TextMatrix(1, 0).trimmed().toStdString(), std::to_string(codigo));
        const QString item = w->grdDespj->TextMatrix(1, 1).trimmed();
        rec.clear();
        rec.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdExclr->click();
        EXPECT_EQ(rec.lastPrompt().toStdString(),
                  "Excluído com Sucesso. Também foi excluído 1 registro de local de lançamento deste item.");
        EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUA WHERE NPROCS = ?", {codigo}).toLongLong(), 1);
        EXPECT_EQ(ler("SELECT GROUP_CONCAT(NPROCSIDENT) FROM AGUALOCALLANCM").toString(),
                  ler("SELECT GROUP_CONCAT(NPROCSIDENT) FROM AGUA WHERE NPROCS = ?", {codigo}).toString())
            << "deleted item " << item.toStdString();
        ui::Forms::unload(QStringLiteral("frminvntaguar"));
    }
}

TEST_F(NavegadorTest, ContinuesToDeliveryAndGoesBackToTheBalance) {
    // The water balance's "&Continuar" leads here.
    despejo(101, 1, 10, 10);
    auto* balanco = ui::Forms::get<frmBalancHidrc>(QStringLiteral("frmBalancHidrc"));
    balanco->Show();
    eventos();
    balanco->cmdContn_Click();
    eventos();
    frminvntaguar* w = navegador();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->grdDespj->Rows(), 2);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    // The delivery window has its own say about this bare memorial; only reaching it counts here.
    rec.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    w->cmdContn->click();
    eventos();
    EXPECT_EQ(navegador(), nullptr);
    ASSERT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmEntrg")));
    ui::Forms::unload(QStringLiteral("frmEntrg"));
    rec.clear();

    w = abrirNavegador();
    w->cmdVoltr->click();
    eventos();
    EXPECT_EQ(navegador(), nullptr);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmBalancHidrc")));
    EXPECT_TRUE(rec.shown().isEmpty());
}

} // namespace
} // namespace efluentestest

namespace efluentestest {
namespace {

// "&Alterar" on each operation opens its entry window with the focus in the first box the user
// can change, so that the first key typed goes there.
TEST_F(NavegadorTest, EachEntryWindowOpenedToAlterHasTheFocusInABox) {
    despejo(101, 1, 100, 100);
    parametro(101, 1, 106, 250, 50);
    tratamento(101, 1, 11, 1);
    const std::tuple<int, const char*, const char*, const char*> casos[] = {
        {0, "frminvntagua", "AD", "txtqvazao"},
        {1, "frminvaguap", "AP", "cboiformaobtnc"},
        {2, "frminvttrat", "AT", "TXTSREPTCTRATM"},
    };
    for (const auto& [operacao, nome, modo, caixa] : casos) {
        SCOPED_TRACE(nome);
        frminvntaguar* n = abrirNavegador();
        n->optOperacao[operacao]->setValue(true);
        n->cmdAltrr->click();
        eventos();
        EXPECT_EQ(gModo, modo);
        ui::Form* w = janela<ui::Form>(nome);
        ASSERT_NE(w, nullptr);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco ? foco->objectName() : QString(), QLatin1String(caixa));
        EXPECT_TRUE(foco && w->isAncestorOf(foco) && foco->isEnabled());
        w->Unload();
        eventos();
    }
    EXPECT_EQ(rec.prompts(), QStringList());
}

// A delete marks the status it leaves, with the delete: a memorial whose questionnaire row is
// missing cannot be judged complete, so an exported one is marked incomplete (0).
TEST_F(NavegadorTest, ADeleteMarksTheMemorialWithoutItsQuestionnaireRowIncomplete) {
    despejo(101, 1, 10, 10);
    parametro(101, 1, 106, 10, 5);
    tratamento(101, 1, 1, 1);
    exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 350");
    frminvntaguar* w = abrirNavegador();
    w->optOperacao[2]->setValue(true);
    clicar(w->grdTratm, 1);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExclr->click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{"Confirma a exclusão do Tratamento selecionado ?", "Excluído com Sucesso"}));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM AGUATRATM").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 350").toLongLong(), 0);
}

} // namespace
} // namespace efluentestest

// The registration of a memorial from the questionnaire to the next section: the key move, the
// rows written, the sanitary-sewage discharge, the 14-memorial limit and a failed save.
#include "tests/registration/cadastro_fixture.h"

#include "core/completude.h"
#include "menu/frmVTQ.h"

namespace cadastrotest {
namespace {

class Salvar : public CadastroFixture {
  protected:
    // The new memorial under the provisional key, as the request window left it, taken through
    // its questionnaire: "Lança efluentes líquidos" ticked, then OK.
    void pelaQuestionario() {
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gModoMemorial = QStringLiteral("Incluir");
        gNmuncp = 100;
        gNseqnc = 0;
        gDcnae = kAtividade;
        gCnaeW = 2.5;
        gSmicroepp = true;
        gDobjto = QStringLiteral("RENOVAÇÃO");
        ui::Forms::get(QStringLiteral("frmQuest"))->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        ASSERT_NE(questionario(), nullptr);
        questionario()->grd1->setRow(3);
        int espaco = 32;
        questionario()->grd1_KeyPress(espaco);
        questionario()->cmdOk->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    }
};

TEST_F(Salvar, NewMemorialFromTheChooserGetsItsKeyInThePickedMunicipality) {
    novo(100, 0, QStringLiteral("RENOVAÇÃO"));
    exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=4 WHERE NMUNCP=100 AND NSEQNC=0");
    pelaQuestionario();

    // The registration window opens empty: the name box, which has the focus, gave up the
    // placeholder its opener wrote as it got the focus, after the window's Activate.
    frmVTQCadast* w = janela();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), QStringLiteral("Dossivar - Inclusão"));
    EXPECT_TRUE(w->txtdRazaoSocil->hasFocus());
    EXPECT_EQ(w->txtdRazaoSocil->Text(), QString());
    EXPECT_EQ(w->txtdmuncp->Text(), QString());
    EXPECT_EQ(w->mskhInicProdc->Text(), QStringLiteral("__:__"));
    EXPECT_EQ(w->txtqareaterrn->Text(), QString());
    EXPECT_EQ(w->txtnDDDResps->Text(), QString());
    EXPECT_EQ(w->txtntelfnResps->Text(), QStringLiteral("____-____"));
    EXPECT_TRUE(w->FraMunic->isEnabled());
    EXPECT_FALSE(w->cmkOk->isEnabled());
    EXPECT_EQ(w->cmdfechar->Caption(), QStringLiteral("Fecha&r"));
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));

    preencher(w);
    digitar(w->txtcCnpj, QStringLiteral("11222333000181")); // a renewal asks for it
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("GUARULHOS"));
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("350"));
    EXPECT_EQ(w->txtdRazaoSocil->Text(), QStringLiteral("ALFA INDÚSTRIA LTDA"));
    EXPECT_EQ(w->txtqareaterrn->Text(), QStringLiteral("1500,5"));
    EXPECT_TRUE(w->cmkOk->isEnabled());
    ok(w);
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    EXPECT_EQ(rec.shown().first().style, ui::vbInformation);

    // The memorial is 350/1 and nothing stays under the provisional key.
    EXPECT_EQ(gNmuncp, 350);
    EXPECT_EQ(gNseqnc, 1);
    for (const char* t : {"EMPRS", "EMPRSINVNT", "EMPRSQUEST"}) {
        EXPECT_EQ(linhas(t, 100, 0), 0) << t;
        EXPECT_EQ(linhas(t, 350, 1), 1) << t;
    }
    dao::Recordset e = gBanco->OpenRecordset("SELECT * FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=1");
    EXPECT_EQ(e.Fields("DRAZAOSOCIL").toString(), QStringLiteral("ALFA INDÚSTRIA LTDA"));
    EXPECT_EQ(e.Fields("DLOGRD").toString(), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(e.Fields("NLOGRD").toLongLong(), 120);
    EXPECT_EQ(e.Fields("CCEP").toLongLong(), 7010100);
    EXPECT_EQ(e.Fields("NDDD").toLongLong(), 11);
    EXPECT_EQ(e.Fields("NTELFN").toLongLong(), 24681357);
    EXPECT_TRUE(e.Fields("NTELEX").isNull());
    EXPECT_EQ(e.Fields("CCGC").toDouble(), 11222333000181.0);
    EXPECT_EQ(e.Fields("NRCQA").toLongLong(), 77);
    EXPECT_EQ(e.Fields("ACADST").toDate(), kHoje);
    EXPECT_EQ(e.Fields("CSITCA").toLongLong(), 0) << "no raw material, product, machine, waste or delivery yet";
    EXPECT_EQ(e.Fields("SMICROEMPRS").toString(), QStringLiteral("S"));
    // An empty altitude is stored as the alteration stores it, 0, which the box shows empty.
    EXPECT_FALSE(e.Fields("QALTTD").isNull());
    EXPECT_EQ(e.Fields("QALTTD").toDouble(), 0);
    dao::Recordset i = gBanco->OpenRecordset("SELECT * FROM EMPRSINVNT WHERE NMUNCP=350 AND NSEQNC=1");
    EXPECT_DOUBLE_EQ(i.Fields("QAREATERRN").toDouble(), 1500.5);
    EXPECT_DOUBLE_EQ(i.Fields("QAREACONST").toDouble(), 800);
    EXPECT_EQ(i.Fields("QAREAARLIVRE").toDouble(), 0);
    EXPECT_EQ(gBanco->OpenRecordset("SELECT HINICIPRODT || '/' || HTERMNPRODT FROM EMPRSINVNT WHERE NMUNCP=350")
                  .Fields(0)
                  .toString(),
              QStringLiteral("07:30:00/23:59:59"));
    EXPECT_EQ(i.Fields("DRESPN").toString(), QStringLiteral("JOSÉ"));
    EXPECT_EQ(i.Fields("NTELFNRESPN").toLongLong(), 99887766);
    EXPECT_TRUE(i.Fields("NDDDCONTT").isNull());
    EXPECT_EQ(i.Fields("CCLASFKESTRO").toLongLong(), 4);
    EXPECT_TRUE(i.Fields("SINVNTAR").toBool());
    EXPECT_EQ(i.Fields("AINFRM").toDate(), kHoje);
    dao::Recordset q = gBanco->OpenRecordset("SELECT * FROM EMPRSQUEST WHERE NMUNCP=350 AND NSEQNC=1");
    EXPECT_TRUE(q.Fields("SQUEST01").toBool()); // 45 employees
    EXPECT_TRUE(q.Fields("SQUEST04").toBool());
    EXPECT_TRUE(q.Fields("SQUEST02").toBool());
    EXPECT_EQ(q.Fields("AINFRM").toDate(), kHoje);
    EXPECT_EQ(q.Fields("DOBJTO").toString(), QStringLiteral("RENOVAÇÃO"));

    // The sanitary sewage of 45 employees, to the public network.
    dao::Recordset a = gBanco->OpenRecordset("SELECT * FROM AGUA WHERE NMUNCP=350 AND NSEQNC=1");
    ASSERT_FALSE(a.EOF_());
    EXPECT_EQ(a.Fields("NPROCS").toLongLong(), 999901);
    EXPECT_EQ(a.Fields("NPROCSIDENT").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(a.Fields("QVAZAO").toDouble(), 2.52);
    EXPECT_DOUBLE_EQ(a.Fields("QVAZAOLANCM").toDouble(), 2.52);
    EXPECT_EQ(a.Fields("IMETDOVAZAO").toString(), QStringLiteral("E"));
    EXPECT_EQ(a.Fields("NDISPSFINAL").toLongLong(), 81);
    EXPECT_TRUE(a.Fields("DDESPJ").isNull());
    EXPECT_EQ(a.Fields("AINFRM").toDate(), kHoje);

    // On to the raw materials; back from there, the chooser shows the memorial selected.
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(gAinfrm, kHoje);
    EXPECT_EQ(gImatriprimaprodt, QStringLiteral("M"));
    ui::Form* materias = ui::Forms::loaded(QStringLiteral("frmMateriaPrimaConsl"));
    ASSERT_NE(materias, nullptr);
    EXPECT_TRUE(materias->Visible());
    materias->findChild<ui::CommandButton*>(QStringLiteral("cmdVoltar"))->click();
    QCoreApplication::processEvents();
    auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fgrVTQ->TextMatrix(chooser->fgrVTQ->Row(), 0), QStringLiteral("350000001"));
}

TEST_F(Salvar, TheNameTypedAtOnceInANewMemorialIsStoredWithoutThePlaceholder) {
    // The window opens with the focus already in "Razão Social", filled after it got there.
    novo(100, 0, QStringLiteral("RENOVAÇÃO"));
    pelaQuestionario();
    frmVTQCadast* w = janela();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), w->txtdRazaoSocil);
    w->txtdRazaoSocil->typeText(QStringLiteral("alfa indústria ltda"));
    EXPECT_EQ(w->txtdRazaoSocil->Text(), QStringLiteral("alfa indústria ltda"));

    preencher(w, /*municipio=*/true, /*razao=*/false);
    digitar(w->txtcCnpj, QStringLiteral("11222333000181"));
    entrar(w->txtdemail);
    ok(w);
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    EXPECT_EQ(ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=1").toString(),
              QStringLiteral("ALFA INDÚSTRIA LTDA"));
}

TEST_F(Salvar, NameAndStreetAreStoredWithoutPlaceholderCharactersAroundThem) {
    // A placeholder character typed or pasted next to the text (or kept from an older file).
    const QString nb(QChar(0xA0));
    const struct {
        QString digitado, gravado;
    } casos[] = {
        {nb + "GAMA LTDA", "GAMA LTDA"},
        {"GAMA LTDA" + nb, "GAMA LTDA"},
        {nb + " GAMA" + nb + "LTDA " + nb, "GAMA" + nb + "LTDA"},
    };
    int s = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        registrado(350, ++s);
        frmVTQCadast* w = abrir(350, s, QStringLiteral("Alterar"));
        for (ui::TextBox* t : {w->txtdRazaoSocil, w->txtdLogrd}) {
            entrar(t);
            t->setText(c.digitado);
        }
        entrar(w->txtdemail);
        rec.clear();
        ok(w, {ui::vbYes, ui::vbOK});
        EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Alterado com Sucesso"));
        EXPECT_EQ(ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=?", {s}).toString(), c.gravado);
        EXPECT_EQ(ler("SELECT DLOGRD FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=?", {s}).toString(), c.gravado);
        ui::Forms::unloadAll();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

TEST_F(Salvar, ACompanySituationGoesOnToTheDelivery) {
    // The request names company situation 51: the short road.
    novo(100, 0, QStringLiteral("LO"), 51);
    frmVTQCadast* w = abrir(100, 0);
    gDobjto = QStringLiteral("LO");
    preencher(w);
    ok(w);
    // "LO" asks for the CNPJ.
    EXPECT_EQ(rec.prompts().first(), QStringLiteral("Preenchimento Obrigatório do Código de CNPJ"));
    EXPECT_EQ(focado(), QStringLiteral("txtcCnpj"));
    rec.clear();
    w->txtcCnpj->typeText(QStringLiteral("11222333000181"));
    entrar(w->txtdemail);
    ok(w);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Incluído com Sucesso")) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler("SELECT CCGC FROM EMPRS WHERE NMUNCP=350").toDouble(), 11222333000181.0);
    EXPECT_EQ(ler("SELECT CCLASFKESTRO FROM EMPRSINVNT WHERE NMUNCP=350").toLongLong(), 51);
    ASSERT_NE(ui::Forms::loaded(QStringLiteral("frmEntrg")), nullptr);
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmMateriaPrimaConsl")), nullptr);
}

TEST_F(Salvar, TheFifteenthMemorialOfAMunicipalityIsRefusedAndNothingMoves) {
    for (int s = 1; s <= 14; ++s)
        registrado(350, s);
    registrado(350, 20); // a typed registration number does not count
    novo(100, 0);
    frmVTQCadast* w = abrir(100, 0);
    preencher(w);
    ok(w, {ui::vbOK});
    EXPECT_EQ(rec.lastPrompt(),
              QStringLiteral("Não é possível cadastrar mais novos empreendimentos para este município"));
    EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
    EXPECT_EQ(linhas("EMPRS", 100, 0), 1);
    EXPECT_EQ(linhas("EMPRSQUEST", 100, 0), 1);
    EXPECT_EQ(linhas("AGUA", 100, 0), 0);
    EXPECT_EQ(gNseqnc, 0);
    EXPECT_EQ(janela(), w);
    EXPECT_EQ(w->txtdRazaoSocil->Text(), QStringLiteral("ALFA INDÚSTRIA LTDA"));

    // With 13 of them the inclusion takes 14.
    exec("DELETE FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=14");
    exec("DELETE FROM EMPRSQUEST WHERE NMUNCP=350 AND NSEQNC=14");
    rec.clear();
    ok(w);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Incluído com Sucesso")) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(gNseqnc, 14);
    EXPECT_EQ(linhas("EMPRS", 350, 14), 1);
}

TEST_F(Salvar, AFailedSaveWritesNothingAndKeepsTheWindowAndTheKey) {
    novo(100, 0);
    exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, DOBJTO) VALUES (350, 1, 'LI')"); // a stray row
    frmVTQCadast* w = abrir(100, 0);
    preencher(w);
    ok(w);
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().startsWith(QStringLiteral("Tentativa de inserir um registro já existente.")))
        << rec.lastPrompt().toStdString();
    EXPECT_EQ(linhas("EMPRS", 350, 1), 0);
    EXPECT_EQ(linhas("EMPRSINVNT", 350, 1), 0);
    EXPECT_EQ(linhas("AGUA", 350, 1), 0);
    EXPECT_EQ(linhas("EMPRS", 100, 0), 1);
    EXPECT_EQ(linhas("EMPRSINVNT", 100, 0), 1);
    EXPECT_EQ(gNmuncp, 350); // the municipality picked before OK
    EXPECT_EQ(gNseqnc, 0);
    EXPECT_TRUE(gCodigoSalvo.isEmpty());
    EXPECT_EQ(janela(), w);
    EXPECT_EQ(w->txtdLogrd->Text(), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmMateriaPrimaConsl")), nullptr);
    EXPECT_TRUE(gTransacao.isEmpty());
}

TEST_F(Salvar, AnAlterationAsksAndUpdatesTheDischargeItsLoadsAndTheBalance) {
    registrado(350, 3);
    exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
         "(350, 3, '2024-05-01', 61, 9), (350, 3, '2024-05-01', 31, 9), (350, 3, '2024-05-01', 1, 9)");
    exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT) "
         "VALUES (9001, 'mg/L', 1, '-', 3)");
    exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCONCNBRUTA, ISINALCONCNBRUTA, "
         "QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, "
         "QCARGABRUTA) VALUES (350, 3, 999901, 1, 1, 2.5, '+', 2, 9001, 5, '+', 1, 9001, 77), "
         "(350, 3, 999901, 1, 101, 2.5, '+', 2, 9001, 5, '+', 1, 9001, 77)");
    // A complement and a Q7,10 the disposal does not take, as an older memorial may carry them.
    exec("UPDATE AGUA SET DDISPSFINALCOMPM='compl', QQ710=3, QEXPNTQ710=1 WHERE NMUNCP=350");
    // The water asked for by the questionnaire (the fixture dictionary's question 4): the balance is
    // on the memorial's road.
    exec("UPDATE EMPRSQUEST SET SQUEST04=1 WHERE NMUNCP=350");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    EXPECT_FALSE(w->FraMunic->isEnabled());

    // Unchanged: OK writes nothing and asks nothing (the button is pressed from code).
    w->cmkOk_Click();
    EXPECT_TRUE(rec.shown().isEmpty());

    // 25 employees and the public network; "No" keeps the window as typed.
    digitar(w->txtqfuncnprodt, QString());
    w->txtqfuncnprodt->setText(QStringLiteral("15"));
    w->txtqfuncnadmns->setText(QStringLiteral("10"));
    w->optEsgtoPublc->setValue(true);
    w->fAlterou();
    ASSERT_TRUE(w->cmkOk->isEnabled());
    ok(w, {ui::vbNo});
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Confirma Alterações?"));
    EXPECT_EQ(rec.shown().last().style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(ler("SELECT NDISPSFINAL FROM AGUA WHERE NMUNCP=350").toLongLong(), 86);
    EXPECT_EQ(janela(), w);

    rec.clear();
    ok(w, {ui::vbYes, ui::vbOK, ui::vbOK});
    // The staff moved the balance's sanitary lines off its totals: the save goes through and names
    // the balance window to visit.
    ASSERT_EQ(rec.prompts().size(), 3) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(rec.prompts().mid(0, 2),
              (QStringList{QStringLiteral("Confirma Alterações?"), QStringLiteral("Alterado com Sucesso")}));
    EXPECT_TRUE(rec.prompts()[2].startsWith(
        QStringLiteral("A alteração foi gravada, mas o balanço da janela \"Balanço Hídrico\" não passa mais")))
        << rec.prompts()[2].toStdString();
    dao::Recordset a = gBanco->OpenRecordset("SELECT * FROM AGUA WHERE NMUNCP=350 AND NSEQNC=3");
    EXPECT_DOUBLE_EQ(a.Fields("QVAZAO").toDouble(), 1.4);
    EXPECT_EQ(a.Fields("NDISPSFINAL").toLongLong(), 81);
    // The public network takes no complement and no Q7,10: they go with the disposal.
    EXPECT_TRUE(a.Fields("DDISPSFINALCOMPM").isNull());
    EXPECT_EQ(a.Fields("QQ710").toDouble(), 0);
    EXPECT_EQ(a.Fields("QEXPNTQ710").toDouble(), 0);
    a.MoveNext();
    EXPECT_TRUE(a.EOF_()) << "one discharge row, never a second";
    EXPECT_DOUBLE_EQ(ler("SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP=350 AND NRECRSHIDRC=61").toDouble(), 1.4);
    EXPECT_DOUBLE_EQ(ler("SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP=350 AND NRECRSHIDRC=31").toDouble(), 1.75);
    EXPECT_DOUBLE_EQ(ler("SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NMUNCP=350 AND NRECRSHIDRC=1").toDouble(), 9);
    dao::Recordset p = gBanco->OpenRecordset("SELECT * FROM AGUAPOLNT WHERE NMUNCP=350 ORDER BY NPOLNT");
    EXPECT_NEAR(p.Fields("QCARGABRUTA").toDouble(), 0.35, 1e-12);
    EXPECT_NEAR(p.Fields("QCARGAFINAL").toDouble(), 0.07, 1e-12);
    EXPECT_DOUBLE_EQ(p.Fields("PEFICNTRATM").toDouble(), 80);
    p.MoveNext();
    EXPECT_TRUE(p.Fields("QCARGABRUTA").isNull()) << "parameters 100 to 103 have no load";
    EXPECT_FALSE(ler("SELECT SQUEST01 FROM EMPRSQUEST WHERE NMUNCP=350").toBool());
    EXPECT_EQ(ler("SELECT ACADST FROM EMPRS WHERE NMUNCP=350").toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(gAinfrm, QDate(2024, 5, 1)) << "items entered next carry the memorial's date";
    EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmMateriaPrimaConsl")), nullptr);
}

TEST_F(Salvar, AParameterInAHeadingUnitFailsTheAlterationAndWritesNothing) {
    registrado(350, 3);
    // The water asked for by the questionnaire (the fixture dictionary's question 4): the parameter
    // window is on the memorial's road.
    exec("UPDATE EMPRSQUEST SET SQUEST04=1 WHERE NMUNCP=350");
    // A group heading of the unit dictionary has no factor: it cannot convert.
    exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT) "
         "VALUES (9001, 'mg/L', 1, '-', 3), (9002, 'GRUPO', NULL, NULL, NULL)");
    exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCONCNBRUTA, ISINALCONCNBRUTA, "
         "QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, "
         "QCARGABRUTA) VALUES (350, 3, 999901, 1, 1, 2.5, '+', 2, 9002, 5, '+', 1, 9001, 77)");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    w->txtqfuncnprodt->setText(QStringLiteral("5"));
    w->txtqfuncnadmns->setText(QStringLiteral("2"));
    w->fAlterou();
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_FALSE(rec.prompts().contains(QStringLiteral("Alterado com Sucesso"))) << rec.prompts().join(" | ").toStdString();
    // Told in the user's words, naming the window and the row; no engine text.
    EXPECT_EQ(rec.lastPrompt().toStdString(),
              "A unidade (\"Unidade\") do parâmetro 1 do despejo 999901/1 da janela \"Fontes de Poluição da Água  -  "
              "Efluentes Líquidos (Parâmetros)\" não tem conversão para o cálculo das cargas. Abra esse parâmetro "
              "nessa janela com \"Alterar\" e escolha a unidade na lista. Nada foi gravado.");
    EXPECT_EQ(ler("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NMUNCP=350").toDouble(), 77);
    EXPECT_DOUBLE_EQ(ler("SELECT QVAZAO FROM AGUA WHERE NMUNCP=350").toDouble(), 1.4) << "the save is rolled back";
    EXPECT_EQ(janela(), w);
    EXPECT_TRUE(gTransacao.isEmpty());
}

// The staff gives the sanitary sewage its continuous flow: a flow the discharge's recirculated flow
// would exceed is refused as that window's declaration refuses it, naming its row and box, and the
// save writes nothing.
TEST_F(Salvar, AStaffWhoseSewageFlowTheRecirculationExceedsIsRefusedInTheDischargesWords) {
    registrado(350, 3);
    exec("UPDATE AGUA SET QVAZAORECRC = 1 WHERE NMUNCP = 350 AND NPROCS = 999901");
    // The discharge window on the memorial's road: the water asked for by the questionnaire.
    exec("UPDATE EMPRSQUEST SET SQUEST04=1 WHERE NMUNCP=350");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    w->txtqfuncnprodt->setText(QStringLiteral("5"));
    w->txtqfuncnadmns->setText(QStringLiteral("2"));
    w->fAlterou();
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_EQ(rec.lastPrompt().toStdString(),
              "Com 7 funcionários a vazão contínua do esgoto sanitário passa a 0,39 m³/d. A janela \"Fontes de "
              "Poluição da Água  -  Efluentes Líquidos (Despejos)\" (despejo 999901/1) não aceita o valor de "
              "\"Recirc.(m³/d)\": Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão "
              "Descontínua. Abra-a, corrija \"Recirc.(m³/d)\" e confirme com \"OK\". Nada foi gravado.");
    EXPECT_FALSE(rec.prompts().contains(QStringLiteral("Alterado com Sucesso")));
    EXPECT_EQ(ler("SELECT QFUNCNPRODT FROM EMPRSINVNT WHERE NMUNCP=350").toDouble(), 15);
    EXPECT_DOUBLE_EQ(ler("SELECT QVAZAO FROM AGUA WHERE NMUNCP=350 AND NPROCS=999901").toDouble(), 1.4);
    EXPECT_EQ(janela(), w);
}

// A window off the memorial's road holds no save back: the sanitary sewage's recirculation, which
// only the discharge window shows, refuses a lower staff where the road reaches that window alone.
// Off it (the short road of a request naming a company situation, or the water not asked for) the
// save goes through and leaves for the next window of the road; the recirculation the user cannot
// see there counts only up to the new flow, so the discharged flow stored is never negative (the
// export, which sends the sanitary sewage on every road, refuses a negative one).
TEST_F(Salvar, AStaffLoweredBelowTheSewagesRecirculationIsRefusedOnlyOnTheDischargesRoad) {
    struct Caso {
        const char* nome;
        const char* pedido; // the request as stored
        double vazao, recirculacao;
        int administrativos, produtivos, produtivosDepois;
        const char* recusa; // the start of the refusal; none: saved
        const char* seguinte;
        bool semConversao = false; // a parameter of the sewage in a unit that cannot convert
        double lancadaDepois = 0;  // saved: the discharged flow stored
    };
    const Caso casos[] = {
        {"estrada curta", "NSITCA=50", 2.35, 2, 12, 30, 5, nullptr, "frmEntrg", false, 0},
        {"agua fora", "SQUEST04=0", 1.68, 1.5, 2, 28, 10, nullptr, "frmMateriaPrimaConsl", false, 0},
        {"agua fora, unidade sem conversao", "SQUEST04=0", 1.68, 0, 2, 28, 10, nullptr, "frmMateriaPrimaConsl",
         true, 0.67},
        {"agua fora, recirculacao abaixo da vazao", "SQUEST04=0", 1.68, 0.5, 2, 28, 10, nullptr,
         "frmMateriaPrimaConsl", false, 0.17},
        {"agua na estrada", "SQUEST04=1", 1.68, 1.5, 2, 28, 10,
         "Com 12 funcionários a vazão contínua do esgoto sanitário passa a 0,67 m³/d. A janela \"Fontes de "
         "Poluição da Água  -  Efluentes Líquidos (Despejos)\" (despejo 999901/1) não aceita o valor de "
         "\"Recirc.(m³/d)\"",
         nullptr},
    };
    // A group heading of the unit dictionary has no factor: it cannot convert.
    exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT) "
         "VALUES (9001, 'mg/L', 1, '-', 3), (9002, 'GRUPO', NULL, NULL, NULL)");
    int s = 3;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        registrado(350, ++s);
        if (c.semConversao)
            exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCONCNBRUTA, ISINALCONCNBRUTA, "
                 "QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, "
                 "QCARGABRUTA) VALUES (350, ?, 999901, 1, 1, 2.5, '+', 2, 9002, 5, '+', 1, 9001, 77)",
                 {s});
        exec(QStringLiteral("UPDATE EMPRSQUEST SET %1 WHERE NMUNCP=350 AND NSEQNC=?").arg(QLatin1String(c.pedido)),
             {s});
        exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=(SELECT NSITCA FROM EMPRSQUEST q WHERE q.NMUNCP=350 AND "
             "q.NSEQNC=?), QFUNCNADMNS=?, QFUNCNPRODT=? WHERE NMUNCP=350 AND NSEQNC=?",
             {s, c.administrativos, c.produtivos, s});
        exec("UPDATE AGUA SET QVAZAO=?, QVAZAORECRC=?, QVAZAOLANCM=? WHERE NMUNCP=350 AND NSEQNC=? AND "
             "NPROCS=999901",
             {c.vazao, c.recirculacao, c.vazao - c.recirculacao, s});
        frmVTQCadast* w = abrir(350, s, QStringLiteral("Alterar"));
        w->txtqfuncnprodt->setText(QString::number(c.produtivosDepois));
        w->fAlterou();
        rec.clear();
        ok(w, {ui::vbYes, ui::vbOK});
        const QString mostradas = rec.prompts().join(QStringLiteral(" | "));
        const double produtivos =
            ler("SELECT QFUNCNPRODT FROM EMPRSINVNT WHERE NMUNCP=350 AND NSEQNC=?", {s}).toDouble();
        if (c.recusa) {
            EXPECT_TRUE(rec.lastPrompt().startsWith(QString::fromUtf8(c.recusa))) << mostradas.toStdString();
            EXPECT_TRUE(rec.lastPrompt().endsWith(QStringLiteral("Nada foi gravado."))) << mostradas.toStdString();
            EXPECT_EQ(produtivos, c.produtivos);
            EXPECT_EQ(janela(), w);
        } else {
            EXPECT_EQ(mostradas.toStdString(), "Confirma Alterações? | Alterado com Sucesso");
            EXPECT_EQ(produtivos, c.produtivosDepois);
            // The recirculation typed in the discharge window is kept for when the road reaches it.
            EXPECT_DOUBLE_EQ(ler("SELECT QVAZAORECRC FROM AGUA WHERE NMUNCP=350 AND NSEQNC=? AND NPROCS=999901", {s})
                                 .toDouble(),
                             c.recirculacao);
            EXPECT_DOUBLE_EQ(ler("SELECT QVAZAOLANCM FROM AGUA WHERE NMUNCP=350 AND NSEQNC=? AND NPROCS=999901", {s})
                                 .toDouble(),
                             c.lancadaDepois);
            // Nothing the judge says of the memorial holds the sewage back.
            const QString lacunas = Lacunas_Memorial(*gBanco, 350, s).join(QLatin1Char('\n'));
            EXPECT_FALSE(lacunas.contains(QStringLiteral("999901"))) << lacunas.toStdString();
            // A parameter the road does not reach keeps the loads it had until it is reached.
            if (c.semConversao) {
                EXPECT_EQ(ler("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NMUNCP=350 AND NSEQNC=?", {s}).toDouble(), 77);
            }
            EXPECT_EQ(janela(), nullptr);
            EXPECT_NE(ui::Forms::loaded(QString::fromLatin1(c.seguinte)), nullptr);
        }
        ui::Forms::unloadAll();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

// A memorial stored with a negative discharged flow for its sanitary sewage off the discharge
// window's road (the recirculation above the staff's flow, as saves before the rule stored it): the
// judge names the registration, which opens altering, and its "OK" unchanged stores the flow derived
// within the staff's, which the judge takes.
TEST_F(Salvar, ANegativeSewageFlowStoredOffTheRoadIsMendedByTheRegistrationsOK) {
    registrado(350, 3);
    exec("UPDATE EMPRSQUEST SET NESTBLNOVO=0, NEDIFCEXIST=0, NAMPLC=3, NSITCA=50 WHERE NMUNCP=350");
    exec("UPDATE AGUA SET QVAZAORECRC = 2, QVAZAOLANCM = -0.6 WHERE NMUNCP = 350 AND NPROCS = 999901");
    EXPECT_EQ(Lacunas_Memorial(*gBanco, 350, 3).filter(QStringLiteral("\"Informações Cadastrais\"")).size(), 1);
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    EXPECT_TRUE(w->cmkOk->isEnabled());
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_EQ(rec.prompts().join(QStringLiteral(" | ")).toStdString(), "Confirma Alterações? | Alterado com Sucesso");
    EXPECT_EQ(ler("SELECT QVAZAOLANCM FROM AGUA WHERE NMUNCP=350 AND NPROCS=999901").toDouble(), 0);
    EXPECT_EQ(ler("SELECT QVAZAORECRC FROM AGUA WHERE NMUNCP=350 AND NPROCS=999901").toDouble(), 2);
    EXPECT_TRUE(Lacunas_Memorial(*gBanco, 350, 3).filter(QStringLiteral("999901")).isEmpty());
}

// Another discharge depends on nothing the registration writes: its parameter in a heading unit
// neither fails the registration's save nor is touched by it.
TEST_F(Salvar, AParameterInAHeadingUnitOfAnotherDischargeLeavesTheAlterationAlone) {
    registrado(350, 3);
    exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT) "
         "VALUES (9001, 'mg/L', 1, '-', 3), (9002, 'GRUPO', NULL, NULL, NULL)");
    exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NDISPSFINAL, "
         "QVAZAOLANCM) VALUES (350, 3, '2024-05-01', 101, 1, 2, 'E', 86, 2)");
    exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCONCNBRUTA, ISINALCONCNBRUTA, "
         "QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, "
         "QCARGABRUTA) VALUES (350, 3, 101, 1, 1, 2.5, '+', 2, 9002, 5, '+', 1, 9001, 77)");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    w->txtqfuncnprodt->setText(QStringLiteral("5"));
    w->txtqfuncnadmns->setText(QStringLiteral("2"));
    w->fAlterou();
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_TRUE(rec.prompts().contains(QStringLiteral("Alterado com Sucesso"))) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NMUNCP=350 AND NPROCS=101").toDouble(), 77);
    EXPECT_DOUBLE_EQ(ler("SELECT QVAZAO FROM AGUA WHERE NMUNCP=350 AND NPROCS=999901").toDouble(), 0.39);
}

TEST_F(Salvar, OtherKeysOfTheTableOfSaves) {
    // An inclusion under a typed registration number updates its rows and keeps its key.
    novo(150, 15);
    frmVTQCadast* w = abrir(150, 15);
    EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("AMERICANA"));
    EXPECT_FALSE(w->FraMunic->isEnabled());
    preencher(w, /*municipio=*/false);
    w->txtccep->setText(QStringLiteral("13460000"));
    w->txtnlogrd->setText(QString()); // a complement instead of a number
    w->txtdlogrdcompm->setText(QStringLiteral("KM 5"));
    ok(w);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    EXPECT_EQ(gNmuncp, 150);
    EXPECT_EQ(gNseqnc, 15);
    EXPECT_EQ(ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=150 AND NSEQNC=15").toString(),
              QStringLiteral("ALFA INDÚSTRIA LTDA"));
    EXPECT_TRUE(ler("SELECT NLOGRD FROM EMPRS WHERE NMUNCP=150").isNull()) << "an empty number is no number";
    EXPECT_EQ(ler("SELECT ACADST FROM EMPRS WHERE NMUNCP=150").toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=150").toLongLong(), 0) << "nothing but its registration";
    EXPECT_EQ(linhas("AGUA", 150, 15), 1);
    EXPECT_EQ(gCodigoSalvo, QStringLiteral("150000015"));
    EXPECT_EQ(gAinfrm, QDate(2024, 5, 1));

    // A provisional memorial opened to be altered moves to the largest number + 1, without the
    // limit of 14.
    ui::Forms::unloadAll();
    rec.clear();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.shown().isEmpty()) << "an incomplete memorial is not offered for export: "
                                       << rec.prompts().join(" | ").toStdString();
    registrado(350, 1);
    registrado(350, 2);
    registrado(350, 20);
    novo(100, 0);
    w = abrir(100, 0, QStringLiteral("Alterar"));
    preencher(w);
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Confirma Alterações?"), QStringLiteral("Alterado com Sucesso")}));
    EXPECT_EQ(gNseqnc, 21);
    EXPECT_EQ(linhas("EMPRSQUEST", 350, 21), 1);
    EXPECT_EQ(linhas("EMPRS", 100, 0), 0);
    EXPECT_TRUE(gCodigoSalvo.isEmpty() || gCodigoSalvo == QStringLiteral("350000021"));
}

// A registered memorial opened from the chooser as the user opens it (a company situation by
// "&Continuar", any other through its request and questionnaire), a field changed, OK, "Sim": the
// status the save writes is the one its rows give, and the chooser lists it so afterwards.
TEST_F(Salvar, TheStatusASaveWritesFollowsTheMemorialsRows) {
    struct Caso {
        const char* nome;
        int situacao;   // NSITCA of its request: 0 is the long sequence
        int guardada;   // CSITCA before the save
        bool entrega;   // its delivery row
        bool inventario; // a raw material, a product, a machine, a solid waste and a fuel
        int gravada;
        const char* texto; // in the chooser
    };
    const Caso casos[] = {
        {"company situation without delivery", 50, 0, false, false, 0, "INCOMPLETO"},
        {"company situation with delivery", 50, 0, true, false, 1, "OK"},
        {"exported, its delivery gone", 50, 2, false, false, 0, "INCOMPLETO"},
        {"exported and complete: changed since its file", 50, 2, true, false, 1, "OK"},
        {"long sequence without inventory", 0, 0, true, false, 0, "INCOMPLETO"},
        {"long sequence complete", 0, 0, true, true, 1, "OK"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::Forms::unloadAll();
        for (const char* t : {"EMPRS", "EMPRSINVNT", "EMPRSQUEST", "AGUA", "ENTRG", "MATRIPRIMAPRODT",
                              "MAQNAEQUPM", "RESDU", "COMBSESTCG", "COMBS"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        registrado(350, 3);
        // An area code the registration's rules take: the fixture's old 0 makes any memorial
        // incomplete.
        exec("UPDATE EMPRSINVNT SET NDDDRESPN=11 WHERE NMUNCP=350");
        // The request as its window writes it back: the renewal, the new establishment alone, the
        // situation the inventory's.
        exec("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO', NEQUPMNOVO=0, NSITCA=? WHERE NMUNCP=350", {c.situacao});
        exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=? WHERE NMUNCP=350", {c.situacao});
        exec("UPDATE EMPRS SET CSITCA=? WHERE NMUNCP=350", {c.guardada});
        if (c.entrega)
            exec("INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) VALUES "
                 "(350, 3, 'Ana', 'Diretora', 1234567, 11, 24681357, 0, 0)");
        if (c.inventario) {
            // Question 2 (answered yes) asks for fuels.
            const QDate d(2024, 5, 1);
            exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
                 "CUNIDDMEDDA) VALUES (350, 3, ?, 1, 'M', 10, 2103), (350, 3, ?, 2, 'P', 10, 2103)",
                 {d, d});
            exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, CUNIDDMEDDA, "
                 "CUNIDDMEDDA1, DLOCALRESMD) VALUES (350, 3, ?, 1, 1, 1, 3406, 3406, 'Produção')",
                 {d});
            exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
                 "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (350, 3, ?, 'A001', 1, 1, 2, 'S', 2103, 'I/O', 'Corte')",
                 {d});
            exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
                 "CUNIDDMEDDA, ISITCA) VALUES (350, 3, ?, 'A001', 1, 'M01', 'Aterro', 1, 2103, 'E')",
                 {d});
            exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES "
                 "(350, 3, ?, 1, 1, 100, 1202)",
                 {d});
            exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
                 "QCAPCDNOMNL, CUNIDDMEDDA) VALUES (350, 3, ?, 1, 1, 4, 1, 200, 1202)",
                 {d});
        }
        rec.clear();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        testsupport::processEvents();
        auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->fgrVTQ->TextMatrix(chooser->fgrVTQ->Row(), 0), QStringLiteral("350000003"));
        if (c.situacao != 0) {
            chooser->cmdContinuar->click();
        } else {
            chooser->cmdAlterar->click();
            ASSERT_NE(solicitacao(), nullptr);
            ASSERT_EQ(solicitacao()->cmdfechr->Caption(), QStringLiteral("Continuar"));
            solicitacao()->cmdfechr->click();
            ASSERT_NE(questionario(), nullptr);
            ASSERT_EQ(questionario()->cmdfechr->Caption(), QStringLiteral("Continuar"));
            questionario()->cmdfechr->click();
        }
        testsupport::processEvents();
        frmVTQCadast* w = janela();
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        entrar(w->txtdbairr);
        w->txtdbairr->selectAll();
        w->txtdbairr->typeText(QStringLiteral("vila nova"));
        entrar(w->txtdemail);
        ok(w, {ui::vbYes, ui::vbOK});
        ASSERT_EQ(rec.prompts().join(" | ").toStdString(), "Confirma Alterações? | Alterado com Sucesso");
        EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350").toString().toStdString(), "VILA NOVA");
        EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=350").toLongLong(), c.gravada);

        // Back in the chooser by the frame (the next window's buttons, which judge the memorial
        // again, left untouched): only a complete memorial is "OK", offered for export.
        const QString seguinte = c.situacao != 0 ? QStringLiteral("frmEntrg") : QStringLiteral("frmMateriaPrimaConsl");
        ASSERT_NE(ui::Forms::loaded(seguinte), nullptr);
        ui::Forms::unload(seguinte);
        rec.clear();
        if (c.gravada == 1) rec.answer(ui::vbNo);
        ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
        testsupport::processEvents();
        chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->fgrVTQ->TextMatrix(1, 3).toStdString(), c.texto);
        EXPECT_EQ(rec.prompts().join(" | ").toStdString(), c.gravada == 1 ? "Deseja gerar o disquete ?" : "");
    }
}

// A memorial whose rows cannot be judged (no questionnaire row) is saved as incomplete; a status
// the database refuses to write fails the whole save.
TEST_F(Salvar, TheStatusOfAMemorialNotJudgedOrNotWritten) {
    registrado(350, 3);
    exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=350");
    exec("DELETE FROM EMPRSQUEST");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    digitar(w->txtdbairr, QStringLiteral("A"));
    entrar(w->txtdemail);
    ok(w, {ui::vbYes, ui::vbOK});
    EXPECT_EQ(rec.prompts().join(" | ").toStdString(), "Confirma Alterações? | Alterado com Sucesso");
    EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350").toString().toStdString(), "ACENTRO");
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=350").toLongLong(), 0);

    ui::Forms::unloadAll();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    rec.clear();
    exec("DELETE FROM EMPRS");
    exec("DELETE FROM EMPRSINVNT");
    exec("DELETE FROM AGUA");
    registrado(350, 3);
    exec("CREATE TRIGGER recusa BEFORE UPDATE OF CSITCA ON EMPRS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    w = abrir(350, 3, QStringLiteral("Alterar"));
    digitar(w->txtdbairr, QStringLiteral("A"));
    entrar(w->txtdemail);
    ok(w, {ui::vbYes, ui::vbOK});
    ASSERT_EQ(rec.prompts().size(), 2) << rec.prompts().join(" | ").toStdString();
    EXPECT_NE(rec.prompts()[1], QStringLiteral("Alterado com Sucesso")) << rec.prompts()[1].toStdString();
    EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350").toString().toStdString(), "CENTRO")
        << "the save is rolled back";
    EXPECT_TRUE(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=350").isNull());
    EXPECT_EQ(janela(), w);
    EXPECT_TRUE(gTransacao.isEmpty());
}

TEST_F(Salvar, CancelDropsTheChangesAndGoesBackToTheChooser) {
    registrado(350, 3);
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    digitar(w->txtdbairr, QStringLiteral("outro"));
    entrar(w->txtdemail);
    ASSERT_TRUE(w->cmdCancelar->isEnabled());
    w->cmdCancelar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela(), nullptr);
    EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmVTQ")), nullptr);
    EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350").toString(), QStringLiteral("CENTRO"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

TEST_F(Salvar, TheCloseButtonLeadsOnOrBackToTheChooser) {
    struct Caso {
        qint32 n;
        double s;
        int nsitca; // the request's stored situation: the short road when named
        const char* legenda;
        const char* destino;
    };
    const Caso casos[] = {
        {350, 3, 0, "Continua&r", "frmMateriaPrimaConsl"},
        {350, 3, 51, "Continua&r", "frmEntrg"},
        {100, 0, 0, "Fecha&r", "frmVTQ"}, // the provisional key
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        exec("DELETE FROM EMPRS");
        exec("DELETE FROM EMPRSQUEST");
        if (c.n == 100)
            novo(100, 0);
        else
            registrado(c.n, c.s);
        exec("UPDATE EMPRSQUEST SET NSITCA=? WHERE NMUNCP=? AND NSEQNC=?", {c.nsitca, c.n, c.s});
        frmVTQCadast* w = abrir(c.n, c.s, QStringLiteral("Alterar"));
        EXPECT_EQ(w->cmdfechar->Caption(), QString::fromLatin1(c.legenda));
        w->cmdfechar->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(janela(), nullptr);
        ASSERT_NE(ui::Forms::loaded(QString::fromLatin1(c.destino)), nullptr);
        ui::Forms::unloadAll();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

} // namespace
} // namespace cadastrotest

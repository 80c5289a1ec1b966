// The air-source list: its grids, the placeholder chimney, the hand-over to the entry window, the
// delete cascade and leaving the section.
#include "tests/air/air_fixture.h"

#include "platform/twips.h"

namespace airtest {
namespace {

using ListaTest = AirFixture;

// The windows the section leads to, as plain stand-ins: the test is about where the list goes,
// not about what those windows do when they load.
void alvosSimples() {
    for (const char* nome : {"frmEntrg", "frmBalancHidrc", "frmResduConsl", "frmCombustivelConsl"}) {
        const QString n = QLatin1String(nome);
        // The factory runs later, when a window is first asked for, so the lambda keeps its own
        // copy of the name; a reference to the loop's variable would be dangling by then.
        ui::Forms::registerForm(n, [n] { return new ui::Form(n, /*mdiChild=*/true); });
    }
}

// A process needs a chimney, so the first include in a memorial without one stores chimney 999
// before the entry window opens. The test checks the empty list, that stored row, and that a
// second include finds it and adds no other.
TEST_F(ListaTest, EmptyMemorialIncludesUnderThePlaceholderChimneyOnce) {
    frmFontesPolucArConsl* w = abrirLista();
    EXPECT_EQ(w->txtVTQ->Text(), QStringLiteral("100001"));
    EXPECT_EQ(w->txtRazaoSocil->Text(), QStringLiteral("Fundição Alfa"));
    EXPECT_EQ(w->txtAinfrm->Text(), QStringLiteral("15/03/2024"));
    // One row is the heading alone, so both grids are empty. That is also why only Incluir is
    // available below.
    EXPECT_EQ(w->fgrProces->Rows(), 1);
    EXPECT_EQ(w->fgrProcesECP->Rows(), 1);
    EXPECT_EQ(w->fgrProces->TextMatrix(0, 2), QStringLiteral("Descrição do Processo"));
    EXPECT_EQ(w->fgrProcesECP->TextMatrix(0, 4), QStringLiteral("Descrição"));
    EXPECT_TRUE(w->optOperacao[2]->Value());
    EXPECT_TRUE(w->cmdIncluir->isEnabled());
    EXPECT_FALSE(w->cmdAlterar->isEnabled());
    EXPECT_FALSE(w->cmdExcluir->isEnabled());
    EXPECT_FALSE(w->fgrCham->isVisible());

    w->cmdIncluir->click();
    processar();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(lista(), nullptr);
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(gModo, QStringLiteral("Incluir_Processo"));
    EXPECT_EQ(e->txtnChamnIdent->Text(), QStringLiteral("999"));
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM ARCHAMN WHERE NMUNCP = 100");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields("NCHAMNIDENT").toLongLong(), 999);
    // The placeholder leaves these four columns null, while QALTRA and QAREA are stored as 0. Code
    // that reads chimneys has to cope with both forms.
    for (const char* c : {"QTEMPR", "QVAZAO", "QTEOROXIGN", "QDISTNRECPT"})
        EXPECT_TRUE(rs.Fields(c).isNull()) << c;
    EXPECT_EQ(rs.Fields("QALTRA").toDouble(), 0);
    EXPECT_EQ(rs.Fields("QAREA").toDouble(), 0);

    // "&Fechar" with nothing entered goes back; a second include stores nothing more.
    e->cmdfechar->click();
    processar();
    ASSERT_NE(lista(), nullptr);
    EXPECT_EQ(entrada(), nullptr);
    lista()->cmdIncluir->click();
    processar();
    // Closing the entry window went back to the list and did not remove the placeholder, so the
    // second include uses the same row and the count stays at 1.
    EXPECT_EQ(contar("ARCHAMN"), 1);
    ASSERT_NE(entrada(), nullptr);
    EXPECT_EQ(entrada()->txtnChamnIdent->Text(), QStringLiteral("999"));
}

TEST_F(ListaTest, AFailedPlaceholderInsertOpensNoEntryWindow) {
    // The memorial's master row is gone: the chimney cannot be stored.
    exec("PRAGMA foreign_keys = ON");
    // With foreign keys enforced the dependent rows go first, since EMPRS cannot be deleted while
    // they refer to it. The same enforcement then makes the chimney insert fail for want of its
    // memorial.
    exec("DELETE FROM EMPRSQUEST WHERE NMUNCP = 100");
    exec("DELETE FROM EMPRSINVNT WHERE NMUNCP = 100");
    exec("DELETE FROM EMPRS WHERE NMUNCP = 100");
    frmFontesPolucArConsl* w = abrirLista();
    rec.answer(ui::vbOK);
    w->cmdIncluir->click();
    processar();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("O memorial não foi encontrado: ele pode ter sido excluído."));
    EXPECT_EQ(entrada(), nullptr);
    ASSERT_EQ(lista(), w);
    // The number of the chimney that could not be stored must not remain in the grid, or a later
    // include would take it for an existing one.
    EXPECT_EQ(w->fgrCham->TextMatrix(0, 0), QString());
    // The pointer has to be back to normal on the failure path too, not only after a successful
    // include.
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

// Leaving the section: the placeholder without processes goes, the road as stored decides the
// window.
TEST_F(ListaTest, LeavingRemovesAnEmptyPlaceholderAndFollowsTheMask) {
    // secoes is the number stored for the memorial's sections, continuar chooses between the two
    // buttons, and janela is the window that must then be open.
    struct Caso {
        int secoes;
        bool continuar;
        const char* janela; // nullptr: none shown
    };
    // Read secoes as bits. Bit 2 must be set for a window to open, so 5 (4 + 1) and 1 lead
    // nowhere. Going on, bit 4 decides: 2 and 3 open frmEntrg, 6 and 7 open frmBalancHidrc. Going
    // back, bit 1 decides: 2 and 6 open frmResduConsl, 3 and 7 open frmCombustivelConsl.
    const Caso casos[] = {
        {2, true, "frmEntrg"},
        {3, true, "frmEntrg"},
        {6, true, "frmBalancHidrc"},
        {7, true, "frmBalancHidrc"},
        {2, false, "frmResduConsl"},
        {6, false, "frmResduConsl"},
        {3, false, "frmCombustivelConsl"},
        {7, false, "frmCombustivelConsl"},
        {5, true, nullptr},
        {1, false, nullptr},
    };
    const QStringList alvos{"frmEntrg", "frmBalancHidrc", "frmResduConsl", "frmCombustivelConsl"};
    alvosSimples();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.secoes << (c.continuar ? " Continuar" : " Voltar"));
        // Each round starts with exactly one chimney, the placeholder without processes, because
        // the round before has removed it on leaving.
        exec("DELETE FROM ARCHAMN");
        chamine(999);
        testsupport::Gravar_Secoes(gNmuncp, gNseqnc, c.secoes);
        frmFontesPolucArConsl* w = abrirLista();
        (c.continuar ? w->cmdContinuar : w->cmdVoltar)->click();
        processar();
        EXPECT_EQ(lista(), nullptr);
        EXPECT_EQ(contar("ARCHAMN"), 0);
        // All four targets are compared, so a case fails on a wrong window as well as on a missing
        // one. The null test comes first in the condition and keeps a null name from being turned
        // into a string.
        for (const QString& a : alvos)
            EXPECT_EQ(ui::Forms::isLoaded(a), c.janela && a == QLatin1String(c.janela)) << a.toStdString();
        // A target left open would count as loaded in the next case.
        for (const QString& a : alvos)
            ui::Forms::unload(a);
    }
}

// Shows the two reasons for keeping the rows on leaving. First the placeholder has a process; then
// there are no processes at all, but the memorial has a second chimney, number 1, which is the
// current one.
TEST_F(ListaTest, LeavingKeepsChimneysThatAreNotAnEmptyPlaceholder) {
    // 999 with a process; chimneys 1 and 999 with 1 current.
    alvosSimples();
    chamine(999);
    processo(1010, 1, 100);
    abrirLista()->cmdContinuar->click();
    processar();
    EXPECT_EQ(contar("ARCHAMN"), 1);
    ui::Forms::unloadAll();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    // Without this the process would still be a reason to keep 999, and the second half would
    // prove nothing about the other chimney.
    exec("DELETE FROM AR");
    chamine(1);
    abrirLista()->cmdVoltar->click();
    processar();
    EXPECT_EQ(contar("ARCHAMN"), 2);
}

// Gives the grids four processes chosen to differ in what they show: 1010 on two sources, so that
// number and item alone do not tell them apart, one without capacity, an own process on an own
// machine with an own material, and one whose unit has no symbol. Two of them have equipment and a
// pollutant, which the delete test needs in order to see whose rows go.
class GradesTest : public AirFixture {
  protected:
    void SetUp() override {
        AirFixture::SetUp();
        if (HasFatalFailure()) return;
        chamine(999);
        maquina(999001, QStringLiteral("Máquina própria"));
        materia(99990001, QStringLiteral("Escória própria"));
        processo(1010, 1, 100);                                    // dictionary items
        processo(1010, 1, 200, 999, Value::null(), Value::null()); // no capacity
        processo(99001, 1, 999001, 999, 3.0, 5001, 99990001, QStringLiteral("Aaa processo próprio"));
        processo(1020, 2, 100, 999, 1.0, 5002); // a unit without symbol
        // Sequence 2 is stored before sequence 1, so the order in the grid can only come from
        // sorting and not from the order of insertion.
        ecp(1010, 1, 100, 20, 2, 3, QStringLiteral("R"));
        ecp(1010, 1, 100, 10, 1, 1);
        poluente(1010, 1, 100, 1);
        ecp(1010, 1, 200, 30, 1);
        poluente(1010, 1, 200, 2);
    }
};

TEST_F(GradesTest, ProcessesAndEquipmentFollowTheSelection) {
    frmFontesPolucArConsl* w = abrirLista();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    ui::FlexGrid* g = w->fgrProces;
    // Four processes and the heading row. Data rows therefore start at 1, and the row numbers used
    // in these tests follow the sorting by description.
    ASSERT_EQ(g->Rows(), 5);
    // By description, then item number; own process with its own text, machine with its text.
    EXPECT_EQ(linha(g, 1), (QStringList{"99001", "1", "Aaa processo próprio", "999001", "Máquina própria",
                                        "2", "3", "kcal/h"}));
    EXPECT_EQ(linha(g, 2), (QStringList{"1020", "2", "Caldeira óleo", "100", "Cald. aquat.", "2", "1", ""}));
    EXPECT_EQ(linha(g, 3),
              (QStringList{"1010", "1", "Secagem", "100", "Cald. aquat.", "2", "10,5", "kcal/h"}));
    EXPECT_EQ(linha(g, 4), (QStringList{"1010", "1", "Secagem", "200", "Forno elét.", "2", "", ""}));
    const int larguras[] = {795, 300, 3420, 0, 3150, 690, 1020, 705};
    // Column 3, the source code, has width 0. The user does not see it, but its text can still be
    // read, and it is needed to tell 1010 on source 100 from 1010 on source 200.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(g->ColWidth(c), larguras[c]) << c;
    EXPECT_EQ(linha(g, 0), (QStringList{"Proc.", "Id.", "Descrição do Processo", "Fonte",
                                        "Descrição da Fonte", "Qtde.", "Capacidade", "Unid."}));
    // Row 1 current: its (empty) equipment; then the first dictionary process's, by sequence.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(w->fgrProcesECP->Rows(), 1);
    EXPECT_TRUE(w->cmdAlterar->isEnabled());
    // Setting the row is enough to reload the equipment grid; no click is needed.
    g->setRow(3);
    ASSERT_EQ(w->fgrProcesECP->Rows(), 3);
    EXPECT_EQ(linha(w->fgrProcesECP, 1), (QStringList{"10", "1", "1", "", "Filtro"}));
    EXPECT_EQ(linha(w->fgrProcesECP, 2), (QStringList{"20", "2", "3", "R", "Ciclone"}));
    EXPECT_EQ(linha(w->fgrProcesECP, 0), (QStringList{"Cód.", "Seq.", "Qtde.", "R", "Descrição"}));
    const int largurasEcp[] = {795, 405, 795, 195, 2465};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(w->fgrProcesECP->ColWidth(c), largurasEcp[c]) << c;
    g->setRow(4);
    ASSERT_EQ(w->fgrProcesECP->Rows(), 2);
    EXPECT_EQ(w->fgrProcesECP->TextMatrix(1, 0), QStringLiteral("30"));

    // The rows are remembered when the window closes and restored at the next load.
    w->Unload();
    processar();
    w = abrirLista();
    // Row 4 was current when the window closed. The equipment grid has followed the restored row
    // as well, so it shows code 30 again without a new selection.
    EXPECT_EQ(w->fgrProces->Row(), 4);
    EXPECT_EQ(w->fgrProcesECP->TextMatrix(1, 0), QStringLiteral("30"));
}

TEST_F(GradesTest, AlterHandsTheWholeProcessOver) {
    struct Caso {
        int linha;
        QStringList campos; // the 17 fields, in the order of the hand-over
    };
    // The rows are counted in the sorted grid: 3 is 1010 on source 100, 4 is 1010 on source 200
    // and 1 is the own process 99001. In the second case the missing capacity leaves its quantity,
    // unit code and unit symbol empty together, while the material keeps its unit.
    const Caso casos[] = {
        {3,
         {"1010", "1", "Secagem", "100", "Cald. aquat.", "10,5", "5001", "2", "3001", "1001", "1200,5", "Cal",
          "", "8", "250", "kcal/h", "t"}},
        {4,
         {"1010", "1", "Secagem", "200", "Forno elét.", "", "", "2", "3001", "1001", "1200,5", "Cal", "", "8",
          "250", "", "t"}},
        {1,
         {"99001", "1", "Aaa processo próprio", "999001", "Máquina própria", "3", "5001", "2", "99990001",
          "1001", "1200,5", "Escória própria", "", "8", "250", "kcal/h", "t"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        frmFontesPolucArConsl* w = abrirLista();
        w->fgrProces->setRow(c.linha);
        w->cmdAlterar->click();
        processar();
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
        frmFontesPolucAr* e = entrada();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(gModo, QStringLiteral("Alterar_Processo"));
        // The order must match that of campos above. The lists are compared place by place, and
        // the check on mProcessoSalvo picks its values by index.
        const QList<ui::TextBox*> campos{e->txtnprocs,           e->txtnprocsident,     e->txtdprocs,
                                         e->txtcFonte,           e->txtdFonte,          e->txtqCapcdFonte,
                                         e->txtcUniddCapcdFonte, e->txtqFonte,          e->txtcMatrl,
                                         e->txtcUniddMatrl,      e->txtqMatriPrima,     e->txtdMatrl,
                                         e->txtqTeorS,           e->txtqPerdoFuncmHora, e->txtqPerdoFuncmDia,
                                         e->txtcSiglaCapcdFonte, e->txtcSiglaMatrl};
        QStringList lidos;
        for (auto* t : campos)
            lidos << t->Text();
        EXPECT_EQ(lidos, c.campos);
        EXPECT_EQ(e->txtnChamnIdent->Text(), QStringLiteral("999"));
        EXPECT_TRUE(e->fraProces->isVisible());
        EXPECT_FALSE(e->fraProces1->isVisible());
        EXPECT_TRUE(e->picqCapcdFonte->isEnabled());
        // The entry window keeps the quantities and units it was opened with as one joined string.
        // For row 3 the parts are "10,5", "2", "1200,5", "5001", "1001", an empty sulphur content,
        // "8" and "250", giving "10,521200,5500110018250". The parts and their order have to stay
        // the same here and in the window.
        EXPECT_EQ(e->mProcessoSalvo, c.campos[5] + c.campos[7] + c.campos[10] + c.campos[6] + c.campos[9] +
                                         c.campos[12] + c.campos[13] + c.campos[14]);
        e->cmdfechar->click();
        processar();
        ui::Forms::unloadAll();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

TEST_F(GradesTest, EquipmentLevelHandsOverOrAsksForAProcess) {
    frmFontesPolucArConsl* w = abrirLista();
    w->fgrProces->setRow(3);
    w->fgrProcesECP->setRow(2);
    // The click moves the list to the equipment level, as the next check shows; with the row alone
    // set, Alterar would hand over the process.
    w->fgrProcesECP_Click();
    EXPECT_TRUE(w->optOperacao[4]->Value());
    w->cmdAlterar->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(gModo, QStringLiteral("Alterar_ProcsECP"));
    EXPECT_EQ((QStringList{e->txtnECP->Text(), e->txtnSeqncECP->Text(), e->txtqECP->Text(),
                           e->txtsRecptECP->Text(), e->txtdECP->Text()}),
              (QStringList{"20", "2", "3", "R", "Ciclone"}));
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("1010"));
    EXPECT_TRUE(e->fraProces->isVisible());
    // The process is shown for orientation only: its frame is visible but disabled while the
    // equipment is altered.
    EXPECT_FALSE(e->fraProces->isEnabled());
    EXPECT_TRUE(e->picProcesECP->isVisible());
    EXPECT_TRUE(e->picECP->isVisible());
    // The quantity "3" and the flag "R" joined, the two values an equipment alteration may change.
    EXPECT_EQ(e->mProcsECPSalvo, QStringLiteral("3R"));
    e->cmdfechar->click();
    processar();

    // Including equipment for a process: the process row is shown, the equipment list offered.
    w = lista();
    ASSERT_NE(w, nullptr);
    w->optOperacao[4]->setValue(true);
    w->cmdIncluir->click();
    processar();
    e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(gModo, QStringLiteral("Incluir_ProcsECP"));
    EXPECT_TRUE(e->fraECP1->isVisible());
    EXPECT_EQ(e->txtnECP->Text(), QString());
    // The order ignores case, since "ciclone" stands before "Filtro de mangas". The list also
    // shows the text as stored, whereas the grid, and the window filled from it, show "Ciclone".
    EXPECT_EQ(itens(e->lstdECP), (QStringList{"ciclone", "Filtro de mangas", "Lavador de gases"}));
    e->cmdfechar->click();
    processar();

    // No process listed: a message, and the level goes back to the processes.
    exec("DELETE FROM AR");
    ui::Forms::unloadAll();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    w = abrirLista();
    w->optOperacao[4]->setValue(true);
    rec.answer(ui::vbOK);
    w->cmdIncluir->click();
    processar();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Cadastrar Processo para o ECP"));
    EXPECT_EQ(rec.shown().last().style, ui::vbCritical);
    EXPECT_EQ(rec.shown().last().title, QStringLiteral("VTQ"));
    EXPECT_EQ(lista(), w);
    // After the message the level is back on processes, so the next press of Incluir starts the
    // process that was missing.
    EXPECT_TRUE(w->optOperacao[2]->Value());
    EXPECT_EQ(entrada(), nullptr);
}

TEST_F(GradesTest, DeleteRemovesAProcessWithItsRowsOrOneEquipment) {
    frmFontesPolucArConsl* w = abrirLista();
    // No: nothing goes.
    w->fgrProces->setRow(3);
    rec.answer(ui::vbNo);
    w->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Confirma a Exclusão do Processo"));
    EXPECT_EQ(contar("AR"), 4);

    // Yes: process 1010/1/100 with its pollutant and equipment; 1010/1/200 stays with its own.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    // The delete shows two boxes, the confirmation and the report, so two answers are queued in
    // that order.
    w->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Excluído com Sucesso"));
    EXPECT_EQ(contar("AR"), 3);
    EXPECT_EQ(contar("AR", "NPROCS = 1010 AND CFONTE = 100"), 0);
    // Of the three equipment rows the two of 1010 on source 100 are gone. The one on source 200
    // stays although it has the same process number and item, so the delete has to compare the
    // source too.
    EXPECT_EQ(contar("ARECP"), 1);
    EXPECT_EQ(contar("ARPOLNT"), 1);
    EXPECT_EQ(contar("ARECP", "CFONTE = 200"), 1);
    EXPECT_EQ(w->fgrProces->Rows(), 4);
    EXPECT_EQ(contar("ARCHAMN"), 1);

    // One equipment row of 1010/1/200.
    w->fgrProces->setRow(3);
    ASSERT_EQ(w->fgrProces->TextMatrix(3, 3), QStringLiteral("200"));
    w->fgrProcesECP->setRow(1);
    w->fgrProcesECP_Click();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir->click();
    // rec still holds the prompts of the earlier deletes, so only the last two are compared.
    EXPECT_EQ(rec.prompts().mid(rec.prompts().size() - 2),
              (QStringList{"Confirma a Exclusão do ECP do Processo", "Excluído com Sucesso"}));
    EXPECT_EQ(contar("ARECP"), 0);
    EXPECT_EQ(contar("AR"), 3);
    EXPECT_EQ(w->fgrProcesECP->Rows(), 1);
    EXPECT_TRUE(w->optOperacao[4]->Value());
    // The level stays on equipment, whose grid is now empty, so there is nothing left to delete
    // there.
    EXPECT_FALSE(w->cmdExcluir->isEnabled());
}

TEST_F(GradesTest, TheProcessJustIncludedIsSelectedByItsKey) {
    // 10 with item 12 and 101 with item 2 read alike when written one after the other.
    processo(10, 12, 100);
    processo(101, 2, 100);
    gModo = QStringLiteral("Incluir_Processo");
    // Written without separators, 10, 12, 100 and 101, 2, 100 both give "1012100". The key must
    // keep the parts apart, or the list could select process 10.
    gUltNprocs = air::chaveProcesso("101", "2", "100");
    frmFontesPolucArConsl* w = abrirLista();
    const int r = w->fgrProces->Row();
    EXPECT_EQ(w->fgrProces->TextMatrix(r, 0), QStringLiteral("101"));
    EXPECT_TRUE(gUltNprocs.isEmpty());
    EXPECT_TRUE(w->cmdAlterar->isEnabled());
}

// The completion status the list's writes leave: a deleted process marks the exported memorial
// by the rule (here incomplete: 0), the other memorial untouched; the placeholder chimney stored
// by an include that was not completed, and removed on leaving, changes no data: a complete
// exported memorial stays exported.
TEST_F(GradesTest, ADeleteMarksTheStatusAndThePlaceholderAloneDoesNot) {
    // Both memorials start with status 2, so the check on memorial 200 can show that the delete
    // touched only its own.
    exec("UPDATE EMPRS SET CSITCA = 2");
    frmFontesPolucArConsl* w = abrirLista();
    w->fgrProces->setRow(3);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Excluído com Sucesso"));
    EXPECT_EQ(contar("AR"), 3);
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 100").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 200").toLongLong(), 2);
    // The list is closed before the memorial changes, so that the next abrirLista() loads it for
    // memorial 200.
    ui::Forms::unload(QStringLiteral("frmFontesPolucArConsl"));
    processar();

    // Memorial 200, complete (its questionnaire asks for no section), without chimneys.
    testsupport::Memoriais m(gBanco);
    m.basicos(200, 1, kData);
    gNmuncp = 200;
    alvosSimples();
    w = abrirLista();
    w->cmdIncluir->click();
    processar();
    ASSERT_NE(entrada(), nullptr);
    // The include has stored the placeholder even though no process follows. Leaving through
    // Voltar takes it away again, and the status must read 2 after both steps.
    EXPECT_EQ(ler("SELECT COUNT(*) FROM ARCHAMN WHERE NMUNCP = 200").toLongLong(), 1);
    entrada()->cmdfechar->click();
    processar();
    ASSERT_NE(lista(), nullptr);
    lista()->cmdVoltar->click();
    processar();
    EXPECT_EQ(ler("SELECT COUNT(*) FROM ARCHAMN WHERE NMUNCP = 200").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 200").toLongLong(), 2);
}

} // namespace
} // namespace airtest

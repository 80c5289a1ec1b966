// The delivery window: the stored row, its checks and writes, the fee shown, and the way out.
#include "delivery/frmEntrg.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/support/frame_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

using testsupport::Memoriais;
using vtq::Value;

namespace {

// Fixture for the delivery window on one memorial, 12/3. The tests drive the window through its
// buttons and boxes, then compare the ENTRG row, the boxes shown and the state of the controls.
class EntregaTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        // A fatal failure in the base set-up would otherwise only return from that function, and
        // the lines below would go on with gBanco possibly unset.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        db = std::make_unique<Memoriais>(gBanco);
        // Fabrication of paper (W 4), 100 m² built: 130,00 UFESP.
        db->memorial(12, 3, QStringLiteral("Papel Fino Ltda"), 0);
        // The first seven digits of CIBGE are the activity code the fee is looked up by:
        // 2121100001 gives 2121100.
        db->exec("UPDATE EMPRS SET CIBGE=2121100001, SMICROEMPRS='N' WHERE NMUNCP=12", {});
        db->exec("UPDATE EMPRSQUEST SET DOBJTO='LO' WHERE NMUNCP=12", {});
        db->exec("UPDATE EMPRSINVNT SET QAREACONST=100 WHERE NMUNCP=12", {});
        // The window takes its memorial from these globals, so they must be set before abrir() is
        // called.
        gNmuncp = 12;
        gNseqnc = 3;
        gAinfrm = QDate(2024, 3, 15);
        gDrazaosocil = QStringLiteral("Papel Fino Ltda");
    }
    frmEntrg* abrir() {
        // Leaving the delivery window can load the chooser, so one left by an earlier round is
        // dropped before the window is opened again.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        auto* w = ui::Forms::get<frmEntrg>(QStringLiteral("frmEntrg"));
        w->Show();
        ativar();
        return w;
    }
    // Null once the window is no longer loaded, which is how the tests check that it has closed.
    frmEntrg* janela() const { return qobject_cast<frmEntrg*>(ui::Forms::loaded(QStringLiteral("frmEntrg"))); }
    // Types a complete delivery the way a user does.
    static void preencher(frmEntrg* w, const QString& telefone = QStringLiteral("1234567"), bool anexo = false) {
        // Typed rather than set, so the key filters act: the apostrophe is stored as a backquote.
        w->txtDNOME->typeText(QStringLiteral("José D'Ávila"));
        w->txtDCARGO->typeText(QStringLiteral("Diretor"));
        w->txtNRG->typeText(QStringLiteral("1234567890"));
        w->txtnDDD->typeText(QStringLiteral("11"));
        w->txtntelfn->typeText(telefone);
        // Index 0 is "Sim" and 1 is "Não". The option comes before the quantity because "Não"
        // locks that box.
        w->optANEXO[anexo ? 0 : 1]->setValue(true);
        if (anexo) w->txtNQUANT->typeText(QStringLiteral("3"));
    }
    // The column name is joined into the SQL as it stands, so pass literals; an expression works
    // too.
    Value ler(const QString& coluna) {
        return db->campo("SELECT " + coluna + " FROM ENTRG WHERE NMUNCP=12 AND NSEQNC=3", {});
    }
    // Counts the memorial's delivery rows, so a save that added a second row instead of replacing
    // the first would show as 2.
    long linhas() { return db->linhas(QStringLiteral("ENTRG"), 12, 3); }

    std::unique_ptr<Memoriais> db;
};

TEST_F(EntregaTest, OpensEmptyWithTheHeaderAndTheFee) {
    frmEntrg* w = abrir();
    EXPECT_EQ(w->Caption(), "Entrega do Dossivar");
    // Both numbers are padded to three digits: 12 and 3 give 012003.
    EXPECT_EQ(w->txtVTQ->Text(), "012003");
    EXPECT_EQ(w->txtRazaoSocil->Text(), "Papel Fino Ltda");
    EXPECT_EQ(w->txtAinfrm->Text(), "15/03/2024");
    EXPECT_EQ(w->txtvrecta->Text(), "130,00");
    EXPECT_EQ(w->Label10->Caption(), "UFESP");
    EXPECT_TRUE(w->Label8->Caption().startsWith("O valor acima indicado, em UFESP"));
    EXPECT_EQ(gCcnae.toString(), "2121100");
    EXPECT_EQ(w->txtntelfn->Text(), "____-____");
    // The entry frame stays locked until "Incluir" or "Alterar" is pressed. With no stored row,
    // inclusion is the one action of the five buttons checked that is open.
    EXPECT_FALSE(w->fra3->isEnabled());
    EXPECT_TRUE(w->cmdIncluir->isEnabled());
    for (auto* b : {w->cmdAlterar, w->cmdExcluir, w->cmdOk, w->cmdCancelar}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->optANEXO[0]->Value() || w->optANEXO[1]->Value());
    EXPECT_TRUE(rec.shown().isEmpty());
}

TEST_F(EntregaTest, IncludeAlterAndDeleteKeepOneRow) {
    frmEntrg* w = abrir();
    w->cmdIncluir->click();
    EXPECT_TRUE(w->fra3->isEnabled());
    preencher(w);
    // The answer is queued before the click because the box is shown, and must be answered, while
    // the click is still being handled.
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso."});
    EXPECT_EQ(rec.shown().last().style, ui::vbInformation);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(ler("DNOME").toString(), "José D`Ávila");
    EXPECT_EQ(ler("DCARGO").toString(), "Diretor");
    EXPECT_EQ(ler("NRG").toDouble(), 1234567890.0);
    EXPECT_EQ(ler("NDDD").toLongLong(), 11);
    EXPECT_EQ(ler("NTELFN").toLongLong(), 1234567);
    EXPECT_FALSE(ler("IANEXO").toBool());
    // "Não" leaves the quantity box empty, and the empty box is stored as 0.
    EXPECT_EQ(ler("NQUANT").toLongLong(), 0);
    EXPECT_EQ(rt::Str(ler("AINFRM")), "15/03/2024");
    // A save ends the entry: the frame locks again, and with a row now stored the window offers
    // alteration and deletion in place of inclusion.
    EXPECT_FALSE(w->fra3->isEnabled());
    EXPECT_TRUE(w->cmdAlterar->isEnabled() && w->cmdExcluir->isEnabled());
    EXPECT_FALSE(w->cmdIncluir->isEnabled());

    // A stored seven-digit telephone shows at the right of the mask and is saved again as it was.
    w->Unload();
    w = abrir();
    EXPECT_EQ(w->txtntelfn->Text(), "_123-4567");
    EXPECT_TRUE(w->optANEXO[1]->Value());
    // The stored 0 is shown as an empty box, not as "0".
    EXPECT_EQ(w->txtNQUANT->Text(), "");
    w->cmdAlterar->click();
    // Choosing "Sim" unlocks the quantity, so it has to come before the typing. The other boxes
    // keep what was loaded, which the telephone check below confirms.
    w->optANEXO[0]->setValue(true);
    w->txtNQUANT->typeText(QStringLiteral("2"));
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.prompts(), QStringList{"Alterado com Sucesso."});
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(ler("NTELFN").toLongLong(), 1234567);
    EXPECT_TRUE(ler("IANEXO").toBool());
    EXPECT_EQ(ler("NQUANT").toLongLong(), 2);

    rec.clear();
    // Refusing the question leaves the row in place; the second click, answered with Yes, removes
    // it and takes the window back to its empty state.
    rec.answer(ui::vbNo);
    w->cmdExcluir->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Deseja Excluir os Ítens?."});
    EXPECT_EQ(linhas(), 1);
    rec.answer(ui::vbYes);
    w->cmdExcluir->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(w->cmdIncluir->isEnabled());
    EXPECT_FALSE(w->cmdAlterar->isEnabled());
    EXPECT_FALSE(w->optANEXO[0]->Value() || w->optANEXO[1]->Value());
    EXPECT_EQ(w->txtDNOME->Text(), "");
}

TEST_F(EntregaTest, SaveChecksInOrderWriteNothing) {
    // One way to spoil an otherwise complete entry, with the box and the focus expected in return.
    // Spoiling a single field per case ties the message to that field.
    struct Case {
        const char* campo;
        // Sets the control directly instead of typing, so the value reaches the save without
        // passing the key filters.
        std::function<void(frmEntrg*)> estraga;
        const char* mensagem;
        // Style and title are kept per case because they are not uniform: the checks of the
        // position differ from the others in both.
        int estilo;
        const char* titulo;
        // A function and not a pointer, since each case opens its own window and the control does
        // not exist when the table is built.
        std::function<QWidget*(frmEntrg*)> foco;
    } cases[] = {
        {"nome", [](frmEntrg* w) { w->txtDNOME->setText(""); }, "Preenchimento obrigatório do Nome", ui::vbCritical,
         "VTQ", [](frmEntrg* w) { return w->txtDNOME; }},
        // Blanks are no name: the transfer file carries them as nothing.
        {"nome em branco", [](frmEntrg* w) { w->txtDNOME->setText("   "); }, "Preenchimento obrigatório do Nome",
         ui::vbCritical, "VTQ", [](frmEntrg* w) { return w->txtDNOME; }},
        {"cargo", [](frmEntrg* w) { w->txtDCARGO->setText(""); },
         "Preenchimento obrigatório do Cargo do Representante do Empreendimento", ui::vbOKOnly, "Trelvisa",
         [](frmEntrg* w) { return w->txtDCARGO; }},
        {"cargo em branco", [](frmEntrg* w) { w->txtDCARGO->setText(QStringLiteral(" \u00a0 ")); },
         "Preenchimento obrigatório do Cargo do Representante do Empreendimento", ui::vbOKOnly, "Trelvisa",
         [](frmEntrg* w) { return w->txtDCARGO; }},
        {"rg", [](frmEntrg* w) { w->txtNRG->setText(""); }, "Preenchimento obrigatório do RG", ui::vbCritical, "VTQ",
         [](frmEntrg* w) { return w->txtNRG; }},
        {"ddd em branco", [](frmEntrg* w) { w->txtnDDD->setText("  "); }, "Preenchimento Obrigatório do Nº de DDD ",
         ui::vbCritical, "VTQ", [](frmEntrg* w) { return w->txtnDDD; }},
        {"telefone vazio", [](frmEntrg* w) { w->txtntelfn->setText(""); },
         "Preenchimento Incorreto do Nº do Telefone ", ui::vbCritical, "VTQ",
         [](frmEntrg* w) { return w->txtntelfn; }},
        {"telefone de cinco", [](frmEntrg* w) { w->txtntelfn->setText("12345"); },
         "Preenchimento Incorreto do Nº do Telefone ", ui::vbCritical, "VTQ",
         [](frmEntrg* w) { return w->txtntelfn; }},
        {"anexo", [](frmEntrg* w) { w->optANEXO[1]->setValue(false); },
         "Preenchimento obrigatório da existência ou não de documentos anexos", ui::vbCritical, "VTQ",
         [](frmEntrg* w) { return w->optANEXO[1]; }},
        {"quantidade", [](frmEntrg* w) { w->optANEXO[0]->setValue(true); },
         "Preenchimento obrigatório da quantidade de anexos", ui::vbCritical, "VTQ",
         [](frmEntrg* w) { return w->txtNQUANT; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.campo);
        frmEntrg* w = abrir();
        w->cmdIncluir->click();
        preencher(w);
        // Must follow preencher, which would fill the field again. For "quantidade" it switches
        // the answer to "Sim" while the quantity is still empty.
        c.estraga(w);
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        ASSERT_EQ(rec.prompts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(rec.shown().first().style, c.estilo);
        EXPECT_EQ(rec.shown().first().title, QString::fromUtf8(c.titulo));
        // Focus goes to the control to correct, so the user can retype there at once.
        EXPECT_EQ(w->focusWidget(), c.foco(w));
        EXPECT_EQ(linhas(), 0);
        EXPECT_TRUE(w->cmdOk->isEnabled()); // still entering, with the values typed
        w->Unload();
    }
}

TEST_F(EntregaTest, AreaCodeAndTelephoneRulesOnLeavingTheirBoxes) {
    frmEntrg* w = abrir();
    w->cmdIncluir->click();
    struct Ddd {
        const char* texto;
        bool aceito;
    } ddds[] = {{"09", false}, {"1", false}, {"10", true}, {"", true}};
    for (const Ddd& c : ddds) {
        SCOPED_TRACE(c.texto);
        w->txtnDDD->setText(QString::fromLatin1(c.texto));
        rec.clear();
        if (!c.aceito) rec.answer(ui::vbOK);
        // The handler is called directly and its result says whether the focus may leave; a
        // refusal also shows one box.
        EXPECT_EQ(w->txtnDDD_Validate(), c.aceito);
        EXPECT_EQ(rec.prompts(), c.aceito ? QStringList{} : QStringList{"Preenchimento Incorreto do Nº de DDD "});
    }
    struct Tel {
        const char* digitado;
        bool aceito;
        // An accepted seven-digit number moves to the right of the eight places, 1000000 becoming
        // "_100-0000". A refused one stays as typed, from the left: "9999-99__".
        const char* mostrado;
    } tels[] = {{"999999", false, "9999-99__"}, {"1000000", true, "_100-0000"}, {"12345678", true, "1234-5678"},
                {"", true, "____-____"}};
    for (const Tel& c : tels) {
        SCOPED_TRACE(c.digitado);
        w->txtntelfn->setText("");
        w->txtntelfn->typeText(QString::fromLatin1(c.digitado));
        rec.clear();
        if (!c.aceito) rec.answer(ui::vbOK);
        EXPECT_EQ(w->txtntelfn_Validate(), c.aceito);
        // The texts are compared exactly: this one has no blank at its end, while the message of
        // the save has one.
        EXPECT_EQ(rec.prompts(), c.aceito ? QStringList{} : QStringList{"Preenchimento Incorreto do Nº do Telefone"});
        EXPECT_EQ(w->txtntelfn->Text(), QString::fromLatin1(c.mostrado));
    }
    // Key filters: digits only in the RG and quantity (Enter dropped too), backquote for an apostrophe.
    w->txtNRG->setText("");
    // The letter, the hyphen and the carriage return are dropped one by one and the digits around
    // them join up as 1234.
    w->txtNRG->typeText(QStringLiteral("12a-3\r4"));
    EXPECT_EQ(w->txtNRG->Text(), "1234");
    w->txtDCARGO->setText("");
    w->txtDCARGO->typeText(QStringLiteral("Sócio d'obra"));
    EXPECT_EQ(w->txtDCARGO->Text(), "Sócio d`obra");
    // "Não" empties and locks the quantity; "Sim" unlocks it.
    w->optANEXO[0]->setValue(true);
    w->txtNQUANT->typeText(QStringLiteral("5"));
    // The 5 typed under "Sim" must not survive the change to "Não", or a quantity would remain
    // without attachments.
    w->optANEXO[1]->setValue(true);
    EXPECT_EQ(w->txtNQUANT->Text(), "");
    EXPECT_FALSE(w->txtNQUANT->isEnabled());
    w->optANEXO[0]->setValue(true);
    EXPECT_TRUE(w->txtNQUANT->isEnabled());
}

TEST_F(EntregaTest, AFailedInsertKeepsTheStoredRowAndReportsNoSuccess) {
    // A delivery is already stored, so the window opens ready to alter it; the name "Antigo" tells
    // this row from the one typed later.
    db->entrega(12, 3);
    db->exec("UPDATE ENTRG SET DNOME='Antigo' WHERE NMUNCP=12", {});
    // A trigger refuses the new row after the old one was deleted.
    db->exec("CREATE TRIGGER recusa BEFORE INSERT ON ENTRG WHEN NEW.DNOME <> 'Antigo' "
             "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END",
             {});
    frmEntrg* w = abrir();
    w->cmdAlterar->click();
    // Emptied first so that the box holds just the typed name when it is checked at the end.
    w->txtDNOME->setText("");
    preencher(w);
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_NE(rec.prompts().first(), "Alterado com Sucesso.");
    // The database's own words reach the user inside the message.
    EXPECT_TRUE(rec.prompts().first().contains("gravação recusada"));
    // The old row is there again after the failed insert, so the delete and the insert have to
    // stand or fall together.
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(ler("DNOME").toString(), "Antigo");
    // The entry stays open with the typed values, so the user can try again without retyping.
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->txtDNOME->Text(), "José D`Ávila");
}

TEST_F(EntregaTest, CloseRecomputesTheStatusAndReturnsToTheChooser) {
    db->basicos(12, 3);
    // Takes away the one row the completed memorial is meant to lack, so that the save below is
    // what completes it.
    db->exec("DELETE FROM ENTRG", {});
    frmEntrg* w = abrir();
    w->cmdIncluir->click();
    preencher(w);
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    rec.answer(ui::vbNo); // the chooser offers the export of the complete memorial
    w->cmdContinuar->click();
    // Lets events still queued by the button run before the windows are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(db->situacao(12, 3).toLongLong(), 1);
    EXPECT_FALSE(janela());
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
    EXPECT_TRUE(rec.prompts().contains("Deseja gerar o disquete ?"));

    ui::Forms::unload(QStringLiteral("frmVTQ"));
    rec.clear();
    w = abrir();
    // Just the delete question has an answer queued. Without its delivery the memorial is
    // incomplete, and the status falls back to 0.
    rec.answer(ui::vbYes);
    w->cmdExcluir->click();
    w->cmdContinuar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(db->situacao(12, 3).toLongLong(), 0);
}

// Back along the memorial's road as stored.
TEST_F(EntregaTest, BackGoesToTheSectionTheRoadNames) {
    // The stored questions are replaced by three known ones, each switching on a different one of
    // the three flags, so a case can ask for the sections in any combination.
    db->limparPerguntas();
    db->pergunta(2, true, false, false);
    db->pergunta(3, false, true, false);
    db->pergunta(4, false, false, true);
    struct Case {
        int nsitca; // the request's company situation: the short road when named
        // One bit per answer: 1 sets SQUEST02, 2 sets SQUEST03 and 4 sets SQUEST04. Mask 6
        // therefore answers yes to the last two.
        int mascara;  // the sections its answers ask for
        const char* janela;
    } cases[] = {
        {51, 7, "frmVTQ"},
        {0, 0, "frmResduConsl"},
        {0, 1, "frmCombustivelConsl"},
        {0, 2, "frmFontesPolucArConsl"},
        {0, 3, "frmFontesPolucArConsl"},
        {0, 4, "frminvntaguar"},
        {0, 5, "frminvntaguar"},
        {0, 6, "frminvntaguar"},
        {0, 7, "frminvntaguar"},
    };
    // Back goes to the last section asked for, so the highest bit decides: masks 4 to 7 share one
    // window, 2 and 3 another. Situation 51 returns to the chooser even with mask 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.nsitca).arg(c.mascara).toStdString());
        db->exec("UPDATE EMPRSQUEST SET NSITCA=?, SQUEST02=?, SQUEST03=?, SQUEST04=? WHERE NMUNCP=12 AND NSEQNC=3",
                 {c.nsitca, (c.mascara & 1) != 0, (c.mascara & 2) != 0, (c.mascara & 4) != 0});
        frmEntrg* w = abrir();
        rec.clear();
        // Answers for boxes the window gone back to may show; the number used is not checked.
        for (int i = 0; i < 3; ++i) rec.answer(ui::vbNo);
        w->cmdVoltar->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(janela());
        EXPECT_TRUE(ui::Forms::isLoaded(QString::fromLatin1(c.janela)));
        // Every window a case can end in is unloaded, as one left over would satisfy the isLoaded
        // check of a later case.
        for (const QString& n : {QStringLiteral("frmVTQ"), QStringLiteral("frmResduConsl"),
                                 QStringLiteral("frmCombustivelConsl"), QStringLiteral("frmFontesPolucArConsl"),
                                 QStringLiteral("frminvntaguar")})
            ui::Forms::unload(n);
    }
}

TEST_F(EntregaTest, AFeeThatCannotBeComputedSaysWhyAndLeavesTheControls) {
    db->exec("UPDATE EMPRS SET CIBGE=2222222001 WHERE NMUNCP=12", {});
    // Queued before abrir() because the box appears while the window is opening.
    rec.answer(ui::vbOK);
    frmEntrg* w = abrir();
    ASSERT_EQ(rec.prompts(), QStringList{"Código da Atividade 2222222 Não Cadastrado"});
    EXPECT_EQ(rec.shown().first().style, ui::vbOKOnly);
    EXPECT_EQ(rec.shown().first().title, "Trelvisa");
    // The amount and its explanation stay empty when the fee fails, but the unit label is still
    // shown and the window opens.
    EXPECT_EQ(w->txtvrecta->Text(), "");
    EXPECT_EQ(w->Label10->Caption(), "UFESP");
    EXPECT_EQ(w->Label8->Caption(), "");
}

} // namespace

namespace {

// Characters the transfer file cannot carry (outside Windows-1252, and its separator "¬") never
// reach a stored box, typed key by key or pasted; the name is stored with what remains.
TEST_F(EntregaTest, TheNameTakesOnlyWhatTheTransferFileCanCarry) {
    frmEntrg* w = abrir();
    w->cmdIncluir->click();
    preencher(w);
    // The first three characters must be dropped and the last two kept, which also shows that the
    // filter lets non-ASCII characters through.
    const QString texto = QStringLiteral("中文¬€é");
    const std::function<void()> entradas[] = {
        [&] {
            for (QChar c : texto) {
                // The key code is 0 and the character travels as the event's text, so this
                // exercises the filter on text and not on key codes.
                QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w->txtDNOME, &tecla);
            }
        },
        [&] {
            // A paste brings the whole text in one step, without a key event per character, so it
            // needs filtering of its own.
            QGuiApplication::clipboard()->setText(texto);
            QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(w->txtDNOME, &colar);
        },
    };
    for (const auto& entrada : entradas) {
        w->txtDNOME->setText(QString());
        entrada();
        EXPECT_EQ(w->txtDNOME->Text(), QStringLiteral("€é"));
    }
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso."});
    EXPECT_EQ(ler("DNOME").toString(), QStringLiteral("€é"));
}

// The delivery is the last row a complete memorial needs: its save marks the memorial complete
// (1) at once, and its delete, on an exported memorial, marks it incomplete (0), each with the
// write.
TEST_F(EntregaTest, SaveAndDeleteMarkTheStatusTheMemorialIsLeftWith) {
    // With these rows in place the delivery is the one thing missing, so the status after the save
    // depends on it alone.
    db->materia(12, 3, 'M');
    db->materia(12, 3, 'P');
    db->maquina(12, 3);
    db->residuo(12, 3);
    const auto situacao = [&] { return db->situacao(12, 3).toLongLong(); };
    frmEntrg* w = abrir();
    w->cmdIncluir->click();
    preencher(w);
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso."});
    EXPECT_EQ(situacao(), 1);

    // Set behind the window's back: 2 stands for exported, and the delete must bring it down to 0
    // rather than leave it.
    db->exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 12", {});
    rec.clear();
    rec.answer(ui::vbYes);
    w->cmdExcluir->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(situacao(), 0);
}

// "Alterar" then "&Ok" on an exported memorial: with nothing changed nothing is written, no box
// is shown and the memorial stays exported, the window back to its stored row; a change is saved
// and brings the memorial back among those to export.
TEST_F(EntregaTest, AnAlterationThatChangesNothingWritesNothing) {
    db->materia(12, 3, 'M');
    db->materia(12, 3, 'P');
    db->maquina(12, 3);
    db->residuo(12, 3);
    // The whole row as one text. quote() writes NULL differently from an empty text or a zero, so
    // a change between them is noticed.
    const auto linha = [&] {
        return db->campo("SELECT quote(AINFRM)||'|'||quote(DNOME)||'|'||quote(DCARGO)||'|'||quote(NRG)||'|'||"
                         "quote(NDDD)||'|'||quote(NTELFN)||'|'||quote(IANEXO)||'|'||quote(NQUANT)||'|'||rowid "
                         "FROM ENTRG WHERE NMUNCP=12 AND NSEQNC=3",
                         {})
            .toString();
    };
    const struct {
        const char* nome;
        const char* telefone;
        bool anexo;
        // Text typed over the stored position before "&Ok".
        const char* novoCargo; // nullptr: nothing changed
        // The messages expected from the second "&Ok", none when nothing was changed.
        QStringList caixas;
        qint64 situacao;
        bool semData = false; // stored without a date, as a file's "Null" is imported
    } casos[] = {
        {"seven digits, no attachment, unchanged", "1234567", false, nullptr, {}, 2},
        {"eight digits, attachments, unchanged", "23456789", true, nullptr, {}, 2},
        {"stored without a date, unchanged", "1234567", false, nullptr, {}, 2, true},
        {"the position changed", "1234567", false, "Gerente", {"Alterado com Sucesso."}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case stores its row through the window, so the comparison is with values the window
        // itself wrote.
        db->exec("DELETE FROM ENTRG", {});
        frmEntrg* w = abrir();
        w->cmdIncluir->click();
        preencher(w, QString::fromLatin1(c.telefone), c.anexo);
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        ASSERT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso."});
        w->Unload();
        // Comes after the save, which sets the status to 1. A later 2 then proves that the
        // unchanged "&Ok" did not touch it.
        db->exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 12", {});
        // The window holds a date in gAinfrm while the row has none; that difference alone must
        // not count as a change.
        if (c.semData) db->exec("UPDATE ENTRG SET AINFRM = NULL", {});
        const QString antes = linha();

        w = abrir();
        w->cmdAlterar->click();
        if (c.novoCargo) {
            w->txtDCARGO->setText(QString());
            w->txtDCARGO->typeText(QString::fromLatin1(c.novoCargo));
        }
        rec.clear();
        // An answer is queued just for the case that expects a box.
        if (!c.caixas.isEmpty()) rec.answer(ui::vbOK);
        w->cmdOk->click();
        // Joined into one text so that a failure prints the messages in readable form.
        EXPECT_EQ(rec.prompts().join(QLatin1Char('|')).toStdString(), c.caixas.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(db->situacao(12, 3).toLongLong(), c.situacao);
        if (!c.novoCargo) {
            EXPECT_EQ(linha(), antes);
        }
        // Whether or not something was written, "&Ok" ends the alteration and leaves the window
        // ready for another.
        EXPECT_FALSE(w->fra3->isEnabled());
        EXPECT_FALSE(w->cmdOk->isEnabled());
        EXPECT_TRUE(w->cmdAlterar->isEnabled());
        EXPECT_TRUE(w->cmdContinuar->isEnabled());
        w->Unload();
    }
}

} // namespace

// The request window: loading, the activity search, the registration number, the save and the
// ways out.
#include "tests/request/request_fixture.h"

#include "core/caixas.h"
#include "core/situacao.h"
#include "platform/controls.h"
#include "tests/support/controles_declarados.h"

namespace requesttest {
namespace {

const QString kObrigatorio = QStringLiteral("Preenchimento Obrigatório do Número do Cadastro na KESTRO");
const QString kSelecionar = QStringLiteral("Selecionar uma das opções para este campo");
const QString kInvalido = QStringLiteral("Número do Cadastro na KESTRO Inválido");
const QString kCodigoInvalido = QStringLiteral("Código de Cadastro Inválido");

using ObjtvTest = RequestFixture;

// ---------------------------------------------------------------- loading

TEST_F(ObjtvTest, NewMemorialOpensAsARenewalWithNothingChosen) {
    // Called without a key, this opens the window for a memorial that has no stored request.
    frmObjtv* w = abrirSolicitacao();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Motivo da Solicitação"));
    EXPECT_EQ(w->txtCNAEbusca->Text(),
              QStringLiteral("(Digite trecho da descrição da Atividade da sua Empresa e Clique em Buscar)"));
    // The whole hint is selected and the box has the focus, so the first key typed replaces it.
    EXPECT_EQ(w->txtCNAEbusca->SelLength(), w->txtCNAEbusca->Text().size());
    EXPECT_TRUE(w->txtCNAEbusca->hasFocus());
    EXPECT_FALSE(ui::Visible(w->cmbCNAEbusca));
    EXPECT_TRUE(w->optobjto[4]->Value());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ui::Enabled(w->optobjto[i])) << i;
    for (ui::CheckBox* c : {w->chknovoestbl, w->chkamplc, w->chkequpm, w->chkrefrmmodfc}) {
        EXPECT_EQ(c->Value(), 0);
        EXPECT_FALSE(ui::Enabled(c));
    }
    EXPECT_FALSE(ui::Enabled(w->framefinld));
    EXPECT_TRUE(w->optAltrcN->Value());
    // Neither answer is preset here, unlike the address question above, which starts at "No". OK
    // can therefore demand this one from a user who has touched nothing.
    EXPECT_FALSE(w->optMEEPPS->Value() || w->optMEEPPN->Value());
    EXPECT_TRUE(w->txtnMuncp->Text().isEmpty() && !w->txtnMuncp->Locked() && ui::Enabled(w->txtnMuncp));
    // OK and Cancel are off while Close is on. fAlterou swaps the three once something differs
    // from the state at loading.
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdCancl->isEnabled());
    EXPECT_TRUE(w->cmdfechr->isEnabled());
    EXPECT_EQ(w->cmdfechr->Caption(), QStringLiteral("Fechar"));
    EXPECT_FALSE(w->mExisteQuest);
    // The situations offered: 4 and 50 to 59, by description.
    QStringList situacoes;
    for (int i = 0; i < w->cmbProcsIndstN->ListCount(); ++i)
        situacoes << w->cmbProcsIndstN->List(i);
    EXPECT_EQ(situacoes, (QStringList{"Desativada", "Em implantação", "Paralisada temporariamente"}));
    // The list carries the situation's code beside its text; 50 is the value the stored-request
    // tests write to NSITCA.
    EXPECT_EQ(w->cmbProcsIndstN->ItemData(0), 50);
}

TEST_F(ObjtvTest, StoredRenewalKeepsItsPurposesAndAnswers) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // These columns are what the window turns back into ticks: the enlargement with its "No"
    // answer and situation 50, the micro-enterprise "Yes" and the changed address "Yes".
    exec("UPDATE EMPRSQUEST SET NAMPLC=3, NSITCA=50, SMICROEPP=1, SENDRCALTRD=1 WHERE NMUNCP=150");
    exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=50 WHERE NMUNCP=150");
    frmObjtv* w = abrirSolicitacao(150, 15);
    EXPECT_TRUE(w->mExisteQuest);
    EXPECT_EQ(w->cmdfechr->Caption(), QStringLiteral("Continuar"));
    EXPECT_EQ(w->cmbCNAEbusca->Text(), QStringLiteral("Fabricação de estruturas metálicas"));
    EXPECT_TRUE(ui::Visible(w->cmbCNAEbusca));
    EXPECT_EQ(w->chkamplc->Value(), 1);
    // A renewal shows the stored purpose but does not let it be changed, so the box is ticked and
    // disabled at once.
    EXPECT_FALSE(ui::Enabled(w->chkamplc));
    EXPECT_TRUE(w->optProcsIndstN->Value());
    EXPECT_EQ(w->cmbProcsIndstN->Text(), QStringLiteral("Desativada"));
    EXPECT_TRUE(w->optMEEPPS->Value());
    EXPECT_TRUE(w->optAltrcS->Value());
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("150"));
    // The sequence is stored as the number 15 and shown padded to six digits.
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("000015"));
    EXPECT_TRUE(w->txtnMuncp->Locked());
    EXPECT_FALSE(ui::Enabled(w->txtnSeqnc));
    EXPECT_FALSE(w->cmdOk->isEnabled());
    // Loading records the W of the stored activity as the starting value. Picking an activity
    // later sets mCnaeWAtual and leaves this one alone.
    EXPECT_EQ(w->mCnaeWInicial.toDouble(), 2.5);
    EXPECT_EQ(gCcnae.toString(), QStringLiteral("2511000"));
    // Activation puts the hint back and hands the description on.
    EXPECT_EQ(w->txtCNAEbusca->Text(),
              QStringLiteral("(Para alterar a Atividade, digite parte da descrição da "
                             "Atividade da sua Empresa e Clique em Buscar)"));
    EXPECT_EQ(gDcnae.toString(), QStringLiteral("Fabricação de estruturas metálicas"));
    EXPECT_TRUE(rec.shown().isEmpty());
}

TEST_F(ObjtvTest, StoredOtherObjectEndsAsRenewalWithoutItsPurposes) {
    // Differs from the stored renewal in its object. Both have a purpose and a changed address in
    // the table, but only the renewal gets them back on screen.
    memorial(150, 15, QStringLiteral("LP"));
    exec("UPDATE EMPRSQUEST SET NEQUPMNOVO=5, SENDRCALTRD=1 WHERE NMUNCP=150");
    frmObjtv* w = abrirSolicitacao(150, 15);
    EXPECT_TRUE(w->optobjto[4]->Value());
    EXPECT_EQ(w->chkequpm->Value(), 0);
    EXPECT_TRUE(w->optAltrcN->Value());
}

TEST_F(ObjtvTest, ProvisionalKeyShowsEmptyLockedNumberBoxes) {
    // The key 100/0 stands for a memorial without a number yet, so neither part is displayed,
    // though the boxes are locked as for any stored memorial.
    memorial(100, 0, QStringLiteral("RENOVAÇÃO"));
    frmObjtv* w = abrirSolicitacao(100, 0);
    EXPECT_TRUE(w->txtnMuncp->Text().isEmpty());
    EXPECT_TRUE(w->txtnSeqnc->Text().isEmpty());
    EXPECT_TRUE(w->txtnMuncp->Locked());
}

TEST_F(ObjtvTest, ActivityCodeWithALeadingZeroIsShownAgain) {
    // The code is kept as a number, so 0123456007 arrives as 123456007. The window pads it to ten
    // digits, and gCcnae takes the first seven, 0123456.
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"), QDate(2023, 8, 1), true, 123456007.0);
    frmObjtv* w = abrirSolicitacao(150, 15);
    EXPECT_EQ(w->cmbCNAEbusca->Text(), QStringLiteral("Cultivo de arroz irrigado"));
    EXPECT_EQ(w->lstCNAEbusca->Text(), QStringLiteral("0123456007"));
    EXPECT_EQ(gCcnae.toString(), QStringLiteral("0123456"));
}

// A stored activity the sample dictionary lacks (the agency's, an imported memorial's) is shown by
// its stored description and kept: "OK" takes it back as stored.
TEST_F(ObjtvTest, AnActivityTheDictionaryLacksIsKeptAsStored) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"), QDate(2023, 8, 1), true, 9999999001.0);
    frmObjtv* w = abrirSolicitacao(150, 15);
    EXPECT_EQ(w->cmbCNAEbusca->Text(), QStringLiteral("Fabricação de estruturas metálicas"));
    EXPECT_EQ(w->lstCNAEbusca->Text(), QStringLiteral("9999999001"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    rec.clear();
    // The boxes that OK may show are not under test here, so several answers are queued and only
    // the absence of the activity message is checked.
    for (int i = 0; i < 4; ++i)
        rec.answer(ui::vbYes);
    w->cmdOk_Click();
    EXPECT_FALSE(rec.prompts().contains(QStringLiteral("Preencher a atividade da empresa")))
        << rec.prompts().join(" | ").toStdString();
    // Read as a double because 9999999001 does not fit in a 32-bit integer.
    EXPECT_EQ(ler("SELECT CIBGE FROM EMPRS WHERE NMUNCP=150 AND NSEQNC=15").toDouble(), 9999999001.0);
}

// ---------------------------------------------------------------- activity search

TEST_F(ObjtvTest, SearchFindsPartOfTheDescriptionAndPickingKeepsItsCode) {
    frmObjtv* w = abrirSolicitacao();
    // Capitals on purpose: the descriptions hold the word in small letters and must still be
    // found.
    w->txtCNAEbusca->setText(QStringLiteral("ESTRUTURAS"));
    w->cmdBusca_Click();
    w->cmbCNAEbusca->hidePopup();
    ASSERT_EQ(w->cmbCNAEbusca->ListCount(), 2); // level 4 only, sub-codes in order
    // The two lists run in parallel: row i of lstCNAEbusca holds the code for row i of
    // cmbCNAEbusca. The order matters, because the code is the only way to tell rows with the same
    // description apart.
    EXPECT_EQ(w->lstCNAEbusca->List(0), QStringLiteral("2511000001"));
    EXPECT_EQ(w->lstCNAEbusca->List(1), QStringLiteral("2511000002"));
    // A search selects nothing by itself, even when it has results; the activity changes only when
    // a row is picked.
    EXPECT_EQ(w->cmbCNAEbusca->ListIndex(), -1);

    w->cmbCNAEbusca->setListIndex(1);
    EXPECT_EQ(w->txtCNAEbusca->Text(), QStringLiteral("Fabricação de estruturas metálicas"));
    EXPECT_EQ(w->lstCNAEbusca->ListIndex(), 1);
    EXPECT_EQ(w->mSpreviconcm, QStringLiteral("S"));
    EXPECT_TRUE(w->mCnaeWAtual.toString().isEmpty()); // W is Null
    EXPECT_TRUE(w->optobjto[4]->Value());
    EXPECT_FALSE(ui::Enabled(w->optobjto[0]) || ui::Enabled(w->optobjto[2]));

    // Going back to the first row has to clear the "S" left by the second and replace its null W
    // with 2.5. Values left over from the previous pick would belong to another activity.
    w->cmbCNAEbusca->setListIndex(0);
    EXPECT_TRUE(w->mSpreviconcm.isEmpty());
    EXPECT_EQ(w->mCnaeWAtual.toDouble(), 2.5);
    EXPECT_TRUE(w->mCnaeWInicial.toString().isEmpty()); // only loading sets it
}

TEST_F(ObjtvTest, SearchTextIsTextWhateverItHolds) {
    frmObjtv* w = abrirSolicitacao();
    // Typed, an apostrophe becomes a backquote.
    w->txtCNAEbusca->setText(QString());
    // Only typing converts the apostrophe. Text put in with setText, as the table below does,
    // keeps it and has to be searched for as it is.
    w->txtCNAEbusca->typeText(QStringLiteral("d'á"));
    EXPECT_EQ(w->txtCNAEbusca->Text(), QStringLiteral("d`á"));

    // Taken as SQL wildcards, "%" would match every description and "a_r" would match the "arr" of
    // "arroz". As plain text the first finds only the description with a percent sign and the
    // second finds none. Quotes likewise have to stay inside the searched text.
    struct Caso {
        QString busca;
        QStringList achadas;
    } casos[] = {
        {QStringLiteral("d'água"), {QStringLiteral("Captação d'água para abastecimento")}}, // pasted
        {QStringLiteral("50%"), {QStringLiteral("Panificação com 50% de produção própria")}},
        {QStringLiteral("%"), {QStringLiteral("Panificação com 50% de produção própria")}},
        {QStringLiteral("a_r"), {}},
        {QStringLiteral("arroz' OR '1'='1"), {}},
        {QStringLiteral("(Digite trecho da descrição da Atividade da sua Empresa e Clique em Buscar)"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.busca.toStdString());
        rec.clear();
        // Only a search without results shows a box, so only then is an answer queued.
        if (c.achadas.isEmpty()) rec.answer(ui::vbOK);
        w->txtCNAEbusca->setText(c.busca);
        w->cmdBusca_Click();
        w->cmbCNAEbusca->hidePopup();
        QStringList achadas;
        for (int i = 0; i < w->cmbCNAEbusca->ListCount(); ++i)
            achadas << w->cmbCNAEbusca->List(i);
        EXPECT_EQ(achadas, c.achadas);
        EXPECT_EQ(rec.prompts(), c.achadas.isEmpty()
                                     ? QStringList{QStringLiteral("Não há atividade para esta busca")}
                                     : QStringList{});
    }
}

TEST_F(ObjtvTest, SearchWithTheBareHintSearchesNothing) {
    frmObjtv* w = abrirSolicitacao();
    // Fills both lists first, so that finding them empty afterwards shows the search cleared them.
    escolherAtividade(w, QStringLiteral("arroz"));
    // This wording is not that of the opening hint, which says "trecho" and "Clique". The opening
    // hint is searched as ordinary text and ends in the "not found" message; this one empties the
    // lists without a word.
    w->txtCNAEbusca->setText(
        QStringLiteral("(Digite parte da descrição da Atividade da sua Empresa e clique em Buscar)"));
    w->cmdBusca_Click();
    EXPECT_EQ(w->cmbCNAEbusca->ListCount(), 0);
    EXPECT_EQ(w->lstCNAEbusca->ListCount(), 0);
    EXPECT_TRUE(ui::Visible(w->cmbCNAEbusca));
    EXPECT_TRUE(rec.shown().isEmpty());
}

// ---------------------------------------------------------------- registration number

TEST_F(ObjtvTest, NumberBoxesTakeDigitsOnly) {
    frmObjtv* w = abrirSolicitacao();
    // Letters, spaces, signs, separators and Enter are dropped one by one, leaving 123.
    w->txtnSeqnc->typeText(QStringLiteral("1a -2.,3+\r"));
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("123"));
    w->txtnSeqnc->typeText(QStringLiteral("\b"));
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("12"));
    // Added to the 12 already there, the digits would make 1234567; the seventh is not taken.
    w->txtnSeqnc->typeText(QStringLiteral("34567"));
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("123456")); // at most 6
}

TEST_F(ObjtvTest, MunicipalityIsCheckedAsItsThirdDigitArrives) {
    // The accepted values are 100 by itself and the range with ends 150 and 794. 101, 120 and 149
    // fall in the gap between them, and 099 and 795 lie just outside.
    struct Caso {
        const char* digitado;
        bool valido;
    } casos[] = {{"100", true},  {"150", true},  {"794", true},  {"099", false},
                 {"101", false}, {"149", false}, {"795", false}, {"120", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        frmObjtv* w = abrirSolicitacao();
        rec.clear();
        if (!c.valido) rec.answer(ui::vbOK);
        w->txtnMuncp->setFocus();
        w->txtnMuncp->typeText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(rec.prompts(), c.valido ? QStringList{} : QStringList{kInvalido});
        // A valid municipality moves the cursor on to the sequence; a wrong one keeps it.
        EXPECT_TRUE((c.valido ? static_cast<QWidget*>(w->txtnSeqnc) : w->txtnMuncp)->hasFocus());
        bool cancel = false;
        // The direct call below checks the same value a second time and shows the box again, so
        // another answer is needed. It must also set cancel, which is what holds the focus.
        if (!c.valido) rec.answer(ui::vbOK);
        w->txtnMuncp_Validate(cancel);
        EXPECT_EQ(cancel, !c.valido);
        ui::Forms::unload(QStringLiteral("frmObjtv"));
    }
}

TEST_F(ObjtvTest, SequenceIsPaddedAndItsCheckDigitVerified) {
    // The text is padded before it is judged, so even a refused 11 is left as 000011. An empty box
    // stays empty and may be left, while 0 becomes 000000 and is refused.
    struct Caso {
        const char* digitado;
        const char* fica;
        bool valido;
    } casos[] = {{"15", "000015", true},
                 {"11", "000011", false},
                 {"20", "000020", true},
                 {"123450", "123450", true},
                 {"123451", "123451", false},
                 {"0", "000000", false},
                 {"", "", true}};
    // One window serves all the cases, because each overwrites the box and calls its check
    // directly without moving the focus.
    frmObjtv* w = abrirSolicitacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        rec.clear();
        if (!c.valido) rec.answer(ui::vbOK);
        w->txtnSeqnc->setText(QString::fromLatin1(c.digitado));
        bool cancel = false;
        w->txtnSeqnc_Validate(cancel);
        EXPECT_EQ(w->txtnSeqnc->Text(), QString::fromLatin1(c.fica));
        EXPECT_EQ(cancel, !c.valido);
        EXPECT_EQ(rec.prompts(), c.valido ? QStringList{} : QStringList{kInvalido});
    }
}

TEST_F(ObjtvTest, LeavingAWrongSequenceKeepsTheFocusUntilItIsRight) {
    frmObjtv* w = abrirSolicitacao();
    w->txtnSeqnc->setFocus();
    w->txtnSeqnc->typeText(QStringLiteral("11"));
    rec.answer(ui::vbOK);
    // Moving the focus away is what sets off the check. Its refusal brings the focus back to the
    // number, already padded.
    w->optMEEPPS->setFocus();
    EXPECT_EQ(rec.prompts(), QStringList{kInvalido});
    EXPECT_TRUE(w->txtnSeqnc->hasFocus());
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("000011"));

    w->txtnSeqnc->setText(QStringLiteral("15"));
    w->optMEEPPS->setFocus();
    EXPECT_TRUE(w->optMEEPPS->hasFocus());
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("000015"));
    EXPECT_TRUE(w->cmdOk->isEnabled()); // the box's focus loss ran the change check
    // The recorder was not cleared in between, so the one box is the first refusal and the
    // corrected number added none.
    EXPECT_EQ(rec.shown().size(), 1);
}

TEST_F(ObjtvTest, LockedNumberBoxesAreNeverChecked) {
    memorial(150, 11, QStringLiteral("RENOVAÇÃO")); // a check digit that would be refused
    frmObjtv* w = abrirSolicitacao(150, 11);
    bool cancel = false;
    // Called directly, since the user could not edit these boxes. The same cancel goes through
    // both calls, so either of them setting it would fail the test.
    w->txtnSeqnc_Validate(cancel);
    w->txtnMuncp_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(rec.shown().isEmpty());
}

// ---------------------------------------------------------------- change tracking and the ways out

TEST_F(ObjtvTest, ChangeTrackingFollowsTheSnapshot) {
    frmObjtv* w = abrirSolicitacao();
    w->optMEEPPN->setValue(true); // no change: only "Sim" is tracked
    w->fAlterou();
    EXPECT_FALSE(w->cmdOk->isEnabled());
    w->optMEEPPS->setValue(true);
    EXPECT_FALSE(w->cmdOk->isEnabled()); // shows when the focus leaves
    // Stands in for a control losing the focus, the moment at which the buttons are brought up to
    // date.
    w->fAlterou();
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdCancl->isEnabled());
    EXPECT_FALSE(w->cmdfechr->isEnabled());
    // Going back from "Sim" turns OK off again: the present state is compared with the one at
    // loading, and no flag stays set once something has been touched.
    w->optMEEPPN->setValue(true);
    w->fAlterou();
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechr->isEnabled());
}

TEST_F(ObjtvTest, FecharAndCancelarWriteNothing) {
    frmObjtv* w = abrirSolicitacao();
    w->cmdfechr->click();
    EXPECT_EQ(solicitacao(), nullptr);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));

    w = abrirSolicitacao();
    // The request is complete and its number is valid, so the empty table afterwards is due to
    // Cancel and not to a refusal.
    preencher(w, QStringLiteral("150"), QStringLiteral("000015"));
    w->cmdCancl->click();
    EXPECT_EQ(solicitacao(), nullptr);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM EMPRS").toLongLong(), 0);

    // A memorial that has its request goes back to the questionnaire.
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    w = abrirSolicitacao(150, 15);
    w->optMEEPPS->setValue(true);
    w->fAlterou();
    // A deliberately wrong W, so that 2.5 afterwards can only mean that Cancel put back the stored
    // activity's value.
    gCnaeW = 99;
    w->cmdCancl->click();
    EXPECT_EQ(gCnaeW.toDouble(), 2.5);
    EXPECT_NE(questionario(), nullptr);
}

TEST_F(ObjtvTest, ContinuarHandsTheStoredRequestOn) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    exec("UPDATE EMPRSQUEST SET NAMPLC=3, NSITCA=50, SMICROEPP=1 WHERE NMUNCP=150");
    exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=50 WHERE NMUNCP=150");
    frmObjtv* w = abrirSolicitacao(150, 15);
    w->cmdfechr->click();
    EXPECT_EQ(solicitacao(), nullptr);
    EXPECT_TRUE(Estrada_Curta(Estrada_Atual()));
    EXPECT_EQ(gDobjto.toString(), QStringLiteral("RENOVAÇÃO"));
    EXPECT_TRUE(gSmicroepp.toBool());
    EXPECT_EQ(gCnaeW.toDouble(), 2.5);
    // Continue leads to the registration window, whereas Cancel on a stored memorial opens the
    // questionnaire; the last check confirms that the questionnaire stays closed.
    ui::Form* cadastro = ui::Forms::loaded(QStringLiteral("frmVTQCadast"));
    ASSERT_NE(cadastro, nullptr);
    EXPECT_TRUE(cadastro->Visible());
    EXPECT_EQ(questionario(), nullptr);
}

// ---------------------------------------------------------------- OK: the checks

// The OK asks the window's declarations (core/caixas_solicitacao.cpp) in the order of its boxes:
// the first that refuses says so in the box's own words, with the focus in that box; nothing is
// stored. The number's key is checked after them.
TEST_F(ObjtvTest, OkChecksInOrderAndKeepsTheFocusOnTheField) {
    // preparar brings a new window to the point where the named box is the first to be refused,
    // and foco is the objectName of the control that must then have the focus.
    struct Caso {
        const char* nome;
        std::function<void(frmObjtv*)> preparar;
        QString mensagem;
        const char* foco;
    } casos[] = {
        {"no activity", [](frmObjtv* w) { w->txtnMuncp->setText("150"); },
         QStringLiteral("Preencher a atividade da empresa"), "txtCNAEbusca"},
        {"no object",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             // Renewal is chosen from the start and the other objects are disabled, so a request
             // without an object has to be built by hand. The frame and a button are enabled
             // because Qt gives no focus to a disabled control.
             w->optobjto[4]->setValue(false);
             w->frameobjto->setEnabled(true);
             w->optobjto[0]->setEnabled(true);
         },
         QStringLiteral("Preencher este campo"), "optobjto"},
        {"no purpose for a licence",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             // The purposes are demanded of an object that is not a renewal, so another one is
             // enabled and chosen. The purpose box itself is enabled so that it can receive the
             // focus.
             w->optobjto[0]->setEnabled(true);
             w->optobjto[0]->setValue(true);
             w->framefinld->setEnabled(true);
             w->chknovoestbl->setEnabled(true);
         },
         kSelecionar, "chknovoestbl"},
        {"new establishment without its building",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->framefinld->setEnabled(true); // the purposes, as for an object that is no renewal
             w->chknovoestbl->setValue(ui::vbChecked);
         },
         QStringLiteral("Selecionar uma das opções para Novo Estabelecimento"), "optEdifcExistS"},
        {"enlargement without its answer",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->framefinld->setEnabled(true);
             w->chkamplc->setValue(ui::vbChecked);
         },
         kSelecionar, "optProcsIndstS"},
        {"enlargement of another activity without the situation",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->framefinld->setEnabled(true);
             w->chkamplc->setValue(ui::vbChecked);
             // Answering "No" is what makes the situation compulsory; the case before this one
             // stops earlier, at the missing answer.
             w->optProcsIndstN->setValue(true);
         },
         kSelecionar, "cmbProcsIndstN"},
        {"no number", [](frmObjtv* w) { escolherAtividade(w, "arroz"); }, kObrigatorio, "txtnMuncp"},
        // The "OK" tells a number not given and a wrong one apart (a box left says kInvalido for both).
        {"municipality 99",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("99");
             w->txtnSeqnc->setText("000015");
         },
         kObrigatorio, "txtnMuncp"},
        {"municipality 120",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             // A third digit reaching an open box is checked at once, while a locked box is not
             // checked. The lock lets the value in quietly, and it is released so that the refusal
             // comes from OK.
             w->txtnMuncp->setLocked(true);
             w->txtnMuncp->setText("120");
             w->txtnMuncp->setLocked(false);
             w->txtnSeqnc->setText("000015");
         },
         kObrigatorio, "txtnMuncp"},
        {"sequence empty",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
         },
         kObrigatorio, "txtnSeqnc"},
        // Before the micro-enterprise answer: the boxes' order.
        {"municipality 795",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             // Typed with its message answered: the box keeps it.
             w->txtnMuncp->setLocked(true);
             // OK words this refusal differently from that of 120: 795 is an invalid code, whereas
             // 120 counts as a number not given.
             w->txtnMuncp->setText("795");
             w->txtnMuncp->setLocked(false);
             w->txtnSeqnc->setText("000015");
         },
         kCodigoInvalido, "txtnMuncp"},
        {"wrong check digit",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
             w->txtnSeqnc->setText("123451");
         },
         kCodigoInvalido, "txtnSeqnc"},
        {"sequence of zeros",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
             w->txtnSeqnc->setText("000000");
         },
         kObrigatorio, "txtnSeqnc"},
        {"no micro-enterprise answer",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
             w->txtnSeqnc->setText("000015");
         },
         kSelecionar, "optMEEPPS"},
        {"no answer about the address",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
             w->txtnSeqnc->setText("000015");
             w->optMEEPPS->setValue(true);
             // The "No" is preset, so it has to be cleared for the question to be unanswered.
             // Everything before it is filled in, which makes this the first refusal.
             w->optAltrcN->setValue(false);
         },
         kSelecionar, "optAltrcS"},
        {"a number already registered",
         [](frmObjtv* w) {
             escolherAtividade(w, "arroz");
             w->txtnMuncp->setText("150");
             // 000020 has a valid check digit, so the number passes its own rule and only the
             // search for an existing registration can refuse it.
             w->txtnSeqnc->setText("000020");
             w->optMEEPPS->setValue(true);
         },
         QStringLiteral("Tentativa de Cadastrar Empresa Já Cadastrada"), "txtnSeqnc"},
    };
    // Stored before the loop for the duplicate case. The other cases use different sequences or
    // none, so this row does not affect them.
    exec("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (150, 20)");
    exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC) VALUES (150, 20)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        frmObjtv* w = abrirSolicitacao();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        c.preparar(w);
        // Drops whatever the preparation may have shown, so that the prompts compared below come
        // from OK alone.
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk_Click();
        // The whole list is joined before the comparison, so a second message after the first
        // would fail the test as well.
        EXPECT_EQ(rec.prompts().join(" | ").toStdString(), c.mensagem.toStdString());
        ASSERT_FALSE(rec.shown().isEmpty());
        EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
        EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && foco->objectName() == QLatin1String(c.foco))
            << "focus on " << (foco ? foco->objectName().toStdString() : std::string("nothing"));
        EXPECT_EQ(solicitacao(), w);
        ui::Forms::unload(QStringLiteral("frmObjtv"));
    }
    // Counts EMPRSQUEST because the duplicate row was put in the other two tables; here any row at
    // all would come from a refused request.
    EXPECT_EQ(ler("SELECT COUNT(*) FROM EMPRSQUEST").toLongLong(), 0);
}

// Every control of the request a user can type into or choose from, for a new memorial and a
// stored one, is a declared box (core/caixas_solicitacao.cpp) or stores nothing, for the reason its
// list gives (tests/support/controles_declarados.h); so is every box of the questionnaire that
// follows it.
TEST_F(ObjtvTest, EveryControlIsDeclaredOrStoresNothing) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // Zero opens a new memorial and 150 the stored one, because the window locks, fills and shows
    // different controls for each.
    for (const qint32 n : {0, 150}) {
        SCOPED_TRACE(n == 0 ? "inclusão" : "alteração");
        frmObjtv* w = abrirSolicitacao(n, n == 0 ? 0 : 15);
        EXPECT_EQ(testsupport::Controles_Sem_Declaracao(w, caixas::Caixas_Solicitacao()), QStringList());
        EXPECT_EQ(testsupport::Sem_Controle(w), QStringList());
        ui::Forms::unload(QStringLiteral("frmObjtv"));
    }
    // The questionnaire: each of its ticks is the declared box of its answer.
    gNmuncp = 150;
    // The questionnaire's key is passed in the two globals, so both are set before the window is
    // fetched.
    gNseqnc = 15;
    auto* q = ui::Forms::get(QStringLiteral("frmQuest"));
    q->Show();
    testsupport::processEvents();
    EXPECT_EQ(testsupport::Controles_Sem_Declaracao(q, caixas::Caixas_Solicitacao()), QStringList());
    EXPECT_EQ(testsupport::Sem_Controle(q), QStringList());
    ui::Forms::unload(QStringLiteral("frmQuest"));
}

// The two boxes of the registration number against their declared rule (core/caixas): each value
// typed into its box (the other one right) and the box left shows what the rule says of what the
// box holds when it is left, or nothing; "Ok" stores the request under a number the rule takes and stores nothing
// under one it refuses.
TEST_F(ObjtvTest, TheNumberBoxesRefuseWhatTheirDeclarationRefuses) {
    // Each case names the column whose box is typed into; the other number is filled in correctly
    // later. "Null" is typed as letters, which these boxes drop, so it ends up as an empty box.
    struct Caso {
        const char* coluna;
        const char* digitado;
    } casos[] = {{"NMUNCP", ""},       {"NMUNCP", "0"},     {"NMUNCP", "Null"}, {"NMUNCP", "99"},
                 {"NMUNCP", "100"},    {"NMUNCP", "101"},   {"NMUNCP", "149"},  {"NMUNCP", "150"},
                 {"NMUNCP", "794"},    {"NMUNCP", "795"},   {"NSEQNC", ""},     {"NSEQNC", "0"},
                 {"NSEQNC", "Null"},   {"NSEQNC", "15"},    {"NSEQNC", "16"},   {"NSEQNC", "999999"},
                 {"NSEQNC", "999990"}, {"NSEQNC", "123450"}};
    // Counts the requests stored, for the check after the loop.
    int gravados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " <- " + c.digitado);
        // The tables are emptied for each case, because several of them use the number 150/000015
        // and a row left by one would make the next a duplicate.
        exec("DELETE FROM EMPRSQUEST");
        exec("DELETE FROM EMPRSINVNT");
        exec("DELETE FROM EMPRS");
        const bool municipio = QLatin1String(c.coluna) == QLatin1String("NMUNCP");
        const caixas::Caixa* caixa =
            caixas::Da_Coluna(QStringLiteral("EMPRSQUEST"), QString::fromLatin1(c.coluna));
        ASSERT_NE(caixa, nullptr);
        frmObjtv* w = abrirSolicitacao();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        QCoreApplication::processEvents();
        ui::TextBox* box = municipio ? w->txtnMuncp : w->txtnSeqnc;
        rec.clear();
        // One refusal can show its box more than once, as the third digit arrives and again when
        // the box is left, so spare answers are queued.
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        box->setFocus();
        box->typeText(QString::fromLatin1(c.digitado));
        w->optMEEPPS->setFocus();
        // Read after the box is left, because that is when it is padded: 15 typed is 000015 here,
        // and the rule is asked about that text.
        const QString texto = box->Text();
        // An empty box may be left without a message, so the rule is not asked about it. OK still
        // demands the number, as the row count below shows.
        const std::optional<caixas::Aviso> aviso =
            texto.trimmed().isEmpty() ? std::nullopt : caixas::Conferir_Ao_Sair(*caixa, texto);
        const std::optional<QString> esperado = aviso ? std::optional<QString>(aviso->mensagem) : std::nullopt;
        QStringList vistos = rec.prompts();
        if (esperado) {
            ASSERT_FALSE(vistos.isEmpty());
            // The number of boxes is left open, but each must carry the words the declaration
            // gives.
            EXPECT_EQ(vistos, QStringList(vistos.size(), *esperado));
            EXPECT_TRUE(box->hasFocus());
        } else {
            EXPECT_EQ(vistos, QStringList());
        }
        // The rest of the request filled, the other number right.
        preencher(w, municipio ? texto : QStringLiteral("150"), municipio ? QStringLiteral("000015") : texto);
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        w->cmdOk_Click();
        const qint64 linhas = ler("SELECT COUNT(*) FROM EMPRSQUEST").toLongLong();
        // Two reasons for storing nothing: the rule refused the number, or the box was empty,
        // which passes unnoticed until OK.
        if (esperado || texto.trimmed().isEmpty()) {
            EXPECT_EQ(linhas, 0) << rec.prompts().join(" | ").toStdString();
        } else {
            EXPECT_EQ(linhas, 1) << rec.prompts().join(" | ").toStdString();
            gravados += int(linhas);
        }
        // A stored request moves on to another window, so all three are unloaded and the next case
        // starts without them.
        for (const char* janela : {"frmObjtv", "frmQuest", "frmVTQCadast"})
            ui::Forms::unload(QString::fromLatin1(janela));
    }
    // Guards against a rule that refuses everything, with which the loop would agree.
    // Municipalities 100, 150 and 794 and sequences 15 and 123450, all accepted in the tests
    // above, already make five.
    EXPECT_GE(gravados, 5);
}

} // namespace
} // namespace requesttest

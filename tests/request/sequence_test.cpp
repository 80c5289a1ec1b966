// A memorial born in the request window: from the chooser's "&Novo" through the questionnaire,
// and back again with "&Alterar"; the master rows it writes, all of them or none.
#include "tests/request/request_fixture.h"

#include "core/filtros.h"
#include "core/situacao.h"
#include "menu/frmVTQ.h"
#include "platform/controls.h"

#include <QMdiSubWindow>
#include <functional>

namespace requesttest {
namespace {

using SequenceTest = RequestFixture;

// A registration window whose fill writes the stored CNPJ and masks it, as the real one does.
class CadastroComCnpj : public ui::Form {
  public:
    // The tag carries the mask pattern. Its fourteen @ places (2+3+3+4+2) match the fourteen
    // digits that the fill writes.
    CadastroComCnpj() : ui::Form(QStringLiteral("frmVTQCadast"), /*mdiChild=*/true) {
        txtcCnpj = new ui::TextBox(this, QStringLiteral("txtcCnpj"));
        txtcCnpj->setTag(QStringLiteral("@@.@@@.@@@/@@@@-@@"));
    }
    // Only Exibir_Cadastro is answered here; any other procedure goes to the base form. Each call
    // writes the bare digits before masking them, so running the fill twice gives the same text as
    // running it once.
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args) override {
        if (procedure != QLatin1String("Exibir_Cadastro")) return ui::Form::invoke(procedure, args);
        txtcCnpj->setText(QStringLiteral("12345678000190"));
        Aplicar_Mascara(txtcCnpj);
        return {};
    }
    ui::TextBox* txtcCnpj;
};

// Each stage stands on what the previous one left in the database and in the globals, so the steps
// cannot be reordered. The stages that later steps depend on use ASSERT, and the plain value
// checks use EXPECT.
TEST_F(SequenceTest, NewMemorialFromTheChooserToRegistrationAndBack) {
    auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::get(QStringLiteral("frmVTQ")));
    ASSERT_NE(chooser, nullptr);
    chooser->cmdIncluir->click();
    frmObjtv* w = solicitacao();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gModoMemorial.toString(), QStringLiteral("Incluir"));

    // The activity by part of its description, the number, the micro-enterprise answer.
    w->txtCNAEbusca->setText(QString());
    // The search word is only a part of the description. With a single match, index 0 below can
    // only be "Cultivo de arroz irrigado".
    w->txtCNAEbusca->typeText(QStringLiteral("arroz"));
    w->cmdBusca->click();
    w->cmbCNAEbusca->hidePopup();
    ASSERT_EQ(w->cmbCNAEbusca->ListCount(), 1);
    w->cmbCNAEbusca->setListIndex(0);
    // The test never moves the focus between controls, so it calls the focus and validation
    // handlers itself, in the order a user leaving the fields would trigger them.
    w->cmbCNAEbusca_LostFocus();
    w->txtnMuncp->typeText(QStringLiteral("150"));
    w->txtnSeqnc->typeText(QStringLiteral("15"));
    bool cancel = false;
    w->txtnSeqnc_Validate(cancel);
    w->txtnSeqnc_LostFocus();
    w->optMEEPPS->setValue(true);
    w->fAlterou();
    // Asserted before the click, so that a button left disabled stops the test here instead of
    // surfacing later as missing rows.
    ASSERT_TRUE(w->cmdOk->isEnabled());
    w->cmdOk->click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();

    // The memorial's three rows, under the typed number, dated today.
    EXPECT_EQ(solicitacao(), nullptr);
    EXPECT_EQ(gNmuncp, 150);
    EXPECT_EQ(gNseqnc, 15);
    EXPECT_EQ(linhas("EMPRS", 150, 15), 1);
    EXPECT_EQ(linhas("EMPRSQUEST", 150, 15), 1);
    EXPECT_EQ(linhas("EMPRSINVNT", 150, 15), 1);
    dao::Recordset q = gBanco->OpenRecordset("SELECT * FROM EMPRSQUEST WHERE NMUNCP=150 AND NSEQNC=15");
    EXPECT_EQ(q.Fields("IPOTNCPOLDR").toString(), QStringLiteral("3"));
    EXPECT_EQ(q.Fields("DOBJTO").toString(), QStringLiteral("RENOVAÇÃO"));
    // No purpose was ticked, so all six columns must hold 0. The column name is streamed into the
    // message because the loop would otherwise hide which one failed.
    for (const char* c : {"NESTBLNOVO", "NEDIFCEXIST", "NAMPLC", "NREFRMMODFC", "NEQUPMNOVO", "NSITCA"})
        EXPECT_EQ(q.Fields(c).toLongLong(), 0) << c;
    EXPECT_TRUE(q.Fields("SMICROEPP").toBool());
    EXPECT_FALSE(q.Fields("SENDRCALTRD").toBool());
    EXPECT_TRUE(q.Fields("ISITCA").isNull());
    EXPECT_EQ(q.Fields("AINFRM").toDate(), kHoje);
    dao::Recordset e = gBanco->OpenRecordset("SELECT * FROM EMPRS WHERE NMUNCP=150 AND NSEQNC=15");
    // The registration texts are not known yet and hold one no-break space (U+00A0). A comparison
    // with an empty string or an ordinary space would not match them.
    EXPECT_EQ(e.Fields("DRAZAOSOCIL").toString(), QString(QChar(0xA0)));
    EXPECT_EQ(e.Fields("DLOGRD").toString(), QString(QChar(0xA0)));
    EXPECT_EQ(e.Fields("CCEP").toLongLong(), 0);
    EXPECT_EQ(e.Fields("ACADST").toDate(), kHoje);
    EXPECT_EQ(e.Fields("SMICROEMPRS").toString(), QStringLiteral("S"));
    // The seven-digit activity code is followed by three more digits and stored as a number, which
    // drops the leading zero: 0123456 and 007 give 123456007. The zero survives only in the text
    // global gCcnae, checked below.
    EXPECT_EQ(e.Fields("CIBGE").toLongLong(), 123456007); // 0123456 007
    EXPECT_EQ(e.Fields("DATIVD").toString(), QStringLiteral("Cultivo de arroz irrigado"));
    dao::Recordset i = gBanco->OpenRecordset("SELECT * FROM EMPRSINVNT WHERE NMUNCP=150 AND NSEQNC=15");
    EXPECT_EQ(i.Fields("CCLASFKESTRO").toLongLong(), 0);
    EXPECT_EQ(i.Fields("AINFRM").toDate(), kHoje);
    EXPECT_EQ(gDcnae.toString(), QStringLiteral("Cultivo de arroz irrigado"));
    EXPECT_EQ(gCcnae.toString(), QStringLiteral("0123456"));
    EXPECT_EQ(gCnaeW.toDouble(), 1.0);
    EXPECT_EQ(gDobjto.toString(), QStringLiteral("RENOVAÇÃO"));
    // With no situation chosen the short road is not taken, so the questionnaire comes before the
    // registration. A chosen situation gives the opposite result in
    // SituationRoutesToRegistrationAndKeepsBothCodesEqual.
    EXPECT_FALSE(Estrada_Curta(Estrada_Atual()));

    // The questionnaire: tick "Possui chaminés", OK stores it and moves on to registration.
    frmQuest* quest = questionario();
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(quest->Visible());
    // Row 2 of the grid is stored in SQUEST03. SQUEST02 is checked as well, so a tick that landed
    // one column too early would be noticed. 32 is the character code of the space.
    quest->grd1->setRow(2);
    int espaco = 32;
    quest->grd1_KeyPress(espaco);
    quest->cmdOk->click();
    EXPECT_TRUE(ler("SELECT SQUEST03 FROM EMPRSQUEST WHERE NMUNCP=150 AND NSEQNC=15").toBool());
    EXPECT_FALSE(ler("SELECT SQUEST02 FROM EMPRSQUEST WHERE NMUNCP=150 AND NSEQNC=15").toBool());
    EXPECT_EQ(questionario(), nullptr);
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmVTQCadast"))->Caption(),
              QStringLiteral("Dossivar - Inclusão"));

    // Back in the chooser, the memorial is listed; "&Alterar" shows what was stored.
    ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    // The chooser is looked up again instead of reusing the first pointer, since other windows
    // have opened and closed in between. Events are then processed before its rows are counted.
    chooser = qobject_cast<frmVTQ*>(ui::Forms::get(QStringLiteral("frmVTQ")));
    chooser->Show();
    testsupport::processEvents();
    // Row 0 is the heading, so two rows mean one memorial. Its code joins the municipality with
    // the sequence padded to six digits: 150 and 000015 give 150000015.
    ASSERT_EQ(chooser->fgrVTQ->Rows(), 2);
    EXPECT_EQ(chooser->fgrVTQ->TextMatrix(1, 0), QStringLiteral("150000015"));
    chooser->fgrVTQ->setRow(1);
    chooser->cmdAlterar->click();
    w = solicitacao();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbCNAEbusca->Text(), QStringLiteral("Cultivo de arroz irrigado"));
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("150"));
    EXPECT_EQ(w->txtnSeqnc->Text(), QStringLiteral("000015"));
    EXPECT_TRUE(w->optMEEPPS->Value());
    // Nothing has been changed on the stored request, so this button reads "Continuar" and leads
    // on to the questionnaire without going through OK.
    EXPECT_EQ(w->cmdfechr->Caption(), QStringLiteral("Continuar"));
    w->cmdfechr->click();
    quest = questionario();
    ASSERT_NE(quest, nullptr);
    // The tick made on row 2 comes back as the second of three answers, which shows that the
    // questionnaire was loaded from the stored row.
    EXPECT_EQ(quest->Respostas(), QStringLiteral("010"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

// The clash is in EMPRS alone, while the other two tables are free to take their rows. Finding
// both of them empty afterwards shows that the three inserts stand or fall together.
TEST_F(SequenceTest, AFailureWhileWritingTheMasterRowsLeavesNoneOfThem) {
    // A company row already stands under the number (without its inventory row, so the
    // registered-company check lets the number through): its insert fails.
    exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (150, 15, 'Outra Empresa')");
    frmObjtv* w = abrirSolicitacao();
    preencher(w, QStringLiteral("150"), QStringLiteral("000015"));
    // The answer is queued before the click because the message appears while the click is still
    // being handled.
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Tentativa de inserir um registro já existente."));
    EXPECT_EQ(linhas("EMPRSQUEST", 150, 15), 0);
    EXPECT_EQ(linhas("EMPRSINVNT", 150, 15), 0);
    // The row that was there first keeps its name: the failed insert did not overwrite it, and
    // undoing the attempt did not remove it.
    EXPECT_EQ(ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=150").toString(),
              QStringLiteral("Outra Empresa"));
    EXPECT_EQ(solicitacao(), w); // the window keeps what was typed
    EXPECT_EQ(questionario(), nullptr);
    // The globals name the current memorial. They stay at 0 because the request that failed never
    // became one.
    EXPECT_EQ(gNmuncp, 0);
}

TEST_F(SequenceTest, StoredRequestIsUpdatedUnderItsOwnKey) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    frmObjtv* w = abrirSolicitacao(150, 15);
    escolherAtividade(w, QStringLiteral("arroz"));
    w->optMEEPPS->setValue(true);
    w->optAltrcS->setValue(true);
    w->fAlterou();
    w->cmdOk->click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler("SELECT CIBGE FROM EMPRS WHERE NMUNCP=150").toLongLong(), 123456007);
    EXPECT_EQ(ler("SELECT DATIVD FROM EMPRS WHERE NMUNCP=150").toString(),
              QStringLiteral("Cultivo de arroz irrigado"));
    // The micro-enterprise answer is kept twice: as the text "S" or "N" in EMPRS, and as the
    // boolean SMICROEPP in EMPRSQUEST. A change to one has to reach the other.
    EXPECT_EQ(ler("SELECT SMICROEMPRS FROM EMPRS WHERE NMUNCP=150").toString(), QStringLiteral("S"));
    EXPECT_TRUE(ler("SELECT SENDRCALTRD FROM EMPRSQUEST WHERE NMUNCP=150").toBool());
    // An update leaves the registration date of the stored memorial alone. Only a new memorial is
    // dated kHoje, as the first test checks.
    EXPECT_EQ(ler("SELECT ACADST FROM EMPRS WHERE NMUNCP=150").toDate(), QDate(2023, 8, 1));
    EXPECT_NE(questionario(), nullptr);
}

TEST_F(SequenceTest, ProvisionalMemorialIsUpdatedWithItsActivityDescription) {
    // Saved without a number, as a new establishment in a building to construct.
    memorial(100, 0, QStringLiteral("RENOVAÇÃO"));
    // The purpose and the micro-enterprise answer come from the stored row, so the activity is the
    // only thing the test chooses before OK.
    exec("UPDATE EMPRSQUEST SET NESTBLNOVO=1, SMICROEPP=1 WHERE NMUNCP=100");
    frmObjtv* w = abrirSolicitacao(100, 0);
    escolherAtividade(w, QStringLiteral("arroz"));
    w->fAlterou();
    w->cmdOk->click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler("SELECT CIBGE FROM EMPRS WHERE NMUNCP=100").toLongLong(), 123456007);
    EXPECT_EQ(ler("SELECT DATIVD FROM EMPRS WHERE NMUNCP=100").toString(),
              QStringLiteral("Cultivo de arroz irrigado"));
    // The provisional key is municipality 100 with sequence 0. Updating the request must not turn
    // it into any other number.
    EXPECT_EQ(gNmuncp, 100);
    EXPECT_EQ(gNseqnc, 0);
}

TEST_F(SequenceTest, SituationRoutesToRegistrationAndKeepsBothCodesEqual) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // The request starts with an enlargement purpose and no situation, so the 51 found below can
    // only come from the choice made in the window.
    exec("UPDATE EMPRSQUEST SET NAMPLC=3, NSITCA=0 WHERE NMUNCP=150");
    frmObjtv* w = abrirSolicitacao(150, 15);
    // The stored "Ampliação" is shown with its "Sim"; the user answers "Não" and picks a situation.
    w->optProcsIndstN->setValue(true);
    // The situation is set after "Não" has been chosen. Its code, 51, must be written to both
    // NSITCA and CCLASFKESTRO, which sit in different tables.
    w->cmbProcsIndstN->setText(QStringLiteral("Em implantação"));
    w->optMEEPPN->setValue(true);
    w->fAlterou();
    w->cmdOk->click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler("SELECT NSITCA FROM EMPRSQUEST WHERE NMUNCP=150").toLongLong(), 51);
    EXPECT_EQ(ler("SELECT CCLASFKESTRO FROM EMPRSINVNT WHERE NMUNCP=150").toLongLong(), 51);
    EXPECT_TRUE(Estrada_Curta(Estrada_Atual()));
    EXPECT_TRUE(ui::Forms::loaded(QStringLiteral("frmVTQCadast"))->Visible());
    EXPECT_EQ(questionario(), nullptr);
}

TEST_F(SequenceTest, RegistrationReachedFromTheRequestShowsTheCnpjMaskedOnce) {
    ui::Forms::registerForm(QStringLiteral("frmVTQCadast"), [] { return new CadastroComCnpj; });
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // Code 50 goes into both tables, in keeping with the rule that the two are equal. With a
    // situation stored, the request leads straight to the registration.
    exec("UPDATE EMPRSQUEST SET NAMPLC=3, NSITCA=50 WHERE NMUNCP=150");
    exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=50 WHERE NMUNCP=150");
    // Each case is one way out of the request: OK after a change, or "Continuar" without one. Both
    // must fill the registration window.
    struct Caso {
        const char* nome;
        std::function<void(frmObjtv*)> sair;
    } casos[] = {
        {"OK", [](frmObjtv* w) {
             w->optMEEPPS->setValue(true);
             w->fAlterou();
             w->cmdOk->click();
         }},
        {"Continuar", [](frmObjtv* w) { w->cmdfechr->click(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.sair(abrirSolicitacao(150, 15));
        EXPECT_EQ(solicitacao(), nullptr);
        auto* cadastro = ui::Forms::loaded(QStringLiteral("frmVTQCadast"));
        ASSERT_NE(cadastro, nullptr);
        EXPECT_TRUE(cadastro->Visible());
        // The digits split by the pattern as 12, 345, 678, 0001 and 90. Comparing the whole text
        // catches a fill that never ran as well as separators put in the wrong places.
        EXPECT_EQ(cadastro->control<ui::TextBox>(QStringLiteral("txtcCnpj"))->Text(),
                  QStringLiteral("12.345.678/0001-90"));
        // Unloaded in each round, so that the second case cannot pass on the text left by the
        // first.
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    }
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

TEST_F(SequenceTest, StoredMemorialWithoutItsRequestGetsItUnderItsOwnDate) {
    // With comPedido false the memorial has no EMPRSQUEST row, which is what mExisteQuest reports
    // below. OK must then insert that row while only updating the existing EMPRS row, hence the
    // count of 1.
    memorial(150, 15, QString(), QDate(2023, 8, 1), /*comPedido=*/false);
    frmObjtv* w = abrirSolicitacao(150, 15);
    EXPECT_FALSE(w->mExisteQuest);
    preencher(w, QStringLiteral("150"), QStringLiteral("000015"), false);
    w->cmdOk->click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    // The new request row takes the memorial's own date, 1 August 2023, and not today's.
    EXPECT_EQ(ler("SELECT AINFRM FROM EMPRSQUEST WHERE NMUNCP=150").toDate(), QDate(2023, 8, 1));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM EMPRS").toLongLong(), 1);
    EXPECT_EQ(ler("SELECT SMICROEMPRS FROM EMPRS WHERE NMUNCP=150").toString(), QStringLiteral("N"));
    // 2511000001 is above 2147483647, the largest signed 32-bit value, so this code has to be read
    // and compared as a 64-bit number.
    EXPECT_EQ(ler("SELECT CIBGE FROM EMPRS WHERE NMUNCP=150").toLongLong(), 2511000001LL);
    EXPECT_NE(questionario(), nullptr);
}

TEST_F(SequenceTest, NumbersThatCannotTakeTheRequestAreRefusedWithoutWriting) {
    // A stored memorial whose boxes no longer hold its own key.
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    memorial(150, 20, QStringLiteral("RENOVAÇÃO"));
    frmObjtv* w = abrirSolicitacao(150, 15);
    // The boxes now name 150/20, which is another stored memorial. Without the refusal, OK could
    // write this request into that memorial's row, so the row is checked afterwards.
    w->txtnSeqnc->setText(QStringLiteral("000020"));
    w->optMEEPPS->setValue(true);
    rec.answer(ui::vbOK);
    // The handler is called directly, so the refusal is tested whether or not the button happens
    // to be enabled.
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Tentativa de alteração de código de cadastro da empresa")});
    EXPECT_FALSE(ler("SELECT SMICROEPP FROM EMPRSQUEST WHERE NMUNCP=150 AND NSEQNC=20").toBool());
    ui::Forms::unload(QStringLiteral("frmObjtv"));

    // A new memorial without a number while the provisional slot holds another one.
    memorial(100, 0, QStringLiteral("RENOVAÇÃO"));
    w = abrirSolicitacao();
    escolherAtividade(w, QStringLiteral("arroz"));
    w->chknovoestbl->setValue(1);
    w->optEdifcExistS->setValue(true);
    w->optMEEPPS->setValue(true);
    // The message from the first half is dropped, so the count of 1 below concerns this refusal
    // alone.
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk_Click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().startsWith(QStringLiteral("Já existe um memorial sem o Nº do Cadastro")));
    EXPECT_EQ(solicitacao(), w);
    // "Sim" was chosen for the existing building, so a 0 here shows that the memorial already in
    // the provisional slot was not overwritten.
    EXPECT_EQ(ler("SELECT NEDIFCEXIST FROM EMPRSQUEST WHERE NMUNCP=100").toLongLong(), 0);
    EXPECT_EQ(gNmuncp, 0);
}

// The accepted counterpart of the refusal above: with the slot free, a new establishment without a
// number is stored under 100/0, and all three master rows are written.
TEST_F(SequenceTest, NewEstablishmentWithoutNumberTakesTheProvisionalSlot) {
    frmObjtv* w = abrirSolicitacao();
    escolherAtividade(w, QStringLiteral("arroz"));
    w->chknovoestbl->setValue(1);
    w->optEdifcExistN->setValue(true);
    w->optMEEPPN->setValue(true);
    w->cmdOk_Click();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(gNmuncp, 100);
    EXPECT_EQ(gNseqnc, 0);
    EXPECT_EQ(ler("SELECT NESTBLNOVO FROM EMPRSQUEST WHERE NMUNCP=100 AND NSEQNC=0").toLongLong(), 1);
    EXPECT_EQ(linhas("EMPRS", 100, 0), 1);
    EXPECT_EQ(linhas("EMPRSINVNT", 100, 0), 1);
}

// A memorial left at its questionnaire, closed by the frame (its close box, Ctrl+F4) right after
// the request's OK, is stored incomplete (0, never without a status) and listed so by the
// chooser; the request altered on an exported memorial that lacks its rows marks it incomplete.
TEST_F(SequenceTest, AMemorialLeftAfterItsRequestIsIncomplete) {
    // The field n picks how the window is opened, while nmuncp and nseqnc are the key expected
    // after OK. The codigo field is that key as the chooser lists it, for example 151 and 20 as
    // 151000020.
    const struct {
        const char* nome;
        qint32 n; // 0: "&Novo"
        const char* municipio;
        const char* sequencia;
        qint32 nmuncp;
        double nseqnc;
        const char* codigo;
    } casos[] = {
        {"a new memorial with its number", 0, "150", "000015", 150, 15, "150000015"},
        {"a new establishment without number", 0, "", "", 100, 0, "100000000"},
        {"the request of an exported memorial altered", 151, "", "", 151, 20, "151000020"},
    };
    memorial(151, 20, QStringLiteral("RENOVAÇÃO"));
    // Status 2 is set beforehand so that the 0 expected after the alteration is a real change. The
    // memorial has its own municipality and cannot collide with the keys of the other cases.
    exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 151");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        frmObjtv* w = abrirSolicitacao(c.n, c.n ? c.nseqnc : 0);
        if (c.n) {
            escolherAtividade(w, QStringLiteral("arroz"));
            w->optMEEPPS->setValue(true);
            w->fAlterou();
        } else if (*c.municipio) {
            preencher(w, QString::fromLatin1(c.municipio), QString::fromLatin1(c.sequencia));
        } else {
            escolherAtividade(w, QStringLiteral("arroz"));
            w->chknovoestbl->setValue(1);
            w->optEdifcExistN->setValue(true);
            w->optMEEPPN->setValue(true);
            w->fAlterou();
        }
        ASSERT_TRUE(w->cmdOk->isEnabled());
        w->cmdOk->click();
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
        EXPECT_EQ(gNmuncp, c.nmuncp);
        EXPECT_EQ(gNseqnc, c.nseqnc);
        frmQuest* quest = questionario();
        ASSERT_NE(quest, nullptr);
        ASSERT_NE(quest->subWindow(), nullptr);
        // Closing the subwindow takes the path of the frame's close box instead of a button on the
        // form. The events are then processed so that the closing is complete before the form is
        // looked up.
        quest->subWindow()->close();
        testsupport::processEvents();
        EXPECT_EQ(questionario(), nullptr);

        const Value situacao =
            ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?", {c.nmuncp, c.nseqnc});
        // The status is turned into text so that Null and 0 stay apart; a plain numeric conversion
        // could report both as 0.
        EXPECT_EQ(situacao.isEmptyOrNull() ? std::string("Null") : std::to_string(situacao.toLongLong()),
                  "0");
        auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_NE(chooser, nullptr) << "closing the questionnaire shows the chooser";
        // Memorials from earlier rounds stay listed, so the row is found by its code in column 0
        // and its status read from column 3. The initial text makes a missing row fail with a
        // clear message.
        QString texto = QStringLiteral("(not listed)");
        for (int r = 1; r < chooser->fgrVTQ->Rows(); ++r)
            if (chooser->fgrVTQ->TextMatrix(r, 0) == QLatin1String(c.codigo))
                texto = chooser->fgrVTQ->TextMatrix(r, 3);
        EXPECT_EQ(texto.toStdString(), "INCOMPLETO");
        rec.clear();
    }
}

} // namespace
} // namespace requesttest

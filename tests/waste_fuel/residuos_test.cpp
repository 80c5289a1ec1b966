// The solid-waste list and entry window as a user meets them: picking, checks, the rows written,
// alterations, deletes and searches.
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include "platform/msgbox.h"

namespace wastefueltest {
namespace {

using ResiduosTest = WasteFuelFixture;

// "Incluir" from the waste list: the entry window in include mode.
frmResdu* incluir(frmResduConsl* lista) {
    // The waste list closes when the entry window opens, so the pointer passed in must not be used
    // afterwards. Callers look the list up again with aberta() once they are back.
    lista->cmdIncluir->click();
    WasteFuelFixture::processar();
    return WasteFuelFixture::aberta<frmResdu>("frmResdu");
}

// Enters from the machine list, picks a waste and saves it, then checks the two rows written, one
// in RESDU and one in RESDUDESTN, and the list shown afterwards. The machine list is handled as a
// plain form with its button found by name.
TEST_F(ResiduosTest, WastePickedByItsFirstLettersIsStoredWithItsDestination) {
    // The machine list leads here by the waste list's name.
    mostrar<ui::Form>("frmMaqnsEqptosConsl")->control<ui::CommandButton>(QStringLiteral("cmdContinuar"))->click();
    processar();
    auto* lista = aberta<frmResduConsl>("frmResduConsl");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("frmResduConsl")});
    // The memorial's two parts, 150 and 15, joined with at least three digits each: "150" and
    // "015".
    EXPECT_EQ(lista->txtVTQ->Text(), QStringLiteral("150015"));
    EXPECT_EQ(lista->txtAinfrm->Text(), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(lista->cmdAlterar->isEnabled());
    frmResdu* w = incluir(lista);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(aberta<frmResduConsl>("frmResduConsl"), nullptr);
    EXPECT_TRUE(w->fraPesquisa->isVisible());
    EXPECT_FALSE(w->cmdOk->isEnabled());

    // The text typed so far selects the first description that begins with it, regardless of case,
    // and Text1 repeats the selected description in full.
    w->txtRes->typeText(QStringLiteral("sucata f"));
    EXPECT_EQ(w->lstRes->Text(), QStringLiteral("Sucata de metais ferrosos"));
    EXPECT_EQ(w->Text1->Text(), QStringLiteral("Sucata de metais ferrosos"));
    w->lstRes_DblClick();
    // Picking a waste leads on to the physical state and can leave its list dropped down. The
    // popup is closed here so that it does not stay open over the next steps.
    w->cbocestdofisco->hidePopup();
    EXPECT_EQ(w->txtcresdu->Text(), QStringLiteral("A004"));
    EXPECT_EQ(w->txtnresduident->Text(), QStringLiteral("1"));
    // The class is not typed: the code A004 sets it to 2.
    EXPECT_EQ(w->txticlassresdu->Text(), QStringLiteral("2"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    // OK and Close take turns: once there is something to save, Close is disabled.
    EXPECT_FALSE(w->cmdfechar->isEnabled());

    // The box beside the list holds the letter that is stored, "S" for "Sólido".
    escolher(w->cbocestdofisco, QStringLiteral("Sólido"));
    EXPECT_EQ(w->txtcestdofisco->Text(), QStringLiteral("S"));
    // A typed dot is turned into the decimal comma at once, so the box reads "1,5" before it is
    // left.
    w->txtqresdu->typeText(QStringLiteral("1.5"));
    EXPECT_EQ(w->txtqresdu->Text(), QStringLiteral("1,5"));
    EXPECT_TRUE(w->txtqresdu_Validate());
    // The key filter turns a typed apostrophe into a backquote. The pasted part below does not
    // pass through that filter, so the two kinds of quote end up side by side in one field.
    w->txtkresduorign->typeText(QStringLiteral("Corte d'aço"));
    // Pasted text reaches the box as it stands: quotes and SQL are stored as text.
    w->txtkresduorign->setText(w->txtkresduorign->Text() + QStringLiteral("\r\nx'); DELETE FROM RESDU; --"));
    escolher(w->cboRes, QStringLiteral("Reciclagem externa"));
    w->txtdlocal->setText(QStringLiteral("Pátio \"B\" 'norte'"));
    // Option 1 is a destination outside the company, stored as "F"; option 0 is one inside it,
    // stored as "E".
    w->optResduDestn[1]->setValue(true);
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    processar();
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});

    dao::Recordset r = gBanco->OpenRecordset("SELECT * FROM RESDU WHERE NMUNCP = 150 AND NSEQNC = 15");
    ASSERT_FALSE(r.EOF_());
    EXPECT_EQ(r.Fields("CRESDU").toString(), QStringLiteral("A004"));
    EXPECT_EQ(r.Fields("NRESDUIDENT").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(r.Fields("QRESDU").toDouble(), 1.5);
    EXPECT_EQ(r.Fields("ICLASSRESDU").toLongLong(), 2);
    EXPECT_EQ(r.Fields("CESTDOFISCO").toString(), QStringLiteral("S"));
    // The unit was not chosen anywhere above: the window saves a quantity of waste in unit 2103.
    EXPECT_EQ(r.Fields("CUNIDDMEDDA").toLongLong(), 2103);
    EXPECT_EQ(r.Fields("CIO").toString(), QStringLiteral("I/O"));
    // The typed quote arrives as a backquote and the pasted one as it was, with the line break
    // kept. That the row is there to be read shows that the pasted DELETE was not run.
    EXPECT_EQ(r.Fields("KRESDUORIGN").toString(), QStringLiteral("Corte d`aço\r\nx'); DELETE FROM RESDU; --"));
    EXPECT_EQ(r.Fields("KCOMPS").toString(), QString());
    EXPECT_EQ(r.Fields("AINFRM").toDate(), kData);
    dao::Recordset d = gBanco->OpenRecordset("SELECT * FROM RESDUDESTN WHERE NMUNCP = 150 AND NSEQNC = 15");
    ASSERT_FALSE(d.EOF_());
    EXPECT_EQ(d.Fields("CDESTNRESDU").toString(), QStringLiteral("R01"));
    EXPECT_EQ(d.Fields("DLOCAL").toString(), QStringLiteral("Pátio \"B\" 'norte'"));
    // The destination row repeats the quantity and the unit of the waste, so a save has to write
    // both tables with the same values.
    EXPECT_DOUBLE_EQ(d.Fields("QRESDU").toDouble(), 1.5);
    EXPECT_EQ(d.Fields("CUNIDDMEDDA").toLongLong(), 2103);
    EXPECT_EQ(d.Fields("ISITCA").toString(), QStringLiteral("F"));

    // "No" goes back to the list, which selects the waste just included.
    lista = aberta<frmResduConsl>("frmResduConsl");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(aberta<frmResdu>("frmResdu"), nullptr);
    // The heading plus one waste, which is row 1.
    ASSERT_EQ(lista->fgrResdu->Rows(), 2);
    EXPECT_EQ(lista->fgrResdu->Row(), 1);
    // The list shows a shorter name for A004 than "Sucata de metais ferrosos" in the pick list, so
    // the two texts cannot be compared with each other.
    EXPECT_EQ(lista->fgrResdu->TextMatrix(1, 2), QStringLiteral("Sucata ferrosa"));
    EXPECT_EQ(lista->fgrResdu->TextMatrix(1, 5), QStringLiteral("1,5"));
    // The key of the included waste has served to select its row and is empty again, so a later
    // opening does not jump back to it.
    EXPECT_TRUE(gUltCresdu.isEmpty());
    EXPECT_TRUE(lista->cmdAlterar->isEnabled());
}

// Setting the code box is enough to set the class, without going through the pick list. Where the
// code settles the class, the panel is locked; where it does not, the class is blank and the user
// types it.
TEST_F(ResiduosTest, ClassFollowsTheWasteCode) {
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* codigo;
        const char* classe;
        bool digitavel;
    };
    // K053, F130 and U001 give class 1, A004 gives 2 and A100 gives 3. The match is exact: with a
    // blank in front, " A100" is not recognised, and neither is the lower-case "k053". Those, B001
    // and the empty code leave the class open.
    for (const Caso& c : {Caso{"K053", "1", false}, Caso{"F130", "1", false}, Caso{"U001", "1", false},
                          Caso{"A100", "3", false}, Caso{" A100", "", true}, Caso{"A004", "2", false},
                          Caso{"B001", "", true}, Caso{"k053", "", true}, Caso{"", "", true}}) {
        w->txtcresdu->setText(QStringLiteral("X")); // from another code, so that each case changes the box
        w->txtcresdu->setText(QString::fromUtf8(c.codigo));
        EXPECT_EQ(w->txticlassresdu->Text(), QString::fromUtf8(c.classe)) << c.codigo;
        // The panel around the class box is what is locked, so its state must follow the code in
        // both directions from case to case.
        EXPECT_EQ(w->pnlCla->isEnabled(), c.digitavel) << c.codigo;
    }
    // A typed class is 2 or 3, as its message says: 1 is the class the code sets.
    for (const char* classe : {"4", "1"}) {
        // Setting the text does not run the check. The refusal comes from Validate, which returns
        // false to keep the focus in the box and asks for one reply each time.
        w->txticlassresdu->setText(QString::fromUtf8(classe));
        rec.answer(ui::vbOK);
        EXPECT_FALSE(w->txticlassresdu_Validate()) << classe;
        EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Classe Resíduo deve ser 2 ou 3"));
    }
    w->txticlassresdu->setText(QStringLiteral("2"));
    EXPECT_TRUE(w->txticlassresdu_Validate());
}

// Fills in the window one field at a time and presses OK after each. Every message shows that the
// field before it now passes and that the next one is the first to fail, so moving a check in the
// save breaks this test.
TEST_F(ResiduosTest, OkRunsItsChecksInOrderAndStoresNothingUntilAllPass) {
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    // Expects exactly one message, which means OK stops at its first failed check, and no stored
    // waste. The handler is called directly, since the button itself is still disabled at the
    // first call. A failed check can drop down the list it asks for, so both popups are closed.
    const auto falha = [&](const char* mensagem) {
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk_Click();
        w->cbocestdofisco->hidePopup();
        w->cboRes->hidePopup();
        EXPECT_EQ(rec.prompts(), QStringList{QString::fromUtf8(mensagem)});
        EXPECT_EQ(contar("RESDU"), 0);
    };
    falha("Código do resíduo deve ser preenchido");
    // The code of this waste does not settle the class, which is why the class is asked for
    // further on.
    escolher(w->lstRes, QStringLiteral("Resíduos de serviços de saúde"));
    w->lstRes_DblClick();
    falha("Seleção Obrigatória do Estado Físico");
    escolher(w->cbocestdofisco, QStringLiteral("Pastoso"));
    falha("Preenchimento Obrigatório da Classe do Resíduo");
    // The letter is dropped by the key filter and the digit stays.
    w->txticlassresdu->typeText(QStringLiteral("x3"));
    EXPECT_EQ(w->txticlassresdu->Text(), QStringLiteral("3"));
    falha("Preenchimento Obrigatório da Quantidade Gerada");
    // "0,0" is filled in but is zero, so it gets a message of its own, different from the one for
    // an empty box.
    w->txtqresdu->typeText(QStringLiteral("0,0"));
    falha("Quantidade Gerada Deve Ser Diferente de Zero");
    w->txtqresdu->setText(QString());
    // The largest quantity allowed. It stays in the window until the save at the end, where it
    // must be stored without rounding.
    w->txtqresdu->typeText(QStringLiteral("99999999,99"));
    EXPECT_TRUE(w->txtqresdu_Validate());
    falha("Preenchimento Obrigatório da Descrição/Origem do Resíduo.");
    // A no-break space between two ordinary ones. It has to count as blank too, or text copied
    // from a document could pass as an origin.
    w->txtkresduorign->typeText(QStringLiteral(" \u00a0 ")); // blanks are no origin
    falha("Preenchimento Obrigatório da Descrição/Origem do Resíduo.");
    w->txtkresduorign->setText(QString());
    w->txtkresduorign->typeText(QStringLiteral("Ambulatório"));
    falha("Seleção Obrigatória da Destinação do Resíduo");
    escolher(w->cboRes, QStringLiteral("Incineração"));
    falha("Preenchimento Obrigatório do Local de Destino.");
    // A single blank is not a place. It stays in the box, so the next text is typed after it, and
    // the save must drop it.
    w->txtdlocal->typeText(QStringLiteral(" "));
    falha("Preenchimento Obrigatório do Local de Destino.");
    w->txtdlocal->typeText(QStringLiteral("Incineradora"));
    falha("Indicar se o Local de Destino é na Empresa ou Fora da Empresa.");
    // Neither option is chosen in advance, and the failed checks did not choose one either, so the
    // answer has to come from the user.
    EXPECT_FALSE(w->optResduDestn[0]->Value());
    EXPECT_FALSE(w->optResduDestn[1]->Value());

    // All checks pass; "Yes" clears the window for the next waste.
    w->optResduDestn[0]->setValue(true);
    // Clears the prompts of the last failed check, so that the comparison below sees this save
    // alone.
    rec.clear();
    rec.answer(ui::vbYes);
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
    EXPECT_EQ(ler("SELECT QRESDU FROM RESDU").toDouble(), 99999999.99);
    EXPECT_EQ(ler("SELECT ICLASSRESDU FROM RESDU").toLongLong(), 3);
    // Stored without the blank typed before it, as the window shows it again.
    EXPECT_EQ(ler("SELECT DLOCAL FROM RESDUDESTN").toString(), QStringLiteral("Incineradora"));
    // "E" is option 0, a destination inside the company, and T01 below is the code of
    // "Incineração".
    EXPECT_EQ(ler("SELECT ISITCA FROM RESDUDESTN").toString(), QStringLiteral("E"));
    EXPECT_EQ(ler("SELECT CDESTNRESDU FROM RESDUDESTN").toString(), QStringLiteral("T01"));
    EXPECT_EQ(w->txtcresdu->Text(), QString());
    EXPECT_EQ(w->txticlassresdu->Text(), QString());
    EXPECT_EQ(cabecalho(w), kCabecalho) << "the header band keeps the memorial";
    // The class panel must be open again for the next waste, whatever the last code did to it.
    EXPECT_TRUE(w->pnlCla->isEnabled());
    // The physical state goes back to no choice at all, while the pick list goes back to its first
    // row.
    EXPECT_EQ(w->cbocestdofisco->ListIndex(), -1);
    EXPECT_FALSE(w->optResduDestn[0]->Value());
    EXPECT_TRUE(w->OptPesquisa[0]->Value());
    EXPECT_EQ(w->lstRes->ListIndex(), 0);
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());

    // The same waste again is the next item of its code.
    escolher(w->lstRes, QStringLiteral("Resíduos de serviços de saúde"));
    w->lstRes_DblClick();
    w->cbocestdofisco->hidePopup();
    // The number of a repeated waste is written with a blank in front, unlike the "1" of a first
    // item. The comparison includes that blank.
    EXPECT_EQ(w->txtnresduident->Text(), QStringLiteral(" 2"));
}

// The keys are tested through typeText, which passes the filter, and the limit through setText and
// Validate, which depend on the value alone.
TEST_F(ResiduosTest, QuantityKeysAndLimit) {
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    // The first dot becomes the comma. After it, the second comma, the dot, the letter, the blank,
    // the minus sign and the carriage return are all dropped, which leaves "12,5".
    w->txtqresdu->typeText(QStringLiteral("12.5,.a -\r"));
    EXPECT_EQ(w->txtqresdu->Text(), QStringLiteral("12,5"));
    // The largest quantity passes; the first past it is refused, with the limit the check uses.
    w->txtqresdu->setText(QStringLiteral("99999999,99"));
    EXPECT_TRUE(w->txtqresdu_Validate());
    EXPECT_TRUE(rec.prompts().isEmpty()) << rec.prompts().join(" | ").toStdString();
    // 100000000 is the first value refused and also the number the message names, so "inferior a"
    // is meant strictly: 99999999,99 passes.
    w->txtqresdu->setText(QStringLiteral("100000000"));
    rec.answer(ui::vbOK);
    EXPECT_FALSE(w->txtqresdu_Validate());
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Quantidade Inválida. Valor tem de ser inferior a 100000000"));
}

// Opens a stored waste, changes its place, destination and quantity, and expects the existing rows
// to be rewritten without a second destination appearing.
TEST_F(ResiduosTest, AlterationRewritesTheItemAndItsDestination) {
    // Item 1 of F130 with destination R02, in unit 2101, at "Rerrefinadora". The unit differs from
    // the window's 2103 on purpose, so that its change can be seen after the save.
    residuo(QStringLiteral("F130"), 1, QStringLiteral("R02"), 2101, QStringLiteral("Rerrefinadora"));
    auto* lista = mostrar<frmResduConsl>("frmResduConsl");
    ASSERT_EQ(lista->fgrResdu->Rows(), 2);
    lista->cmdAlterar->click();
    processar();
    auto* w = aberta<frmResdu>("frmResdu");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(aberta<frmResduConsl>("frmResduConsl"), nullptr);
    EXPECT_EQ(w->txtcresdu->Text(), QStringLiteral("F130"));
    EXPECT_EQ(w->cbocestdofisco->Text(), QStringLiteral("Sólido"));
    EXPECT_EQ(w->cboRes->Text(), QStringLiteral("Rerrefino de óleo"));
    EXPECT_EQ(w->txtdlocal->Text(), QStringLiteral("Rerrefinadora"));
    EXPECT_TRUE(w->optResduDestn[1]->Value());
    // The pick list is hidden during an alteration: the code is part of the row's key and stays as
    // it was stored.
    EXPECT_FALSE(w->lstRes->isVisible());
    // What the list wrote is no change of the user's.
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());

    w->txtdlocal->setText(QStringLiteral("Outra rerrefinadora"));
    // The edit enables OK and disables Close, the reverse of the state on opening.
    w->txtdlocal_LostFocus();
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdfechar->isEnabled());
    w->cmdfechar_Click(); // does nothing while OK is enabled
    EXPECT_EQ(aberta<frmResdu>("frmResdu"), w);
    escolher(w->cboRes, QStringLiteral("Aterro industrial de terceiros"));
    w->txtqresdu->setText(QStringLiteral("7,25"));
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});

    // R02 has been replaced by M02. Counting the rows matters because the destination code is
    // changed: a plain insert would leave both.
    EXPECT_EQ(contar("RESDUDESTN"), 1);
    dao::Recordset r = gBanco->OpenRecordset("SELECT * FROM RESDU");
    EXPECT_DOUBLE_EQ(r.Fields("QRESDU").toDouble(), 7.25);
    // Saving moves the row from unit 2101 to 2103, the unit this window works in, even though the
    // user did not touch it.
    EXPECT_EQ(r.Fields("CUNIDDMEDDA").toLongLong(), 2103);
    for (const char* k : {"KCOMPS", "KMETDO", "KASPCT"})
        EXPECT_EQ(r.Fields(k).toString(), QString()) << k;
    dao::Recordset d = gBanco->OpenRecordset("SELECT * FROM RESDUDESTN");
    EXPECT_EQ(d.Fields("CDESTNRESDU").toString(), QStringLiteral("M02"));
    EXPECT_EQ(d.Fields("DLOCAL").toString(), QStringLiteral("Outra rerrefinadora"));
    EXPECT_DOUBLE_EQ(d.Fields("QRESDU").toDouble(), 7.25);
    EXPECT_EQ(aberta<frmResdu>("frmResdu"), nullptr);
    ASSERT_NE(aberta<frmResduConsl>("frmResduConsl"), nullptr);
}

// A waste with two destinations takes two lines in the list, and deleting through either line
// removes the waste with both. K193 is there to show that another waste is left alone.
TEST_F(ResiduosTest, DeleteRemovesTheWasteWithEveryDestination) {
    residuo(QStringLiteral("A002"), 1, QStringLiteral("B02"));
    destinoResiduo(QStringLiteral("A002"), 1, QStringLiteral("R01"));
    residuo(QStringLiteral("K193"), 1);
    auto* lista = mostrar<frmResduConsl>("frmResduConsl");
    // Two lines for A002, one for K193 and the heading: 4 rows.
    ASSERT_EQ(lista->fgrResdu->Rows(), 4); // one line per destination
    EXPECT_EQ(lista->fgrResdu->TextMatrix(1, 0), QStringLiteral("K193")); // "Borra de tinta" sorts first

    // "No" leaves everything as it was.
    rec.answer(ui::vbNo);
    lista->cmdExcluir->click();
    // Two destinations of A002 and one of K193 are still there after "No".
    EXPECT_EQ(contar("RESDUDESTN"), 3);

    // One of the two lines of A002. The delete goes by the waste's code and item, not by the
    // destination on the selected line.
    linha(lista->fgrResdu, 2);
    ASSERT_EQ(lista->fgrResdu->TextMatrix(2, 0), QStringLiteral("A002"));
    rec.answer(ui::vbYes).answer(ui::vbOK);
    lista->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Excluído com Sucesso"));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM RESDU WHERE CRESDU = 'A002'").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT COUNT(*) FROM RESDUDESTN WHERE CRESDU = 'A002'").toLongLong(), 0);
    EXPECT_EQ(contar("RESDU"), 1);
    // From 4 rows to 2, the heading and K193, because both lines of A002 are gone.
    ASSERT_EQ(lista->fgrResdu->Rows(), 2);

    linha(lista->fgrResdu, 1);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    lista->cmdExcluir->click();
    // Only the heading is left. With no waste to act on, Alter and Delete are disabled.
    EXPECT_EQ(lista->fgrResdu->Rows(), 1);
    EXPECT_FALSE(lista->cmdAlterar->isEnabled());
    EXPECT_FALSE(lista->cmdExcluir->isEnabled());
}

// The list can show a waste that is no longer stored. A delete that finds nothing must say so and
// not report success, and the stale line must go.
TEST_F(ResiduosTest, DeleteOfAnItemAlreadyGoneReportsNothingDeleted) {
    residuo(QStringLiteral("A002"), 1, QStringLiteral("B02"));
    residuo(QStringLiteral("K193"), 1);
    auto* lista = mostrar<frmResduConsl>("frmResduConsl");
    ASSERT_EQ(lista->fgrResdu->Rows(), 3);
    linha(lista->fgrResdu, 2);
    ASSERT_EQ(lista->fgrResdu->TextMatrix(2, 0), QStringLiteral("A002"));
    // Removed behind the list's back, as another delete or an import would.
    exec("DELETE FROM RESDUDESTN WHERE CRESDU = 'A002'");
    exec("DELETE FROM RESDU WHERE CRESDU = 'A002'");

    // The user still confirms first; the second reply closes the message that nothing was found,
    // which takes the place of "Excluído com Sucesso".
    rec.answer(ui::vbYes).answer(ui::vbOK);
    lista->cmdExcluir->click();
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Confirma Exclusão?"),
                                          QStringLiteral("Registro não encontrado. Nada foi alterado.")}));
    EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
    EXPECT_EQ(contar("RESDU"), 1);
    // The list had 3 rows and reads the table again even though the delete removed nothing.
    EXPECT_EQ(lista->fgrResdu->Rows(), 2); // the list shows what is stored
}

// The pick list shows the dictionary's wastes in alphabetical order (PTBR), equal descriptions
// in the dictionary's order, each beside its own code; "A199" is left out, a waste without a
// description kept.
TEST_F(ResiduosTest, ThePickListShowsTheDictionaryInOrderEachWasteBesideItsCode) {
    // Z001, Z002, Z003 and Z006 differ just in case and accents, which tests both the collation
    // and the order among equals. Z004 has no description.
    const QStringList novos[] = {{"Z001", "Água contaminada"}, {"Z002", "agua contaminada"},
                                 {"Z003", "Água contaminada"}, {"Z004", QString()},
                                 {"Z005", "Óleo usado"},       {"Z006", "ÁGUA CONTAMINADA"}};
    // The rows go in before the window is opened, so that its list includes them. A null QString
    // becomes SQL NULL, a missing description, and not an empty text. IMATRLRESDU is filled
    // because the query below leaves out rows where it is NULL.
    for (const QStringList& n : novos)
        exec("INSERT INTO DICNRRESDU (CRESDU, DRESDU, IMATRLRESDU) VALUES (?, ?, 'S')",
             {n.at(0), n.at(1).isNull() ? Value::null() : Value(n.at(1))});
    QStringList esperado;
    {
        // rowid settles the order among equal descriptions, which the collation alone would leave
        // open. The block ends the recordset before the window is opened.
        dao::Recordset rs = gBanco->OpenRecordset(
            "SELECT CRESDU, DRESDU FROM DICNRRESDU WHERE IMATRLRESDU IS NOT NULL AND CRESDU <> 'A199' "
            "ORDER BY DRESDU COLLATE PTBR, rowid");
        for (; !rs.EOF_(); rs.MoveNext())
            esperado << rs.Fields(0).toString() + " " + rs.Fields(1).toString();
    }
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    QStringList obtido;
    // The codes and descriptions are two separate lists joined by their row index. Their lengths
    // are checked first, since the loop reads both with the same index.
    ASSERT_EQ(w->lstCodRes->ListCount(), w->lstRes->ListCount());
    for (int i = 0; i < w->lstRes->ListCount(); ++i)
        obtido << w->lstCodRes->List(i) + " " + w->lstRes->List(i);
    EXPECT_EQ(obtido, esperado);
    // Two empty lists would also be equal; this makes sure that there was something to compare.
    EXPECT_GT(obtido.size(), 10);
}

// Goes through both kinds of search on one window. A search replaces the rows of the list, so a
// code must be taken from the rows now shown and not from the full dictionary.
TEST_F(ResiduosTest, SearchesFindWastesAsTyped) {
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    // Reads the list anew on every call, because each successful search changes it.
    const auto descricoes = [&] {
        QStringList d;
        for (int i = 0; i < w->lstRes->ListCount(); ++i)
            d << w->lstRes->List(i);
        return d;
    };
    // The quick list leaves out the other non-hazardous wastes; a keyword search finds them.
    EXPECT_FALSE(descricoes().contains(QStringLiteral("Outros resíduos não perigosos")));
    w->OptPesquisa[1]->setValue(true);
    EXPECT_EQ(w->lblMsgResdu->Caption(), QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )"));
    // Upper case finds the descriptions in mixed case. Setting the text does not search; leaving
    // the box does.
    w->txtRes->setText(QStringLiteral("OUTROS"));
    w->txtRes_LostFocus();
    EXPECT_EQ(descricoes(), (QStringList{QStringLiteral("Outros resíduos não perigosos"),
                                         QStringLiteral("Outros resíduos perigosos")}));
    // Quotes, SQL and wildcards are searched as plain text: no match, the list stays.
    for (const char* palavra : {"x' OR '1'='1", "%", "_"}) {
        // As SQL wildcards "%" and "_" would match every description, and the quoted text would
        // make a condition that is true for every row. As plain text they occur in none, so the
        // box is emptied and the two earlier results stay.
        rec.answer(ui::vbOK);
        w->txtRes->setText(QString::fromUtf8(palavra));
        w->txtRes_LostFocus();
        EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Resíduo Inexistente Para Esta Procura")) << palavra;
        EXPECT_EQ(w->txtRes->Text(), QString());
        EXPECT_EQ(descricoes().size(), 2);
    }
    // A typed apostrophe becomes a backquote.
    w->txtRes->typeText(QStringLiteral("d'"));
    EXPECT_EQ(w->txtRes->Text(), QStringLiteral("d`"));
    // The n-th result picks its own code.
    w->txtRes->setText(QStringLiteral("perigosos"));
    w->txtRes_LostFocus();
    // Index 1 is the second row of the result, not of the dictionary. The word is found inside the
    // descriptions, not just at their beginning.
    w->lstRes->setListIndex(1);
    w->lstRes_DblClick();
    w->cbocestdofisco->hidePopup();
    EXPECT_EQ(w->txtcresdu->Text(), QStringLiteral("D099"));
    // Searching and picking write nothing: no waste is stored, and the dictionary still has its
    // rows.
    EXPECT_EQ(contar("RESDU"), 0);
    EXPECT_GT(ler("SELECT COUNT(*) FROM DICNRRESDU").toLongLong(), 10);
}

} // namespace
} // namespace wastefueltest

namespace wastefueltest {
namespace {

// A save writes to more than one table, so a failure halfway must undo what was already written.
// The user keeps the window with all that was filled in and can correct the one field.
TEST_F(ResiduosTest, ARefusedSaveStoresNothingAndLeavesTheWindowAsItWas) {
    frmResdu* w = incluir(mostrar<frmResduConsl>("frmResduConsl"));
    ASSERT_NE(w, nullptr);
    escolher(w->lstRes, QStringLiteral("Resíduos de papel e papelão"));
    w->lstRes_DblClick();
    w->cbocestdofisco->hidePopup();
    escolher(w->cbocestdofisco, QStringLiteral("Sólido"));
    w->txtqresdu->setText(QStringLiteral("4"));
    w->txtkresduorign->setText(QStringLiteral("Escritório"));
    escolher(w->cboRes, QStringLiteral("Reciclagem externa"));
    // A place longer than its column, pasted past the box's limit: the third statement fails.
    const QString local(60, QLatin1Char('x'));
    w->txtdlocal->setText(local);
    w->optResduDestn[1]->setValue(true);
    // One reply for the error; the question about including more must not follow.
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    processar();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().contains(QStringLiteral("3163:The field is too small"))) << rec.lastPrompt().toStdString();
    // The waste row is gone as well, although it was the destination's place that failed: the
    // statements succeed or fail together.
    EXPECT_EQ(contar("RESDU"), 0);
    EXPECT_EQ(contar("RESDUDESTN"), 0);
    // No key is remembered for a waste that was not stored.
    EXPECT_TRUE(gUltCresdu.isEmpty());
    EXPECT_EQ(aberta<frmResdu>("frmResdu"), w);
    EXPECT_EQ(w->txtcresdu->Text(), QStringLiteral("A002"));
    EXPECT_EQ(w->txtdlocal->Text(), local);
    // OK stays enabled, so the save can be tried again once the place is shortened.
    EXPECT_TRUE(w->cmdOk->isEnabled());
}

} // namespace
} // namespace wastefueltest

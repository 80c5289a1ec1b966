// The machine list and entry windows, driven as the user drives them: picks and their item
// numbers, own machines, the checks of "&Ok" in their order, what is stored, alteration and
// deletion.
#include "tests/materials/materials_fixture.h"

#include "platform/msgbox.h"

namespace materialstest {
namespace {

using MaquinasTest = MaterialsFixture;

// Presses the list's include button and lets the new window settle before looking it up. The
// result comes from maquina(), so a test that needs a window must check for null, as the first
// test does with ASSERT_NE.
frmMaqnsEqptos* incluir(frmMaqnsEqptosConsl* l) {
    MaterialsFixture::clicar(l->cmdIncluir);
    MaterialsFixture::ativar();
    return MaterialsFixture::maquina();
}

// One stored machine as raw Values rather than numbers and strings, so that a test can tell a Null
// power or capacity from a zero.
struct Linha {
    Value qfonte, qpotnc, cunidd, qcapcd, cunidd1, local, dfonte;
};

// Reads back one machine of memorial 150/15. The condition is pasted as it stands after the
// memorial's key, so it must be valid SQL in Latin-1. Just the first match is read, so the
// condition should single out one row.
Linha linha(MaterialsFixture& f, const char* onde) {
    (void)f;
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral(
            "SELECT QFONTE, QPOTNC, CUNIDDMEDDA, QCAPCD, CUNIDDMEDDA1, DLOCALRESMD, DFONTE FROM MAQNAEQUPM "
            "WHERE NMUNCP=150 AND NSEQNC=15 AND ") +
        QLatin1String(onde));
    // No match gives a Linha of default Values, so a missing row fails the caller's comparisons
    // instead of stopping the read.
    if (rs.EOF_()) return {};
    // The fields are filled by position: the order of the SELECT list, of these indexes and of the
    // members of Linha must stay the same.
    return {rs.Fields(0), rs.Fields(1), rs.Fields(2), rs.Fields(3), rs.Fields(4), rs.Fields(5), rs.Fields(6)};
}

// Puts a machine straight into the table, past the windows and their checks. The quantity is fixed
// at 2 and the place at "Galpão"; the alteration test relies on that 2 to see that a refused
// change wrote nothing.
void inserir(testsupport::Memoriais& db, qint64 codigo, int ident, const Value& potencia, int unidade,
             const Value& capacidade, int unidade1, const QString& descricao = QString()) {
    db.exec(
        "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
        "QCAPCD, CUNIDDMEDDA1, DLOCALRESMD, DFONTE, ISITCA) VALUES (150, 15, ?, ?, ?, 2, ?, ?, ?, ?, "
        "'Galpão', ?, '')",
        {kData, codigo, ident, potencia, unidade, capacidade, unidade1, descricao});
}

// Two includes of the same machine in one window, the first with every field filled and the second
// with the optional ones left out, then the list that shows both.
TEST_F(MaquinasTest, IncludesStoreTheRowAndNumberARepeatedMachine) {
    frmMaqnsEqptosConsl* l = abrirMaquinas();
    EXPECT_EQ(l->Caption(), QStringLiteral("Máquinas e Equipamentos"));
    EXPECT_FALSE(l->cmdAlterar->isEnabled());
    frmMaqnsEqptos* w = incluir(l);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtdMaqEquConsl->hasFocus());
    EXPECT_EQ(w->lstdMaqEqu->List(0), QStringLiteral("Britador de mandíbulas"));
    EXPECT_FALSE(w->cmdOk->isEnabled());

    // Power 15,5 kW, capacity 2 t, local.
    digitar(QStringLiteral("cald"));
    // Typing moves the list's selection to the first entry that matches, and Enter then takes that
    // entry.
    EXPECT_EQ(w->lstdMaqEqu->Text(), QStringLiteral("Caldeira a gás natural"));
    enter();
    EXPECT_EQ(w->txtcFonte->Text(), QStringLiteral("101003"));
    // The memorial holds no 101003 yet, so the item number starts at 1.
    EXPECT_EQ(w->txtnFonteIdent->Text(), QStringLiteral("1"));
    EXPECT_TRUE(w->txtqFonte->hasFocus());
    EXPECT_TRUE(w->cmdOk->isEnabled()) << "the quantity's focus ran the change check";
    digitar(QStringLiteral("2"));
    enter(); // on to the power
    ASSERT_TRUE(w->txtqPotncFonte->hasFocus());
    digitar(QStringLiteral("15.5"));
    // The decimal point typed is shown as a comma, and the value is still stored as the number
    // 15.5.
    EXPECT_EQ(w->txtqPotncFonte->Text(), QStringLiteral("15,5"));
    tecla(Qt::Key_Tab); // the power unit box opens its list
    ASSERT_TRUE(w->txtdUniddMedda->hasFocus());
    EXPECT_TRUE(ui::Visible(w->lstdUniddMedda));
    EXPECT_EQ(w->lblUniddMedda->Caption(), QStringLiteral("Unidades de Medida de Potência"));
    digitar(QStringLiteral("quilow"));
    enter();
    // The box shows the symbol while its tag carries the code. The code is what reaches the table,
    // as the read of the row confirms with 3401.
    EXPECT_EQ(w->txtcUnidd->Text(), QStringLiteral("kW"));
    EXPECT_EQ(w->txtcUnidd->Tag(), QStringLiteral("3401"));
    ASSERT_TRUE(w->txtqCapcdFonte->hasFocus());
    digitar(QStringLiteral("2"));
    tecla(Qt::Key_Tab);
    // The same search box serves both units. Leaving the power sends its pick to txtcUnidd, and
    // leaving the capacity sends it to txtcUnidd1.
    ASSERT_TRUE(w->txtdUniddMedda->hasFocus());
    digitar(QStringLiteral("tonel"));
    enter();
    EXPECT_EQ(w->txtcUnidd1->Text(), QStringLiteral("t"));
    ASSERT_TRUE(w->txtdLocalResmd->hasFocus());
    digitar(QStringLiteral("Caldeiraria"));
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(w->cmdOk->hasFocus());
    // Yes to the success prompt keeps the window open for another machine; the second include
    // below answers No and goes back to the list.
    rec.answer(ui::vbYes);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    Linha r = linha(*this, "CFONTE=101003 AND NFONTEIDENT=1");
    EXPECT_EQ(r.qfonte, Value(2));
    EXPECT_EQ(r.qpotnc, Value(15.5));
    EXPECT_EQ(r.cunidd, Value(3401));
    EXPECT_EQ(r.qcapcd, Value(2.0));
    EXPECT_EQ(r.cunidd1, Value(2103));
    EXPECT_EQ(r.local.toString(), QStringLiteral("Caldeiraria"));
    EXPECT_EQ(r.dfonte.toString(), QString());
    // Emptied for the next one; the header band keeps the memorial.
    EXPECT_TRUE(w->txtdMaqEquConsl->hasFocus());
    EXPECT_TRUE(w->txtcFonte->Text().isEmpty());
    // The memorial's key is run together: 150, then 15 padded to three digits, gives 150015.
    EXPECT_EQ(w->txtVTQ->Text(), QStringLiteral("150015"));
    EXPECT_EQ(w->txtRazaoSocil->Text(), QStringLiteral("Metalúrgica Alfa"));
    EXPECT_EQ(w->txtAinfrm->Text(), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(w->cmdOk->isEnabled());

    // The same machine again, without power or capacity: numbered 2, Null and "not applicable".
    digitar(QStringLiteral("cald"));
    enter();
    // The row just stored has item number 1 for 101003, so the same pick now gets 2.
    EXPECT_EQ(w->txtnFonteIdent->Text(), QStringLiteral("2"));
    digitar(QStringLiteral("1"));
    // Moves straight to the place, so that power and capacity are never filled and no unit is
    // asked for.
    focar(w->txtdLocalResmd);
    digitar(QStringLiteral("Pátio"));
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    r = linha(*this, "CFONTE=101003 AND NFONTEIDENT=2");
    // An empty measure is stored as Null, not as 0, and its unit as 3406, the code for "not
    // applicable".
    EXPECT_TRUE(r.qpotnc.isNull());
    EXPECT_EQ(r.cunidd, Value(3406));
    EXPECT_TRUE(r.qcapcd.isNull());
    EXPECT_EQ(r.cunidd1, Value(3406));
    ativar();

    // The list shows the new one selected, "N/A" blank beside the empty values.
    l = maquinas();
    ASSERT_NE(l, nullptr);
    // Three rows are the heading and two machines.
    ASSERT_EQ(l->fgrMaqnaEqupm->Rows(), 3);
    const int atual = l->fgrMaqnaEqupm->Row();
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(atual, 1), QStringLiteral("2"));
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(atual, 5), QString());
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(atual, 7), QString());
    // The machines are in rows 1 and 2, so 3 - atual is always the other one: 3 - 1 = 2 and 3 - 2
    // = 1. The test therefore does not depend on which of them is listed first.
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(3 - atual, 4), QStringLiteral("15,5"));
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(3 - atual, 5), QStringLiteral("kW"));
    EXPECT_TRUE(l->cmdAlterar->isEnabled());
    EXPECT_TRUE(gUltCfonte.isEmpty());
}

// Runs the checks of "&Ok" from a table of cases. Each refused case breaks a single rule and is
// otherwise complete, so the message seen can come from that rule alone.
TEST_F(MaquinasTest, IncludeChecksSpeakInTheirOrder) {
    // The machine the duplicate case collides with. It is also the one row that every refused case
    // must leave in the table.
    inserir(*db, 101001, 1, Value::null(), 3406, Value::null(), 3406);
    struct Caso {
        const char* codigo;
        const char* quantidade;
        const char* potencia;
        const char* unidade;
        const char* capacidade;
        const char* unidade1;
        const char* local;
        QString mensagem; // "" = stored
        QString titulo;
    };
    // Two titles are in use: the missing-field messages carry the application's, the duplicate
    // message carries "VTQ".
    const QString app = ui::appTitle();
    const QString vtq = QStringLiteral("VTQ");
    // The last case comes after the refused ones and reuses 101002, which is free because none of
    // those was stored. Its units read "N/A" and "NA" beside empty measures, and both spellings
    // must be accepted.
    const QList<Caso> casos{
        {"", "1", "", "", "", "", "Sala", QStringLiteral("Preenchimento Obrigatório do Equipamento"), app},
        {"101002", "0", "", "", "", "", "Sala", QStringLiteral("Preenchimento Obrigatório da Quantidade"),
         app},
        {"101002", "1", "5", "", "", "", "Sala",
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Potência"), app},
        {"101002", "1", "", "", "3", "", "Sala",
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Capacidade"), app},
        {"101002", "1", "", "", "", "", "  ", QStringLiteral("Preenchimento Obrigatório do Local/Setor"),
         app},
        {"101001", "1", "", "", "", "", "Sala", QStringLiteral("Equipamento já cadastrado"), vtq},
        {"101002", "1", "", "N/A", "", "NA", "Sala", QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        frmMaqnsEqptos* w = incluir(abrirMaquinas());
        w->txtcFonte->setText(QString::fromLatin1(c.codigo));
        // Set by hand, since a real pick would give the next free number. With 1, code 101001
        // meets the row inserted above and the duplicate check has something to find.
        w->txtnFonteIdent->setText(QStringLiteral("1"));
        w->txtqFonte->setText(QString::fromLatin1(c.quantidade));
        w->txtqPotncFonte->setText(QString::fromLatin1(c.potencia));
        // A unit box shows the symbol of the unit picked, its code kept in its tag.
        const auto codigo = [](const char* sigla) {
            // Every symbol other than kW and t gives 3406, the empty one included. A case without
            // a unit therefore has an empty box with 3406 in its tag.
            return qstrcmp(sigla, "kW") == 0 ? QStringLiteral("3401")
                   : qstrcmp(sigla, "t") == 0 ? QStringLiteral("2103")
                                              : QStringLiteral("3406");
        };
        w->txtcUnidd->setText(QString::fromLatin1(c.unidade));
        w->txtcUnidd->setTag(codigo(c.unidade));
        w->txtqCapcdFonte->setText(QString::fromLatin1(c.capacidade));
        w->txtcUnidd1->setText(QString::fromLatin1(c.unidade1));
        w->txtcUnidd1->setTag(codigo(c.unidade1));
        w->txtdLocalResmd->setText(QString::fromUtf8(c.local));
        // Qt ignores click() on a disabled button, so the button is enabled here instead of
        // relying on the window's change check.
        w->cmdOk->setEnabled(true);
        rec.clear();
        // A stored machine ends in a question, answered No so that the window is not kept for
        // another include. A refusal is a message to acknowledge.
        rec.answer(c.mensagem.isEmpty() ? ui::vbNo : ui::vbOK);
        w->cmdOk->click();
        // Exactly one message: the first check that fails ends the attempt. It must be an ASSERT
        // because the next lines index the first entry.
        ASSERT_EQ(rec.shown().size(), 1);
        EXPECT_EQ(rec.shown()[0].prompt, c.mensagem.isEmpty() ? kIncluido : c.mensagem);
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(rec.shown()[0].title, c.titulo);
            EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM"), 1);
            EXPECT_EQ(maquina(), w) << "a refused include leaves the window open";
        }
        // Clears the windows so that the next case starts from a new include and not from the
        // fields of this one.
        fecharJanelas();
    }
    // The one accepted case was stored once, with its empty power as Null.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM WHERE CFONTE=101002 AND QPOTNC IS NULL"), 1);
}

// A measure typed, its unit picked, then the measure emptied and left: the unit goes with it, and the
// machine is stored with none (3406).
TEST_F(MaquinasTest, AMeasureLeftEmptyDropsItsUnit) {
    frmMaqnsEqptos* w = incluir(abrirMaquinas());
    // Enter with no keyword takes the first entry of the list.
    enter(); // the first machine
    digitar(QStringLiteral("1"));
    w->txtdLocalResmd->setText(QStringLiteral("Sala"));
    focar(w->txtqPotncFonte);
    digitar(QStringLiteral("0,5")); // a "0" first keeps the unit until the box is left
    // The unit is set directly, text and tag together as a pick would leave them, so that the test
    // does not pass through the unit search.
    w->txtcUnidd->setText(QStringLiteral("kW"));
    w->txtcUnidd->setTag(QStringLiteral("3401"));
    focar(w->txtqPotncFonte);
    w->txtqPotncFonte->selectAll();
    tecla(Qt::Key_Delete);
    // Moving the focus away is what drops the unit; emptying the box alone does not have to.
    focar(w->txtqCapcdFonte);
    EXPECT_EQ(w->txtcUnidd->Text(), QString());
    rec.answer(ui::vbNo);
    w->cmdOk->setEnabled(true);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    EXPECT_EQ(ler("SELECT CUNIDDMEDDA FROM MAQNAEQUPM WHERE DLOCALRESMD = 'Sala'").toLongLong(), 3406);
    EXPECT_TRUE(ler("SELECT QPOTNC FROM MAQNAEQUPM WHERE DLOCALRESMD = 'Sala'").isNull());
}

// A capacity without its unit is refused, and the window goes on to ask for that unit, with the
// search aimed at the capacity and not at the power.
TEST_F(MaquinasTest, AMissingUnitOpensItsList) {
    frmMaqnsEqptos* w = incluir(abrirMaquinas());
    enter(); // the first machine
    digitar(QStringLiteral("1"));
    w->txtqCapcdFonte->setText(QStringLiteral("4"));
    w->txtdLocalResmd->setText(QStringLiteral("Sala"));
    // If this text stayed in the box, "tonel" would be typed onto it and would match no unit.
    w->txtdUniddMedda->setText(QStringLiteral("quilow")); // left from an earlier search
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.lastPrompt(),
              QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Capacidade"));
    // The two unit lists share one search box, and this field says which of them the search is
    // for. Only the capacity's list may be open.
    EXPECT_EQ(w->mTipoUnidade, QStringLiteral("Capacidade"));
    EXPECT_TRUE(ui::Visible(w->lstdUniddMedda1));
    EXPECT_FALSE(ui::Visible(w->lstdUniddMedda));
    EXPECT_TRUE(w->txtdUniddMedda->hasFocus());
    // The search opens empty: the unit typed is the unit taken.
    EXPECT_EQ(w->txtdUniddMedda->Text(), QString());
    digitar(QStringLiteral("tonel"));
    enter();
    EXPECT_EQ(w->txtcUnidd1->Text(), QStringLiteral("t"));
    // The capacity list offers 3406, the power list never does.
    const auto codigos = [](ui::ListBox* l) {
        QList<qint64> c;
        for (int i = 0; i < l->ListCount(); ++i)
            c << l->ItemData(i);
        return c;
    };
    EXPECT_TRUE(codigos(w->lstdUniddMedda1).contains(3406));
    // The two lists hold different sets of units: 3400 is missing from the capacity's, 3406 from
    // the power's.
    EXPECT_FALSE(codigos(w->lstdUniddMedda1).contains(3400));
    EXPECT_FALSE(codigos(w->lstdUniddMedda).contains(3406));
    EXPECT_TRUE(codigos(w->lstdUniddMedda).contains(3407));
}

// Follows an own machine from a search that finds nothing, through its registration, to finding it
// again by keyword.
TEST_F(MaquinasTest, AKeywordThatFindsNothingRegistersAnOwnMachine) {
    // The highest own code on file. The machine registered below must get the one after it, 999004
    // + 1 = 999005.
    inserir(*db, 999004, 1, Value::null(), 3406, Value::null(), 3406, QStringLiteral("Secador rotativo"));
    frmMaqnsEqptos* w = incluir(abrirMaquinas());
    // Own machines of the file are offered; a dictionary entry not marked 'E' never is.
    bool temProprio = false;
    for (int i = 0; i < w->lstdMaqEqu->ListCount(); ++i) {
        temProprio |= w->lstdMaqEqu->ItemData(i) == 999004;
        EXPECT_NE(w->lstdMaqEqu->ItemData(i), 201001);
    }
    EXPECT_TRUE(temProprio);
    clicar(w->OptPesquisa[1]);
    // Changing to the keyword search empties the list; it is filled when Enter runs the search.
    EXPECT_EQ(w->lstdMaqEqu->ListCount(), 0);
    digitar(QStringLiteral("pilha"));
    // The answer is queued before the key because the question comes up while Enter is being
    // handled.
    rec.answer(ui::vbYes);
    enter();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral(
                                 "Equipamento Inexistente para esta procura. Cadastrar Equipamento?")});
    EXPECT_EQ(w->txtcFonte->Text(), QStringLiteral("999005"));
    EXPECT_EQ(w->txtnFonteIdent->Text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtdFonte->Text(), QStringLiteral("pilha")); // Enter copied the keyword
    EXPECT_TRUE(w->txtdFonte->hasFocus());
    EXPECT_TRUE(w->FrameIdDescr->isEnabled());
    EXPECT_TRUE(w->cmdOk->isEnabled());
    tecla(Qt::Key_End); // the text the program filled starts at the cursor
    digitar(QStringLiteral(" de sucata d'aço"));
    w->txtqFonte->setText(QStringLiteral("1"));
    w->txtdLocalResmd->setText(QStringLiteral("Pátio"));
    rec.clear();
    rec.answer(ui::vbYes);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    // The apostrophe typed in "d'aço" is stored as a grave accent, so the stored text differs from
    // the typed one in that character.
    EXPECT_EQ(linha(*this, "CFONTE=999005").dfonte.toString(), QStringLiteral("pilha de sucata d`aço"));
    EXPECT_TRUE(w->FrameIdDescr->isEnabled()) << "kept for the next item";

    // A word found anywhere, in any case, lists it.
    clicar(w->OptPesquisa[1]);
    digitar(QStringLiteral("SUCATA"));
    enter();
    // The stored description has "sucata" in the middle and in lower case, and the search for
    // "SUCATA" still finds it.
    ASSERT_EQ(w->lstdMaqEqu->ListCount(), 1);
    EXPECT_EQ(w->lstdMaqEqu->ItemData(0), 999005);

    // After a pick, a new search that lists items leaves nothing of the pick behind.
    tecla(Qt::Key_Down);
    enter();
    ASSERT_EQ(w->txtcFonte->Text(), QStringLiteral("999005"));
    ASSERT_EQ(w->txtnFonteIdent->Text(), QStringLiteral("2")); // the memorial holds one already
    focar(w->txtdMaqEquConsl);
    w->txtdMaqEquConsl->selectAll();
    digitar(QStringLiteral("caldeira"));
    enter();
    EXPECT_EQ(w->lstdMaqEqu->ListCount(), 3);
    EXPECT_TRUE(w->txtcFonte->Text().isEmpty());
    EXPECT_TRUE(w->txtdFonte->Text().isEmpty());
    EXPECT_TRUE(w->txtnFonteIdent->Text().isEmpty());
}

TEST_F(MaquinasTest, ALongKeywordThatFindsNothingBecomesADescriptionTheSaveCanStore) {
    // The description column holds 60 characters: the keyword box takes no more.
    frmMaqnsEqptos* w = incluir(abrirMaquinas());
    clicar(w->OptPesquisa[1]);
    // 7 + 293 = 300 characters are typed. The first 60 remain: the 7 of "Prensa " and 53 of the
    // x's.
    digitar(QStringLiteral("Prensa ") + QString(293, QLatin1Char('x')));
    rec.answer(ui::vbYes);
    enter();
    const QString descricao = QStringLiteral("Prensa ") + QString(53, QLatin1Char('x'));
    EXPECT_EQ(w->txtdFonte->Text(), descricao);
    w->txtqFonte->setText(QStringLiteral("1"));
    w->txtdLocalResmd->setText(QStringLiteral("Pátio"));
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    // The code given to the new machine does not matter here, so the row is found by the range of
    // the own machines.
    EXPECT_EQ(linha(*this, "CFONTE>999000").dfonte.toString(), descricao);
}

// Alters one dictionary machine and one own machine. The window stays open through the refused
// attempts, so what each step leaves in the fields carries over to the next.
TEST_F(MaquinasTest, AlterationHandsTheRowOverAndChecksIt) {
    inserir(*db, 101001, 1, 15.0, 3401, Value::null(), 3406);
    inserir(*db, 999002, 1, Value::null(), 3406, 3.0, 2103, QStringLiteral("Secador"));
    frmMaqnsEqptosConsl* l = abrirMaquinas();
    ASSERT_EQ(l->fgrMaqnaEqupm->Rows(), 3);
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(1, 2), QStringLiteral("Caldeira a óleo combustível"));
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(1, 7), QString()) << "N/A beside an empty capacity";
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(2, 2), QStringLiteral("Secador"));
    EXPECT_EQ(l->fgrMaqnaEqupm->TextMatrix(2, 5), QString());

    // A dictionary machine: its description frame stays disabled, the focus in the quantity.
    l->fgrMaqnaEqupm->setRow(1);
    clicar(l->cmdAlterar);
    ativar();
    frmMaqnsEqptos* w = maquina();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtcUnidd->Text(), QStringLiteral("kW"));
    EXPECT_EQ(w->txtcUnidd->Tag(), QStringLiteral("3401"));
    EXPECT_TRUE(w->txtcUnidd1->Text().isEmpty());
    EXPECT_FALSE(w->FrameIdDescr->isEnabled());
    EXPECT_TRUE(w->txtqFonte->hasFocus());
    EXPECT_FALSE(ui::Visible(w->txtdMaqEquConsl));
    // Nothing has been changed yet, so there is nothing to confirm.
    EXPECT_FALSE(w->cmdOk->isEnabled());

    struct Caso {
        const char* quantidade;
        const char* unidadeTag;
        const char* local;
        QString mensagem;
    };
    for (const Caso& c :
         {Caso{"0", "3401", "Galpão", QStringLiteral("Preenchimento Obrigatório da Quantidade")},
          Caso{"3", "3401", " ", QStringLiteral("Preenchimento Obrigatório do Local/Setor")}}) {
        SCOPED_TRACE(c.mensagem.toStdString());
        w->txtqFonte->setText(QString::fromLatin1(c.quantidade));
        w->txtcUnidd->setTag(QString::fromLatin1(c.unidadeTag));
        w->txtdLocalResmd->setText(QString::fromUtf8(c.local));
        w->cmdOk->setEnabled(true);
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(rec.prompts(), QStringList{c.mensagem});
        // Still the 2 that inserir wrote: the refused attempt did not reach the table.
        EXPECT_EQ(linha(*this, "CFONTE=101001").qfonte, Value(2));
    }
    // A power without a unit is refused in an alteration too, the unit's list opened for it.
    w->txtcUnidd->setText(QString());
    w->txtdLocalResmd->setText(QStringLiteral("Casa de caldeiras"));
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Potência")});
    EXPECT_TRUE(ui::Visible(w->lstdUniddMedda));
    EXPECT_EQ(linha(*this, "CFONTE=101001").cunidd, Value(3401));
    // A unit kept as stored is taken back as it is, whether or not the units' table at hand holds
    // it (the agency's may: an imported memorial's).
    w->txtcUnidd->setText(QStringLiteral("Não Cadastrado"));
    w->txtcUnidd->setTag(QStringLiteral("9999"));
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    Linha r = linha(*this, "CFONTE=101001");
    EXPECT_EQ(r.qfonte, Value(3));
    EXPECT_EQ(r.qpotnc, Value(15.0));
    EXPECT_EQ(r.cunidd, Value(9999));
    EXPECT_EQ(r.local.toString(), QStringLiteral("Casa de caldeiras"));
    ativar();

    // An own machine: the description can be changed, and only a changed one is written.
    l = maquinas();
    ASSERT_NE(l, nullptr);
    l->fgrMaqnaEqupm->setRow(2);
    clicar(l->cmdAlterar);
    ativar();
    w = maquina();
    EXPECT_TRUE(w->FrameIdDescr->isEnabled());
    EXPECT_TRUE(w->txtdFonte->hasFocus());
    EXPECT_EQ(w->txtcUnidd1->Tag(), QStringLiteral("2103"));
    w->txtdFonte->selectAll();
    digitar(QStringLiteral("Secador de areia"));
    // Leaving the description runs the change check that enables "&Ok".
    focar(w->txtqFonte);
    EXPECT_TRUE(w->cmdOk->isEnabled());
    rec.clear();
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    r = linha(*this, "CFONTE=999002");
    EXPECT_EQ(r.dfonte.toString(), QStringLiteral("Secador de areia"));
    // Capacity and unit were not touched, and the update must write them back unchanged.
    EXPECT_EQ(r.qcapcd, Value(3.0));
    EXPECT_EQ(r.cunidd1, Value(2103));
}

TEST_F(MaquinasTest, DeleteAsksWithNoAsDefaultAndDisablesTheButtonsWhenEmpty) {
    inserir(*db, 101001, 1, Value::null(), 3406, Value::null(), 3406);
    frmMaqnsEqptosConsl* l = abrirMaquinas();
    rec.answer(ui::vbNo);
    clicar(l->cmdExcluir);
    // The second button of a Yes/No question is No, so a hasty Enter deletes nothing. value(0)
    // gives a default entry if no message was shown, which fails the comparison instead of reading
    // past the end.
    EXPECT_EQ(rec.shown().value(0).style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM"), 1);
    rec.clear();
    // Two messages follow: the confirmation, then the report of success. The answers are used in
    // that order.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(rec.prompts(),
              (QStringList{QStringLiteral("Confirma a Exclusão?"), QStringLiteral("Excluído com Sucesso")}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM"), 0);
    // Only the heading row is left, so there is no machine to alter or delete.
    EXPECT_EQ(l->fgrMaqnaEqupm->Rows(), 1);
    EXPECT_FALSE(l->cmdAlterar->isEnabled());
    EXPECT_FALSE(l->cmdExcluir->isEnabled());
    // With no machine, Enter on the grid opens an include.
    focar(l->fgrMaqnaEqupm);
    enter();
    ativar();
    ASSERT_NE(maquina(), nullptr);
    EXPECT_EQ(gModo, QStringLiteral("Incluir_MaqnsEqupm"));
}

// A write the database refuses must be reported and must cost the user nothing: the same window,
// with the same text, can be confirmed again.
TEST_F(MaquinasTest, ARefusedWriteLeavesTheWindowAsItWas) {
    // The trigger makes each insert into this table fail, while reads and other tables go on
    // working.
    exec("CREATE TRIGGER recusa BEFORE INSERT ON MAQNAEQUPM BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    frmMaqnsEqptos* w = incluir(abrirMaquinas());
    enter();
    digitar(QStringLiteral("4"));
    // Quotes, a semicolon and a statement in the text must be stored as plain characters. The
    // count of EMPRS at the end shows that nothing of it was run.
    w->txtdLocalResmd->setText(QStringLiteral("Sala \"A\"; DELETE FROM EMPRS"));
    w->cmdOk->setEnabled(true);
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.shown()[0].title.startsWith(QStringLiteral("-Fonte : ")));
    EXPECT_EQ(maquina(), w);
    EXPECT_EQ(w->txtqFonte->Text(), QStringLiteral("4"));
    EXPECT_FALSE(w->txtcFonte->Text().isEmpty());
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(gUltCfonte.isEmpty());
    // With the trigger gone, the second click stores what was typed before the failure, without
    // anything being entered again.
    exec("DROP TRIGGER recusa");
    rec.clear();
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    EXPECT_EQ(ler("SELECT DLOCALRESMD FROM MAQNAEQUPM").toString(),
              QStringLiteral("Sala \"A\"; DELETE FROM EMPRS"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM EMPRS"), 2);
}

// The row is remembered in gLinhaMaqna when the list is left, by either button, and used when it
// opens again.
TEST_F(MaquinasTest, TheListOpensOnTheRowItWasLeftOnOrTheLastOne) {
    inserir(*db, 101001, 1, Value::null(), 3406, Value::null(), 3406);
    inserir(*db, 101002, 1, Value::null(), 3406, Value::null(), 3406);
    inserir(*db, 101003, 1, Value::null(), 3406, Value::null(), 3406);
    frmMaqnsEqptosConsl* l = abrirMaquinas();
    EXPECT_TRUE(l->cmdAlterar->isEnabled());
    l->fgrMaqnaEqupm->setRow(2);
    clicar(l->cmdVoltar);
    EXPECT_EQ(gLinhaMaqna, 2);
    l = abrirMaquinas();
    EXPECT_EQ(l->fgrMaqnaEqupm->Row(), 2);
    l->fgrMaqnaEqupm->setRow(3);
    clicar(l->cmdContinuar);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmResduConsl")));
    // The list was left on row 3, but only two machines remain. It falls back to the last row, 2,
    // and gLinhaMaqna follows it.
    exec("DELETE FROM MAQNAEQUPM WHERE CFONTE = 101002");
    l = abrirMaquinas();
    EXPECT_EQ(l->fgrMaqnaEqupm->Row(), 2);
    EXPECT_EQ(gLinhaMaqna, 2);
}

} // namespace
} // namespace materialstest

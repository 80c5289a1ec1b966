// The entry window's stack, stack-pollutant and process-pollutant modes, opened as a list would
// open them: the mode set, the fields written, the window shown.
#include "tests/air/air_fixture.h"

#include <QTest>

namespace airtest {
namespace {

// Drives the entry window frmFontesPolucAr straight through its controls and checks the messages,
// the focus, the buttons and the stored rows. A test seeds its rows, opens the window in one mode
// of gModo, fills and leaves the boxes, presses cmdOk and reads the tables back through ler or a
// Recordset. Two orders matter: gModo and the key boxes are set before Show(), and the answer to a
// message is queued in rec before the action that raises it. The static helpers move the focus for
// real, because the window reacts to a box being left and not just to its text.
class ChaminePoluenteTest : public AirFixture {
  protected:
    static void sair(QWidget* para) {
        para->setFocus();
        processar();
    }
    // Adds to what the box already holds and does not empty it: "1" typed into a box showing "5"
    // leaves "51". A caller that wants only the new text has to clear the box first.
    static void digitar(ui::TextBox* t, const QString& texto) {
        t->setFocus();
        processar();
        t->typeText(texto);
    }
    // The focus goes to the button before the click, so the box being left runs its own check
    // first, as with a mouse. Tests that want the save's checks alone call click() directly.
    static void clicarOk(frmFontesPolucAr* e) {
        sair(e->cmdOk);
        e->cmdOk->click();
        processar();
    }
    // Finds the first entry whose text is exactly the one given, case included, and gives -1 when
    // there is none. The callers pass the result on without checking it.
    static int indice(const ui::ListBox* l, const QString& texto) {
        for (int i = 0; i < l->ListCount(); ++i)
            if (l->List(i) == texto) return i;
        return -1;
    }
};

// Each round includes one stack through the whole path: the number typed and left, the measures
// typed, OK pressed. The stored rows stay from round to round, and the last part of the test
// relies on that.
TEST_F(ChaminePoluenteTest, StacksAreStoredWithTheirMeasures) {
    struct Caso {
        const char* numero;
        const char* oxigenio;
        const char* altura;
        const char* area;
        const char* mensagem; // "" stored
        // Compared only for a row that is stored, so the refused cases leave them empty.
        Value qaltra, qarea, qteor;
    };
    // Stack 999 may leave height and area blank, and they are stored as 0, while its blank oxygen
    // is stored as null. Stack 5 shows that "12.5" and "3,5" are both read as decimals and that
    // "007" is stored as 7. Stacks 6 and 7 each lack one measure, so the message must name that
    // one.
    const Caso casos[] = {
        {"999", "", "", "", "", 0.0, 0.0, Value::null()},
        {"5", "12.5", "007", "3,5", "", 7.0, 3.5, 12.5},
        {"6", "", "", "2", "Preenchimento Obrigatório da Altura.", {}, {}, {}},
        {"7", "", "4", "", "Preenchimento Obrigatório da Área Interna.", {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        frmFontesPolucAr* e = abrirEntrada(QStringLiteral("Incluir_Chamine"));
        EXPECT_TRUE(e->fraChamn->isVisible());
        // The measures are visible but locked until the number has been accepted.
        EXPECT_FALSE(e->fraChamn->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), e->txtnChamnIdent);
        e->txtnChamnIdent->typeText(QString::fromUtf8(c.numero));
        sair(e->cmdfechar); // a free number opens the frame, switches the buttons, leads on
        EXPECT_EQ(QApplication::focusWidget(), e->txtqTempr);
        EXPECT_TRUE(e->fraChamn->isEnabled());
        EXPECT_TRUE(e->cmdOk->isEnabled());
        e->txtqTeorOxign->typeText(QString::fromUtf8(c.oxigenio));
        e->txtqAltra->typeText(QString::fromUtf8(c.altura));
        e->txtqArea->typeText(QString::fromUtf8(c.area));
        // The distance is filled in every round, so a refusal can only come from the height or the
        // area.
        e->txtqDistnRecpt->typeText(QStringLiteral("1,5"));
        rec.clear();
        // A refusal shows a box with only OK to answer. A stored stack asks whether to include
        // more, and No is what closes the window, as checked below.
        rec.answer(*c.mensagem ? ui::vbOK : ui::vbNo);
        e->cmdOk->click();
        processar();
        const int n = int(ler("SELECT COUNT(*) FROM ARCHAMN WHERE NMUNCP = 100 AND NCHAMNIDENT = ?",
                              {QString::fromUtf8(c.numero).toInt()})
                              .toLongLong());
        if (*c.mensagem) {
            EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(n, 0);
            // A refusal must leave the same window open, with what was typed still there to be
            // corrected.
            EXPECT_EQ(entrada(), e);
        } else {
            EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"));
            ASSERT_EQ(n, 1);
            dao::Recordset rs =
                gBanco->OpenRecordset("SELECT * FROM ARCHAMN WHERE NMUNCP = 100 AND NCHAMNIDENT = ?",
                                      {QString::fromUtf8(c.numero).toInt()});
            EXPECT_EQ(rs.Fields("QALTRA"), c.qaltra);
            EXPECT_EQ(rs.Fields("QAREA"), c.qarea);
            EXPECT_EQ(rs.Fields("QTEOROXIGN"), c.qteor);
            EXPECT_TRUE(rs.Fields("QTEMPR").isNull());
            EXPECT_EQ(entrada(), nullptr); // No: back to the list
        }
        // A refused round leaves its window open, so everything is unloaded here. The main window
        // is then shown again for the next round to open from.
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
    // A number the memorial has: refused, the number stays.
    frmFontesPolucAr* e = abrirEntrada(QStringLiteral("Incluir_Chamine"));
    // Stack 5 was stored by the second round above. Typing "005" shows that numbers are compared
    // by value and not by their text.
    e->txtnChamnIdent->typeText(QStringLiteral("005"));
    rec.clear();
    rec.answer(ui::vbOK);
    sair(e->cmdfechar);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Chaminé já Cadastrada"));
    EXPECT_EQ(QApplication::focusWidget(), e->txtnChamnIdent);
}

TEST_F(ChaminePoluenteTest, AStackPollutantIsPickedMeasuredAndStored) {
    chamine(1);
    // Gives stack 1 its pollutant 1 beforehand, so that picking "Material particulado" below is a
    // duplicate.
    exec("INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) VALUES "
         "(100, 1, ?, 1, 1, 3, 9107)",
         {kData});
    gModo = QStringLiteral("Incluir_Poluente");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->txtnChamnIdent->setText(QStringLiteral("1"));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    EXPECT_TRUE(e->fraPolnt->isVisible());
    EXPECT_TRUE(e->lstdPolnt->isVisible());
    EXPECT_FALSE(e->lstdUniddMedda->isVisible());
    // The unit list depends on the mode: a stack pollutant is offered 3 units, while a process
    // pollutant gets 4 in the next test.
    EXPECT_EQ(codigos(e->lstdUniddMedda).size(), 3);

    // The stack already has this pollutant.
    e->lstdPolnt->setListIndex(indice(e->lstdPolnt, QStringLiteral("Material particulado")));
    rec.answer(ui::vbOK);
    e->lstdPolnt_DblClick();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Poluente já Cadatrado"));
    // The refused pick must leave no code behind, or OK could store the pollutant that was just
    // refused.
    EXPECT_EQ(e->txtnpolnt->Text(), QString());

    e->lstdPolnt->setListIndex(indice(e->lstdPolnt, QStringLiteral("Dióxido de enxofre")));
    e->lstdPolnt_DblClick();
    processar();
    EXPECT_EQ(e->txtnpolnt->Text(), QStringLiteral("2"));
    EXPECT_EQ(e->txtcSiglaPolnt->Text(), QStringLiteral("SO2"));
    EXPECT_EQ(QApplication::focusWidget(), e->txtqEmiss);
    // The emission's rules, then its unit.
    e->txtqEmiss->typeText(QStringLiteral("0,00"));
    rec.clear();
    rec.answer(ui::vbOK);
    // The emission is left towards the pollutant search and not towards cmdfechar, since leaving
    // for the close button does not open the unit search.
    sair(e->txtdPolntConsl);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Emissão Amostrada Não Deve Ser Zero")});
    EXPECT_EQ(QApplication::focusWidget(), e->txtqEmiss);
    // The refused "0,00" is still in the box and typeText adds to it, so it is emptied before the
    // good value is typed.
    e->txtqEmiss->setText(QString());
    e->txtqEmiss->typeText(QStringLiteral("12.5"));
    // The focus is sent to the pollutant search, but a valid emission opens the unit list and
    // takes the focus on to the unit search.
    sair(e->txtdPolntConsl);
    EXPECT_TRUE(e->lstdUniddMedda->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddMedda);
    // The line break stands for Enter, which takes the unit found and writes its code in
    // txtcUnidd.
    e->txtdUniddMedda->typeText(QStringLiteral("ppm\n"));
    EXPECT_EQ(e->txtcUnidd->Text(), QStringLiteral("9108"));
    rec.clear();
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"));
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM ARCHAMNPOLNT WHERE NPOLNT = 2");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields("QEMISS").toDouble(), 12.5);
    EXPECT_EQ(rs.Fields("CUNIDDMEDDA").toLongLong(), 9108);
    EXPECT_EQ(rs.Fields("NCHAMNIDENT").toLongLong(), 1);
    // A successful save also records the pollutant's code in this global.
    EXPECT_EQ(gUltNpolnt, QStringLiteral("2"));
}

TEST_F(ChaminePoluenteTest, AProcessPollutantIsStoredWithItsConstants) {
    chamine(999);
    processo(1010, 1, 100);
    gModo = QStringLiteral("Incluir_ProcsPolnt");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    // A process row is identified by three values together: number, sequence and source. All are
    // written before the window is shown.
    e->txtnprocs->setText(QStringLiteral("1010"));
    e->txtnprocsident->setText(QStringLiteral("1"));
    e->txtcFonte->setText(QStringLiteral("100"));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    EXPECT_EQ(codigos(e->lstdUniddMedda).size(), 4);
    // Without a pollutant: refused.
    rec.answer(ui::vbOK);
    // Nothing has been changed yet, so the button is enabled by hand; a click on a disabled button
    // would do nothing and the check would not run.
    e->cmdOk->setEnabled(true);
    e->cmdOk->click();
    processar();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Preenchimento Obrigatório do Poluente"));

    e->lstdPolnt->setListIndex(indice(e->lstdPolnt, QStringLiteral("Material particulado")));
    e->lstdPolnt_DblClick();
    processar();
    EXPECT_EQ(e->txtcPolnt->Text(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), e->txtqEmissPotnc);
    e->txtqEmissPotnc->typeText(QStringLiteral("4,2"));
    sair(e->txtdPolntConsl);
    EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddMedda);
    e->txtdUniddMedda->typeText(QStringLiteral("t/a\n"));
    EXPECT_EQ(e->txtcUniddPotnc->Text(), QStringLiteral("2409"));
    rec.clear();
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"));
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM ARPOLNT WHERE NMUNCP = 100");
    ASSERT_FALSE(rs.EOF_());
    // Only the pollutant 1, the emission 4.2 and its unit 2409 come from the user. The two zero
    // emissions and their units 2103 are filled in by the save itself.
    const QList<std::pair<const char*, Value>> esperado{
        {"NPOLNT", 1},          {"QEMISSPOTNCTEORC", 0}, {"CUNIDDMEDDA", 2103}, {"QEMISSPOTNCAMOST", 4.2},
        {"CUNIDDMEDDA1", 2409}, {"QEMISSREMNSTEORC", 0}, {"CUNIDDMEDDA2", 2103}};
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(rs.Fields(coluna), valor) << coluna;
    EXPECT_EQ(gUltProcsPolnt, QStringLiteral("1"));
}

// Leaving a stack measure: required checks (not for stack 999), ranges and separators.
TEST_F(ChaminePoluenteTest, StackFieldRules) {
    chamine(5);
    struct Caso {
        const char* chamine;
        const char* campo;
        const char* digitado;
        const char* mensagem; // "" none
    };
    // The cases sit on both sides of each limit: area 99,999 passes and 100 does not, oxygen 99.9
    // passes and 100 does not. A zero height or area counts as missing, but a zero distance has a
    // message of its own, different from the blank one. Stack 999 may leave height and distance
    // blank.
    const Caso casos[] = {
        {"5", "txtqAltra", "12", ""},
        {"5", "txtqAltra", "0", "Preenchimento Obrigatório da Altura."},
        {"999", "txtqAltra", "", ""},
        {"5", "txtqArea", "99,999", ""},
        {"5", "txtqArea", "100",
         "Preenchimento Incorreto da Área Interna - Valor deve ser inferior a 100"},
        {"5", "txtqArea", "0,0", "Preenchimento Obrigatório da Área Interna."},
        {"5", "txtqTeorOxign", "99.9", ""},
        {"5", "txtqTeorOxign", "100", "Teor de Oxigênio Não Pode Ser Superior a 99,9"},
        {"5", "txtqDistnRecpt", "0,5", ""},
        {"5", "txtqDistnRecpt", "99,9", ""},
        {"5", "txtqDistnRecpt", "", "Preenchimento Obrigatório da Distância Receptor"},
        {"5", "txtqDistnRecpt", "0", "Distância Receptor não deve ser zero."},
        {"5", "txtqDistnRecpt", "100",
         "Preenchimento Incorreto da Distância do Receptor - Valor deve ser inferior a 100"},
        {"999", "txtqDistnRecpt", "", ""},
    };
    gModo = QStringLiteral("Alterar_Chamine");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    // Every checked measure starts with a valid value, so moving between the boxes raises no
    // message except for the one under test.
    for (ui::TextBox* t : {e->txtqAltra, e->txtqArea, e->txtqDistnRecpt, e->txtqTeorOxign})
        t->setText(QStringLiteral("1"));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.chamine << " " << c.campo << " " << c.digitado);
        // One window serves all the cases, so the stack number is rewritten each time; the rules
        // for blank measures depend on it.
        e->txtnChamnIdent->setText(QLatin1String(c.chamine));
        auto* t = e->findChild<ui::TextBox*>(QLatin1String(c.campo));
        // Typing nothing just gives the box the focus. It is then emptied, so that the case's text
        // replaces the value left by an earlier case.
        digitar(t, QString());
        t->setText(QString());
        t->typeText(QString::fromUtf8(c.digitado));
        rec.clear();
        if (*c.mensagem) rec.answer(ui::vbOK);
        // The temperature box is a neutral place to go, as none of the cases tests it.
        sair(e->txtqTempr);
        // The recorder was cleared just before, so an empty expected text also proves that no
        // message was shown.
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(c.mensagem));
        if (*c.mensagem) {
            EXPECT_EQ(QApplication::focusWidget(), t);
            // Without this, the next case would leave the box with the refused value still in it
            // and raise the old message again.
            t->setText(QStringLiteral("1")); // put right before going on
        }
    }
    // The changed measures switched the buttons.
    EXPECT_TRUE(e->cmdOk->isEnabled());
    EXPECT_FALSE(e->cmdfechar->isEnabled());
}

// A refused value that reached a stack measure or an emission without its check: "&Ok" checks
// again every measure it stores; the field's own message is the one box, the focus goes to that
// field and the stored rows are as they were.
TEST_F(ChaminePoluenteTest, TheSaveChecksEveryMeasureAgainWithItsFieldsRule) {
    exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, QTEOROXIGN, QALTRA, "
         "QAREA, QDISTNRECPT) VALUES (100, 1, ?, 5, 80, 100, 12, 20, 2.5, 1.5)",
         {kData});
    exec("INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) VALUES "
         "(100, 1, ?, 5, 1, 3, 9107)",
         {kData});
    struct Caso {
        const char* modo;
        const char* chamine;
        const char* campo;
        const char* valor;
        const char* mensagem;
    };
    // Each case spoils one box of an otherwise valid window. The alterations work on the seeded
    // stack 5. The inclusions use the free number 6, except where the number itself is spoiled: 5
    // is already taken and 0 is not allowed.
    const Caso casos[] = {
        {"Alterar_Chamine", "5", "txtqTeorOxign", "100", "Teor de Oxigênio Não Pode Ser Superior a 99,9"},
        {"Alterar_Chamine", "5", "txtqAltra", "0", "Preenchimento Obrigatório da Altura."},
        {"Alterar_Chamine", "5", "txtqArea", "100",
         "Preenchimento Incorreto da Área Interna - Valor deve ser inferior a 100"},
        {"Alterar_Chamine", "5", "txtqDistnRecpt", "100",
         "Preenchimento Incorreto da Distância do Receptor - Valor deve ser inferior a 100"},
        {"Alterar_Chamine", "5", "txtqDistnRecpt", "0", "Distância Receptor não deve ser zero."},
        {"Incluir_Chamine", "6", "txtqTeorOxign", "100", "Teor de Oxigênio Não Pode Ser Superior a 99,9"},
        {"Incluir_Chamine", "6", "txtqArea", "100",
         "Preenchimento Incorreto da Área Interna - Valor deve ser inferior a 100"},
        {"Incluir_Chamine", "6", "txtnChamnIdent", "5", "Chaminé já Cadastrada"},
        {"Incluir_Chamine", "6", "txtnChamnIdent", "0",
         "Preenchimento Incorreto da Chaminé, deve ser Diferente de 0"},
        {"Alterar_Poluente", "5", "txtqEmiss", "0", "Emissão Amostrada Não Deve Ser Zero"},
        {"Alterar_Poluente", "5", "txtqEmiss", "10000000",
         "Emissão Amostrada Não Pode Ser Superior a 9999999,99"},
    };
    // Puts the measures of the municipality's stacks and the stored emissions into one text, so a
    // single comparison shows a change. Joining a null with || gives null, and GROUP_CONCAT skips
    // it, which is why the seeded stack has every measure filled.
    const auto linhas = [this] {
        return ler("SELECT GROUP_CONCAT(NCHAMNIDENT || ' ' || QTEMPR || ' ' || QVAZAO || ' ' || QTEOROXIGN "
                   "|| ' ' || QALTRA || ' ' || QAREA || ' ' || QDISTNRECPT) || ':' || "
                   "(SELECT GROUP_CONCAT(QEMISS) FROM ARCHAMNPOLNT) FROM ARCHAMN WHERE NMUNCP = 100")
            .toString();
    };
    const QString antes = linhas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << " " << c.campo << " " << c.valor);
        gModo = QLatin1String(c.modo);
        auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
        // Fills the boxes of all three modes at once with values equal to the seeded rows, so that
        // only the spoiled box can be refused.
        for (auto [t, v] : {std::pair{e->txtnChamnIdent, c.chamine},
                            {e->txtqTempr, "80"},
                            {e->txtqvazao, "100"},
                            {e->txtqTeorOxign, "12"},
                            {e->txtqAltra, "20"},
                            {e->txtqArea, "2,5"},
                            {e->txtqDistnRecpt, "1,5"},
                            {e->txtnpolnt, "1"},
                            {e->txtqEmiss, "3"},
                            {e->txtcUnidd, "9107"}})
            t->setText(QLatin1String(v));
        e->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        processar();
        // An inclusion opens with this frame locked, and a box inside a disabled frame cannot take
        // the focus the refusal has to give it.
        e->fraChamn->setEnabled(true);
        auto* t = e->findChild<ui::TextBox*>(QLatin1String(c.campo));
        ASSERT_NE(t, nullptr);
        // Written after the window is shown and without leaving the box, so the value gets past
        // the field's own check and only the save can catch it.
        t->setText(QLatin1String(c.valor));
        e->cmdOk->setEnabled(true);
        rec.clear();
        rec.answer(ui::vbOK);
        // Pressed directly and not through clicarOk, which would move the focus first and could
        // run a field's check before the save's.
        e->cmdOk->click();
        processar();
        EXPECT_EQ(rec.prompts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(QApplication::focusWidget(), t);
        EXPECT_EQ(entrada(), e);
        EXPECT_EQ(linhas(), antes);
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        processar();
    }
}

// Tab after a valid emission, as a keyboard user goes: the unit search takes the focus and keeps
// it, with an empty box each time it opens, so what is typed there is what is searched.
TEST_F(ChaminePoluenteTest, TabAfterAnEmissionReachesTheUnitSearch) {
    struct Caso {
        const char* modo;
        // Pointers to members let the same steps run on the emission and unit boxes of either
        // mode.
        ui::TextBox* frmFontesPolucAr::*emissao;
        ui::TextBox* frmFontesPolucAr::*unidade;
        const char* tabela;
        const char* colunaUnidade;
        // The two units typed, for the first and the second pollutant, and their codes.
        const char *unidade1, *unidade2;
        qint64 codigo1, codigo2;
    };
    // A few letters are enough to find a unit: "t" reaches 2409, the code that "t/a" gives in the
    // process pollutant test. The unit column differs too, CUNIDDMEDDA for a stack and
    // CUNIDDMEDDA1 for a process.
    const Caso casos[] = {
        {"Incluir_Poluente", &frmFontesPolucAr::txtqEmiss, &frmFontesPolucAr::txtcUnidd, "ARCHAMNPOLNT",
         "CUNIDDMEDDA", "ppm", "mg", 9108, 9107},
        {"Incluir_ProcsPolnt", &frmFontesPolucAr::txtqEmissPotnc, &frmFontesPolucAr::txtcUniddPotnc, "ARPOLNT",
         "CUNIDDMEDDA1", "t", "kg/a", 2409, 2410},
    };
    chamine(1);
    processo(1010, 1, 100, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        gModo = QLatin1String(c.modo);
        auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
        // The keys of both modes are written, the stack's number and the process's three values,
        // so the loop needs no branch.
        e->txtnChamnIdent->setText(QStringLiteral("1"));
        e->txtnprocs->setText(QStringLiteral("1010"));
        e->txtnprocsident->setText(QStringLiteral("1"));
        e->txtcFonte->setText(QStringLiteral("100"));
        e->Show();
        ativar();
        processar();
        // The keys below go to the application's focus widget, which exists only within an active
        // window, so the test stops here if the window is not active.
        ASSERT_TRUE(e->isActiveWindow());
        ui::TextBox* emissao = e->*c.emissao;
        // Two pollutants in a row, each taken by its first letters, its emission left by Tab and
        // its unit typed into the search.
        const struct {
            const char *poluente, *emissao, *unidade;
            qint64 npolnt, codigo;
        } passos[] = {{"Mat", "12,5", c.unidade1, 1, c.codigo1}, {"Dió", "3", c.unidade2, 2, c.codigo2}};
        for (const auto& p : passos) {
            SCOPED_TRACE(p.poluente);
            digitarEnter(e->txtdPolntConsl, QString::fromUtf8(p.poluente));
            ASSERT_EQ(QApplication::focusWidget(), emissao);
            emissao->typeText(QLatin1String(p.emissao));
            // A real key press and not a setFocus, so the window's own Tab order and its reaction
            // to the box being left both take part.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Checked at once and again after processar(), so that a later event taking the focus
            // away from the search would be noticed.
            EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddMedda);
            processar();
            EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddMedda);
            EXPECT_TRUE(e->lstdUniddMedda->isVisible());
            EXPECT_EQ(e->txtdUniddMedda->Text(), QString());
            QTest::keyClicks(e->txtdUniddMedda, QLatin1String(p.unidade));
            QTest::keyClick(e->txtdUniddMedda, Qt::Key_Return);
            processar();
            EXPECT_EQ((e->*c.unidade)->Text(), QString::number(p.codigo));
            rec.clear();
            // Yes keeps the window open for the second pollutant of the same round.
            rec.answer(ui::vbYes);
            clicarOk(e);
            // Exactly one message in the whole save, so neither the emission nor the unit raised
            // one of its own.
            EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
            EXPECT_EQ(ler(QStringLiteral("SELECT %1 FROM %2 WHERE NMUNCP = 100 AND NPOLNT = ?")
                              .arg(QLatin1String(c.colunaUnidade), QLatin1String(c.tabela)),
                          {p.npolnt})
                          .toLongLong(),
                      p.codigo);
        }
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

// Leaving an emission towards "&Fechar": no unit search; a process pollutant's closes the window.
TEST_F(ChaminePoluenteTest, EmissionsLeftTowardsTheCloseButton) {
    chamine(1);
    gModo = QStringLiteral("Alterar_Poluente");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->txtnChamnIdent->setText(QStringLiteral("1"));
    e->txtnpolnt->setText(QStringLiteral("2"));
    // Written before the window is shown, so it becomes part of the snapshot the window later
    // compares with.
    e->txtqEmiss->setText(QStringLiteral("5"));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    // In this mode the snapshot holds the pollutant's emission, despite the member's name.
    EXPECT_EQ(e->mChamineSalva, QStringLiteral("5"));
    digitar(e->txtqEmiss, QStringLiteral("1"));
    sair(e->cmdfechar);
    EXPECT_FALSE(e->lstdUniddMedda->isVisible());
    EXPECT_TRUE(e->cmdOk->isEnabled()); // "51" differs from the snapshot
    ui::Forms::unloadAll();
    processar();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();

    gModo = QStringLiteral("Incluir_ProcsPolnt");
    e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    e->picEmissPotnc->setEnabled(true); // as the pollutant pick leaves it
    // No answer is queued and OK is not pressed: moving the focus to the close button is enough to
    // close the window, even with a zero emission.
    digitar(e->txtqEmissPotnc, QStringLiteral("0"));
    sair(e->cmdfechar);
    processar();
    EXPECT_EQ(entrada(), nullptr);
}

// An alteration closes the window only once its update is committed.
TEST_F(ChaminePoluenteTest, ARefusedAlterationKeepsTheWindow) {
    chamine(999);
    processo(1010, 1, 100);
    poluente(1010, 1, 100, 1);
    gModo = QStringLiteral("Alterar_ProcsPolnt");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    // The unit is left out on purpose, so the first OK is refused and the window has to survive
    // it.
    for (auto [t, v] : {std::pair{e->txtnprocs, "1010"},
                        {e->txtnprocsident, "1"},
                        {e->txtcFonte, "100"},
                        {e->txtcPolnt, "1"},
                        {e->txtqEmissPotnc, "3"}})
        t->setText(QLatin1String(v));
    e->Show();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    processar();
    // The snapshot is the emission alone, as no unit was written.
    EXPECT_EQ(e->mProcsPolntSalvo, QStringLiteral("3"));
    // Nothing differs from the snapshot, so the button has to be enabled by hand.
    e->cmdOk->setEnabled(true);
    rec.answer(ui::vbOK);
    e->cmdOk->click();
    processar();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Preenchimento Obrigatório da Unidade de Medida"));
    EXPECT_EQ(entrada(), e);
    // Writes the code directly where a pick from the unit list would put it. The second OK is then
    // pressed without enabling the button again, so the refusal must have left it usable.
    e->txtcUniddPotnc->setText(QStringLiteral("2410"));
    rec.answer(ui::vbOK);
    e->cmdOk->click();
    processar();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Alterado com Sucesso"));
    EXPECT_EQ(entrada(), nullptr);
    // The new unit is read back from the table, so the message and the closed window are not taken
    // as proof that the update was stored.
    EXPECT_EQ(ler("SELECT CUNIDDMEDDA1 FROM ARPOLNT WHERE NMUNCP = 100").toLongLong(), 2410);
}

} // namespace
} // namespace airtest

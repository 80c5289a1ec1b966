// Storing processes and control equipment from the air entry window, and the rules of their
// fields as a user types and leaves them.
#include "tests/air/air_fixture.h"

namespace airtest {
namespace {

// Works the entry window through its widgets as a user would and then reads the tables back, so a
// test covers the whole way from typed text to stored row. A test gets a filled window from
// comporProcesso() or comes in through the list, queues in rec the answer to the coming message
// box, presses OK and then compares prompts, focus, open window and AR. The answer is queued
// before the click, because the box comes up during it. The windows share globals with the tests,
// above all gUltNprocs, which carries the key of the stored process from the entry window to the
// list.
class GravacaoTest : public AirFixture {
  protected:
    void SetUp() override {
        AirFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, it does not stop
        // this one. Without the check the chimney would be inserted on a half-built fixture and
        // the first real error would be buried under others.
        if (HasFatalFailure()) return;
        // The process rows of these tests point to chimney 999 through NCHAMNIDENT, so it is
        // stored before a window opens.
        chamine(999);
    }

    // Opens the AR rows of memorial 100 that meet the filter. The filter is pasted after AND as it
    // stands, so the default 1 = 1 keeps the statement valid, and a filter with OR needs its own
    // parentheses. There is no ORDER BY: a caller that reads the first row relies on there being
    // just one.
    dao::Recordset linhaAR(const QString& filtro = QStringLiteral("1 = 1")) {
        return gBanco->OpenRecordset("SELECT * FROM AR WHERE NMUNCP = 100 AND " + filtro);
    }
};

TEST_F(GravacaoTest, AComposedProcessIsStoredAndSelectedInTheList) {
    frmFontesPolucAr* e = comporProcesso();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    // The window holds text with a decimal comma, "12,5", while the row read back below holds the
    // number 12.5, so the two checks together cover the conversion on the way to the table.
    EXPECT_EQ(e->txtqCapcdFonte->Text(), QStringLiteral("12,5"));
    EXPECT_EQ(e->txtcUniddCapcdFonte->Text(), QStringLiteral("5001"));
    EXPECT_EQ(e->txtcMatrl->Text(), QStringLiteral("3001"));
    EXPECT_EQ(e->txtcUniddMatrl->Text(), QStringLiteral("1001"));
    ASSERT_TRUE(e->cmdOk->isEnabled());

    // No is the answer that closes the entry window and brings the list back; the next test takes
    // the other branch.
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
    dao::Recordset rs = linhaAR();
    ASSERT_FALSE(rs.EOF_());
    // The pairs hold Value, so whole numbers, decimals and null go through one comparison.
    // CUNIDDMEDDA belongs to the capacity (5001) and CUNIDDMEDDA1 to the material (1001); a save
    // that swapped the two would fail here.
    const QList<std::pair<const char*, Value>> esperado{
        {"NPROCS", 1010},         {"NPROCSIDENT", 1},     {"CFONTE", 200},
        {"QCAPCD", 12.5},         {"CUNIDDMEDDA", 5001},  {"QFONTE", 3},
        {"QHORADIA", 8},          {"QDIAANO", 250},       {"CMATRIPRIMA", 3001},
        {"QMATRIPRIMA", 1500.75}, {"CUNIDDMEDDA1", 1001}, {"QTEORS", 1.5},
        {"NCHAMNIDENT", 999},     {"DPROCS", Value::null()}}; // a dictionary process: no own description
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(rs.Fields(coluna), valor) << coluna;
    // No: back to the list, the new process selected.
    EXPECT_EQ(entrada(), nullptr);
    frmFontesPolucArConsl* l = lista();
    ASSERT_NE(l, nullptr);
    // Column 0 is the process number and column 3 the source code. Both are compared because the
    // number alone does not identify a row: 1010 may be stored on source 100 and on source 200.
    EXPECT_EQ(l->fgrProces->TextMatrix(l->fgrProces->Row(), 0), QStringLiteral("1010"));
    EXPECT_EQ(l->fgrProces->TextMatrix(l->fgrProces->Row(), 3), QStringLiteral("200"));
    // The list empties the key once it has used it to select the row, so a later load does not
    // jump back to this process.
    EXPECT_TRUE(gUltNprocs.isEmpty());
}

TEST_F(GravacaoTest, YesLeavesTheWindowReadyForTheNextProcess) {
    frmFontesPolucAr* e = comporProcesso();
    ASSERT_NE(e, nullptr);
    rec.answer(ui::vbYes);
    clicarOk(e);
    // The same window object must still be open: Yes resets the fields in place and does not load
    // the window anew.
    ASSERT_EQ(entrada(), e);
    EXPECT_EQ(contar("AR"), 1);
    // No list was loaded after this save, so the key is still waiting here, in contrast to the No
    // branch, where the list has already used and emptied it.
    EXPECT_EQ(gUltNprocs, air::chaveProcesso("1010", "1", "200"));
    for (ui::TextBox* t :
         {e->txtnprocs, e->txtnprocsident, e->txtcFonte, e->txtqCapcdFonte, e->txtcUniddCapcdFonte,
          e->txtqFonte, e->txtcMatrl, e->txtqMatriPrima, e->txtqTeorS, e->txtqPerdoFuncmHora,
          e->txtqPerdoFuncmDia, e->txtdprocs, e->txtdProces})
        EXPECT_EQ(t->Text(), QString()) << t->objectName().toStdString();
    // Two values outlive the reset, the chimney and the material unit 1001, so the next process
    // starts with them filled in.
    EXPECT_EQ(e->txtnChamnIdent->Text(), QStringLiteral("999"));
    EXPECT_EQ(e->txtcUniddMatrl->Text(), QStringLiteral("1001"));
    // The window is back at its first step: the search frame is open on the process list with its
    // first item selected, the source list is hidden, and OK stays off while Fechar is available.
    EXPECT_TRUE(e->fraPesquisa->isVisible());
    EXPECT_TRUE(e->OptPesquisa[0]->Value());
    EXPECT_TRUE(e->lstdProces->isVisible());
    EXPECT_FALSE(e->lstdFonte->isVisible());
    EXPECT_EQ(e->lstdProces->ListIndex(), 0);
    EXPECT_FALSE(e->cmdOk->isEnabled());
    EXPECT_TRUE(e->cmdfechar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdProces);

    // The same process on the same source again is item 2.
    e->txtdProces->typeText(QStringLiteral("sec\n"));
    processar();
    e->txtdFonteConsl->typeText(QStringLiteral("forno\n"));
    processar();
    // The row stored above has the key 1010, item 1, source 200. Picking the same process and
    // source again must therefore give item 2, since item 1 would collide with that row.
    EXPECT_EQ(e->txtnprocsident->Text(), QStringLiteral("2"));
}

// The checks of OK, in their order: the first failing one is shown, the focus goes to its field
// and nothing is written.
TEST_F(GravacaoTest, IncludeChecksRefuseInOrder) {
    // One way to spoil a valid process. mudar changes the composed window, mensagem is the refusal
    // expected from OK, and foco gives the widget that must then have the focus; a null from foco
    // means that the focus is not compared for that case.
    struct Caso {
        const char* nome;
        std::function<void(frmFontesPolucAr*)> mudar;
        const char* mensagem;
        std::function<QWidget*(frmFontesPolucAr*)> foco;
    };
    const Caso casos[] = {
        {"sem processo", [](auto* e) { e->txtnprocs->setText(""); }, "Preenchimento Obrigatório do Processo",
         [](auto* e) { return (QWidget*)nullptr; }},
        {"sem fonte", [](auto* e) { e->txtcFonte->setText(""); }, "Preenchimento Obrigatório da Fonte",
         [](auto* e) { return e->txtdFonteConsl; }},
        {"unidade sem capacidade",
         [](auto* e) {
             // The unit is written after the capacity, so the case really ends with a unit and no
             // capacity, whatever clearing the capacity does to the unit field.
             e->txtqCapcdFonte->setText("");
             e->txtcUniddCapcdFonte->setText("5001");
         },
         "Preenchimento Obrigatório da Capacidade da Fonte", [](auto* e) { return e->txtqCapcdFonte; }},
        {"capacidade sem unidade", [](auto* e) { e->txtcUniddCapcdFonte->setText(""); },
         "Preenchimento Obrigatório da Unidade da Capacidade da Fonte",
         [](auto* e) { return e->txtdUniddFonte; }},
        {"capacidade zero",
         [](auto* e) {
             // The zero comes with its unit, otherwise the check for a missing unit could answer
             // before the check for zero is reached.
             e->txtqCapcdFonte->setText("0");
             e->txtcUniddCapcdFonte->setText("5001");
         },
         "Capacidade da Fonte não pode ser zero", [](auto* e) { return e->txtqCapcdFonte; }},
        {"fontes zero", [](auto* e) { e->txtqFonte->setText("0"); }, "Quantidade da Fonte não pode ser zero",
         [](auto* e) { return e->txtqFonte; }},
        {"sem fontes", [](auto* e) { e->txtqFonte->setText(""); },
         "Preenchimento Obrigatório da Quantidade da Fonte", [](auto* e) { return e->txtqFonte; }},
        {"sem material", [](auto* e) { e->txtcMatrl->setText(" "); }, "Seleção Obrigatória do Material",
         [](auto* e) { return e->txtdMatrlConsl; }},
        {"material zero", [](auto* e) { e->txtqMatriPrima->setText("0"); },
         "Quantidade do Material não pode ser zero", [](auto* e) { return e->txtqMatriPrima; }},
        {"sem quantidade", [](auto* e) { e->txtqMatriPrima->setText(""); },
         "Preenchimento Obrigatório da Quantidade do Material", [](auto* e) { return e->txtqMatriPrima; }},
        {"sem unidade do material", [](auto* e) { e->txtcUniddMatrl->setText(""); },
         "Preenchimento Obrigatório da Unidade de Material", [](auto* e) { return e->txtdUniddMatrl; }},
        {"sem horas", [](auto* e) { e->txtqPerdoFuncmHora->setText(""); },
         "Preenchimento Obrigatório da Quantidade de Horas por Dia",
         [](auto* e) { return e->txtqPerdoFuncmHora; }},
        {"sem dias", [](auto* e) { e->txtqPerdoFuncmDia->setText(""); },
         "Preenchimento Obrigatório da Quantidade de Dias por Ano",
         [](auto* e) { return e->txtqPerdoFuncmDia; }},
        {"próprio sem descrição",
         [](auto* e) {
             // The number 99001 turns the composed process into an own one, which must carry a
             // description. The dictionary process 1010 needs none and is stored with a null
             // DPROCS.
             e->txtnprocs->setText("99001");
             e->txtdprocs->setText("");
         },
         "Preenchimento Obrigatório da Descrição do Processo", [](auto* e) { return (QWidget*)nullptr; }},
        // A text that is no number, in the window's words for it, not the range's.
        {"capacidade colada com duas vírgulas", [](auto* e) { e->txtqCapcdFonte->setText("1,2,3"); },
         "Preenchimento Incorreto",
         [](auto* e) { return e->txtqCapcdFonte; }},
        {"horas importadas com texto", [](auto* e) { e->txtqPerdoFuncmHora->setText("8h"); },
         "Preenchimento Incorreto", [](auto* e) { return e->txtqPerdoFuncmHora; }},
        // Own items another memorial holds and this one does not: its file could not carry them.
        {"fonte própria de outro memorial", [](auto* e) { e->txtcFonte->setText("999001"); },
         "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código 999001)",
         [](auto* e) { return e->txtdFonteConsl; }},
        {"material próprio de outro memorial", [](auto* e) { e->txtcMatrl->setText("99990001"); },
         "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990001)",
         [](auto* e) { return e->txtdMatrlConsl; }},
    };
    // The last two cases need these items to exist, so that the refusal comes from this memorial
    // not holding them and not from a code that is unknown altogether.
    maquina(999001, QStringLiteral("Máquina própria"));
    materia(99990001, QStringLiteral("Escória própria"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Composing again for each case gives a valid window with one thing wrong, so the message
        // can be traced to that one change.
        frmFontesPolucAr* e = comporProcesso();
        ASSERT_NE(e, nullptr);
        // Drops what composing may have recorded. The check on shown().value(0) below then looks
        // at the first box raised by OK itself.
        rec.clear();
        c.mudar(e);
        // Taken after the change, because some cases alter these very fields. Comparing the joined
        // text after the click shows that a refused save neither clears nor resets them.
        const QString antes = e->txtqPerdoFuncmDia->Text() + e->txtnprocs->Text();
        rec.answer(ui::vbOK);
        clicarOk(e);
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(rec.shown().value(0).style, ui::vbCritical);
        // Composing stores nothing and no case gets through, so the table stays empty for the
        // whole loop.
        EXPECT_EQ(contar("AR"), 0);
        EXPECT_EQ(entrada(), e);
        EXPECT_EQ(e->txtqPerdoFuncmDia->Text() + e->txtnprocs->Text(), antes);
        // The search frame opens again after a successful include, as the Yes branch shows; if it
        // were visible here, the window would have been reset in spite of the refusal.
        EXPECT_FALSE(e->fraPesquisa->isVisible());
        if (QWidget* f = c.foco(e)) {
            EXPECT_EQ(QApplication::focusWidget(), f)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : "");
        }
        // unloadAll() closes the main window along with the others, so it is shown again before
        // the next case composes its process.
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

// What the save stores for the optional values.
TEST_F(GravacaoTest, OptionalValuesAreStoredAsTheyAreMeant) {
    struct Caso {
        const char* capacidade;
        const char* unidade;
        const char* enxofre;
        Value qcapcd, cunidd, qteors;
    };
    const Caso casos[] = {
        {"", "", "", Value::null(), Value::null(), 0.0},
        {"", "", "0,0", Value::null(), Value::null(), 0.0},
        {"7", "5001", "1,5", 7.0, 5001, 1.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.capacidade);
        // Emptying the table lets each round compose the same key, 1010 with item 1 on source 200,
        // and leaves linhaAR() one single row to read.
        exec("DELETE FROM AR");
        frmFontesPolucAr* e = comporProcesso();
        ASSERT_NE(e, nullptr);
        e->txtqCapcdFonte->setText(QString::fromUtf8(c.capacidade));
        e->txtcUniddCapcdFonte->setText(QString::fromUtf8(c.unidade));
        e->txtqTeorS->setText(QString::fromUtf8(c.enxofre));
        rec.clear();
        rec.answer(ui::vbNo);
        clicarOk(e);
        EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
        dao::Recordset rs = linhaAR();
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.Fields("QCAPCD"), c.qcapcd);
        EXPECT_EQ(rs.Fields("CUNIDDMEDDA"), c.cunidd);
        EXPECT_EQ(rs.Fields("QTEORS"), c.qteors);
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
}

// An own process differs from a dictionary one in that its text goes into DPROCS. The accented
// letter in the description also shows that the text comes back from the database unchanged.
TEST_F(GravacaoTest, AnOwnProcessIsStoredWithItsDescription) {
    frmFontesPolucAr* e = comporProcesso();
    ASSERT_NE(e, nullptr);
    e->txtnprocs->setText(QStringLiteral("99001"));
    e->txtdprocs->setText(QStringLiteral("Pintura a pó"));
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(linhaAR().Fields("DPROCS").toString(), QStringLiteral("Pintura a pó"));
}

// The failure is produced by the database and not by a check of the window. What matters is that a
// user can try again: the typed values stay, the window stays, and the globals do not look like
// those after a successful save.
TEST_F(GravacaoTest, ADatabaseErrorWritesNothingAndKeepsTheEntry) {
    frmFontesPolucAr* e = comporProcesso();
    ASSERT_NE(e, nullptr);
    // This has to follow the composing. The window took item 1 while the table was still empty, so
    // the row now stored has the same key and the insert fails; stored earlier, it would have made
    // the window offer item 2.
    processo(1010, 1, 200); // the same key stored meanwhile
    // A marker value. It must survive the failed save, because a new key would make the list look
    // for a process that was not stored by this window.
    gUltNprocs = QStringLiteral("antes");
    rec.answer(ui::vbOK);
    clicarOk(e);
    EXPECT_TRUE(rec.lastPrompt().startsWith(QStringLiteral("Tentativa de inserir um registro já existente.")))
        << rec.lastPrompt().toStdString();
    EXPECT_EQ(contar("AR"), 1);
    EXPECT_EQ(entrada(), e);
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("1010"));
    EXPECT_EQ(e->txtqMatriPrima->Text(), QStringLiteral("1500,75"));
    EXPECT_EQ(gUltNprocs, QStringLiteral("antes"));
    // The failed save leaves both gResposta and gTransacao empty, so nothing of the attempt is
    // carried into the next one.
    EXPECT_TRUE(gResposta.toString().isEmpty());
    EXPECT_FALSE(e->fraPesquisa->isVisible());
    EXPECT_EQ(gTransacao, QString());
}

// Starts from a stored row and changes hours, source count and sulphur content. The values left
// alone must come back as they were, and a refused attempt in between must not store part of the
// changes.
TEST_F(GravacaoTest, AnAlterationChangesOnlyTheQuantities) {
    processo(1010, 1, 100);
    frmFontesPolucArConsl* l = abrirLista();
    l->cmdAlterar->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    // OK is off as long as nothing differs from the stored process, and the focus starts at the
    // capacity.
    EXPECT_FALSE(e->cmdOk->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtqCapcdFonte);
    // Changing the hours and leaving them switches the buttons.
    e->txtqPerdoFuncmHora->setText(QString());
    // The field was emptied first, so the typed 12 replaces the stored 8 and is not added to it.
    digitar(e->txtqPerdoFuncmHora, QStringLiteral("12"));
    sair(e->txtqPerdoFuncmDia);
    EXPECT_TRUE(e->cmdOk->isEnabled());
    EXPECT_FALSE(e->cmdfechar->isEnabled());

    // A refused alteration keeps the window.
    e->txtqFonte->setText(QStringLiteral("0"));
    rec.answer(ui::vbOK);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Quantidade da Fonte não pode ser zero"));
    EXPECT_EQ(entrada(), e);
    // The hours field already holds 12 but the row still has 8: the refusal over the source count
    // holds back the other changes too.
    EXPECT_EQ(linhaAR().Fields("QHORADIA").toLongLong(), 8);

    e->txtqFonte->setText(QStringLiteral("4"));
    e->txtqTeorS->setText(QStringLiteral("2,5"));
    // A successful alteration only reports and asks for OK. There is no question about another
    // process, and the window closes by itself in favour of the list.
    rec.answer(ui::vbOK);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Alterado com Sucesso"));
    EXPECT_EQ(entrada(), nullptr);
    EXPECT_NE(lista(), nullptr);
    dao::Recordset rs = linhaAR();
    EXPECT_EQ(rs.Fields("QHORADIA").toLongLong(), 12);
    EXPECT_EQ(rs.Fields("QFONTE").toLongLong(), 4);
    EXPECT_EQ(rs.Fields("QTEORS").toDouble(), 2.5);
    // Capacity 10.5, material 3001 and chimney 999 are the values the row had from the start, so
    // the update kept what the user did not touch.
    EXPECT_EQ(rs.Fields("QCAPCD").toDouble(), 10.5);
    EXPECT_EQ(rs.Fields("CMATRIPRIMA").toLongLong(), 3001);
    EXPECT_EQ(rs.Fields("NCHAMNIDENT").toLongLong(), 999);
}

// Leaving a process field: its bounds, zero checks and separators.
TEST_F(GravacaoTest, ProcessFieldRules) {
    // campo is the object name of the text box, digitado is typed into it, and texto is what it
    // holds after the focus has left, which may differ from what was typed.
    struct Caso {
        const char* campo;
        const char* digitado;
        const char* mensagem; // "" none
        const char* texto;    // what the field holds
    };
    // Most limits are tried on both sides: 31999 passes and 32000 is refused, 24 hours pass and 25
    // do not, 99999999,99 passes and 100000000 does not. Typing also filters: in "1.5.2" the first
    // point becomes a comma and the second is dropped, giving "1,52", and "3a" leaves "3". "00"
    // counts as zero just like "0". A refused value stays in the field as typed.
    const Caso casos[] = {
        {"txtqCapcdFonte", "99999998", "", "99999998"},
        {"txtqCapcdFonte", "99999999", "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)",
         "99999999"},
        {"txtqCapcdFonte", "1.5.2", "", "1,52"},
        {"txtqFonte", "31999", "", "31999"},
        {"txtqFonte", "32000", "Quantidade Inválida. Deve ser inferior a 32000", "32000"},
        {"txtqFonte", "3a", "", "3"},
        {"txtqMatriPrima", "99999999,99", "", "99999999,99"},
        {"txtqMatriPrima", "100000000", "Quantidade Inválida. Deve ser inferior a 100000000", "100000000"},
        {"txtqPerdoFuncmHora", "24", "", "24"},
        {"txtqPerdoFuncmHora", "25", "Preenchimento Incorreto", "25"},
        {"txtqPerdoFuncmHora", "00", "Número de horas por dia no período de funcionamento não pode ser zero",
         "00"},
        {"txtqPerdoFuncmDia", "366", "", "366"},
        {"txtqPerdoFuncmDia", "367", "Preenchimento Incorreto", "367"},
        {"txtqPerdoFuncmDia", "0", "Número de dias por ano no periodo de funcionamento não pode ser zero",
         "0"},
        {"txtqTeorS", "9,9", "", "9,9"},
        {"txtqTeorS", "10", "Teor de Enxofre Inválido. Valor tem de ser inferior a 10", "10"},
    };
    // The window is opened for an include without any picks, because only the fields' own rules
    // are tried here and nothing is saved.
    frmFontesPolucAr* e = abrirEntrada(QStringLiteral("Incluir_Processo"));
    // The panels as the picks leave them open.
    for (ui::PictureBox* p : {e->picqCapcdFonte, e->picqFonte, e->picqMatriPrima, e->picqTeorS})
        p->setEnabled(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << c.digitado);
        // The lookup goes by object name, so renaming a widget without changing the table ends the
        // test at the assertion below.
        auto* t = e->findChild<ui::TextBox*>(QLatin1String(c.campo));
        ASSERT_NE(t, nullptr);
        t->setText(QString());
        digitar(t, QString::fromUtf8(c.digitado));
        // Cleared after the typing and before the focus moves, so the box that is compared comes
        // from leaving the field.
        rec.clear();
        if (*c.mensagem) rec.answer(ui::vbOK);
        sair(e->lstdProces);
        // For the cases without a message both sides are empty, which shows that leaving the field
        // raised no box.
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t->Text(), QString::fromUtf8(c.texto));
        if (*c.mensagem) {
            // A refused value pulls the focus back to its field, although the move was aimed at
            // the process list.
            EXPECT_EQ(QApplication::focusWidget(), t);
            t->setText(QString()); // the user puts it right before going on
        }
    }
}

// A refused value that reached a field without its check (a focus move that another handler
// led): "&Ok" checks again every measure the process stores, in both modes; the field's own
// message is the one box, the focus goes to that field (its panel opened again) and nothing is
// stored.
TEST_F(GravacaoTest, TheSaveChecksEveryMeasureAgainWithItsFieldsRule) {
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
    };
    // One value for each refusal, set straight into the field below. The hours have two cases
    // because too many (25) and none (0) give different messages.
    const Caso casos[] = {
        {"txtqCapcdFonte", "99999999",
         "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)"},
        {"txtqFonte", "32000", "Quantidade Inválida. Deve ser inferior a 32000"},
        {"txtqMatriPrima", "100000000", "Quantidade Inválida. Deve ser inferior a 100000000"},
        {"txtqTeorS", "15", "Teor de Enxofre Inválido. Valor tem de ser inferior a 10"},
        {"txtqPerdoFuncmHora", "25", "Preenchimento Incorreto"},
        {"txtqPerdoFuncmHora", "0", "Número de horas por dia no período de funcionamento não pode ser zero"},
        {"txtqPerdoFuncmDia", "400", "Preenchimento Incorreto"},
    };
    const auto medidas = [this] {
        return ler("SELECT COUNT(*) || ':' || GROUP_CONCAT(QCAPCD || ' ' || QFONTE || ' ' || QMATRIPRIMA "
                   "|| ' ' || QTEORS || ' ' || QHORADIA || ' ' || QDIAANO) FROM AR WHERE NMUNCP = 100")
            .toString();
    };
    // This is the row the Alterar rounds open. Its key differs from that of the composed process,
    // 1010 on source 200, so it does not get in the way of the Incluir rounds.
    processo(1020, 1, 200);
    for (const bool alterar : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message()
                         << (alterar ? "Alterar " : "Incluir ") << c.campo << " " << c.valor);
            frmFontesPolucAr* e = nullptr;
            if (alterar) {
                // No row is chosen first: the list has one process, and its current row is what
                // Alterar hands over.
                abrirLista()->cmdAlterar->click();
                processar();
                e = entrada();
            } else {
                e = comporProcesso();
            }
            ASSERT_NE(e, nullptr);
            sair(e->cmdOk); // the checks owed by the focus are run with the values accepted
            const QString antes = medidas();
            auto* t = e->findChild<ui::TextBox*>(QLatin1String(c.campo));
            ASSERT_NE(t, nullptr);
            t->setText(QString::fromUtf8(c.valor));
            // An alteration opens with OK off until a change is noticed, and setText() above was
            // not followed by leaving the field. A click on a disabled button does nothing, so the
            // button is enabled by hand to reach the save.
            e->cmdOk->setEnabled(true);
            rec.clear();
            rec.answer(ui::vbOK);
            // The focus is already on OK, so no field is left by this click and the message can
            // only come from the check made by the save.
            e->cmdOk->click();
            processar();
            // The whole list of prompts is compared, not just the last one, so a second box on top
            // of the field's message would fail the case.
            EXPECT_EQ(rec.prompts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(QApplication::focusWidget(), t);
            EXPECT_EQ(entrada(), e);
            EXPECT_EQ(medidas(), antes);
            ui::Forms::unloadAll();
            processar();
            ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
            processar();
        }
    }
}

// Adds one process, 1010 item 1 on source 100, with one piece of equipment: code 10, sequence 1,
// quantity 2. The tests build on these numbers, since code 10 and sequence 1 are the ones that
// must be refused as already taken.
class ECPTest : public GravacaoTest {
  protected:
    void SetUp() override {
        GravacaoTest::SetUp();
        if (HasFatalFailure()) return;
        processo(1010, 1, 100);
        ecp(1010, 1, 100, 10, 1, 2);
    }
    // Opens the entry window for including equipment in the list's current process. Option 4 has
    // to be set before the click, because the list starts on the process level, where the same
    // button includes a process. The result may be null, so callers assert it.
    frmFontesPolucAr* incluirECP() {
        frmFontesPolucArConsl* l = abrirLista();
        l->optOperacao[4]->setValue(true);
        l->cmdIncluir->click();
        processar();
        return entrada();
    }
};

TEST_F(ECPTest, EquipmentIsIncludedWithItsQuantityAndFlag) {
    frmFontesPolucAr* e = incluirECP();
    ASSERT_NE(e, nullptr);
    e->txtdECPConsl->typeText(QStringLiteral("lav\n"));
    processar();
    // The pick fills in code 30 and moves the focus on to the sequence, so the test types there
    // next without setting the focus itself.
    EXPECT_EQ(QApplication::focusWidget(), e->txtnSeqncECP);
    e->txtnSeqncECP->typeText(QStringLiteral("2"));
    sair(e->txtqECP);
    // Stored as a number: the leading zero is gone and QECP reads 5.
    e->txtqECP->typeText(QStringLiteral("05"));
    digitar(e->txtsRecptECP, QStringLiteral("r"));
    // The flag is turned into a capital while typing, so the lower-case "r" passes as the accepted
    // "R".
    EXPECT_EQ(e->txtsRecptECP->Text(), QStringLiteral("R"));
    sair(e->txtnECP);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();

    rec.answer(ui::vbYes);
    clicarOk(e);
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM ARECP WHERE NECP = 30");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields("NSEQNCECP").toLongLong(), 2);
    EXPECT_EQ(rs.Fields("QECP").toLongLong(), 5);
    EXPECT_EQ(rs.Fields("SREPTCECP").toString(), QStringLiteral("R"));
    // The equipment counterpart of gUltNprocs: it still holds code 30, because Yes has not led
    // back to the list.
    EXPECT_EQ(gUltNecp, QStringLiteral("30"));
    // Yes: ready for the next equipment of the same process.
    EXPECT_TRUE(e->fraECP1->isVisible());
    EXPECT_EQ(e->txtnECP->Text(), QString());
    // Only the equipment part is cleared. The process stays, since the next equipment belongs to
    // it.
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("1010"));
    EXPECT_FALSE(e->cmdOk->isEnabled());

    // Typed code: looked up, refused when unknown or already the process's.
    struct Caso {
        const char* codigo;
        const char* mensagem;
        const char* fica;
    };
    // Code 99 is unknown and "ab" is no number; both are refused and stay in the field. Code 10 is
    // the equipment stored in SetUp, refused and cleared. Code 20 is known and still free, so it
    // passes.
    const Caso codigos[] = {{"99", "Preenchimento Incorreto do ECP", "99"},
                            {"ab", "Preenchimento Incorreto do ECP", "ab"},
                            {"10", "ECP já cadastrado", ""},
                            {"20", "", "20"}};
    for (const Caso& c : codigos) {
        SCOPED_TRACE(c.codigo);
        e->txtnECP->setText(QString());
        digitar(e->txtnECP, QString::fromUtf8(c.codigo));
        rec.clear();
        if (*c.mensagem) rec.answer(ui::vbOK);
        sair(e->txtqECP);
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(e->txtnECP->Text(), QString::fromUtf8(c.fica));
        // For an accepted code the focus ends on the sequence although it was sent to the
        // quantity, because leaving the code field leads it there.
        EXPECT_EQ(QApplication::focusWidget(), *c.mensagem ? (QWidget*)e->txtnECP : e->txtnSeqncECP);
    }
    // The description was looked up for code 20. This and the steps below rely on the accepted
    // code being the last one in the table.
    EXPECT_EQ(e->txtdECP->Text(), QStringLiteral("ciclone"));
    // A sequence the process uses; then the quantity and flag rules.
    e->txtnSeqncECP->typeText(QStringLiteral("1"));
    rec.answer(ui::vbOK);
    sair(e->txtqECP);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Sequência do ECP já cadastrada"));
    EXPECT_EQ(QApplication::focusWidget(), e->txtnSeqncECP);
    e->txtnSeqncECP->setText(QStringLiteral("3"));
    sair(e->txtqECP);
    EXPECT_EQ(QApplication::focusWidget(), e->txtqECP);
    e->txtqECP->typeText(QStringLiteral("0"));
    rec.clear();
    rec.answer(ui::vbOK);
    sair(e->txtsRecptECP);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Quantidade de ECP não deve ser zero")});
    EXPECT_EQ(QApplication::focusWidget(), e->txtqECP);
    e->txtqECP->setText(QStringLiteral("1"));
    sair(e->txtsRecptECP);
    rec.clear();
    rec.answer(ui::vbOK);
    // The refusal comes while the letter is typed and does not wait for the focus to leave. The
    // letter stays, already turned into "X", which gives the save below a wrong flag to refuse.
    e->txtsRecptECP->typeText(QStringLiteral("x"));
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Repetição do ECP deve ser 'R' ou deixada em branco")});
    EXPECT_EQ(e->txtsRecptECP->Text(), QStringLiteral("X"));
    // The save refuses the wrong flag too.
    e->lstdECP_DblClick();
    e->txtnSeqncECP->setText(QStringLiteral("3"));
    rec.answer(ui::vbOK);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Repetição do ECP deve ser 'R' ou deixada em branco"));
    // The two rows are code 10 from SetUp and code 30 included above; the third appears only once
    // the flag has been cleared.
    EXPECT_EQ(contar("ARECP"), 2);
    // Cleared: stored with an empty flag; No goes back to the list with it selected.
    e->txtsRecptECP->setText(QString());
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(contar("ARECP"), 3);
    EXPECT_EQ(ler("SELECT SREPTCECP FROM ARECP WHERE NSEQNCECP = 3").toString(), QString());
    ASSERT_NE(lista(), nullptr);
    // Column 1 of the equipment grid is the sequence, and 3 is used by the new row alone, so it
    // shows that this row was selected.
    EXPECT_EQ(lista()->fgrProcesECP->TextMatrix(lista()->fgrProcesECP->Row(), 1), QStringLiteral("3"));
}

// Code and sequence identify the row and are locked; only quantity and flag can change. The test
// goes through a refused save first and then a good one, reading the row after each.
TEST_F(ECPTest, EquipmentAlterationChangesQuantityAndFlag) {
    frmFontesPolucArConsl* l = abrirLista();
    l->fgrProcesECP->setRow(1);
    // Setting the row does not change the level. The click handler switches the list to equipment,
    // so that Alterar opens the equipment and not its process.
    l->fgrProcesECP_Click();
    l->cmdAlterar->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->txtnECP->Locked());
    EXPECT_TRUE(e->txtnSeqncECP->Locked());
    EXPECT_EQ(QApplication::focusWidget(), e->txtqECP);
    digitar(e->txtsRecptECP, QStringLiteral("R"));
    sair(e->txtqECP);
    EXPECT_TRUE(e->cmdOk->isEnabled());
    // Leaving the flag led the focus to OK; back in the quantity, emptied: refused before OK
    // runs, and the window stays.
    sair(e->txtqECP);
    e->txtqECP->setText(QString());
    rec.answer(ui::vbOK);
    e->cmdOk->click();
    processar();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Preenchimento Obrigatório da Quantidade de ECP"));
    EXPECT_EQ(entrada(), e);
    // Still the quantity from SetUp: the emptied field has not reached the table.
    EXPECT_EQ(ler("SELECT QECP FROM ARECP WHERE NECP = 10").toLongLong(), 2);
    e->txtqECP->typeText(QStringLiteral("7"));
    rec.answer(ui::vbOK);
    clicarOk(e);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Alterado com Sucesso"));
    EXPECT_EQ(entrada(), nullptr);
    EXPECT_EQ(ler("SELECT QECP FROM ARECP WHERE NECP = 10").toLongLong(), 7);
    EXPECT_EQ(ler("SELECT SREPTCECP FROM ARECP WHERE NECP = 10").toString(), QStringLiteral("R"));
}

} // namespace
} // namespace airtest

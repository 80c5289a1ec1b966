// The discharge window driven as a user drives it: choosing a type or registering an own one,
// typing the flows, the checks of "&Ok", the include-more loop and the alteration that
// recomputes the stored loads.
#include "tests/water/efluentes_fixture.h"

namespace efluentestest {
namespace {

// The helpers call the windows' event handlers directly, in the order a user would set them off.
// They need an open entry window, which incluir() returns.
class DespejoTest : public EfluentesFixture {
  protected:
    // "&Incluir" on the discharges.
    frminvntagua* incluir() { return incluirPeloNavegador<frminvntagua>(0, "frminvntagua", "ID"); }

    // Finds the activity by its first letters and takes the type of that name.
    static void escolherTipo(frminvntagua* w, const QString& atividade, const QString& tipo) {
        // typeText adds to what the box holds, so the search text of an earlier choice has to go
        // first; the first test chooses twice in the same window.
        w->txtDesp->setText(QString());
        w->txtDesp->typeText(atividade);
        w->txtdesp1->typeText(tipo);
        // A failed ASSERT leaves only this helper, and the calling test goes on. It keeps the
        // double click from taking a different type when the list did not land on the wanted one.
        ASSERT_TRUE(w->lstdesp1->Text().startsWith(tipo)) << w->lstdesp1->Text().toStdString();
        w->lstdesp1_DblClick();
    }

    static void disposicao(frminvntagua* w, int codigo) {
        // The entry is found by its code, not by its position or wording. A code that is not in
        // the list leaves the selection as it was.
        for (int i = 0; i < w->cboddispsresmdfinal->ListCount(); ++i)
            if (w->cboddispsresmdfinal->ItemData(i) == codigo) w->cboddispsresmdfinal->setListIndex(i);
    }

    static void metodo(frminvntagua* w, const QString& letra) {
        // The text box is entered first, then the combo is set and left. What reaches the text box
        // is the letter alone, as the first test checks with "E".
        w->txtimetdovazao_GotFocus();
        for (int i = 0; i < w->cboimetdovazao->ListCount(); ++i)
            if (w->cboimetdovazao->List(i).startsWith(letra)) w->cboimetdovazao->setListIndex(i);
        w->cboimetdovazao_LostFocus();
    }

    // Types a field and leaves it.
    template <class Sair> static void digitar(ui::TextBox* campo, const QString& texto, Sair sair) {
        // setText replaces the content without the key filter, typeText goes through it, and
        // neither stands in for leaving the box. The leaving handler is passed in and called last,
        // since it normalises the text and derives the discharged flow.
        campo->setText(QString());
        campo->typeText(texto);
        sair();
    }
};

TEST_F(DespejoTest, IncludeDerivesTheFlowAndReturnsWithTheNewDischargeSelected) {
    frminvntagua* w = incluir();
    EXPECT_TRUE(w->pnlDesp->isVisible());
    // Choosing a type fills its number, the description and the next free identifier for that
    // type, which is 1 while nothing is stored.
    escolherTipo(w, QStringLiteral("Abat"), QStringLiteral("Lavagem"));
    EXPECT_EQ(w->txtnprocs->Text(), "101");
    EXPECT_EQ(w->txtnprocsident->Text(), "1");
    EXPECT_EQ(w->txtdprocs->Text(), "Lavagem de carcaças e pisos");

    digitar(w->txtqvazao, "10", [w] { w->txtqvazao_LostFocus(); });
    metodo(w, "E");
    EXPECT_EQ(w->txtimetdovazao->Text(), "E");
    // The periodicity is rewritten as "03/007" when the box is left, and the same padded value
    // enters the flow calculation.
    digitar(w->txtnperdclancmdia, "3/7", [w] { w->txtnperdclancmdia_LostFocus(); });
    EXPECT_EQ(w->txtnperdclancmdia->Text(), "03/007");
    digitar(w->txtqdesct, "5", [w] { w->txtqdesct_LostFocus(); });
    digitar(w->txtqdescthora, "2", [w] { w->txtqdescthora_LostFocus(); });
    digitar(w->txtqvazaorecrc, "1", [w] { w->txtqvazaorecrc_LostFocus(); });
    // The discontinuous part is 5 * 3 / 7 = 2.142857, so 10 + 2.142857 - 1 is shown as 11.14, with
    // a decimal comma.
    EXPECT_EQ(w->txtqvazaolancm->Text(), "11,14");
    disposicao(w, 81);
    EXPECT_EQ(w->txtndispsfinal->Text(), "81");
    ASSERT_TRUE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdfechr->isEnabled());

    // The answer is queued before the click because the question is asked while the click is still
    // being handled.
    rec.answer(ui::vbYes);
    w->cmdOk->click();
    EXPECT_EQ(rec.lastPrompt(), "Incluído com Sucesso. Deseja incluir mais?") << rec.lastPrompt().toStdString();
    EXPECT_EQ(rec.shown().last().style, ui::vbYesNo + ui::vbInformation);
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM AGUA WHERE NMUNCP=350 AND NSEQNC=1");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["NPROCS"].toLongLong(), 101);
    EXPECT_EQ(rs["NPROCSIDENT"].toLongLong(), 1);
    // The description of a listed type is not stored with the discharge, although the window shows
    // it; DDESPJ is filled for types the user registers.
    EXPECT_TRUE(rs["DDESPJ"].isNull());
    EXPECT_DOUBLE_EQ(rs["QVAZAO"].toDouble(), 10);
    EXPECT_EQ(rs["IMETDOVAZAO"].toString(), "E");
    // The periodicity is stored as one number, releases * 1000 + days, so "03/007" becomes 3007.
    EXPECT_EQ(rs["NPERDCLANCMDIA"].toLongLong(), 3007);
    EXPECT_DOUBLE_EQ(rs["QDESCT"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(rs["QDESCTHORA"].toDouble(), 2);
    EXPECT_EQ(rs["NDISPSFINAL"].toLongLong(), 81);
    // A text left empty is stored as null, but an empty Q7,10 is stored as 0, so a reader cannot
    // tell an empty one from a typed zero.
    EXPECT_TRUE(rs["DDISPSFINALCOMPM"].isNull());
    EXPECT_DOUBLE_EQ(rs["QQ710"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(rs["QVAZAORECRC"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(rs["QVAZAOLANCM"].toDouble(), 11.14);
    // Including a discharge also marks the memorial's row in EMPRSINVNT as having water data.
    EXPECT_TRUE(ler("SELECT SINVNTAGUA FROM EMPRSINVNT WHERE NMUNCP=350").toBool());

    // Yes: an empty entry for the next one; the same type now gets identifier 2.
    EXPECT_EQ(entradaDespejo(), w);
    EXPECT_TRUE(w->txtnprocs->Text().isEmpty());
    EXPECT_TRUE(w->txtqvazaolancm->Text().isEmpty());
    escolherTipo(w, QStringLiteral("Abat"), QStringLiteral("Lavagem"));
    EXPECT_EQ(w->txtnprocsident->Text(), "2");
    // This second discharge has a continuous flow alone, which is enough: the periodicity, volume
    // and duration are demanded together, and only once one of them is filled.
    digitar(w->txtqvazao, "4", [w] { w->txtqvazao_LostFocus(); });
    metodo(w, "V");
    // Code 832 demands a complement, while 81 refuses one. The complement is turned to capitals
    // when its box is left, and that form is what gets stored.
    disposicao(w, 832);
    w->txtddispsfinalcompm->typeText("rio azul");
    w->txtddispsfinalcompm_LostFocus();
    EXPECT_EQ(w->txtddispsfinalcompm->Text(), "RIO AZUL");
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    // Pending events run before the windows are looked up, so that the closing of the entry and
    // the return to the navigator have taken effect.
    eventos();

    // No: back in the navigator with the new discharge selected.
    EXPECT_EQ(entradaDespejo(), nullptr);
    frminvntaguar* n = navegador();
    ASSERT_NE(n, nullptr);
    // The grid holds a heading row and the two discharges. Column 1 of the selected row carries
    // the identifier, which proves that the new discharge is selected and not the first.
    EXPECT_EQ(n->grdDespj->Rows(), 3);
    EXPECT_EQ(n->grdDespj->TextMatrix(n->grdDespj->Row(), 1), "2");
    EXPECT_TRUE(gUltNprocs.isEmpty());
    EXPECT_EQ(ler("SELECT DDISPSFINALCOMPM FROM AGUA WHERE NPROCSIDENT = 2").toString(), "RIO AZUL");
    // One box for each inclusion and no other: a warning along the way would raise this count.
    EXPECT_EQ(rec.shown().size(), 2);
}

TEST_F(DespejoTest, OwnTypesAreNumberedAcrossTheFileAndListedEverywhere) {
    frminvntagua* w = incluir();
    rec.answer(ui::vbYes);
    w->cmdCadastrar->click();
    EXPECT_EQ(rec.lastPrompt(), "Cadastrar Despejo?");
    // With no own type stored, the numbering starts at 999001. The description box opens for
    // typing, because an own type has no listed text.
    EXPECT_EQ(w->txtnprocs->Text(), "999001");
    EXPECT_EQ(w->txtnprocsident->Text(), "1");
    EXPECT_TRUE(w->pnlDPROCS->isEnabled());
    // A typed apostrophe turns into a grave accent, and the text is stored in that form.
    w->txtdprocs->typeText("Lavagem de caminh'oes");
    EXPECT_EQ(w->txtdprocs->Text(), "Lavagem de caminh`oes");
    w->txtqvazao->typeText("3");
    // The letter is put in directly and in lower case, and "&Ok" accepts it as a method.
    w->txtimetdovazao->setText("e");
    disposicao(w, 81);
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    eventos();
    EXPECT_EQ(ler("SELECT DDESPJ FROM AGUA WHERE NPROCS = 999001").toString(), "Lavagem de caminh`oes");
    // No leaving handler is called by hand in this entry, and the discharged flow is stored all
    // the same: 3, the continuous flow alone.
    EXPECT_EQ(ler("SELECT QVAZAOLANCM FROM AGUA WHERE NPROCS = 999001").toDouble(), 3);

    // Another memorial's 999005 is the largest: the next own type is 999006, and every
    // memorial lists the own types of the file.
    navegador()->Unload();
    memorial(100, 1, QStringLiteral("Outra"));
    // Stored straight in the table under another memorial. The largest number in the whole table
    // counts, so 999001 and 999005 lead to 999006, and the gap between them is not filled.
    despejo(999005, 1, 1, 1, 81, QStringLiteral("Tanque de óleo"), 100, 1);
    w = incluir();
    const QStringList atividades = itens(w->lstDesp);
    EXPECT_TRUE(atividades.contains("Tanque de óleo"));
    EXPECT_TRUE(atividades.contains("Lavagem de caminh`oes"));
    // Sanitary sewage is kept out of the list of activities, whereas both own types appear in it
    // by their descriptions.
    EXPECT_FALSE(atividades.contains("Esgoto sanitário"));
    rec.answer(ui::vbYes);
    w->cmdCadastrar->click();
    EXPECT_EQ(w->txtnprocs->Text(), "999006");

    // A full range is refused.
    despejo(999899, 1, 1, 1, 81, QStringLiteral("Último"), 100, 1);
    // The window still holds the type just registered, so the entry is emptied before another
    // registration is tried.
    w->Limpar_Entrada();
    // Two answers are queued, one for the question and one for the refusal that follows it. Once
    // 999899 is taken no number is left, and the entry stays without a type.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdCadastrar->click();
    EXPECT_EQ(rec.lastPrompt(), "Superou o número de Despejos disponíveis para cadastro.");
    EXPECT_TRUE(w->txtnprocs->Text().isEmpty());
}

TEST_F(DespejoTest, EachCheckShowsItsMessageAndWritesNothing) {
    struct Caso {
        const char* mensagem;
        std::function<void(frminvntagua*)> preencher;
        const char* foco; // control named in the message's wake ("" where the box cannot take it)
    };
    // Fills the type directly instead of through the lists, so that a case starts from a valid
    // type and depends on no selection event.
    const auto tipo = [](frminvntagua* w) {
        w->txtnprocs->setText("101");
        w->txtnprocsident->setText("1");
        w->txtdprocs->setText("Lavagem de carcaças e pisos");
    };
    // The returned function runs after this call has ended, so it holds copies of `tipo` and of
    // the field list; references would dangle. It sets disposition 81 first, and a case can
    // override that through its own fields.
    const auto com = [tipo](std::vector<std::pair<const char*, const char*>> campos) {
        return [tipo, campos](frminvntagua* w) {
            tipo(w);
            w->txtndispsfinal->setText("81");
            // Fields are found by object name. A misspelt name gives a null pointer and a crash
            // here, not a failed expectation.
            for (const auto& [nome, texto] : campos)
                w->findChild<ui::TextBox*>(QLatin1String(nome))->setText(QString::fromUtf8(texto));
        };
    };
    // One message is shown at a time, so the order of the checks matters. The first case lacks
    // flows and disposition too, yet only the type is reported. A case for a later check must
    // therefore satisfy the earlier ones, as those on the disposition do with a flow of 10 and
    // method "E".
    const Caso casos[] = {
        {"Preenchimento obrigatório do tipo de Despejo", [](frminvntagua*) {}, "txtDesp"},
        {"Preenchimento obrigatório da descrição de Despejo",
         [](frminvntagua* w) { w->txtnprocs->setText("999001"); }, ""},
        {"Preenchimento obrigatório da descrição de Despejo",
         [](frminvntagua* w) {
             w->txtnprocs->setText("999001");
             w->txtdprocs->setText("   "); // blanks are no description
         },
         ""},
        {"A Vazão Contínua não pode ser zero", com({{"txtqvazao", "0"}, {"txtimetdovazao", "E"}}), "txtqvazao"},
        {"Preenchimento obrigatório do Método de medição da Vazão", com({{"txtqvazao", "10"}}), "cboimetdovazao"},
        {"Preenchimento obrigatório da Vazão Contínua", com({{"txtimetdovazao", "E"}}), "txtqvazao"},
        {"Preenchimento obrigatório da Vazão Descontínua", com({{"txtnperdclancmdia", "01/030"}}), "txtqdesct"},
        {"Preenchimento obrigatório da Duração do despejo",
         com({{"txtnperdclancmdia", "01/030"}, {"txtqdesct", "5"}}), "txtqdescthora"},
        {"Vazão Descontínua não pode ser zero",
         com({{"txtnperdclancmdia", "01/030"}, {"txtqdesct", "0"}, {"txtqdescthora", "1"}}), "txtqdesct"},
        {"Preenchimento obrigatório da Periodicidade", com({{"txtqdesct", "5"}, {"txtqdescthora", "1"}}),
         "txtnperdclancmdia"},
        {"Duração do Descarte não pode ser zero",
         com({{"txtnperdclancmdia", "01/030"}, {"txtqdesct", "5"}, {"txtqdescthora", "0"}}), "txtqdescthora"},
        {"Preenchimento obrigatório da Vazão Descontínua", com({{"txtqdescthora", "2"}}), "txtqdesct"},
        {"Preenchimento obrigatório da Vazão Contínua ou Descontínua", com({}), "txtqvazao"},
        {"Preenchimento obrigatório da Disposição Final",
         [tipo](frminvntagua* w) {
             // Uses `tipo` alone, since `com` would fill the disposition that this case needs
             // empty.
             tipo(w);
             w->txtqvazao->setText("10");
             w->txtimetdovazao->setText("E");
         },
         "cboddispsresmdfinal"},
        {"Preenchimento obrigatório do Complemento da Disposição Final",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtndispsfinal", "832"}}), "txtddispsfinalcompm"},
        {"Preenchimento obrigatório do Complemento da Disposição Final",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtndispsfinal", "832"}, {"txtddispsfinalcompm", "  "}}),
         "txtddispsfinalcompm"},
        {"Disposição Final não exige complemento",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtddispsfinalcompm", "X"}}), "txtddispsfinalcompm"},
        // A text that is no number, in the window's own word for it.
        {"Preenchimento Incorreto", com({{"txtqvazao", "dez"}, {"txtimetdovazao", "E"}}), "txtqvazao"},
        {"Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão Descontínua",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtqvazaorecrc", "10,5"}}), "txtqvazaorecrc"},
        {"Preencher campo Q7,10(m³/d), \rsomente para Disposição Final entre 831 e 834",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtq710", "3"}}), "cboddispsresmdfinal"},
        {"Preencher valor do expoente, \rsomente quando o campo Q7,10(m³/d) estiver preenchido",
         com({{"txtqvazao", "10"}, {"txtimetdovazao", "E"}, {"txtqexpntq710", "2"}}), "cboddispsresmdfinal"},
    };
    for (const Caso& c : casos) {
        // Each case gets a fresh window, so nothing filled for one case can satisfy or trip a
        // check in the next.
        frminvntagua* w = incluir();
        c.preencher(w);
        okRecusado(w, c.mensagem, c.foco);
        // The recorded list can be empty if no box came up, and first() on an empty list is not
        // allowed. The guard lets the remaining cases run after such a failure.
        if (!rec.shown().isEmpty()) {
            EXPECT_EQ(rec.shown().first().style, ui::vbCritical) << c.mensagem;
            EXPECT_EQ(rec.shown().first().title, "VTQ") << c.mensagem;
        }
        EXPECT_EQ(contar("AGUA"), 0) << c.mensagem;
        // After a refusal the same window is still open with what was typed, and the user can
        // correct it.
        EXPECT_EQ(entradaDespejo(), w) << c.mensagem;
        w->Unload();
        eventos();
    }
}

// A recirculated flow above the continuous and the discontinuous flows, found as either box is left:
// told in the words its declaration gives (the same "OK" says), in the same box, the focus in
// "Recirc.". Within the flows, leaving either shows the discharged flow and says nothing.
TEST_F(DespejoTest, LeavingAFlowTellsTheRecirculationInItsDeclaredWords) {
    const QString regra =
        QStringLiteral("Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão Descontínua");
    for (const char* deixada : {"txtqdesct", "txtqvazaorecrc"}) {
        // The discontinuous part is 0.3 * 1 / 30 = 0.01, so the flows add up to 10.01. A
        // recirculation of 10,5 is above that and 10 is just within it.
        for (const char* recirculada : {"10,5", "10"}) {
            SCOPED_TRACE(std::string(deixada) + " " + recirculada);
            frminvntagua* w = incluir();
            ASSERT_NE(w, nullptr);
            // The fields are filled with setText so that no check has been set off by typing when
            // the chosen box is finally left.
            w->txtnprocs->setText("101");
            w->txtnprocsident->setText("1");
            w->txtndispsfinal->setText("81");
            w->txtimetdovazao->setText("E");
            w->txtqvazao->setText("10");
            w->txtnperdclancmdia->setText("01/030");
            w->txtqdesct->setText("0,3");
            w->txtqdescthora->setText("1");
            w->txtqvazaorecrc->setText(QString::fromUtf8(recirculada));
            // Drops anything recorded while the window was being filled, so the counts below cover
            // the leaving alone.
            rec.clear();
            const bool recusa = qstrcmp(recirculada, "10,5") == 0;
            if (recusa) rec.answer(ui::vbOK);
            // The handler returns whether the box may be left. Either box can complete the faulty
            // combination, so both run the same comparison.
            const bool saiu = qstrcmp(deixada, "txtqdesct") == 0 ? w->txtqdesct_LostFocus() : w->txtqvazaorecrc_LostFocus();
            eventos();
            if (recusa) {
                EXPECT_EQ(rec.prompts(), QStringList{regra});
                ASSERT_EQ(rec.shown().size(), 1);
                EXPECT_EQ(rec.shown().first().style, ui::vbCritical);
                EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
                // No widget may have the focus, so the pointer is tested before its name is read.
                EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                          QStringLiteral("txtqvazaorecrc"));
                // The refused return is required only for the recirculation box itself. When the
                // volume is left the focus moves to the recirculation, and the returned value is
                // not checked.
                if (qstrcmp(deixada, "txtqvazaorecrc") == 0) {
                    EXPECT_FALSE(saiu);
                }
            } else {
                EXPECT_EQ(rec.prompts(), QStringList());
                EXPECT_TRUE(saiu);
                EXPECT_FALSE(w->txtqvazaolancm->Text().isEmpty());
            }
            w->Unload();
            eventos();
        }
    }
}

// A value a flow field's own rule refuses, put in the field without that rule running (while the
// focus was elsewhere), is refused again by "&Ok", in include and alter modes: the field's
// message once, the focus in the field, nothing written.
TEST_F(DespejoTest, OkChecksEveryFlowFieldAgainWithItsOwnRule) {
    // This one stored discharge serves both modes: it is the record that alteration opens and the
    // one whose values prove afterwards that nothing was written.
    despejo(101, 1, 100, 100);
    struct Caso {
        const char* mensagem;
        std::vector<std::pair<const char*, const char*>> campos;
        const char* foco;
    };
    // The values sit just past each bound: 100000 where 99999,999 is the largest flow, 366 days, a
    // volume of 1000 and a duration of 100. The companion fields are filled so that the checks for
    // missing fields do not answer first.
    const Caso casos[] = {
        {"Vazão Contínua Inválida. Valor tem de ser inferior a 100000",
         {{"txtqvazao", "100000"}},
         "txtqvazao"},
        {"Período não pode ser zero",
         {{"txtnperdclancmdia", "00/030"}, {"txtqdesct", "5"}, {"txtqdescthora", "1"}},
         "txtnperdclancmdia"},
        {"Periodicidade de descarte inválida. Formato tem de ser nn/ddd",
         {{"txtnperdclancmdia", "1/366"}, {"txtqdesct", "5"}, {"txtqdescthora", "1"}},
         "txtnperdclancmdia"},
        {"Vazão Descontínua Incorreta. (Vazão Descontínua Máxima Permitida: 999,999)",
         {{"txtnperdclancmdia", "01/030"}, {"txtqdesct", "1000"}, {"txtqdescthora", "1"}},
         "txtqdesct"},
        {"Duração Incorreta. (Duração Máxima Permitida: 99,99)",
         {{"txtnperdclancmdia", "01/030"}, {"txtqdesct", "5"}, {"txtqdescthora", "100"}},
         "txtqdescthora"},
        {"Vazão Recirculatória Incorreta. (Vazão Recirculatória Máxima Permitida: 99999,999)",
         {{"txtqvazaorecrc", "100000"}},
         "txtqvazaorecrc"},
    };
    for (const bool inclusao : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(inclusao ? "ID " : "AD ") + c.mensagem);
            frminvntagua* w = nullptr;
            if (inclusao) {
                w = incluir();
                ASSERT_NE(w, nullptr);
                // A type other than the stored 101, so the inclusion cannot clash with the
                // existing record.
                w->txtnprocs->setText("102");
                w->txtnprocsident->setText("1");
                w->txtndispsfinal->setText("81");
                w->txtimetdovazao->setText("E");
                w->txtqvazao->setText("10");
            } else {
                // Double-clicking the navigator's row opens the stored discharge for alteration;
                // the mode variable confirms which path the window took.
                abrirNavegador()->grdDespj_DblClick();
                eventos();
                w = entradaDespejo();
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(gModo, "AD");
            }
            // The focus goes to the button before the fields change, so none of them is being
            // edited and no leaving handler checks the new values. "&Ok" is then the only place
            // left to refuse them.
            w->cmdOk->setFocus();
            eventos();
            for (const auto& [nome, texto] : c.campos)
                w->findChild<ui::TextBox*>(QLatin1String(nome))->setText(QString::fromUtf8(texto));
            okRecusado(w, c.mensagem, c.foco);
            // The period's zero in a plain box under the program's title, as when the box is left.
            const bool simples = QString::fromUtf8(c.mensagem) == QStringLiteral("Período não pode ser zero");
            if (!rec.shown().isEmpty()) {
                EXPECT_EQ(rec.shown().first().style, simples ? ui::vbOKOnly : ui::vbCritical);
                EXPECT_EQ(rec.shown().first().title, simples ? ui::appTitle() : QStringLiteral("VTQ"));
            }
            // The count and the three values are those of the record stored at the start. They
            // must hold after each pass, because the same table carries over from inclusion to
            // alteration and from case to case.
            EXPECT_EQ(contar("AGUA"), 1);
            EXPECT_EQ(ler("SELECT QVAZAO FROM AGUA").toDouble(), 100);
            EXPECT_EQ(ler("SELECT NPERDCLANCMDIA FROM AGUA").toLongLong(), 0);
            EXPECT_EQ(ler("SELECT QDESCT FROM AGUA").toDouble(), 0);
            EXPECT_EQ(entradaDespejo(), w);
            w->Unload();
            eventos();
        }
    }
}

// A period of no releases or no days is told in a plain box under the program's title; a period
// out of the pattern's bounds, as the window's error.
TEST_F(DespejoTest, PeriodicityIsNormalisedOrRefusedWhenLeft) {
    // The two messages are named once because the loop recognises the plain box by comparing
    // pointers with `zero`. A case that repeated the same words as a new literal might not compare
    // equal.
    const char* const zero = "Período não pode ser zero";
    const char* const formato = "Periodicidade de descarte inválida. Formato tem de ser nn/ddd";
    const struct {
        const char* texto;
        const char* fica;
        const char* mensagem;
    } casos[] = {
        {"1/30", "01/030", ""},    {"5/7", "05/007", ""},       {"12/365", "12/365", ""},
        {"00/030", "00/030", zero}, {"01/000", "01/000", zero}, {"0/30", "0/30", formato},
        {"1/366", "1/366", formato}, {"100/30", "100/30", formato}, {"130", "130", formato},
        {"1/2/3", "1/2/3", formato},
    };
    // One window serves the whole table, so each case empties the box and the recorder before
    // typing.
    frminvntagua* w = incluir();
    for (const auto& [texto, fica, mensagem] : casos) {
        rec.clear();
        // An answer is queued only where a box is expected, so none is left over for the next
        // case.
        if (*mensagem) rec.answer(ui::vbOK);
        w->txtnperdclancmdia->setText(QString());
        w->txtnperdclancmdia->typeText(texto);
        // The handler returns true exactly when there is no message. A refused text stays as
        // typed: "0/30" is not padded and is refused for its format, while the already padded
        // "00/030" gets as far as the zero check.
        EXPECT_EQ(w->txtnperdclancmdia_LostFocus(), !*mensagem) << texto;
        EXPECT_EQ(w->txtnperdclancmdia->Text(), QLatin1String(fica)) << texto;
        EXPECT_EQ(rec.lastPrompt(), QString::fromUtf8(mensagem)) << texto;
        if (!*mensagem) continue;
        const bool simples = mensagem == zero;
        EXPECT_EQ(rec.shown().last().style, simples ? ui::vbOKOnly : ui::vbCritical) << texto;
        EXPECT_EQ(rec.shown().last().title, simples ? ui::appTitle() : QStringLiteral("VTQ")) << texto;
    }
    // Only digits and "/" are typed.
    w->txtnperdclancmdia->setText(QString());
    // The letter and the point are dropped as they are typed, which leaves "1/3"; in the flow
    // boxes a point becomes a comma instead.
    w->txtnperdclancmdia->typeText("1a/.3");
    EXPECT_EQ(w->txtnperdclancmdia->Text(), "1/3");
    // A point types a comma, a second separator is dropped.
    w->txtqvazao->setText(QString());
    w->txtqvazao->typeText("12.5,6x");
    EXPECT_EQ(w->txtqvazao->Text(), "12,56");
}

TEST_F(DespejoTest, AlteringTheFlowRecomputesTheStoredLoadsInTheSameTransaction) {
    despejo(101, 1, 100, 100);
    // Raw 250 mg/L and final 50 mg/L over 100 m³/d: 25 and 5 kg/d, 80 %.
    parametro(101, 1, 106, 250, 50, 25.0, "+", 0, 5.0);
    // A second pollutant is stored so that the recalculation has to go through more than one row
    // of the discharge.
    parametro(101, 1, 105, 100, 20, 10.0, "+", 0, 2.0);
    // Double-clicking the grid queues work that eventos() has to run before the entry window can
    // be looked up.
    const auto abrirAlteracao = [this] {
        frminvntaguar* n = abrirNavegador();
        n->grdDespj_DblClick();
        eventos();
        EXPECT_EQ(gModo, "AD");
        return entradaDespejo();
    };
    frminvntagua* w = abrirAlteracao();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtqvazao->Text(), "100");
    EXPECT_EQ(w->txtndispsfinal->Text(), "81");
    EXPECT_EQ(w->cboddispsresmdfinal->Text(), "Rede pública coletora de esgotos");
    // The panel for choosing a type is hidden in alteration, unlike in inclusion, where it is
    // shown.
    EXPECT_FALSE(w->pnlDesp->isVisible());

    // A failure while the loads are rewritten leaves the discharge and the loads as they were.
    exec("CREATE TRIGGER falha BEFORE UPDATE ON AGUAPOLNT BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    // Doubling the flow doubles both loads, so a stale row is easy to tell from a recomputed one.
    w->txtqvazao->setText("200");
    w->txtqvazao_LostFocus();
    EXPECT_EQ(w->txtqvazaolancm->Text(), "200");
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.shown().size(), 1);
    EXPECT_FALSE(rec.prompts().contains("Alterado com Sucesso"));
    // The new flow of 200 must not survive alone: with loads still computed for 100 the record
    // would contradict itself. Both therefore belong to one transaction, and the failed update of
    // a load also undoes the discharge.
    EXPECT_EQ(ler("SELECT QVAZAO FROM AGUA").toDouble(), 100);
    EXPECT_EQ(ler("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NPOLNT = 106").toDouble(), 25);
    EXPECT_EQ(entradaDespejo(), w) << "the entry stays as it was";
    EXPECT_EQ(w->txtqvazao->Text(), "200");

    // The same window is used for the second try, so this also shows that a failed save leaves it
    // fit to save again without retyping.
    exec("DROP TRIGGER falha");
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    eventos();
    EXPECT_EQ(rec.prompts(), QStringList{"Alterado com Sucesso"});
    EXPECT_EQ(ler("SELECT QVAZAO FROM AGUA").toDouble(), 200);
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM AGUAPOLNT ORDER BY NPOLNT");
    // The rows come in order of NPOLNT, 105 first. At 200 m³/d, 100 mg/L gives 0.1 * 200 = 20 and
    // 20 mg/L gives 4; for 106 the loads are 50 and 10. The efficiency stays at 80 because it
    // depends on the concentrations alone.
    const double esperado[][3] = {{20, 4, 80}, {50, 10, 80}};
    for (const auto& e : esperado) {
        ASSERT_FALSE(rs.EOF_());
        EXPECT_DOUBLE_EQ(rs["QCARGABRUTA"].toDouble(), e[0]);
        EXPECT_DOUBLE_EQ(rs["QCARGAFINAL"].toDouble(), e[1]);
        EXPECT_DOUBLE_EQ(rs["PEFICNTRATM"].toDouble(), e[2]);
        // The sign and exponent are rewritten along with the load; a load stored with a stale
        // exponent would be read at the wrong scale.
        EXPECT_EQ(rs["ISINALCARGABRUTA"].toString(), "+");
        EXPECT_EQ(rs["QEXPNTCARGAFINAL"].toLongLong(), 0);
        rs.MoveNext();
    }
    EXPECT_NE(navegador(), nullptr);
    EXPECT_EQ(entradaDespejo(), nullptr);
}

// Two sanitary-sewage discharges, the second stored first: every reader takes them by identifier,
// so the first is the same for the balance's effluent line, the judge and the printout.
TEST_F(DespejoTest, TheSewageDischargesAreReadInOneOrder) {
    // Identifier 2 is stored before identifier 1, so a query that merely returned rows in stored
    // order would be caught.
    despejo(999901, 2, 7, 7, 82);
    despejo(999901, 1, 3, 3, 81);
    const auto primeiro = derivados::Primeiro_Esgoto(*gBanco, 350, 1);
    ASSERT_TRUE(primeiro.has_value());
    // The pair holds the identifier and the flow. Checking both shows that the flow of 3 comes
    // from the same record as identifier 1, not from the one with 7.
    EXPECT_EQ(primeiro->first, 1);
    EXPECT_EQ(primeiro->second.toDouble(), 3);
    QList<qint64> lidos;
    // Reads the full set through the shared query; its first row has to agree with
    // Primeiro_Esgoto, or two readers would show different sewage flows for one memorial.
    for (dao::Recordset rs = derivados::Esgotos(*gBanco, 350, 1); !rs.EOF_(); rs.MoveNext())
        lidos << rs.Fields(QStringLiteral("NPROCSIDENT")).toLongLong();
    EXPECT_EQ(lidos, (QList<qint64>{1, 2}));
}

} // namespace
} // namespace efluentestest

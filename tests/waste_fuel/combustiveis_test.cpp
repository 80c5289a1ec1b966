// The fuel list and entry window as a user meets them: fuels, storage forms and their refusals,
// the gate before leaving, deletes and the user's own fuels.
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include "platform/msgbox.h"
#include "printout/secoes_memorial.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wastefueltest {
namespace {

using CombustiveisTest = WasteFuelFixture;

// Picks the unit by its description in the unit list, as a double click does.
void unidade(frmCombustivel* w, const QString& descricao) {
    // The row is chosen first because the double-click handler acts on the selected row. The
    // handler is called directly and fills the unit boxes, so after "Tonelada" txtcSiglaUnidd
    // reads "t". The fixture's helpers are qualified because this is a free function, outside the
    // test class.
    WasteFuelFixture::escolher(w->lstdUniddMedda, descricao);
    w->lstdUniddMedda_DblClick();
}

// Follows one fuel from the empty list through the entry window into COMBS and back to the list. A
// click that swaps windows is followed by processar() before aberta() looks for the new one, and
// the old pointer is not used again.
TEST_F(CombustiveisTest, FuelWithSulphurAndQuantityIsStored) {
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_NE(lista, nullptr);
    // With no fuel stored there is no row to alter. The operation starts on option 0, the fuel
    // itself; option 1 acts on storage forms.
    EXPECT_FALSE(lista->cmdAlterar->isEnabled());
    EXPECT_TRUE(lista->optOperacao[0]->Value());
    lista->cmdIncluir->click();
    processar();
    auto* w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cmdOk->isEnabled());
    // The lower-case beginning is enough to select "Óleo diesel", so the search does not depend on
    // case.
    w->txtPesquisa->typeText(QStringLiteral("óleo d"));
    EXPECT_EQ(w->lstdCombs->Text(), QStringLiteral("Óleo diesel"));
    w->lstdCombs_DblClick();
    // The double click fills in the fuel's code, 3, and the number of its next item, 1 because the
    // memorial holds none yet. That pick is also what enables OK.
    EXPECT_EQ(w->txtnCombs->Text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtnCombsIdent->Text(), QStringLiteral("1"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    // The content is typed with a dot. It must end up as the number 0.5 in the table and as "0,5"
    // in the list, which catches a decimal separator lost on the way.
    w->txtpTeorEnxfr->typeText(QStringLiteral("0.5"));
    w->txtpTeorEnxfr_LostFocus();
    w->txtqCombs->typeText(QStringLiteral("12.5"));
    w->txtqCombs_LostFocus();
    // Leaving the quantity box is what brings up the unit list, so the unit is picked after
    // LostFocus.
    EXPECT_TRUE(w->lstdUniddMedda->isVisible());
    EXPECT_EQ(w->lstdUniddMedda->ListCount(), 4);
    unidade(w, QStringLiteral("Tonelada"));
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("t"));
    // The reply is queued before the click because the question is asked while the click is still
    // running. "No" ends the entry and leads back to the list.
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});

    // Read straight from the table, so that what was saved is checked apart from how the windows
    // show it.
    dao::Recordset r = gBanco->OpenRecordset("SELECT * FROM COMBS");
    ASSERT_FALSE(r.EOF_());
    EXPECT_EQ(r.Fields("NCOMBS").toLongLong(), 3);
    EXPECT_EQ(r.Fields("NCOMBSIDENT").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(r.Fields("PTEORENXFR").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(r.Fields("QCOMBS").toDouble(), 12.5);
    // The code stored for the picked "Tonelada"; other tests put 2103 into the unit box directly.
    EXPECT_EQ(r.Fields("CUNIDDMEDDA").toLongLong(), 2103);
    // A dictionary fuel is stored without a description of its own. The name the list shows below
    // comes from elsewhere than this column.
    EXPECT_EQ(r.Fields("DCOMBS").toString(), QString());

    lista = aberta<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_NE(lista, nullptr);
    // Rows() counts the heading, so one fuel gives 2 and the first fuel is row 1.
    ASSERT_EQ(lista->fgrCombs->Rows(), 2);
    EXPECT_EQ(lista->fgrCombs->TextMatrix(1, 2), QStringLiteral("Óleo diesel"));
    EXPECT_EQ(lista->fgrCombs->TextMatrix(1, 3), QStringLiteral("0,5"));
    // The key of the last included fuel is empty again once the list has opened. A key left behind
    // could select the wrong row the next time.
    EXPECT_TRUE(gUltNcombs.isEmpty());
}

// Starts with fuel 3 already stored as item 1 with content 1.5, then takes one window through the
// bounds, the duplicate check and a save. Each step changes as little as possible, so the message
// expected can come from one check alone.
TEST_F(CombustiveisTest, SulphurQuantityAndDuplicateChecks) {
    combustivel(3, 1, 1.5);
    mostrar<frmCombustivelConsl>("frmCombustivelConsl")->cmdIncluir->click();
    processar();
    auto* w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    escolher(w->lstdCombs, QStringLiteral("Óleo diesel"));
    w->lstdCombs_DblClick();
    EXPECT_EQ(w->txtnCombsIdent->Text(), QStringLiteral("2")); // the quick pick allows a repeat
    struct Caso {
        const char* teor;
        const char* mensagem;
    };
    // The limit itself is outside the range: 10 is refused and 9,9 passes. An empty content passes
    // too, since the field is optional.
    for (const Caso& c : {Caso{"10", "Teor de Enxofre Inválido. Valor tem de ser inferior a 10"},
                          Caso{"9,9", nullptr}, Caso{"", nullptr}}) {
        rec.clear();
        // A reply is queued just for the case that should ask something. For the other two the
        // list of prompts must stay empty.
        if (c.mensagem) rec.answer(ui::vbOK);
        w->txtpTeorEnxfr->setText(QString::fromUtf8(c.teor));
        w->txtpTeorEnxfr_LostFocus();
        EXPECT_EQ(rec.prompts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList()) << c.teor;
    }
    // OK repeats the bounds: a quantity above the limit typed without leaving the box.
    w->txtpTeorEnxfr->setText(QStringLiteral("1,5"));
    // 100000000 is just past the limit of 99999999,99. The box's LostFocus is not run, so the
    // refusal has to come from OK's own check; the content and the unit are valid and cannot be
    // what stops it.
    w->txtqCombs->setText(QStringLiteral("100000000"));
    w->txtcUnidd->setText(QStringLiteral("2103"));
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Quantidade de Combustível Não Pode Ser Superior a 99999999,99")});
    // Zero counts as a quantity not filled in and gets the message for a missing value, not the
    // one for the limit.
    w->txtqCombs->setText(QStringLiteral("0"));
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Quantidade")});
    // The same fuel with the same sulphur content is refused and the content emptied.
    w->txtqCombs->setText(QStringLiteral("50"));
    // With quantity and unit valid, the save gets as far as the duplicate check, where "1,5" in
    // the box equals the stored 1.5. The comparison is between numbers, not between the texts
    // typed.
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Combustível já Cadastrado com mesmo Teor de Enxofre")});
    EXPECT_EQ(w->txtpTeorEnxfr->Text(), QString());
    EXPECT_EQ(contar("COMBS"), 1);
    // Another content is a second item of the fuel; "Yes" clears the window for the next fuel.
    w->txtpTeorEnxfr->setText(QStringLiteral("1"));
    rec.clear();
    rec.answer(ui::vbYes);
    w->cmdOk_Click();
    EXPECT_EQ(contar("COMBS"), 2);
    // The new row has the number 2 that the window gave when the fuel was picked. The refusals in
    // between did not use up a number.
    EXPECT_EQ(ler("SELECT PTEORENXFR FROM COMBS WHERE NCOMBSIDENT = 2").toDouble(), 1.0);
    EXPECT_EQ(w->txtnCombs->Text(), QString());
    EXPECT_EQ(cabecalho(w), kCabecalho) << "the header band keeps the memorial";
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->fraPesquisa->isVisible());
    // Code and item number joined by a semicolon: fuel 3, item 2. The key is still set here
    // because the list, which empties it, has not been opened since the save.
    EXPECT_EQ(gUltNcombs, QStringLiteral("3;2"));
}

// The storage include of the fuel on the list's selected row.
frmCombustivel* incluirEstocagem(frmCombustivelConsl* lista) {
    // Option 1 must be set before the click, since the include button serves both fuels and
    // storage forms. The result is null when no entry window opens, so callers assert it before
    // use.
    lista->optOperacao[1]->setValue(true);
    lista->cmdIncluir->click();
    WasteFuelFixture::processar();
    return WasteFuelFixture::aberta<frmCombustivel>("frmCombustivel");
}

// Stores an above-ground tank, tries the same position again, then stores a buried one. The number
// of a form is given when its position is chosen, and a refused position must leave nothing behind
// that OK could save.
TEST_F(CombustiveisTest, TankStorageFormsAreNumberedByPositionAndARepeatedPositionIsNeverStored) {
    combustivel(12, 3, 2.0);
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    frmCombustivel* w = incluirEstocagem(lista);
    ASSERT_NE(w, nullptr);
    // The window opens with the code, item number and content of the fuel selected in the list, so
    // the form is tied to that item without picking the fuel again.
    EXPECT_EQ(w->txtnCombs->Text(), QStringLiteral("12"));
    EXPECT_EQ(w->txtnCombsIdent->Text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtpTeorEnxfr->Text(), QStringLiteral("2"));
    EXPECT_TRUE(w->frmEstcg->isVisible());

    // Fills in a whole tank but leaves OK to the caller. Choosing the position can itself raise a
    // message, so a caller that expects a refusal must queue its reply before calling this. The
    // position box is enabled once a tank type is picked, hence the order.
    const auto tanque = [&](const QString& posicao, const QString& capacidade) {
        escolher(w->lstEstcgCombs, QStringLiteral("TANQUE METÁLICO"));
        w->lstEstcgCombs_DblClick();
        EXPECT_TRUE(w->cboiPoscaEstcg->isEnabled());
        escolher(w->cboiPoscaEstcg, posicao);
        w->txtqCapcdNomnl->setText(capacidade);
        EXPECT_TRUE(w->txtqCapcdNomnl_Validate());
        unidade(w, QStringLiteral("Metro cúbico"));
    };
    tanque(QStringLiteral("Aérea"), QStringLiteral("15000"));
    // The first tank of this fuel item gets number 1 before anything is saved.
    EXPECT_EQ(w->txtcEstcgIdent->Text(), QStringLiteral("1"));
    rec.answer(ui::vbYes);
    w->cmdOk->click();
    EXPECT_EQ(contar("COMBSESTCG"), 1);
    EXPECT_EQ(w->txtcEstcg->Text(), QString());
    EXPECT_EQ(w->txtnCombs->Text(), QStringLiteral("12")); // the fuel stays for the next form
    EXPECT_EQ(cabecalho(w), kCabecalho);

    // The same position again is refused and undone: OK then asks for a position.
    rec.clear();
    // This reply is used inside tanque(), at the moment "Aérea" is chosen for the second time.
    rec.answer(ui::vbOK);
    tanque(QStringLiteral("Aérea"), QStringLiteral("2000"));
    EXPECT_EQ(rec.prompts().first(), QStringLiteral("Posição já Cadastrada"));
    // Both the choice in the list and the letter behind it are emptied. If the letter stayed, OK
    // could still store the refused position.
    EXPECT_EQ(w->cboiPoscaEstcg->ListIndex(), -1);
    EXPECT_EQ(w->txtiposcaestcg->Text(), QString());
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Posição de Estocagem")});
    EXPECT_EQ(contar("COMBSESTCG"), 1);

    // Choosing another position is enough to go on: the type, the capacity of 2000 and the unit
    // are still in the window from the refused attempt. The number moves to 2 because number 1 is
    // stored.
    escolher(w->cboiPoscaEstcg, QStringLiteral("Enterrada"));
    EXPECT_EQ(w->txtcEstcgIdent->Text(), QStringLiteral("2"));
    rec.clear();
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    processar();

    // Ordered by the form's number, so the first record is the above-ground tank and the second
    // the buried one, whatever order the table returns them in.
    dao::Recordset r = gBanco->OpenRecordset(
        "SELECT CESTCGIDENT, IPOSCAESTCG, QCAPCDNOMNL, CUNIDDMEDDA FROM COMBSESTCG ORDER BY CESTCGIDENT");
    EXPECT_EQ(r.Fields(0).toLongLong(), 1);
    EXPECT_EQ(r.Fields(1).toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(r.Fields(2).toDouble(), 15000);
    // 1201 is the code stored for the picked "Metro cúbico".
    EXPECT_EQ(r.Fields(3).toLongLong(), 1201);
    r.MoveNext();
    EXPECT_EQ(r.Fields(0).toLongLong(), 2);
    EXPECT_EQ(r.Fields(1).toString(), QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(r.Fields(2).toDouble(), 2000);

    // Back in the list the fuel shows both forms, the new one selected.
    lista = aberta<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_NE(lista, nullptr);
    // The heading plus two forms. Row 2 is the one just included, and the list keeps the storage
    // operation chosen, so that another form can follow.
    ASSERT_EQ(lista->fgrCombsEstcg->Rows(), 3);
    EXPECT_EQ(lista->fgrCombsEstcg->Row(), 2);
    EXPECT_EQ(lista->fgrCombsEstcg->TextMatrix(2, 3), QStringLiteral("E - ENTERRADA"));
    EXPECT_TRUE(lista->optOperacao[1]->Value());
}

// A tank's position: the words its list shows, the letter each is stored as, and the words the
// printout shows for the letter stored, which are the list's.
TEST_F(CombustiveisTest, APositionIsShownInTheSameWordsByItsListAndByThePrintout) {
    // The order counts as well as the pairs: the texts are compared with the list row by row, and
    // then one tank is stored for each pair.
    const QList<std::pair<QString, QString>> posicoes = {{QStringLiteral("Aérea"), QStringLiteral("A")},
                                                         {QStringLiteral("Enterrada"), QStringLiteral("E")},
                                                         {QStringLiteral("Apoiada"), QStringLiteral("P")},
                                                         {QStringLiteral("Semi-Enterrada"), QStringLiteral("S")},
                                                         {QStringLiteral("Outras"), QStringLiteral("O")}};
    combustivel(12, 3, 2.0);
    frmCombustivel* w = incluirEstocagem(mostrar<frmCombustivelConsl>("frmCombustivelConsl"));
    ASSERT_NE(w, nullptr);
    escolher(w->lstEstcgCombs, QStringLiteral("TANQUE METÁLICO"));
    w->lstEstcgCombs_DblClick();
    QStringList lista, esperada;
    for (int i = 0; i < w->cboiPoscaEstcg->ListCount(); ++i)
        lista << w->cboiPoscaEstcg->List(i);
    for (const auto& [texto, codigo] : posicoes)
        esperada << texto;
    EXPECT_EQ(lista, esperada);

    for (const auto& [texto, codigo] : posicoes) {
        SCOPED_TRACE(texto.toStdString());
        // In the first pass the tank type is still picked from above. After a save answered with
        // "Yes" the type box is empty, so later passes must pick it again before the position box
        // can be used.
        if (w->txtcEstcg->Text().isEmpty()) {
            escolher(w->lstEstcgCombs, QStringLiteral("TANQUE METÁLICO"));
            w->lstEstcgCombs_DblClick();
        }
        escolher(w->cboiPoscaEstcg, texto);
        w->txtqCapcdNomnl->setText(QStringLiteral("1000"));
        EXPECT_TRUE(w->txtqCapcdNomnl_Validate());
        unidade(w, QStringLiteral("Metro cúbico"));
        rec.clear();
        rec.answer(ui::vbYes);
        w->cmdOk->click();
        EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
        // The highest rowid is the row just inserted, so the query needs no form number.
        const Value guardada = ler("SELECT IPOSCAESTCG FROM COMBSESTCG ORDER BY rowid DESC LIMIT 1");
        EXPECT_EQ(guardada.toString(), codigo);
        // The stored value itself goes to the printout's function, so the chain runs from list
        // text to letter and back to the same text. A word changed on one side alone fails here.
        EXPECT_EQ(printout::DicPosição(guardada), texto);
    }
    // One row for each of the five positions: the same tank type may be repeated as long as the
    // position differs.
    EXPECT_EQ(contar("COMBSESTCG"), int(posicoes.size()));
}

// Three kinds of refusal: a fuel that takes no storage, a type already stored for the fuel item,
// and required fields missing or zero. Fuel 5 has a drum, and fuel 42 is natural gas without a
// sulphur content.
TEST_F(CombustiveisTest, StorageRefusals) {
    combustivel(5, 1);
    estocagem(5, 1, 4, 1, QString()); // a drum
    combustivel(42, 1, Value::null());
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_EQ(lista->fgrCombs->Rows(), 3);

    // Natural gas takes no storage form.
    linha(lista->fgrCombs, 2);
    lista->optOperacao[1]->setValue(true);
    // Row 2 is fuel 42. The refusal comes on the include click itself, so no entry window may
    // open.
    rec.answer(ui::vbOK);
    lista->cmdIncluir->click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Para Gás Natural não é preenchida a forma de estocagem"));
    EXPECT_EQ(rec.shown().first().style, ui::vbOKOnly);
    EXPECT_EQ(aberta<frmCombustivel>("frmCombustivel"), nullptr);

    // A non-tank type once per fuel item.
    linha(lista->fgrCombs, 1);
    frmCombustivel* w = incluirEstocagem(lista);
    ASSERT_NE(w, nullptr);
    rec.clear();
    // The drum is refused on the double click, long before OK, so the reply must be waiting by
    // then.
    rec.answer(ui::vbOK);
    escolher(w->lstEstcgCombs, QStringLiteral("TAMBOR"));
    w->lstEstcgCombs_DblClick();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Estocagem já Cadastrada")});
    EXPECT_EQ(w->txtcEstcg->Text(), QString());
    // After the refusal the type box is empty and the list is back on its first row, ready for
    // another choice.
    EXPECT_EQ(w->lstEstcgCombs->ListIndex(), 0);
    escolher(w->lstEstcgCombs, QStringLiteral("SILO"));
    w->lstEstcgCombs_DblClick();
    // The silo gets number 1 although the drum of the same fuel has number 1 too: numbers count
    // within a storage type. A silo has no position, so that box stays disabled.
    EXPECT_EQ(w->txtcEstcgIdent->Text(), QStringLiteral("1"));
    EXPECT_FALSE(w->cboiPoscaEstcg->isEnabled());
    // A capacity of 0 keeps the focus in its box; OK asks for a capacity and a unit.
    rec.clear();
    // Two replies for two messages: the zero refused when leaving the box, then the empty capacity
    // refused by OK.
    rec.answer(ui::vbOK).answer(ui::vbOK);
    w->txtqCapcdNomnl->setText(QStringLiteral("0"));
    EXPECT_FALSE(w->txtqCapcdNomnl_Validate());
    w->txtqCapcdNomnl->setText(QString());
    w->cmdOk_Click();
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Capacidade de Estocagem de Combustível não pode ser zero"),
                                          QStringLiteral("Preenchimento Obrigatório da Capacidade Nominal")}));
    rec.clear();
    // With a capacity of 30 in place the next thing missing is the unit. OK then also shows the
    // unit list, so that the user can pick one at once.
    rec.answer(ui::vbOK);
    w->txtqCapcdNomnl->setText(QStringLiteral("30"));
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Unidade de Medida")});
    EXPECT_TRUE(w->lstdUniddMedda->isVisible());
    // 6 is the silo's type code; none of the refused attempts may have left a row.
    EXPECT_EQ(ler("SELECT COUNT(*) FROM COMBSESTCG WHERE CESTCG = 6").toLongLong(), 0);
}

// Fuel 1 has a storage form, fuel 3 has none, and fuel 42 is natural gas, which needs none. Only
// fuel 3 may hold the user back, in both directions.
TEST_F(CombustiveisTest, GateStopsLeavingWhileAFuelOtherThanNaturalGasLacksStorage) {
    respostas(3);
    combustivel(1, 1);
    estocagem(1, 1, 1, 1);
    combustivel(3, 1);
    combustivel(42, 1, Value::null());
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_EQ(lista->fgrCombs->Rows(), 4);
    rec.answer(ui::vbOK);
    lista->cmdContinuar->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Estocagem.")});
    EXPECT_EQ(aberta<frmCombustivelConsl>("frmCombustivelConsl"), lista);
    // The gate selects the fuel that lacks storage, fuel 3 in row 2, and its storage grid shows
    // nothing but the heading.
    EXPECT_EQ(lista->fgrCombs->Row(), 2);
    EXPECT_EQ(lista->fgrCombsEstcg->Rows(), 1);
    rec.clear();
    rec.answer(ui::vbOK);
    lista->cmdVoltar->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Obrigatório da Estocagem.")});

    // The form is written to the table while the list stays open, and the next click passes. The
    // gate therefore checks what is stored at that moment, not what the grid shows. No reply is
    // queued because no question is expected.
    estocagem(3, 1, 5, 1, QString());
    lista->cmdContinuar->click();
    processar();
    EXPECT_EQ(aberta<frmCombustivelConsl>("frmCombustivelConsl"), nullptr);
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("frmFontesPolucArConsl")});
    EXPECT_EQ(gLinhaCombs, 3); // the last fuel is remembered
}

// The same button deletes a form or a fuel, depending on the operation chosen. Fuel 1 starts with
// two forms and fuel 5 with one, so a delete that reaches too far changes a count.
TEST_F(CombustiveisTest, DeletingAFuelRemovesItsStorageForms) {
    combustivel(1, 1);
    estocagem(1, 1, 1, 1, QStringLiteral("A"));
    estocagem(1, 1, 1, 2, QStringLiteral("E"));
    combustivel(5, 1);
    estocagem(5, 1, 6, 1, QString());
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");

    // One storage form of the first fuel.
    lista->optOperacao[1]->setValue(true);
    linha(lista->fgrCombsEstcg, 2);
    // "Yes" confirms the delete and "OK" closes the message that reports it; both appear during
    // the one click.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    lista->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Excluído com Sucesso"));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS = 1").toLongLong(), 1);

    // The fuel itself, with its remaining form; the other fuel keeps its own.
    lista->optOperacao[0]->setValue(true);
    // The operation must be back on the fuel before the click, or the button would act on the
    // storage form again.
    linha(lista->fgrCombs, 1);
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    lista->cmdExcluir->click();
    EXPECT_EQ(rec.prompts().last(), QStringLiteral("Excluído com Sucesso"));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM COMBS WHERE NCOMBS = 1").toLongLong(), 0);
    EXPECT_EQ(ler("SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS = 1").toLongLong(), 0);
    // The one row left in the whole table is the form of fuel 5.
    EXPECT_EQ(contar("COMBSESTCG"), 1);
    ASSERT_EQ(lista->fgrCombs->Rows(), 2);
    EXPECT_EQ(lista->fgrCombs->TextMatrix(1, 0), QStringLiteral("5"));
}

// A keyword that finds nothing can be registered as a fuel of the user's own. The test stores one
// in one memorial and then expects the quick search of another to offer it.
TEST_F(CombustiveisTest, OwnFuelRegisteredByKeywordIsOfferedInAnotherMemorial) {
    mostrar<frmCombustivelConsl>("frmCombustivelConsl")->cmdIncluir->click();
    processar();
    auto* w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    // Option 1 switches to the keyword search, which shows its results in a second list.
    w->OptPesquisa[1]->setValue(true);
    EXPECT_TRUE(w->lstdcombs2->isVisible());
    // The quotes must survive the search, the insert and the later pick unchanged. They would end
    // an SQL string early if the text were pasted into a statement.
    w->txtPesquisa->setText(QStringLiteral("Sebo 'bovino'"));
    rec.answer(ui::vbYes);
    w->txtPesquisa_LostFocus();
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Combustível Inexistente Para Esta Procura. Cadastrar Combustível?")});
    // The first fuel of the user's own gets code 901, and the keyword becomes its description as
    // typed.
    EXPECT_EQ(w->txtnCombs->Text(), QStringLiteral("901"));
    EXPECT_EQ(w->txtdCombs->Text(), QStringLiteral("Sebo 'bovino'"));
    w->txtqCombs->setText(QStringLiteral("3"));
    unidade(w, QStringLiteral("Tonelada"));
    rec.clear();
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(ler("SELECT DCOMBS FROM COMBS WHERE NCOMBS = 901").toString(), QStringLiteral("Sebo 'bovino'"));
    // The content was left empty, which is stored as NULL and not as 0.
    EXPECT_TRUE(ler("SELECT PTEORENXFR FROM COMBS WHERE NCOMBS = 901").isNull());
    auto* lista = aberta<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->fgrCombs->TextMatrix(1, 2), QStringLiteral("Sebo 'bovino'"));

    // Another memorial of the file offers it beside the dictionary.
    lista->Unload();
    // The second memorial has to exist and be the current one before the list is shown again,
    // since the windows work on the current memorial.
    memorial(200, 7, 1);
    usar(200, 7);
    mostrar<frmCombustivelConsl>("frmCombustivelConsl")->cmdIncluir->click();
    processar();
    w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    w->txtPesquisa->typeText(QStringLiteral("sebo"));
    EXPECT_EQ(w->lstdCombs->Text(), QStringLiteral("Sebo 'bovino'"));
    w->lstdCombs_DblClick();
    EXPECT_EQ(w->txtnCombs->Text(), QStringLiteral("901"));
    // The code 901 is shared, but items are counted within a memorial: here it starts again at 1,
    // although the first memorial already has an item 1.
    EXPECT_EQ(w->txtnCombsIdent->Text(), QStringLiteral("1"));
}

// The keyword is later saved as a description, so its length has to be limited on entry. Otherwise
// the user would meet the error at the save, far from the text that caused it.
TEST_F(CombustiveisTest, ALongKeywordThatFindsNothingBecomesADescriptionTheSaveCanStore) {
    // The description column holds 60 characters: the keyword box takes no more, typed or pasted.
    mostrar<frmCombustivelConsl>("frmCombustivelConsl")->cmdIncluir->click();
    processar();
    auto* w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    w->OptPesquisa[1]->setValue(true);
    // "Sebo " is 5 characters and 295 more follow, 300 in all. The paste goes through the
    // clipboard and pasteFiltered() because setText() would put the text in past the box's limit.
    QGuiApplication::clipboard()->setText(QStringLiteral("Sebo ") + QString(295, QLatin1Char('x')));
    w->txtPesquisa->pasteFiltered();
    rec.answer(ui::vbYes);
    w->txtPesquisa_LostFocus();
    // The text is cut, not refused: 5 + 55 = 60 characters stay.
    const QString descricao = QStringLiteral("Sebo ") + QString(55, QLatin1Char('x'));
    EXPECT_EQ(w->txtdCombs->Text(), descricao);
    w->txtqCombs->setText(QStringLiteral("3"));
    unidade(w, QStringLiteral("Tonelada"));
    rec.clear();
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")});
    EXPECT_EQ(ler("SELECT DCOMBS FROM COMBS WHERE NCOMBS = 901").toString(), descricao);
}

// A tank's position in the words its list shows, in their order, and each stored code opened in
// its own words.
TEST_F(CombustiveisTest, EachPositionShowsInItsOwnWords) {
    const std::pair<const char*, const char*> posicoes[] = {
        {"A", "Aérea"}, {"E", "Enterrada"}, {"P", "Apoiada"}, {"S", "Semi-Enterrada"}, {"O", "Outras"}};
    combustivel(12, 3, 2.0);
    for (const auto& [codigo, palavras] : posicoes) {
        SCOPED_TRACE(codigo);
        // Every pass reuses type 1, number 1 of the same fuel item, so the form of the previous
        // pass must go first, or the two would share a key.
        exec("DELETE FROM COMBSESTCG");
        estocagem(12, 3, 1, 1, QString::fromLatin1(codigo));
        auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        ASSERT_NE(lista, nullptr);
        lista->optOperacao[1]->setValue(true);
        lista->cmdAlterar->click();
        processar();
        auto* w = aberta<frmCombustivel>("frmCombustivel");
        ASSERT_NE(w, nullptr);
        QStringList mostradas;
        for (int i = 0; i < w->cboiPoscaEstcg->ListCount(); ++i)
            mostradas << w->cboiPoscaEstcg->List(i);
        EXPECT_EQ(mostradas, (QStringList{"Aérea", "Enterrada", "Apoiada", "Semi-Enterrada", "Outras"}));
        // The words hold accents, so they are read as UTF-8; the codes above are plain letters and
        // Latin-1 is enough for them.
        EXPECT_EQ(w->cboiPoscaEstcg->Text(), QString::fromUtf8(palavras));
        // The entry window is still open at this point. Closing it lets the next pass open a list
        // and a window that read the newly stored code.
        fecharJanelas();
    }
}

// Alters a fuel of the user's own and then its storage form. In both windows OK is disabled on
// opening, since filling in the stored values is not a change, and becomes enabled with the first
// edit.
TEST_F(CombustiveisTest, AlteringAFuelAndAStorageForm) {
    combustivel(901, 1, 2.0, QStringLiteral("Sebo"));
    estocagem(901, 1, 1, 1, QStringLiteral("P"));
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    lista->cmdAlterar->click();
    processar();
    auto* w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->txtdCombs->isEnabled());
    w->txtdCombs->setText(QStringLiteral("Sebo animal"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    // Emptying the content must turn the stored 2.0 into NULL, so the update has to write the
    // field even when its box is empty.
    w->txtpTeorEnxfr->setText(QString());
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(ler("SELECT DCOMBS FROM COMBS").toString(), QStringLiteral("Sebo animal"));
    EXPECT_TRUE(ler("SELECT PTEORENXFR FROM COMBS").isNull());

    lista = aberta<frmCombustivelConsl>("frmCombustivelConsl");
    ASSERT_NE(lista, nullptr);
    lista->optOperacao[1]->setValue(true);
    lista->cmdAlterar->click();
    processar();
    w = aberta<frmCombustivel>("frmCombustivel");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cboiPoscaEstcg->Text(), QStringLiteral("Apoiada"));
    EXPECT_FALSE(w->cmdOk->isEnabled());
    // The comma is the decimal separator: "7500,5" is stored as 7500.5.
    w->txtqCapcdNomnl->setText(QStringLiteral("7500,5"));
    EXPECT_TRUE(w->txtqCapcdNomnl_Validate());
    EXPECT_TRUE(w->cmdOk->isEnabled());
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    processar();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    dao::Recordset r = gBanco->OpenRecordset("SELECT QCAPCDNOMNL, IPOSCAESTCG, CESTCGIDENT FROM COMBSESTCG");
    EXPECT_DOUBLE_EQ(r.Fields(0).toDouble(), 7500.5);
    EXPECT_EQ(r.Fields(1).toString(), QStringLiteral("P")); // no position chosen: kept
    EXPECT_EQ(r.Fields(2).toLongLong(), 1);
}

} // namespace
} // namespace wastefueltest

namespace wastefueltest {
namespace {

// The window gives the silo its number when the type is picked, so a row stored after that can
// take the same key. The insert then fails, and the user must keep everything typed.
TEST_F(CombustiveisTest, ARefusedStorageInsertKeepsTheWindowAndAsksNothing) {
    combustivel(5, 1);
    auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    frmCombustivel* w = incluirEstocagem(lista);
    ASSERT_NE(w, nullptr);
    escolher(w->lstEstcgCombs, QStringLiteral("SILO"));
    w->lstEstcgCombs_DblClick();
    w->txtqCapcdNomnl->setText(QStringLiteral("40"));
    unidade(w, QStringLiteral("Tonelada"));
    estocagem(5, 1, 6, 1, QString()); // stored meanwhile under the same key
    // One reply is enough: after the error neither the success message nor the question about
    // including more may follow.
    rec.answer(ui::vbOK);
    w->cmdOk_Click();
    EXPECT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().startsWith(QStringLiteral("Tentativa de inserir um registro já existente.")))
        << rec.lastPrompt().toStdString();
    EXPECT_EQ(contar("COMBSESTCG"), 1);
    // Nothing was included, so no key may be remembered for the list to select.
    EXPECT_TRUE(gUltCombsEstcg.isEmpty());
    EXPECT_EQ(w->txtcEstcg->Text(), QStringLiteral("6"));
    EXPECT_EQ(w->txtqCapcdNomnl->Text(), QStringLiteral("40"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_EQ(aberta<frmCombustivel>("frmCombustivel"), w);
}

} // namespace
} // namespace wastefueltest

// The treatment-unit window driven as a user drives it: choosing or registering a unit, its
// sequence and repetition mark, the checks of "&Ok" and the alteration of the mark.
#include "tests/water/efluentes_fixture.h"

namespace efluentestest {
namespace {

// These tests drive the treatment-unit window against a real table: they fill its boxes, queue the
// reply to the message box about to appear, click, then compare the last prompt and the stored
// AGUATRATM rows. SetUp registers discharge 101/1 first, because a unit belongs to a discharge.
// One test includes units until the user answers No, another runs the refusals one by one, and the
// last alters stored rows from the navigator's grid. A reply has to be queued before the click
// that opens its box.
class TratamentoTest : public EfluentesFixture {
  protected:
    void SetUp() override {
        EfluentesFixture::SetUp();
        despejo(101, 1, 10, 10);
    }

    frminvttrat* incluir() { return incluirPeloNavegador<frminvttrat>(2, "frminvttrat", "IT"); }

    // Typing the start of a name and double-clicking the list stands for picking a unit; "Grade"
    // yields code 1 and "Decant" code 7.
    static void escolher(frminvttrat* w, const QString& inicio) {
        w->txtTrat->setText(inicio);
        w->lstTrat_DblClick();
    }
    // Both boxes are emptied before typing, so text from an earlier inclusion can't mix with the
    // new one. The mark's LostFocus is called by hand and its result ignored; a mark expected to
    // be refused needs its own call.
    static void preencher(frminvttrat* w, const QString& seq, const QString& marca) {
        w->TXTNSEQNCTRATM->setText(QString());
        w->TXTNSEQNCTRATM->typeText(seq);
        w->TXTSREPTCTRATM->setText(QString());
        w->TXTSREPTCTRATM->typeText(marca);
        w->TXTSREPTCTRATM_LostFocus();
    }
};

TEST_F(TratamentoTest, IncludeRefusesRepeatedCodesAndSequencesAndStoresTheMarkInCapitals) {
    frminvttrat* w = incluir();
    EXPECT_EQ(w->despejo.txtnprocs->Text(), "101");
    escolher(w, QStringLiteral("Grade"));
    EXPECT_EQ(w->txtNTRATM->Text(), "1");
    preencher(w, "1", "r");
    EXPECT_EQ(w->TXTSREPTCTRATM->Text(), "R");
    rec.answer(ui::vbYes);
    w->cmdOk->click();
    EXPECT_EQ(rec.lastPrompt(), "Incluído com Sucesso. Deseja incluir mais?");
    EXPECT_EQ(ler("SELECT SREPTCTRATM FROM AGUATRATM WHERE NTRATM = 1").toString(), "R");
    // An empty code after Yes shows the window was cleared for another inclusion.
    EXPECT_TRUE(w->txtNTRATM->Text().isEmpty());

    // The same unit, whatever the sequence; another unit at the same place.
    escolher(w, QStringLiteral("Grade"));
    // Sequence 2 is free here, so only the repeated unit can cause the refusal; the next attempt
    // reverses this, with a new unit on taken sequence 1.
    preencher(w, "2", "");
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.lastPrompt(), "Tipo de tratamento já informado para o despejo");
    escolher(w, QStringLiteral("Decant"));
    preencher(w, "1", "");
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.lastPrompt(), "Seqüência de tratamento já informada");
    EXPECT_EQ(contar("AGUATRATM"), 1);

    // An own unit takes 901, the next one 902; their names are listed for every memorial.
    for (const char* esperado : {"901", "902"}) {
        rec.answer(ui::vbYes);
        w->cmdCadastrar->click();
        EXPECT_EQ(w->txtNTRATM->Text(), QLatin1String(esperado));
        // Sequence 2 is still available because the refused inclusion above stored nothing.
        preencher(w, esperado == QLatin1String("901") ? "2" : "3", "");
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(rec.lastPrompt(), "Preenchimento Obrigatório da Descrição da Unidade de Tratamento.");
        w->txtDTRATM->typeText(QStringLiteral("   ")); // blanks are no name
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(rec.lastPrompt(), "Preenchimento Obrigatório da Descrição da Unidade de Tratamento.");
        w->txtDTRATM->setText(QString());
        w->txtDTRATM->typeText(QStringLiteral("Wetland ") + QLatin1String(esperado));
        rec.answer(ui::vbYes);
        w->cmdOk->click();
        EXPECT_EQ(rec.lastPrompt(), "Incluído com Sucesso. Deseja incluir mais?");
    }
    EXPECT_EQ(ler("SELECT DTRATM FROM AGUATRATM WHERE NTRATM = 902").toString(), "Wetland 902");
    // The name is stored only with an own unit; one picked from the list leaves DTRATM null.
    EXPECT_TRUE(ler("SELECT DTRATM FROM AGUATRATM WHERE NTRATM = 1").isNull());

    // No: back in the navigator, the treatment units chosen and the last one selected.
    escolher(w, QStringLiteral("Decant"));
    preencher(w, "4", "");
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    // Pending events must run before the navigator is looked up.
    eventos();
    frminvntaguar* n = navegador();
    ASSERT_NE(n, nullptr);
    // Five rows are the heading plus units 1, 901, 902 and 7 at sequences 1 to 4, which puts 902
    // in row 3.
    EXPECT_EQ(n->grdTratm->Rows(), 5);
    EXPECT_EQ(n->grdTratm->TextMatrix(n->grdTratm->Row(), 0), "7");
    EXPECT_EQ(n->grdTratm->TextMatrix(3, 3), "Wetland 902");

    // Another memorial lists the own units of the file.
    n->Unload();
    memorial(100, 1, QStringLiteral("Outra"));
    despejo(101, 1, 1, 1, 81, Value::null(), 100, 1);
    abrirMemorial(100, 1);
    w = incluir();
    EXPECT_TRUE(itens(w->lstTrat).contains("Wetland 901"));
}

TEST_F(TratamentoTest, EachCheckShowsItsMessageAndWritesNothing) {
    // This row takes both unit 1 and sequence 1, so the last two cases each collide on one value
    // only, and the count must stay at 1.
    tratamento(101, 1, 1, 1);
    // Each case holds code, sequence, message and the box expected to get the focus. The first
    // also repeats sequence 1, yet expects the missing-code message, so that check must come
    // first. "00" is filled in but worth zero, which separates the zero check from the blank one.
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"", "1", "Preenchimento obrigatório do código do tratamento", "txtTrat"},
        {"7", "", "Preenchimento obrigatório da seqüência do tratamento", "TXTNSEQNCTRATM"},
        {"7", "00", "A seqüência do tratamento não pode ser zero ", "TXTNSEQNCTRATM"},
        {"1", "2", "Tipo de tratamento já informado para o despejo", "txtTrat"},
        {"7", "1", "Seqüência de tratamento já informada", "TXTNSEQNCTRATM"},
    };
    for (const auto& [codigo, seq, mensagem, foco] : casos) {
        frminvttrat* w = incluir();
        w->txtNTRATM->setText(codigo);
        w->TXTNSEQNCTRATM->setText(seq);
        okRecusado(w, mensagem, foco);
        EXPECT_EQ(contar("AGUATRATM"), 1) << mensagem;
        // Closing the window and running events lets the next case start from a fresh one.
        w->Unload();
        eventos();
    }
    // A mark other than R is refused when left.
    frminvttrat* w = incluir();
    w->TXTSREPTCTRATM->typeText("x");
    rec.answer(ui::vbOK);
    // False is how the handler reports that the mark was refused.
    EXPECT_FALSE(w->TXTSREPTCTRATM_LostFocus());
    EXPECT_EQ(rec.lastPrompt(), "Preenchimento inválido. Utilize R ou deixe em branco");
}

TEST_F(TratamentoTest, AlteringTheMarkChangesTheRow) {
    tratamento(101, 1, 7, 1, "R");
    // Unit 950 carries its own name and no mark; at sequence 2 it is the grid's second row.
    tratamento(101, 1, 950, 2, Value::null(), QStringLiteral("Wetland"));
    frminvntaguar* n = abrirNavegador();
    n->optOperacao[2]->setValue(true);
    clicar(n->grdTratm, 1);
    n->cmdAltrr->click();
    eventos();
    frminvttrat* w = entradaTratamento();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gModo, "AT");
    EXPECT_EQ(w->TXTSREPTCTRATM->Text(), "R");
    EXPECT_FALSE(w->pnlTrat->isVisible());
    w->TXTSREPTCTRATM->setText(QString());
    w->TXTSREPTCTRATM_LostFocus();
    // OK must be enabled by the cleared mark before the click can save it.
    ASSERT_TRUE(w->cmdOk->isEnabled());
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    eventos();
    // Comparing the whole list also proves that no other box appeared.
    EXPECT_EQ(rec.prompts(), QStringList{"Alterado com Sucesso"});
    // An emptied mark is stored as null, not as an empty text.
    EXPECT_TRUE(ler("SELECT SREPTCTRATM FROM AGUATRATM WHERE NTRATM = 7").isNull());

    // An own unit may be renamed in its row.
    n = navegador();
    ASSERT_NE(n, nullptr);
    n->optOperacao[2]->setValue(true);
    clicar(n->grdTratm, 2);
    // Alteration is entered by double-click this time, where the first half used the button.
    n->grdTratm_DblClick();
    eventos();
    w = entradaTratamento();
    EXPECT_TRUE(w->Panel3D1->isEnabled());
    w->txtDTRATM->setText("Wetland construído");
    // The change check is called directly after the name is set from code, ahead of OK.
    w->Verificar_Alteracoes();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(ler("SELECT DTRATM FROM AGUATRATM WHERE NTRATM = 950").toString(), "Wetland construído");
}

} // namespace
} // namespace efluentestest

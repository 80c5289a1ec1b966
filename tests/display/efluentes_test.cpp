// The effluent entry windows driven with the keyboard and the mouse through the frame's window:
// the unit picker serves the concentration whose box was left, and the discharge types follow
// the activity selected however it was selected.
#include "tests/display/tela.h"
#include "tests/water/efluentes_fixture.h"

namespace efluentestest {
namespace {

class NaTela : public EfluentesFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EfluentesFixture::SetUp());
        frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    }
    QWidget* frame = nullptr;
};

// ---------------------------------------------------------------- parameter: the unit picker

struct Saida {
    const char* nome;
    // Leaves the raw concentration box of the window.
    void (*sair)(frminvaguap*);
    // Where the focus then is: the picker's search box, or the box clicked.
    const char* foco = "txtUnid";
};
void PrintTo(const Saida& s, std::ostream* os) {
    *os << s.nome;
}

class UnidadeTest : public NaTela, public ::testing::WithParamInterface<Saida> {};

// DQO sampled, 100 mg/L raw and 20 mg/L final, each unit double-clicked in the picker that
// leaving its box opened (a click on the final concentration puts the focus there, the picker
// open for the raw one); "&Ok" clicked stores each unit in its own column.
TEST_P(UnidadeTest, TheUnitPickedGoesToTheConcentrationWhoseBoxWasLeft) {
    despejo(101, 1, 100, 80);
    auto* w = incluirPeloNavegador<frminvaguap>(1, "frminvaguap", "IP");
    ASSERT_NE(w, nullptr);
    tela::eventos();
    ASSERT_EQ(tela::focado(), "txtPol");
    tela::digitar(frame, "dqo");
    tela::tecla(frame, Qt::Key_Return);
    ASSERT_EQ(w->txtnpolnt->Text(), "107");
    ASSERT_EQ(tela::focado(), "cboiformaobtnc");
    tela::digitar(frame, "C");
    ASSERT_EQ(w->cboiformaobtnc->Text(), "C-Amostragem Composta");
    tela::tecla(frame, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), "txtqconcnbruta");
    tela::digitar(frame, "100");

    GetParam().sair(w);
    EXPECT_EQ(w->lblUnid->Caption(), "Unid. Medida Concentração Bruta");
    EXPECT_EQ(tela::focado(), QString::fromLatin1(GetParam().foco));
    tela::clicarDuasVezes(w->lstUnid, "Miligrama por litro");
    EXPECT_EQ(rec.prompts(), QStringList());
    EXPECT_EQ(w->TXTSIGLA->Text(), "mg/L");
    EXPECT_EQ(w->TXTCUNIDDMEDDA->Text(), "9104");
    EXPECT_EQ(w->TXTSIGLA1->Text(), "") << "the raw unit went to the final concentration";
    EXPECT_EQ(tela::focado(), "TXTQCONCNFINAL");

    tela::digitar(frame, "20");
    tela::tecla(frame, Qt::Key_Tab);
    EXPECT_EQ(w->lblUnid->Caption(), "Unid. Medida Concentração FINAL");
    EXPECT_EQ(tela::focado(), "txtUnid");
    tela::clicarDuasVezes(w->lstUnid, "Miligrama por litro");
    EXPECT_EQ(w->TXTSIGLA1->Text(), "mg/L");
    EXPECT_EQ(tela::focado(), "cmdOk");

    rec.clear();
    rec.answer(ui::vbNo);
    tela::clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso. Deseja incluir mais?"});
    dao::Recordset rs = gBanco->OpenRecordset(
        "SELECT QCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, CUNIDDMEDDA1 FROM AGUAPOLNT WHERE NPOLNT = 107");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_DOUBLE_EQ(rs["QCONCNBRUTA"].toDouble(), 100);
    EXPECT_EQ(rs["CUNIDDMEDDA"], Value(9104));
    EXPECT_DOUBLE_EQ(rs["QCONCNFINAL"].toDouble(), 20);
    EXPECT_EQ(rs["CUNIDDMEDDA1"], Value(9104));
}

INSTANTIATE_TEST_SUITE_P(
    Saidas, UnidadeTest,
    ::testing::Values(
        Saida{"Tab", [](frminvaguap* w) { tela::tecla(w, Qt::Key_Tab); }},
        Saida{"ShiftTab", [](frminvaguap* w) { tela::tecla(w, Qt::Key_Backtab, Qt::ShiftModifier); }},
        Saida{"CliqueNaBusca", [](frminvaguap* w) { tela::clicar(w->txtUnid); }},
        Saida{"CliqueNaConcentracaoFinal", [](frminvaguap* w) { tela::clicar(w->TXTQCONCNFINAL); },
              "TXTQCONCNFINAL"}),
    [](const ::testing::TestParamInfo<Saida>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- discharge: the activity list

struct Selecao {
    const char* nome;
    // Selects "Galvanoplastia" in the activity list of the window.
    void (*selecionar)(frminvntagua*);
};
void PrintTo(const Selecao& s, std::ostream* os) {
    *os << s.nome;
}

class AtividadeTest : public NaTela, public ::testing::WithParamInterface<Selecao> {};

// The discharge types on offer are those of the activity selected, however it was selected, and
// a type double-clicked is the discharge's.
TEST_P(AtividadeTest, TheTypesOfTheSelectedActivityAreOffered) {
    auto* w = incluirPeloNavegador<frminvntagua>(0, "frminvntagua", "ID");
    ASSERT_NE(w, nullptr);
    tela::eventos();
    ASSERT_EQ(w->lstDesp->Text(), "Abate de animais e frigoríficos");
    ASSERT_EQ(itens(w->lstdesp1),
              (QStringList{"Águas de refrigeração", "Lavagem de carcaças e pisos", "Sangue e vísceras"}));

    GetParam().selecionar(w);
    EXPECT_EQ(w->lstDesp->Text(), "Galvanoplastia");
    EXPECT_EQ(itens(w->lstdesp1),
              (QStringList{"Águas de lavagem de peças", "Banhos concentrados descartados"}));
    tela::clicarDuasVezes(w->lstdesp1, "Banhos concentrados descartados");
    EXPECT_EQ(w->txtdprocs->Text(), "Banhos concentrados descartados");
    EXPECT_EQ(w->txtnprocs->Text(), "2502");
}

// Tab from the search box puts the focus in the activity list.
void naLista(frminvntagua* w) {
    ASSERT_EQ(tela::focado(), "txtDesp");
    tela::tecla(w, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), "lstDesp");
}

INSTANTIATE_TEST_SUITE_P(
    Selecoes, AtividadeTest,
    ::testing::Values(
        Selecao{"Clique", [](frminvntagua* w) { tela::clicarEntrada(w->lstDesp, "Galvanoplastia"); }},
        Selecao{"DuploClique", [](frminvntagua* w) { tela::clicarDuasVezes(w->lstDesp, "Galvanoplastia"); }},
        Selecao{"Setas",
                [](frminvntagua* w) {
                    naLista(w);
                    while (w->lstDesp->ListIndex() >= 0 && w->lstDesp->Text() != "Galvanoplastia" &&
                           w->lstDesp->ListIndex() < w->lstDesp->ListCount() - 1)
                        tela::tecla(w, Qt::Key_Down);
                }},
        Selecao{"LetrasNaLista",
                [](frminvntagua* w) {
                    naLista(w);
                    tela::digitar(w, "Gal");
                }},
        Selecao{"LetrasNaBusca", [](frminvntagua* w) { tela::digitar(w, "Galv"); }}),
    [](const ::testing::TestParamInfo<Selecao>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- discharge: a refused period

// The keys a user pressed: the focus runs back and forth through the form's fields (through "met",
// whose box opens its method list on arrival and whose list leads on to "peri." when left), the
// activity and the discharge are picked with the keyboard, the flow and its method typed and
// chosen from the list opened with Alt+Down, and a period out of its format is typed.
class PeriodoRecusado : public NaTela {
  protected:
    // Typed on the display's keyboard: the loop of boxes came with the focus changes the server
    // and the window manager send along with a user's keys.
    tela::TecladoDoServidor teclado;
    frminvntagua* compor() {
        auto* w = incluirPeloNavegador<frminvntagua>(0, "frminvntagua", "ID");
        if (!w) return nullptr;
        tela::eventos();
        EXPECT_EQ(tela::focado(), "txtDesp");
        for (int i = 0; i < 10; ++i)
            tela::tecla(frame, Qt::Key_Tab);
        for (int i = 0; i < 10; ++i)
            tela::tecla(frame, Qt::Key_Backtab, Qt::ShiftModifier);
        for (int i = 0; i < 6; ++i)
            tela::tecla(frame, Qt::Key_Tab);
        EXPECT_EQ(tela::focado(), "txtDesp");
        tela::digitar(frame, "Galv");
        tela::tecla(frame, Qt::Key_Tab);
        tela::tecla(frame, Qt::Key_Tab);
        EXPECT_EQ(tela::focado(), "txtdesp1");
        tela::digitar(frame, "Ba");
        tela::tecla(frame, Qt::Key_Return);
        tela::tecla(frame, Qt::Key_Return);
        EXPECT_EQ(w->txtnprocs->Text(), "2502");
        EXPECT_EQ(tela::focado(), "txtqvazao");
        tela::digitar(frame, "5");
        tela::tecla(frame, Qt::Key_Tab);
        EXPECT_EQ(tela::focado(), "cboimetdovazao");
        tela::tecla(frame, Qt::Key_Down, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return w->cboimetdovazao->view()->isVisible(); }, tela::prazo(5000));
        for (int i = 0; i < 3; ++i)
            tela::tecla(frame, Qt::Key_Down);
        // The list's own window takes these keys while it is open (it holds the keyboard).
        tela::tecla(frame, Qt::Key_Return);
        tela::eventos();
        EXPECT_EQ(w->cboimetdovazao->Text(), "E - Estimativa");
        tela::tecla(frame, Qt::Key_Tab);
        EXPECT_EQ(tela::focado(), "txtnperdclancmdia");
        tela::digitar(frame, "5/400");
        return w;
    }
};

// Alt+O with "5/400" in "peri.": the refusal shows once and gives the focus back to "peri.", the
// window goes on taking keys, and a valid period then stores the discharge with one press.
TEST_F(PeriodoRecusado, TheRefusalShowsOnceAndTheFocusComesBackToThePeriod) {
    frminvntagua* w = compor();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtnperdclancmdia->Text(), "5/400");
    ASSERT_EQ(contar("AGUA"), 0);
    {
        tela::CaixasNaTela caixas;
        tela::tecla(frame, Qt::Key_O, Qt::AltModifier);
        tela::aposTeclaDeAcesso();
        EXPECT_EQ(caixas.textos,
                  QStringList{"Periodicidade de descarte inválida. Formato tem de ser nn/ddd"});
    }
    EXPECT_EQ(tela::focado(), "txtnperdclancmdia");
    EXPECT_EQ(ui::Forms::activeChild(), w);
    EXPECT_EQ(contar("AGUA"), 0);

    // The window is usable: the period mended with the keyboard, the other fields the save asks
    // for filled, "&Ok" pressed once.
    tela::tecla(frame, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        tela::tecla(frame, Qt::Key_Backspace);
    tela::digitar(frame, "030");
    EXPECT_EQ(w->txtnperdclancmdia->Text(), "5/030");
    tela::tecla(frame, Qt::Key_Tab);
    EXPECT_EQ(tela::focado(), "txtqdesct");
    tela::digitar(frame, "2");
    tela::tecla(frame, Qt::Key_Tab);
    tela::digitar(frame, "3");
    tela::tecla(frame, Qt::Key_Tab);
    EXPECT_EQ(tela::focado(), "cboddispsresmdfinal");
    tela::tecla(frame, Qt::Key_Down);
    EXPECT_FALSE(w->txtndispsfinal->Text().isEmpty());
    rec.clear();
    rec.answer(ui::vbNo);
    tela::tecla(frame, Qt::Key_O, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return !rec.prompts().isEmpty(); }, tela::prazo(10000));
    tela::eventos();
    EXPECT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso. Deseja incluir mais?"});
    EXPECT_EQ(contar("AGUA"), 1);
    EXPECT_EQ(ler("SELECT NPERDCLANCMDIA FROM AGUA"), Value(qint64(5030)));
}

} // namespace
} // namespace efluentestest

// Alt with a letter that no control of the window owns, pressed in the boxes of the program's
// windows through the frame's window: it types nothing, whatever the box (digits, decimals, free
// text, a mask, an editable combo), and the box still takes what is typed as before.
#include "tests/air/air_fixture.h"
#include "tests/display/areas.h"
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include <functional>

namespace teclastest {
namespace {

// The box the keys go to, and how its text is read.
struct Caixa {
    QWidget* widget = nullptr;
    std::function<QString()> texto;
};
template <class Box> Caixa caixa(Box* b) {
    return {b, [b] { return b->Text(); }};
}

// The request and the registration windows.
class Cadastro : public tela::Area<cadastrotest::CadastroFixture> {
  public:
    Caixa municipio() { return caixa(abrirSolicitacao()->txtnMuncp); }
    Caixa buscaAtividade() { return caixa(abrirSolicitacao()->txtCNAEbusca); }
    Caixa cep() {
        novo(100, 0);
        return caixa(abrir(100, 0)->txtccep);
    }
};

// The air window altering a stored process.
class Ar : public tela::Area<airtest::AirFixture> {
  public:
    Caixa diasAno() {
        chamine(999);
        processo(1010, 1, 100);
        abrirLista()->cmdAlterar->click();
        processar();
        frmFontesPolucAr* e = entrada();
        return e ? caixa(e->txtqPerdoFuncmDia) : Caixa{};
    }
};

// The fuel window: a fuel picked, or the storage form of a stored fuel.
class Combustivel : public tela::Area<wastefueltest::WasteFuelFixture> {
  public:
    Caixa teorEnxofre() {
        mostrar<frmCombustivelConsl>("frmCombustivelConsl")->cmdIncluir->click();
        processar();
        auto* w = aberta<frmCombustivel>("frmCombustivel");
        if (!w) return {};
        w->txtPesquisa->typeText(QStringLiteral("óleo d"));
        w->lstdCombs_DblClick();
        return caixa(w->txtpTeorEnxfr);
    }
    // The tank's position: an editable combo whose KeyPress takes no key.
    Caixa posicaoTanque() {
        combustivel(12, 3, 2.0);
        auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        lista->optOperacao[1]->setValue(true);
        lista->cmdIncluir->click();
        processar();
        auto* w = aberta<frmCombustivel>("frmCombustivel");
        if (!w) return {};
        escolher(w->lstEstcgCombs, QStringLiteral("TANQUE METÁLICO"));
        w->lstEstcgCombs_DblClick();
        return caixa(w->cboiPoscaEstcg);
    }
};

template <class A> Caixa abrir(tela::AreaAberta& area, Caixa (A::*qual)()) {
    auto* a = new A;
    area.reset(a);
    return (a->*qual)();
}

struct Caso {
    const char* nome;
    std::function<Caixa(tela::AreaAberta&)> abrir;
    const char* digitado; // typed with the keys into the emptied box
    QString mostra;       // the box's text after it, and after the Alt keys
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class AltTest : public ::testing::TestWithParam<Caso> {};

// The box emptied with Ctrl+A and Backspace, the text typed, then Alt+B, Alt+S and Alt+Z (no
// control of the program has B, S or Z as its access key): the box shows what was typed.
TEST_P(AltTest, AnAltLetterThatNoControlOwnsTypesNothing) {
    const Caso& c = GetParam();
    tela::AreaAberta area;
    const Caixa caixa = c.abrir(area);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(caixa.widget, nullptr) << "the window did not open";
    ASSERT_TRUE(caixa.widget->isEnabled() && caixa.widget->isVisible());
    QWidget* frame = ui::Forms::get(QStringLiteral("MDIForm1"));
    ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    // Leaving the field that had the focus may lead it elsewhere (a search opens): the user clicks
    // the box again.
    for (int i = 0; i < 2 && tela::focado() != caixa.widget->objectName(); ++i)
        tela::clicar(caixa.widget);
    ASSERT_EQ(tela::focado(), caixa.widget->objectName());

    tela::tecla(frame, Qt::Key_A, Qt::ControlModifier);
    tela::tecla(frame, Qt::Key_Backspace);
    tela::digitar(frame, QString::fromLatin1(c.digitado));
    ASSERT_EQ(caixa.texto(), c.mostra);
    for (const Qt::Key k : {Qt::Key_B, Qt::Key_S, Qt::Key_Z})
        tela::tecla(frame, k, Qt::AltModifier);
    EXPECT_EQ(caixa.texto(), c.mostra);
    EXPECT_EQ(tela::focado(), caixa.widget->objectName());
}

INSTANTIATE_TEST_SUITE_P(
    Caixas, AltTest,
    ::testing::Values(
        Caso{"MunicipioDaSolicitacao", [](auto& a) { return abrir(a, &Cadastro::municipio); }, "35", "35"},
        Caso{"BuscaDeAtividade", [](auto& a) { return abrir(a, &Cadastro::buscaAtividade); }, "aco", "aco"},
        Caso{"DiasPorAnoDoAr", [](auto& a) { return abrir(a, &Ar::diasAno); }, "400", "400"},
        Caso{"TeorDeEnxofre", [](auto& a) { return abrir(a, &Combustivel::teorEnxofre); }, "1,5", "1,5"},
        Caso{"CepMascarado", [](auto& a) { return abrir(a, &Cadastro::cep); }, "01310", "01310-___"},
        Caso{"PosicaoDoTanqueEditavel", [](auto& a) { return abrir(a, &Combustivel::posicaoTanque); }, "ab",
             ""}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace teclastest

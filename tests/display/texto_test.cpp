// A box the program fills shows its text from its start, as on the user's desktop, whatever the
// length of the text; what the user types goes where it went, the cursor at the typing point.
#include "tests/air/air_fixture.h"
#include "tests/display/areas.h"
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"

#include <functional>

namespace textotest {
namespace {

const QString kDicaAlterar = QStringLiteral(
    "(Para alterar a Atividade, digite parte da descrição da Atividade da sua Empresa e Clique em Buscar)");
const QString kProcesso = QStringLiteral("Aquecimento de água por queima de óleo combustível em caldeira");

// The request window of a stored memorial ("Alterar"), its frame active.
class Solicitacao : public tela::Area<cadastrotest::CadastroFixture> {
  public:
    QLineEdit* dica() {
        memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
        QWidget* frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        frmObjtv* w = abrirSolicitacao(150, 15);
        tela::ativar(frame);
        return w->txtCNAEbusca;
    }
};

// The air window altering a stored process of the user's own, with a long name.
class Ar : public tela::Area<airtest::AirFixture> {
  public:
    QLineEdit* processo() {
        chamine(999);
        AirFixture::processo(99001, 1, 100, 999, 10.5, 5001, 3001, kProcesso);
        QWidget* frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        tela::ativar(frame);
        abrirLista()->cmdAlterar->click();
        processar();
        frmFontesPolucAr* e = entrada();
        tela::ativar(frame);
        return e ? e->txtdprocs : nullptr;
    }
};

template <class A> QLineEdit* abrir(tela::AreaAberta& area, QLineEdit* (A::*qual)()) {
    auto* a = new A;
    area.reset(a);
    return (a->*qual)();
}

// The position of the first character the box shows, at the left edge of its text, once it is
// drawn on the screen.
int primeiroVisivel(QLineEdit* caixa) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(caixa->window(), tela::prazo(5000)));
    caixa->repaint(); // where the box scrolls its text to is worked out as it is drawn
    const QRect r = caixa->contentsRect();
    return caixa->cursorPositionAt(QPoint(r.left() + 1, r.center().y()));
}

struct Caso {
    const char* nome;
    std::function<QLineEdit*(tela::AreaAberta&)> abrir;
    QString texto;
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class InicioTest : public ::testing::TestWithParam<Caso> {};

TEST_P(InicioTest, ABoxFilledByTheProgramShowsItsTextFromItsStart) {
    const Caso& c = GetParam();
    tela::AreaAberta area;
    QLineEdit* caixa = c.abrir(area);
    ASSERT_NE(caixa, nullptr);
    tela::eventos();
    ASSERT_EQ(caixa->text(), c.texto);
    ASSERT_GT(caixa->fontMetrics().horizontalAdvance(c.texto), caixa->contentsRect().width())
        << "the text is longer than the box";
    EXPECT_EQ(primeiroVisivel(caixa), 0)
        << "the box shows its text from \"" << c.texto.mid(primeiroVisivel(caixa)).toStdString() << '"';
    EXPECT_EQ(caixa->cursorPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Caixas, InicioTest,
    ::testing::Values(Caso{"DicaDaSolicitacao",
                           [](tela::AreaAberta& a) { return abrir(a, &Solicitacao::dica); }, kDicaAlterar},
                      Caso{"ProcessoDoAr", [](tela::AreaAberta& a) { return abrir(a, &Ar::processo); },
                           kProcesso}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// In the request window's search box, shown from the start of its hint (selected as the box takes
// the focus), the keys type where the cursor is: before the hint, once Home has left the selection,
// then where the user places it; the cursor stays just after what was typed.
TEST(DigitacaoTest, TypingInABoxFilledByTheProgramLeavesTheCursorAtTheTypingPoint) {
    tela::AreaAberta area;
    QLineEdit* caixa = abrir(area, &Solicitacao::dica);
    ASSERT_NE(caixa, nullptr);
    ASSERT_TRUE(caixa->hasFocus());
    EXPECT_EQ(primeiroVisivel(caixa), 0);

    tela::tecla(caixa, Qt::Key_Home);
    tela::digitar(caixa, "xy");
    EXPECT_EQ(caixa->text(), "xy" + kDicaAlterar);
    EXPECT_EQ(caixa->cursorPosition(), 2);

    tela::tecla(caixa, Qt::Key_A, Qt::ControlModifier);
    tela::digitar(caixa, "estruturas");
    EXPECT_EQ(caixa->text(), QStringLiteral("estruturas"));
    EXPECT_EQ(caixa->cursorPosition(), 10);

    tela::tecla(caixa, Qt::Key_Home);
    tela::tecla(caixa, Qt::Key_Right);
    tela::digitar(caixa, "Z");
    tela::tecla(caixa, Qt::Key_Backspace);
    tela::digitar(caixa, "ES");
    EXPECT_EQ(caixa->text(), QStringLiteral("eESstruturas"));
    EXPECT_EQ(caixa->cursorPosition(), 3);
    EXPECT_EQ(primeiroVisivel(caixa), 0);
}

} // namespace
} // namespace textotest

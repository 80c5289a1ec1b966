// A refused value, then two presses that reach the window in one instant, typed on the X server's
// keyboard and mouse under the window manager: the refusal comes once and nothing is stored.
#include "app/forms.h"
#include "platform/form.h"
#include "tests/display/moldura.h"
#include "tests/display/recusa.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>

namespace duaspressoestest {
namespace {

using testsupport::continuar;

struct Juntos {
    const char* nome;
    QStringList xdotool; // the two presses, given by one xdotool with the pointer on "&Fechar"
};
void PrintTo(const Juntos& j, std::ostream* os) {
    *os << j.nome;
}

class DuasPressoesJuntas : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Juntos> {};

// The parameter window altered, the raw concentration given a refused value, then "&Ok"'s access
// key and a click on "&Fechar" at once, in either order: one box, nothing stored, and the window,
// still there, with the focus in the field.
TEST_P(DuasPressoesJuntas, TheRefusalComesOnce) {
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    QPointer<ui::Form> janela =
        tela::chegar(continuar(8, {"optOperacao:1", "cmdAltrr"}), QStringLiteral("frminvaguap"));
    ASSERT_NE(janela, nullptr);
    ASSERT_NE(tela::ativa(QStringLiteral("frminvaguap")), nullptr);
    const QStringList antes = tela::linhas(QStringLiteral("AGUAPOLNT"));
    QLineEdit* c = tela::caixa(janela, QStringLiteral("txtqconcnbruta"));
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(tela::substituir(moldura, c, QStringLiteral("123456")));
    QAbstractButton* fechar = testsupport::botao(janela, QStringLiteral("cmdfechr"));
    ASSERT_NE(fechar, nullptr);
    const QPoint p = fechar->mapToGlobal(fechar->rect().center());
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                      QString::number(p.x()), QString::number(p.y())}),
        0);
    ASSERT_TRUE(tela::esperarFoco(moldura));

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), GetParam().xdotool), 0);
    tela::assentar(caixas, 0);

    EXPECT_EQ(caixas.textos,
              QStringList{QStringLiteral("Concentração Bruta Inválida. Valor tem de ser inferior a 100000")})
        << caixas.textos.join(" | ").toStdString();
    EXPECT_EQ(ui::Forms::activeChild(), janela);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtqconcnbruta"));
    EXPECT_EQ(tela::linhas(QStringLiteral("AGUAPOLNT")), antes);
}

INSTANTIATE_TEST_SUITE_P(Ordens, DuasPressoesJuntas,
                         ::testing::Values(Juntos{"AltOEntaoClique", {"key", "alt+o", "click", "1"}},
                                           Juntos{"CliqueEntaoAltO", {"click", "1", "key", "alt+o"}}),
                         [](const ::testing::TestParamInfo<Juntos>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace duaspressoestest

// A window opened to alter a row, or cleared for the next row once "Deseja incluir mais?" was
// answered "Sim", shows nothing changed: "&Ok" and "&Cancelar" disabled, "&Fechar" enabled, until
// the user changes a value there; then "&Ok" and "&Cancelar" are enabled.
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>

namespace semmudancatest {
namespace {

using tela::ativa;

using testsupport::botao;
using testsupport::continuar;

const QString kMais = QStringLiteral("Incluído com Sucesso. Deseja incluir mais?");

// Alt+O, and the time an access key takes to press the button once its press is drawn.
void ok(QWidget* moldura) {
    tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
    tela::aposTeclaDeAcesso();
}

struct Caso {
    const char* nome;
    QStringList passos; // buttons clicked from the chooser to the window
    const char* janela;
    // Includes a row with the keys ("" nothing: the window was opened to alter).
    void (*incluir)(QWidget* moldura);
    // A change typed with the keys, in the window as it then is.
    void (*mudar)(QWidget* moldura);
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// "DQO", sampled, 100 and 20 mg/L.
void parametro(QWidget* moldura) {
    tela::digitar(moldura, QStringLiteral("DQO"));
    tela::tecla(moldura, Qt::Key_Return);
    ASSERT_EQ(tela::focado(), QStringLiteral("cboiformaobtnc"));
    tela::digitar(moldura, QStringLiteral("C"));
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtqconcnbruta"));
    tela::digitar(moldura, QStringLiteral("100"));
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtUnid"));
    tela::digitar(moldura, QStringLiteral("Miligrama por"));
    tela::tecla(moldura, Qt::Key_Return);
    ASSERT_EQ(tela::focado(), QStringLiteral("TXTQCONCNFINAL"));
    tela::digitar(moldura, QStringLiteral("20"));
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtUnid"));
    tela::digitar(moldura, QStringLiteral("Miligrama por"));
    tela::tecla(moldura, Qt::Key_Return);
}

// "Tanque de equalização", fifth of the sequence.
void tratamento(QWidget* moldura) {
    tela::digitar(moldura, QStringLiteral("Tanque"));
    tela::tecla(moldura, Qt::Key_Down);
    tela::tecla(moldura, Qt::Key_Return);
    ASSERT_EQ(tela::focado(), QStringLiteral("TXTNSEQNCTRATM"));
    tela::digitar(moldura, QStringLiteral("5"));
}

class NadaMudou : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {};

TEST_P(NadaMudou, OkAndCancelarWaitForAChange) {
    const Caso& c = GetParam();
    // Keys typed on the display's keyboard; the question answered "Sim" with its access key on the
    // box on the screen.
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas({Qt::Key_S});
    ASSERT_NE(tela::chegar(c.passos, QLatin1String(c.janela)), nullptr);
    ui::Form* janela = ativa(QLatin1String(c.janela));
    ASSERT_NE(janela, nullptr);
    QAbstractButton* okb = botao(janela, QStringLiteral("cmdOk"));
    QAbstractButton* cancelar = botao(janela, QStringLiteral("cmdCancl"));
    QAbstractButton* fechar = botao(janela, QStringLiteral("cmdfechr"));
    ASSERT_TRUE(okb && cancelar && fechar);
    if (c.incluir) {
        ASSERT_NO_FATAL_FAILURE(c.incluir(moldura));
        ok(moldura);
        (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && !QApplication::activeModalWidget(); },
                              tela::prazo(10000));
        tela::eventos();
        ASSERT_EQ(caixas.textos, QStringList{kMais});
        ASSERT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
        // The window manager gives the frame the focus back once the box is gone.
        ASSERT_TRUE(tela::esperarFoco(moldura));
    }
    EXPECT_FALSE(okb->isEnabled());
    EXPECT_FALSE(cancelar->isEnabled());
    EXPECT_TRUE(fechar->isEnabled());

    ASSERT_NO_FATAL_FAILURE(c.mudar(moldura));
    EXPECT_TRUE(okb->isEnabled()) << "focus on " << tela::focado().toStdString();
    EXPECT_TRUE(cancelar->isEnabled());
    EXPECT_FALSE(fechar->isEnabled());
    EXPECT_EQ(caixas.textos, c.incluir ? QStringList{kMais} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, NadaMudou,
    ::testing::Values(
        // The flow, then Tab.
        Caso{"DespejoAlterado", continuar(8, {"optOperacao:0", "cmdAltrr"}), "frminvntagua", nullptr,
             [](QWidget* moldura) {
                 ASSERT_EQ(tela::focado(), QStringLiteral("txtqvazao"));
                 tela::tecla(moldura, Qt::Key_End);
                 tela::digitar(moldura, QStringLiteral("5"));
                 tela::tecla(moldura, Qt::Key_Tab);
             }},
        Caso{"ParametroIncluidoOutroAIncluir", continuar(8, {"optOperacao:1", "cmdInclr"}), "frminvaguap",
             parametro,
             [](QWidget* moldura) {
                 ASSERT_EQ(tela::focado(), QStringLiteral("txtPol"));
                 tela::digitar(moldura, QStringLiteral("DBO"));
                 tela::tecla(moldura, Qt::Key_Return);
             }},
        Caso{"TratamentoIncluidoOutroAIncluir", continuar(8, {"optOperacao:2", "cmdInclr"}), "frminvttrat",
             tratamento,
             [](QWidget* moldura) {
                 ASSERT_EQ(tela::focado(), QStringLiteral("txtTrat"));
                 tela::digitar(moldura, QStringLiteral("Grade"));
                 tela::tecla(moldura, Qt::Key_Down);
                 tela::tecla(moldura, Qt::Key_Return);
             }}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace semmudancatest

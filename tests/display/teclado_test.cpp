// The keyboard as a user meets it on arrival in a window: the registration window's Tab order
// through the production group, a window's access keys right after it shows, and the keys that
// answer a Sim/Não question box.
#include "platform/msgbox.h"
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/support/frame_fixture.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

namespace tecladotest {
namespace {

// ---------------------------------------------------------------- registration: Tab order

class CadastroNaTela : public cadastrotest::CadastroFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CadastroFixture::SetUp());
        frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    }
    QWidget* frame = nullptr;
};

// A control as the user tells it apart: its name, and the caption of a check box (the two
// "Sazonal" boxes share one name).
QString qual(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    if (auto* c = qobject_cast<const QCheckBox*>(w)) return w->objectName() + QLatin1Char(' ') + c->text();
    return w->objectName();
}

// The controls the focus visits from the months box, Tab after Tab.
QStringList percorrer(QWidget* janela, QWidget* inicio, int passos) {
    tela::clicar(inicio);
    QStringList visitados{qual(QApplication::focusWidget())};
    for (int i = 0; i < passos; ++i) {
        tela::tecla(janela, Qt::Key_Tab);
        visitados << qual(QApplication::focusWidget());
    }
    return visitados;
}

TEST_F(CadastroNaTela, TabRunsThroughTheProductionGroupInTheOrderOfItsRows) {
    novo();
    frmVTQCadast* w = abrir(100, 0);
    ASSERT_NE(w, nullptr);
    tela::eventos();
    // "Período" stays out of the way while the season is "Não".
    EXPECT_EQ(percorrer(frame, w->txtnprodtmes, 5),
              (QStringList{"txtnprodtmes", "txtnprodtdia", "chkSaznl Sim", "chkSaznl Não", "txtqfuncnadmns",
                           "txtqfuncnprodt"}));
    EXPECT_EQ(rec.prompts(), QStringList());

    // "Sim" checked opens "Período", next in the order.
    tela::clicar(w->chkSaznl[0]);
    ASSERT_EQ(w->chkSaznl[0]->Value(), ui::vbChecked);
    ASSERT_TRUE(w->txtProdcSznl->isEnabled());
    EXPECT_EQ(percorrer(frame, w->txtnprodtmes, 6),
              (QStringList{"txtnprodtmes", "txtnprodtdia", "chkSaznl Sim", "chkSaznl Não", "txtProdcSznl",
                           "txtqfuncnadmns", "txtqfuncnprodt"}));
    EXPECT_EQ(rec.prompts(), QStringList());
}

// ---------------------------------------------------------------- access keys on arrival

struct Chegada {
    const char* nome;
    // The window first shown, and the button of it clicked to arrive in the next one.
    const char* origem;
    const char* botao;
    // The window arrived in, the access key pressed at once, and the window it leads to.
    const char* chegada;
    Qt::Key tecla;
    const char* destino;
};
void PrintTo(const Chegada& c, std::ostream* os) {
    *os << c.nome;
}

class AtalhoNaChegada : public wastefueltest::WasteFuelFixture, public ::testing::WithParamInterface<Chegada> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WasteFuelFixture::SetUp());
        frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    }
    QWidget* frame = nullptr;
};

// The window a click on a button opened answers its access keys at once, before any click in it.
TEST_P(AtalhoNaChegada, TheAccessKeysOfTheWindowArrivedInWorkAtOnce) {
    const Chegada& c = GetParam();
    memorial(150, 16, 1); // fuels only: the waste list goes on to the fuel list
    usar(150, 16);
    ui::Form* origem = mostrar<ui::Form>(c.origem);
    ASSERT_NE(origem, nullptr);
    tela::clicar(origem->control<QWidget>(QLatin1String(c.botao)));
    ASSERT_EQ(visiveis(), QStringList{QLatin1String(c.chegada)});

    tela::tecla(frame, c.tecla, Qt::AltModifier);
    // A pressed button shows itself down for a moment before it acts.
    QTest::qWaitFor([&] { return visiveis() == QStringList{QLatin1String(c.destino)}; }, 1000);
    EXPECT_EQ(visiveis(), QStringList{QLatin1String(c.destino)});
    EXPECT_EQ(rec.prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, AtalhoNaChegada,
    ::testing::Values(
        Chegada{"ResiduosContinuar", "frmMaqnsEqptosConsl", "cmdContinuar", "frmResduConsl", Qt::Key_C,
                "frmCombustivelConsl"},
        Chegada{"ResiduosVoltar", "frmMaqnsEqptosConsl", "cmdContinuar", "frmResduConsl", Qt::Key_V,
                "frmMaqnsEqptosConsl"},
        Chegada{"MaquinasContinuar", "frmResduConsl", "cmdVoltar", "frmMaqnsEqptosConsl", Qt::Key_C,
                "frmResduConsl"},
        Chegada{"CombustiveisVoltar", "frmResduConsl", "cmdContinuar", "frmCombustivelConsl", Qt::Key_V,
                "frmResduConsl"}),
    [](const ::testing::TestParamInfo<Chegada>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace tecladotest

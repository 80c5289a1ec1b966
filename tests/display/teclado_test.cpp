// The keyboard as a user meets it on arrival in a window: the registration window's Tab order
// through the production group, a window's access keys right after it shows, and the keys that
// answer a Sim/Não question box.
#include "platform/msgbox.h"
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/support/frame_fixture.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include <QAbstractButton>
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

class AtalhoNaChegada : public wastefueltest::WasteFuelFixture,
                        public ::testing::WithParamInterface<Chegada> {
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
    (void)QTest::qWaitFor([&] { return visiveis() == QStringList{QLatin1String(c.destino)}; },
                          tela::prazo(5000));
    EXPECT_EQ(visiveis(), QStringList{QLatin1String(c.destino)});
    EXPECT_EQ(rec.prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Janelas, AtalhoNaChegada,
                         ::testing::Values(Chegada{"ResiduosContinuar", "frmMaqnsEqptosConsl", "cmdContinuar",
                                                   "frmResduConsl", Qt::Key_C, "frmCombustivelConsl"},
                                           Chegada{"ResiduosVoltar", "frmMaqnsEqptosConsl", "cmdContinuar",
                                                   "frmResduConsl", Qt::Key_V, "frmMaqnsEqptosConsl"},
                                           Chegada{"MaquinasContinuar", "frmResduConsl", "cmdVoltar",
                                                   "frmMaqnsEqptosConsl", Qt::Key_C, "frmResduConsl"},
                                           Chegada{"CombustiveisVoltar", "frmResduConsl", "cmdContinuar",
                                                   "frmCombustivelConsl", Qt::Key_V, "frmResduConsl"}),
                         [](const ::testing::TestParamInfo<Chegada>& i) {
                             return std::string(i.param.nome);
                         });

// ---------------------------------------------------------------- Sim/Não question boxes

struct Resposta {
    const char* nome;
    int estilo;
    Qt::Key tecla;
    // The answer, or 0 where the key leaves the box open.
    int codigo;
};
void PrintTo(const Resposta& r, std::ostream* os) {
    *os << r.nome;
}

class RespostaDaCaixa : public ::testing::TestWithParam<Resposta> {};

// A key pressed on the box the program asks: S and N answer Sim and Não, Esc answers Cancelar
// where the box has it and is ignored where it has not.
TEST_P(RespostaDaCaixa, TheKeyAnswersTheBox) {
    const Resposta& r = GetParam();
    QWidget dono;
    dono.setWindowTitle(QStringLiteral("dono"));
    dono.resize(400, 300);
    dono.show();
    ASSERT_NO_FATAL_FAILURE(tela::ativar(&dono));

    QStringList botoes;
    bool abertaDepois = false;
    QTimer::singleShot(0, [&] {
        QWidget* caixa = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (caixa = QApplication::activeModalWidget()) && caixa->isActiveWindow(); },
            tela::prazo(10000));
        if (!caixa) return;
        for (QAbstractButton* b : caixa->findChildren<QAbstractButton*>())
            botoes << b->text();
        QTest::keyClick(caixa->windowHandle(), r.tecla);
        // A button answers after showing itself pressed for a moment.
        (void)QTest::qWaitFor([&] { return !caixa->isVisible(); }, tela::prazo(1000));
        abertaDepois = caixa->isVisible();
        // Left open: "Não" clicked, so that the box returns.
        if (abertaDepois)
            for (QAbstractButton* b : caixa->findChildren<QAbstractButton*>())
                if (QString(b->text()).remove(QLatin1Char('&')) == QStringLiteral("Não")) b->click();
    });
    const int codigo = ui::MsgBox(QStringLiteral("Deseja incluir mais?"), r.estilo, QStringLiteral("VTQ"));
    EXPECT_EQ(abertaDepois, r.codigo == 0) << "buttons " << botoes.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(codigo, r.codigo ? r.codigo : ui::vbNo);
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, RespostaDaCaixa,
    ::testing::Values(Resposta{"SimNaoS", ui::vbYesNo + ui::vbQuestion, Qt::Key_S, ui::vbYes},
                      Resposta{"SimNaoN", ui::vbYesNo + ui::vbQuestion, Qt::Key_N, ui::vbNo},
                      Resposta{"SimNaoNPadraoSim", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1,
                               Qt::Key_N, ui::vbNo},
                      Resposta{"SimNaoEscNaoFecha", ui::vbYesNo + ui::vbQuestion, Qt::Key_Escape, 0},
                      Resposta{"SimNaoCancelarS", ui::vbYesNoCancel + ui::vbQuestion, Qt::Key_S, ui::vbYes},
                      Resposta{"SimNaoCancelarN", ui::vbYesNoCancel + ui::vbQuestion + ui::vbDefaultButton2,
                               Qt::Key_N, ui::vbNo},
                      Resposta{"SimNaoCancelarEsc", ui::vbYesNoCancel + ui::vbQuestion, Qt::Key_Escape,
                               ui::vbCancel}),
    [](const ::testing::TestParamInfo<Resposta>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace tecladotest

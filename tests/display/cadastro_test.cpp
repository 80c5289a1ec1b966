// The registration window driven with keys typed on the X server's keyboard, under the window
// manager: a company name still the new memorial's placeholder left without typing changes
// nothing, OK checks again a field whose rule did not run when it was left, and a value stored
// before its rule lets the user walk on.
#include "tests/display/captura.h"
#include "tests/display/tela.h"

#include <QTimer>
#include <QWindow>
#include "request/frmObjtv.h"
#include "tests/registration/cadastro_fixture.h"

namespace cadastrotelatest {
namespace {

class CadastroComTeclado : public cadastrotest::CadastroFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CadastroFixture::SetUp());
        frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    }
    // The window opened on `n`/`s`, once its first showing has ended with the focus in the
    // company name.
    frmVTQCadast* abrirNaTela(qint32 n, double s, const QString& modo) {
        frmVTQCadast* w = abrir(n, s, modo);
        (void)QTest::qWaitFor(
            [&] { return !ui::Forms::activationPending() && w->txtdRazaoSocil->hasFocus(); },
            tela::prazo(5000));
        tela::eventos();
        EXPECT_TRUE(w->txtdRazaoSocil->hasFocus()) << tela::focado().toStdString();
        return w;
    }
    QWidget* frame = nullptr;
};

struct Provisorio {
    const char* nome;
    qint32 n;
    double s;
    const char* modo;
    const char* legenda;
    const char* destino; // where the close button (and Esc) leads
};
void PrintTo(const Provisorio& p, std::ostream* os) {
    *os << p.nome;
}

class PlaceholderTest : public CadastroComTeclado, public ::testing::WithParamInterface<Provisorio> {};

// Tab out of the emptied placeholder, then Esc: the window is as loaded, its close button keeps its
// caption and stays enabled, OK and Cancelar stay disabled; Esc presses the close button.
TEST_P(PlaceholderTest, LeavingThePlaceholderNameWithoutTypingChangesNothing) {
    const Provisorio& c = GetParam();
    novo(c.n, c.s);
    frmVTQCadast* w = abrirNaTela(c.n, c.s, QLatin1String(c.modo));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtdRazaoSocil->Text(), QString()) << "the name box gives up the placeholder";
    tela::TecladoDoServidor teclado;

    tela::tecla(frame, Qt::Key_Tab);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtdLogrd"));
    EXPECT_EQ(w->cmdfechar->Caption(), QLatin1String(c.legenda));
    EXPECT_TRUE(w->cmdfechar->isEnabled());
    EXPECT_FALSE(w->cmkOk->isEnabled());
    EXPECT_FALSE(w->cmdCancelar->isEnabled());

    // The street, its placeholder given up as it was entered, then Shift+Tab back to the name.
    tela::tecla(frame, Qt::Key_Backtab);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtdRazaoSocil"));
    EXPECT_EQ(w->cmdfechar->Caption(), QLatin1String(c.legenda));
    EXPECT_TRUE(w->cmdfechar->isEnabled());
    EXPECT_FALSE(w->cmkOk->isEnabled());

    tela::tecla(frame, Qt::Key_Escape);
    (void)QTest::qWaitFor([&] { return janela() == nullptr; }, tela::prazo(5000));
    EXPECT_EQ(janela(), nullptr) << "Esc pressed " << w->cmdfechar->Caption().toStdString()
                                 << (w->cmdfechar->isEnabled() ? " (enabled)" : " (disabled)");
    EXPECT_NE(ui::Forms::loaded(QLatin1String(c.destino)), nullptr);
    EXPECT_EQ(rec.prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Memoriais, PlaceholderTest,
    ::testing::Values(Provisorio{"Registrado", 350, 15, "Alterar", "Continua&r", "frmMateriaPrimaConsl"},
                      Provisorio{"Novo", 100, 0, "Incluir", "Fecha&r", "frmVTQ"}),
    [](const ::testing::TestParamInfo<Provisorio>& i) { return std::string(i.param.nome); });

// The months' rule holds only once there is a company name: 13 typed while the name was emptied
// passes the box, the name typed again, then Alt+O. OK checks the months again: their message
// once, the focus in the box, nothing written.
TEST_F(CadastroComTeclado, OkChecksAgainAFieldLeftWhileItsRuleCouldNotHold) {
    registrado(350, 3);
    frmVTQCadast* w = abrirNaTela(350, 3, QStringLiteral("Alterar"));
    ASSERT_NE(w, nullptr);
    tela::TecladoDoServidor teclado;

    tela::tecla(frame, Qt::Key_A, Qt::ControlModifier);
    tela::tecla(frame, Qt::Key_Backspace);
    tela::clicar(w->txtnprodtmes);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtnprodtmes"));
    tela::tecla(frame, Qt::Key_A, Qt::ControlModifier);
    tela::digitar(frame, QStringLiteral("13"));
    tela::tecla(frame, Qt::Key_Tab);
    ASSERT_EQ(rec.prompts(), QStringList());
    tela::clicar(w->txtdRazaoSocil);
    tela::digitar(frame, QStringLiteral("gama ltda"));
    tela::tecla(frame, Qt::Key_Tab);
    ASSERT_TRUE(w->cmkOk->isEnabled());

    // Sim to "Confirma Alterações?", OK to the rest.
    rec.answer(ui::vbYes);
    rec.answer(ui::vbOK);
    tela::tecla(frame, Qt::Key_O, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return !rec.prompts().isEmpty(); }, tela::prazo(5000));
    tela::eventos();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral(
                                 "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano")});
    EXPECT_EQ(tela::focado(), QStringLiteral("txtnprodtmes"));
    EXPECT_EQ(janela(), w);
    EXPECT_EQ(ler("SELECT NPRODTMES FROM EMPRSINVNT WHERE NMUNCP=350 AND NSEQNC=3").toLongLong(), 12);
    EXPECT_EQ(ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=3").toString(),
              QStringLiteral("BETA LTDA"));
}

// A CNPJ of zeros typed and "OK": the window refuses it in the words its declaration gives, on the
// screen, the focus back in the CNPJ, nothing written. The screen is kept with the box up.
TEST_F(CadastroComTeclado, ACnpjOfZerosIsRefusedOnTheScreen) {
    registrado(350, 3);
    frmVTQCadast* w = abrirNaTela(350, 3, QStringLiteral("Alterar"));
    ASSERT_NE(w, nullptr);
    tela::TecladoDoServidor teclado;

    tela::clicar(w->txtcCnpj);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtcCnpj"));
    tela::tecla(frame, Qt::Key_A, Qt::ControlModifier);
    tela::digitar(frame, QStringLiteral("00000000000000"));
    tela::tecla(frame, Qt::Key_Tab);
    ASSERT_TRUE(w->cmkOk->isEnabled());

    // The refusal shown as the program shows it, kept while it is up, then answered.
    bool guardada = false;
    rec.onShown = [&](const testsupport::ShownBox& caixa) {
        if (guardada) return;
        guardada = true;
        ui::MsgBoxHandler* gravador = ui::setMsgBoxHandler(nullptr);
        QTimer::singleShot(0, [] {
            (void)QTest::qWaitFor(
                [] {
                    QWidget* m = QApplication::activeModalWidget();
                    return m && m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed();
                },
                tela::prazo(5000));
            tela::eventos();
            tela::guardarTela(QStringLiteral("cadastro-cnpj-recusado"));
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        ui::MsgBox(caixa.prompt, caixa.style, caixa.title);
        ui::setMsgBoxHandler(gravador);
    };
    rec.answer(ui::vbOK);
    tela::tecla(frame, Qt::Key_O, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return !rec.prompts().isEmpty(); }, tela::prazo(5000));
    tela::eventos();
    rec.onShown = nullptr;
    EXPECT_TRUE(guardada);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do Código de CNPJ")});
    EXPECT_EQ(tela::focado(), QStringLiteral("txtcCnpj"));
    EXPECT_EQ(janela(), w);
    EXPECT_EQ(ler("SELECT CCGC FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=3").toDouble(), 11222333000181.0);
}

// A responsible's area code stored as 0 (shown "00", which its rule refuses when typed): the user
// clicks it, leaves it with Tab, clicks it again and clicks "Continuar"; no message holds the
// focus, and the window goes on to the next one.
TEST_F(CadastroComTeclado, AStoredValueItsRuleRefusesNeitherHoldsTheFocusNorKeepsTheWindowOpen) {
    registrado(350, 3);
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=0 WHERE NMUNCP=350 AND NSEQNC=3");
    frmVTQCadast* w = abrirNaTela(350, 3, QStringLiteral("Alterar"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtnDDDResps->Text(), QStringLiteral("00"));
    tela::TecladoDoServidor teclado;

    tela::clicar(w->txtnDDDResps);
    ASSERT_EQ(tela::focado(), QStringLiteral("txtnDDDResps"));
    tela::tecla(frame, Qt::Key_Tab);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtntelfnResps"));
    tela::clicar(w->txtnDDDResps);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtnDDDResps"));
    ASSERT_TRUE(w->cmdfechar->isEnabled());
    tela::clicar(w->cmdfechar);
    (void)QTest::qWaitFor([&] { return janela() == nullptr; }, tela::prazo(5000));
    EXPECT_EQ(janela(), nullptr) << "the window is still open, the focus in " << tela::focado().toStdString();
    EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmMateriaPrimaConsl")), nullptr);
    EXPECT_EQ(rec.prompts(), QStringList());
}

// The request of a new memorial with its activity chosen and no registration number, "OK"
// clicked: the window refuses it in the words of the number's declared box, on the screen, the
// focus put in the number's first box, nothing written. The screen is kept with the box up.
TEST_F(CadastroComTeclado, TheRequestRefusesANewMemorialWithoutItsNumberOnTheScreen) {
    gModoMemorial = QStringLiteral("Incluir");
    gNmuncp = 0;
    gNseqnc = 0;
    auto* w = ui::Forms::get<frmObjtv>(QStringLiteral("frmObjtv"));
    w->Show();
    (void)QTest::qWaitFor([&] { return !ui::Forms::activationPending() && w->txtCNAEbusca->hasFocus(); },
                          tela::prazo(5000));
    tela::eventos();
    w->txtCNAEbusca->setText(QStringLiteral("arroz"));
    w->cmdBusca_Click();
    w->cmbCNAEbusca->hidePopup();
    w->cmbCNAEbusca->setListIndex(0);
    w->optMEEPPN->setValue(true);
    w->fAlterou();
    tela::eventos();
    ASSERT_TRUE(w->cmdOk->isEnabled());

    bool guardada = false;
    rec.onShown = [&](const testsupport::ShownBox& caixa) {
        if (guardada) return;
        guardada = true;
        ui::MsgBoxHandler* gravador = ui::setMsgBoxHandler(nullptr);
        QTimer::singleShot(0, [] {
            (void)QTest::qWaitFor(
                [] {
                    QWidget* m = QApplication::activeModalWidget();
                    return m && m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed();
                },
                tela::prazo(5000));
            tela::eventos();
            tela::guardarTela(QStringLiteral("solicitacao-sem-numero"));
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        ui::MsgBox(caixa.prompt, caixa.style, caixa.title);
        ui::setMsgBoxHandler(gravador);
    };
    rec.answer(ui::vbOK);
    tela::TecladoDoServidor teclado;
    tela::clicar(w->cmdOk);
    (void)QTest::qWaitFor([&] { return !rec.prompts().isEmpty(); }, tela::prazo(5000));
    tela::eventos();
    rec.onShown = nullptr;
    EXPECT_TRUE(guardada);
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Preenchimento Obrigatório do Número do Cadastro na KESTRO")});
    EXPECT_EQ(tela::focado(), QStringLiteral("txtnMuncp"));
    EXPECT_EQ(ler("SELECT COUNT(*) FROM EMPRSQUEST").toLongLong(), 0);
}

} // namespace
} // namespace cadastrotelatest

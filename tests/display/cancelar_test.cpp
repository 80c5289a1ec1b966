// "&Cancelar" of the registration window pressed on the X server's mouse and keyboard, under the
// window manager, while the postal code holds the focus after the municipality pick refused it:
// the window goes back to the memorial chooser at once, with no further box and nothing stored.
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace cancelartelatest {
namespace {

class CancelarNaTela : public cadastrotest::CadastroFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CadastroFixture::SetUp());
        frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(frame));
    }
    // The municipality picked as escolherMunicipio() picks it, typed only once the picker is on the
    // screen with its search box focused: under the window manager the picker comes up later than
    // its modal loop starts, and letters typed before then are lost.
    void escolherNaTela(frmVTQCadast* w, const QString& letras) {
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&espera, letras] {
            auto* p = qobject_cast<frmPesqs*>(ui::Forms::loaded(QStringLiteral("frmPesqs")));
            if (!p || !p->isVisible() || !p->isActiveWindow() || !p->txt_Pesquisas->hasFocus() ||
                p->lstPesquisas->ListCount() == 0)
                return;
            espera.stop();
            p->txt_Pesquisas->typeText(letras);
            int enter = 13;
            p->txt_Pesquisas_KeyPress(enter);
        });
        espera.start();
        w->txtdmuncp_Click();
        QApplication::setActiveWindow(frame);
        QCoreApplication::processEvents();
    }
    QWidget* frame = nullptr;
};

TEST_F(CancelarNaTela, CancelarAfterTheMunicipalityRefusedThePostalCodeLeavesTheWindow) {
    struct Pressao {
        const char* nome;
        std::function<void(frmVTQCadast*)> apertar;
    };
    const Pressao pressoes[] = {
        {"click", [](frmVTQCadast* w) { tela::servidor::clicar(w->cmdCancelar); }},
        {"Alt+C",
         [this](frmVTQCadast*) {
             tela::tecla(frame, Qt::Key_C, Qt::AltModifier);
             tela::aposTeclaDeAcesso();
         }},
    };
    for (const Pressao& p : pressoes) {
        SCOPED_TRACE(p.nome);
        exec("DELETE FROM EMPRS");
        exec("DELETE FROM EMPRSINVNT");
        exec("DELETE FROM EMPRSQUEST");
        novo(100, 0);
        frmVTQCadast* w = abrir(100, 0);
        ASSERT_NE(w, nullptr);
        (void)QTest::qWaitFor([&] { return !ui::Forms::activationPending() && w->txtdRazaoSocil->hasFocus(); },
                              tela::prazo(5000));
        tela::eventos();

        // The municipality picked while the postal code is empty: the postal code's box refuses
        // it on the screen, answered with Enter, and the focus in the postal code.
        tela::CaixasNaTela caixas;
        escolherNaTela(w, QStringLiteral("rib"));
        (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && w->txtccep->hasFocus(); },
                              tela::prazo(5000));
        ASSERT_EQ(caixas.textos, QStringList{QStringLiteral("Preenchimento Incorreto do CEP")});
        ASSERT_EQ(tela::focado(), QStringLiteral("txtccep"));
        ASSERT_TRUE(w->cmdCancelar->isEnabled());
        tela::guardarTela(QStringLiteral("cancelar-antes-") + QLatin1String(p.nome).left(5));

        tela::TecladoDoServidor teclado;
        p.apertar(w);
        (void)QTest::qWaitFor([&] { return janela() == nullptr; }, tela::prazo(5000));
        tela::eventos();
        tela::guardarTela(QStringLiteral("cancelar-depois-") + QLatin1String(p.nome).left(5));
        EXPECT_EQ(janela(), nullptr) << "the window is still open, the focus in " << tela::focado().toStdString();
        EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmVTQ")), nullptr);
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Preenchimento Incorreto do CEP")})
            << "no further box";
        EXPECT_EQ(ler("SELECT COUNT(*) FROM EMPRS").toLongLong(), 1);
        EXPECT_EQ(ler("SELECT NMUNCP FROM EMPRS").toLongLong(), 100) << "nothing stored";
        EXPECT_EQ(ler("SELECT CCEP FROM EMPRS").toLongLong(), 0);
        if (janela()) janela()->Unload();
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace cancelartelatest

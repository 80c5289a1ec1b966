// Keys that reach a window in the frame before its first Activate (which the event loop runs once
// the show is done): a box typed in and left then still owes its check, run at the user's next
// key on the X server's keyboard. (Keys typed on the server cannot be put before an event the
// program has posted; the first ones are handed to the box itself.)
#include "platform/controls.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "tests/display/moldura.h"

namespace primeiraativacaotest {
namespace {

const QString kRecusa = QStringLiteral("Valor recusado");

// A window of the frame with two boxes and a button; the first box refuses "0".
class Campos : public ui::Form {
  public:
    Campos() : ui::Form(QStringLiteral("frmCamposAntesDaAtivacao"), true) {
        resize(320, 160);
        primeiro = new ui::TextBox(this, QStringLiteral("txtPrimeiro"));
        primeiro->setGeometry(10, 10, 150, 24);
        segundo = new ui::TextBox(this, QStringLiteral("txtSegundo"));
        segundo->setGeometry(10, 50, 150, 24);
        ok = new ui::CommandButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
        ok->setGeometry(10, 90, 80, 26);
        ui::FocusGuard::instance().registerField(primeiro, [this] {
            if (primeiro->Text() != QLatin1String("0")) return true;
            ui::MsgBox(kRecusa, ui::vbCritical + ui::vbOKOnly, QStringLiteral("VTQ"));
            return false;
        });
    }
    ui::TextBox* primeiro;
    ui::TextBox* segundo;
    ui::CommandButton* ok;
};

class AntesDaAtivacao : public tela::MemorialNaMoldura {
  protected:
    void SetUp() override {
        ui::Forms::registerForm(QStringLiteral("frmCamposAntesDaAtivacao"), [] { return new Campos; });
        ASSERT_NO_FATAL_FAILURE(MemorialNaMoldura::SetUp());
    }
};

// "0" and Tab reach the window's first box before its Activate; once the Activate has run, the
// user's Tab (from the second box) shows the first box's refusal once and puts the focus back in it.
TEST_F(AntesDaAtivacao, AFirstBoxTypedInAndLeftBeforeTheActivateIsCheckedAtTheNextKey) {
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    auto* w = static_cast<Campos*>(ui::Forms::get(QStringLiteral("frmCamposAntesDaAtivacao")));
    w->Show();
    ASSERT_TRUE(w->primeiro->hasFocus()) << "focus on " << tela::focado().toStdString();
    ASSERT_TRUE(ui::Forms::activationPending());
    // Handed to the box at once, before the event loop runs the posted Activate.
    QTest::keyClick(w->primeiro, Qt::Key_0);
    QTest::keyClick(w->primeiro, Qt::Key_Tab);
    ASSERT_TRUE(ui::Forms::activationPending()) << "the keys came after the Activate";
    ASSERT_EQ(w->primeiro->Text(), QStringLiteral("0"));
    ASSERT_EQ(tela::focado(), QStringLiteral("txtSegundo"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !ui::Forms::activationPending(); }, tela::prazo(5000)));
    tela::eventos();
    ASSERT_EQ(caixas.textos, QStringList());

    tela::tecla(moldura, Qt::Key_Tab);
    (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && !QApplication::activeModalWidget(); },
                          tela::prazo(5000));
    tela::emDia();
    // The window manager gives the focus back to the window once the box is gone.
    (void)testsupport::esperarAte([] { return tela::focado() == QLatin1String("txtPrimeiro"); });
    tela::eventos();
    EXPECT_EQ(caixas.textos, QStringList{kRecusa});
    EXPECT_EQ(tela::focado(), QStringLiteral("txtPrimeiro"));
}

} // namespace
} // namespace primeiraativacaotest

// The keyboard as a user meets it on arrival in a window: the registration window's Tab order
// through the production group, a window's access keys right after it shows, and the keys that
// answer a Sim/Não question box.
#include "platform/msgbox.h"
#include "tests/display/tela.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/support/frame_fixture.h"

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

} // namespace
} // namespace tecladotest

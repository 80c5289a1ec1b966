// A window's first showing runs Load, then Activate, then the GotFocus of the control that has the
// focus: the text the Activate writes there is the one its GotFocus selects, and the user's first
// keys, typed on the X server's keyboard under the window manager, replace it.
#include "request/frmObjtv.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QLineEdit>

namespace ativacaotest {
namespace {

using Ativacao = tela::MemorialNaMoldura;

const QString kAtividade = QStringLiteral("Fabricação de estruturas pré-moldadas de concreto");

// The control of the active window that has the focus, once the window `nome` is active and
// the focus is in it.
QLineEdit* caixaComFoco(const QString& nome) {
    const auto pronta = [&] {
        ui::Form* f = ui::Forms::activeChild();
        return f && f->formName() == nome && !ui::Forms::activationPending() &&
               qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
               f->isAncestorOf(QApplication::focusWidget());
    };
    (void)QTest::qWaitFor(pronta, tela::prazo(5000));
    tela::eventos();
    EXPECT_TRUE(pronta()) << "active: "
                          << (ui::Forms::activeChild() ? ui::Forms::activeChild()->formName().toStdString()
                                                       : "none")
                          << ", focus on " << tela::focado().toStdString();
    return pronta() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr;
}

// The chooser, Alt+A: the request window opens to alter its memorial, its search box holding the
// hint, selected. "Estrut" typed replaces the hint, and "Buscar" lists the activity.
TEST_F(Ativacao, TheRequestWindowOpenedToAlterReplacesItsHintWithWhatIsTyped) {
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    ASSERT_EQ(ui::Forms::activeChild()->formName(), QStringLiteral("frmVTQ"));
    tela::tecla(moldura, Qt::Key_A, Qt::AltModifier);
    QLineEdit* caixa = caixaComFoco(QStringLiteral("frmObjtv"));
    ASSERT_NE(caixa, nullptr);
    auto* w = static_cast<frmObjtv*>(ui::Forms::activeChild());
    ASSERT_EQ(caixa, w->txtCNAEbusca);
    EXPECT_EQ(caixa->selectedText(), caixa->text());
    EXPECT_TRUE(caixa->text().startsWith(QStringLiteral("(Para alterar a Atividade")))
        << caixa->text().toStdString();

    tela::digitar(moldura, QStringLiteral("Estrut"));
    EXPECT_EQ(caixa->text(), QStringLiteral("Estrut"));

    // Tab to "Buscar", Space presses it.
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), QStringLiteral("cmdBusca"));
    tela::tecla(moldura, Qt::Key_Space);
    (void)QTest::qWaitFor([&] { return w->cmbCNAEbusca->ListCount() > 0 || !caixas.textos.isEmpty(); },
                          tela::prazo(5000));
    QStringList achadas;
    for (int i = 0; i < w->cmbCNAEbusca->ListCount(); ++i)
        achadas << w->cmbCNAEbusca->List(i);
    EXPECT_EQ(achadas, QStringList{kAtividade});
    EXPECT_EQ(caixas.textos, QStringList());
}

// ---------------------------------------------------------------- the other windows

struct Janela {
    const char* nome;
    QStringList passos; // buttons clicked from the chooser to the window
    const char* janela; // the window that opens
    const char* caixa;  // its box that has the focus
};
void PrintTo(const Janela& j, std::ostream* os) {
    *os << j.nome;
}

class PrimeiroFoco : public Ativacao, public ::testing::WithParamInterface<Janela> {};

// The other windows whose box with the focus has a GotFocus that writes it (the search box,
// emptied) or arranges the window: that GotFocus runs once, after the Activate, before the user's
// first key, and what is typed as the window opens is what the box holds.
TEST_P(PrimeiroFoco, WhatIsTypedAsTheWindowOpensIsWhatItsBoxHolds) {
    const Janela& c = GetParam();
    tela::CaixasNaTela caixas;
    ASSERT_NE(tela::chegar(c.passos, QLatin1String(c.janela)), nullptr);
    QLineEdit* caixa = caixaComFoco(QLatin1String(c.janela));
    ASSERT_NE(caixa, nullptr);
    ASSERT_EQ(caixa->objectName(), QLatin1String(c.caixa));
    tela::TecladoDoServidor teclado;
    tela::digitar(moldura, QStringLiteral("Zq"));
    EXPECT_EQ(caixa->text(), QStringLiteral("Zq"));
    EXPECT_EQ(caixas.textos, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Janelas, PrimeiroFoco,
                         ::testing::Values(Janela{"MateriaPrima", testsupport::continuar(1, {"&Incluir"}),
                                                  "frmMateriaPrima", "txtPesquisa"},
                                           Janela{"Combustivel", testsupport::continuar(5, {"&Incluir"}),
                                                  "frmCombustivel", "txtPesquisa"},
                                           Janela{"Ar", testsupport::continuar(6, {"&Incluir"}),
                                                  "frmFontesPolucAr", "txtdProces"}),
                         [](const ::testing::TestParamInfo<Janela>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace ativacaotest

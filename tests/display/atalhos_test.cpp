// The access keys of the window in front of the data-entry frame, pressed with Alt on a real
// display: a button of that window owning the letter is pressed, as a click presses it, even where
// the frame's menu "&Arquivo" shares the letter; the menu keeps its key where no button of the
// window in front that can be pressed owns the letter. Each window is reached from the chooser
// through the buttons the user clicks, on a memorial whose every section holds a row.
#include "app/forms.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "tests/display/moldura.h"
#include "tests/menu/memoriais.h"
#include "tests/support/percurso.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>

namespace atalhostest {
namespace {

using testsupport::botao;
using testsupport::Caixas;
using testsupport::continuar;

using tela::kN;
using tela::kS;

// The windows of the frame on the screen, in load order.
QStringList visiveis() {
    QStringList v;
    for (const QString& nome : ui::Forms::loadedNames())
        if (ui::Form* f = ui::Forms::loaded(nome); f && f->isMdiChild() && f->Visible()) v << nome;
    return v;
}

// The buttons of a window that can be pressed by the access key Alt+`letra`.
QStringList donos(const QWidget* janela, Qt::Key letra) {
    QStringList d;
    for (const QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() &&
            QKeySequence::mnemonic(b->text()) == QKeySequence(QKeyCombination(Qt::AltModifier, letra)))
            d << b->objectName();
    return d;
}

using TeclaDeAcesso = tela::MemorialNaMoldura;

// ---------------------------------------------------------------- "&Alterar" in front

struct Alterar {
    const char* nome;
    QStringList passos;  // buttons clicked from the chooser to the window
    const char* janela;  // the window that has "&Alterar"
    const char* destino; // the window active once Alt+A has pressed it
    const char* foco;    // the control that then has the focus ("" not checked)
};
void PrintTo(const Alterar& a, std::ostream* os) {
    *os << a.nome;
}

class AltAComAlterar : public TeclaDeAcesso, public ::testing::WithParamInterface<Alterar> {};

// Alt+A, the letter of the frame's "&Arquivo" too, pressed once in a window with "&Alterar": the
// button is pressed as a click presses it. No menu opens and the chooser is not brought up.
TEST_P(AltAComAlterar, PressesAlterarAndOpensNoMenu) {
    const Alterar& c = GetParam();
    Caixas caixas;
    ui::Form* janela = tela::chegar(c.passos, QLatin1String(c.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(donos(janela, Qt::Key_A).size(), 1) << donos(janela, Qt::Key_A).join(u' ').toStdString();
    ASSERT_EQ(caixas.textos(), QStringList());

    tela::tecla(moldura, Qt::Key_A, Qt::AltModifier);
    // A pressed button shows itself down for a moment before it acts.
    const QString destino = QLatin1String(c.destino);
    const auto ativa = [] {
        ui::Form* f = ui::Forms::activeChild();
        return f ? f->formName() : QString();
    };
    (void)QTest::qWaitFor([&] { return ativa() == destino && (!*c.foco || tela::focado() == c.foco); },
                          tela::prazo(5000));
    tela::eventos();

    EXPECT_EQ(ativa(), destino) << "focus on " << tela::focado().toStdString();
    if (*c.foco) {
        EXPECT_EQ(tela::focado(), QLatin1String(c.foco));
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
    EXPECT_FALSE(moldura->zMenuArquivo->isVisible());
    EXPECT_FALSE(visiveis().contains(QStringLiteral("frmVTQ")))
        << "the chooser was brought up: " << visiveis().join(u' ').toStdString();
    EXPECT_EQ(caixas.textos(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, AltAComAlterar,
    ::testing::Values(
        Alterar{"Escolha", {}, "frmVTQ", "frmObjtv", ""},
        Alterar{"MateriasPrimas", continuar(1, {}), "frmMateriaPrimaConsl", "frmMateriaPrima", ""},
        Alterar{"Produtos", continuar(2, {}), "frmMateriaPrimaConsl", "frmMateriaPrima", ""},
        Alterar{"Maquinas", continuar(3, {}), "frmMaqnsEqptosConsl", "frmMaqnsEqptos", ""},
        Alterar{"Residuos", continuar(4, {}), "frmResduConsl", "frmResdu", ""},
        Alterar{"Combustiveis", continuar(5, {}), "frmCombustivelConsl", "frmCombustivel", ""},
        Alterar{"Ar", continuar(6, {}), "frmFontesPolucArConsl", "frmFontesPolucAr", ""},
        Alterar{"BalancoHidrico", continuar(7, {}), "frmBalancHidrc", "frmBalancHidrc", "txtqmedia"},
        Alterar{"Efluentes", continuar(8, {"optOperacao:0"}), "frminvntaguar", "frminvntagua", ""},
        Alterar{"Poluentes", continuar(8, {"optOperacao:1"}), "frminvntaguar", "frminvaguap", ""},
        Alterar{"Tratamentos", continuar(8, {"optOperacao:2"}), "frminvntaguar", "frminvttrat", ""},
        Alterar{"Entrega", continuar(9, {}), "frmEntrg", "frmEntrg", "txtDNOME"}),
    [](const ::testing::TestParamInfo<Alterar>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- no button in front owns A

struct SemDono {
    const char* nome;
    QStringList passos; // buttons clicked from the chooser to the window
    const char* janela; // the window in front, none of whose buttons that can be pressed owns A
};
void PrintTo(const SemDono& s, std::ostream* os) {
    *os << s.nome;
}

class AltASemDono : public TeclaDeAcesso, public ::testing::WithParamInterface<SemDono> {};

// Where no button of the window in front that can be pressed owns A (none has it, or "&Alterar"
// is disabled while a row is being altered), Alt+A opens the frame's "&Arquivo", which brings the
// chooser up.
TEST_P(AltASemDono, OpensTheFramesMenu) {
    const SemDono& c = GetParam();
    ui::Form* janela = tela::chegar(c.passos, QLatin1String(c.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(donos(janela, Qt::Key_A), QStringList());

    tela::tecla(moldura, Qt::Key_A, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return moldura->zMenuArquivo->isVisible(); }, tela::prazo(5000));

    EXPECT_EQ(QApplication::activePopupWidget(), moldura->zMenuArquivo);
    EXPECT_TRUE(visiveis().contains(QStringLiteral("frmVTQ"))) << visiveis().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, AltASemDono,
    ::testing::Values(SemDono{"EntradaDeMateriaPrima", continuar(1, {"cmdAlterar"}), "frmMateriaPrima"},
                      SemDono{"BalancoHidricoEmAlteracao", continuar(7, {"cmdAltrr"}), "frmBalancHidrc"},
                      SemDono{"EntregaEmAlteracao", continuar(9, {"cmdAlterar"}), "frmEntrg"}),
    [](const ::testing::TestParamInfo<SemDono>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace atalhostest

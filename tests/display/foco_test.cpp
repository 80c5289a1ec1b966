// Where the keys go once the control that had the focus is hidden or disabled while a box is up:
// to a control the user sees and can use, never to the hidden one. The main menu's export panel,
// hidden by the export while its boxes are up, and a window of its own for the platform's rule.
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "printout/frmImpVtq.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/percurso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace focotest {
namespace {

// ---------------------------------------------------------------- the main menu's export

class ExportacaoNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
        db->comoAsJanelas(123, 45);
        db->comoNaImportacao(123, 45);
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
    // A click on a row of the menu's memorial list.
    void clicarLinha(int linha) {
        ui::FlexGrid* g = menu->fgrVTQ;
        const QRect celula = g->visualRect(g->model()->index(linha, 1));
        QTest::mouseClick(tela::nativa(g), Qt::LeftButton, {},
                          tela::naJanela(g->viewport(), celula.center()));
        tela::eventos();
    }
    QByteArray conteudo() const {
        const QStringList arquivos = QDir(destino.path()).entryList(QDir::Files);
        if (arquivos.size() != 1) return "arquivos: " + arquivos.join(QLatin1Char(',')).toUtf8();
        QFile f(QDir(destino.path()).filePath(arquivos.first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ilegível");
    }
    QTemporaryDir destino;
};

// "Geração do Disquete", the memorial, OK, "Exportar" (OK on its notice, Não on the question);
// then "Impressão" and Enter on its list: the memorial is not exported again, and the list goes on
// to print it.
TEST_F(ExportacaoNaTela, EnterOnThePrintListAfterAnExportPressesNothingHidden) {
    tela::clicar(menu->Label12);
    ASSERT_TRUE(menu->Frame1->isVisible());
    clicarLinha(1);
    tela::clicar(menu->Command2);
    ASSERT_TRUE(menu->Picture6->isVisible());
    menu->Dir1->setPath(destino.path());
    {
        tela::CaixasNaTela caixas;
        tela::clicar(menu->cmdExportar);
        (void)QTest::qWaitFor([&] { return caixas.textos.size() >= 2 && !QApplication::activeModalWidget(); },
                              tela::prazo(10000));
        tela::eventos();
        ASSERT_EQ(caixas.textos,
                  (QStringList{QStringLiteral("Exportação Concluída."),
                               QStringLiteral("Deseja Imprimir o Formulário 'Solicitação de' ?")}));
    }
    ASSERT_TRUE(menu->Picture6->isHidden());
    const QByteArray exportado = conteudo();
    ASSERT_FALSE(exportado.isEmpty());
    ASSERT_FALSE(exportado.startsWith("arquivos: ")) << exportado.toStdString();
    ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));

    tela::clicar(menu->lblImpressao);
    ASSERT_TRUE(menu->Frame1->isVisible());
    {
        tela::CaixasNaTela caixas;
        tela::tecla(menu, Qt::Key_Return);
        tela::emDia();
        tela::eventos();
        EXPECT_EQ(caixas.textos, QStringList()) << "Enter pressed the hidden \"Exportar\"";
    }
    EXPECT_TRUE(conteudo() == exportado) << "the transfer file was written again";
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(!foco || (foco->isVisible() && foco->isEnabled())) << tela::focado().toStdString();
    EXPECT_TRUE(menu->Frame1->isVisible()) << "the print list was left";
    EXPECT_TRUE(menu->Picture6->isHidden());

    // The print goes on: the memorial chosen in the list, OK. What the pages say of the memorial
    // does not matter here: every notice is acknowledged.
    testsupport::Caixas avisos;
    clicarLinha(1);
    tela::clicar(menu->Command2);
    auto* visor = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    ASSERT_NE(visor, nullptr) << "the print did not start";
    EXPECT_TRUE(QTest::qWaitFor([&] { return visor->isVisible(); }, tela::prazo(5000)));
    EXPECT_TRUE(conteudo() == exportado) << "the transfer file was written again";
}

// ---------------------------------------------------------------- the platform's rule

// A window of its own: a box, a panel with a button and a box, and a box below; "Exportar" shows a box, hides
// or disables its panel (or itself) and shows another box, as the export does.
class Janela : public ui::Form {
  public:
    Janela() : ui::Form(QStringLiteral("janelaFoco")) {
        resize(420, 200);
        campo = new ui::TextBox(this, QStringLiteral("campo"));
        campo->setGeometry(10, 10, 150, 24);
        painel = new ui::PictureBox(this, QStringLiteral("painel"));
        painel->setGeometry(10, 60, 400, 60);
        exportar = new ui::CommandButton(painel, QStringLiteral("exportar"), QStringLiteral("&Exportar"));
        exportar->setGeometry(0, 0, 120, 30);
        // The window's Default and Cancel button: Enter and Escape anywhere press it.
        exportar->setDefault(true);
        exportar->setCancel(true);
        nota = new ui::TextBox(painel, QStringLiteral("nota"));
        nota->setGeometry(130, 0, 120, 24);
        fora = new ui::TextBox(this, QStringLiteral("fora"));
        fora->setGeometry(10, 140, 120, 24);
        connect(exportar, &ui::CommandButton::Click, this, [this] {
            ++pressoes;
            ui::MsgBox(QStringLiteral("Exportação Concluída."));
            esconder();
            ui::MsgBox(QStringLiteral("Outra?"), ui::vbYesNo);
        });
    }
    std::function<void()> esconder;
    ui::TextBox* campo;
    ui::PictureBox* painel;
    ui::CommandButton* exportar;
    ui::TextBox *nota, *fora;
    int pressoes = 0;
};

struct Ocultacao {
    const char* nome;
    void (*aplicar)(Janela*);
    const char* foco; // where the focus goes on
};
void PrintTo(const Ocultacao& o, std::ostream* os) {
    *os << o.nome;
}

class BotaoOculto : public ::testing::TestWithParam<Ocultacao> {};

// "Exportar" clicked: it hides or disables itself or its panel between its two boxes. Enter, Space,
// Escape and its access key then press nothing; the focus is on the next control of the window
// that can take it.
TEST_P(BotaoOculto, KeysNeverPressAHiddenOrDisabledButton) {
    Janela janela;
    janela.esconder = [&] { GetParam().aplicar(&janela); };
    janela.Show();
    ASSERT_NO_FATAL_FAILURE(tela::ativar(&janela));
    {
        tela::CaixasNaTela caixas;
        tela::clicar(janela.exportar);
        (void)QTest::qWaitFor([&] { return caixas.textos.size() >= 2 && !QApplication::activeModalWidget(); },
                              tela::prazo(10000));
        ASSERT_EQ(caixas.textos.size(), 2);
    }
    ASSERT_NO_FATAL_FAILURE(tela::ativar(&janela));
    ASSERT_EQ(janela.pressoes, 1);
    EXPECT_EQ(tela::focado(), QLatin1String(GetParam().foco));

    // A box a wrong press would show is answered, so that the test goes on.
    tela::CaixasNaTela caixas;
    tela::tecla(&janela, Qt::Key_Return);
    tela::tecla(&janela, Qt::Key_Space);
    tela::tecla(&janela, Qt::Key_Escape);
    tela::tecla(&janela, Qt::Key_E, Qt::AltModifier);
    tela::aposTeclaDeAcesso();
    EXPECT_EQ(janela.pressoes, 1);
    EXPECT_EQ(caixas.textos, QStringList());
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(foco->isVisible() && foco->isEnabled()) << tela::focado().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modos, BotaoOculto,
    ::testing::Values(
        Ocultacao{"PainelOculto", [](Janela* j) { j->painel->hide(); }, "fora"},
        Ocultacao{"BotaoOculto", [](Janela* j) { j->exportar->hide(); }, "nota"},
        Ocultacao{"PainelDesabilitado", [](Janela* j) { j->painel->setEnabled(false); }, "fora"},
        Ocultacao{"BotaoDesabilitado", [](Janela* j) { j->exportar->setEnabled(false); }, "nota"},
        // No other control can take the focus: the window itself takes it.
        Ocultacao{"NenhumOutro",
                  [](Janela* j) {
                      j->campo->hide();
                      j->fora->hide();
                      j->painel->hide();
                  },
                  "janelaFoco"}),
    [](const ::testing::TestParamInfo<Ocultacao>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace focotest

// A transfer file whose air process names an own material the file lacks, imported on the screen:
// the refusal says what in the file is refused and what it lacks, and that nothing was imported.
#include "tests/display/captura.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Prepares one memorial, company 350 with sequence 15, whose air process points at a material code
// set by hand, then shows the menu. The test writes its transfer file from this same database, so
// the rows must be altered before the file is generated.
class ImportacaoNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        // A fatal assertion inside a called function ends only that function; the wrapper stops
        // this one too, before db is used.
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        db->emTodasAsSecoes(350, 15, QStringLiteral("Metalúrgica Exemplo Ltda"));
        db->comoNaImportacao(350, 15);
        db->exec("UPDATE AR SET CMATRIPRIMA = 99990077 WHERE NMUNCP = 350", {});
        db->exec("UPDATE EMPRS SET CSITCA = 1 WHERE NMUNCP = 350", {});
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
};

TEST_F(ImportacaoNaTela, AFileNamingAMaterialItLacksIsRefusedInWordsAboutTheFile) {
    QTemporaryDir pasta;
    const QString nome = QStringLiteral("VTQ_1_5_METALURGICA_350015.TXT");
    // The file takes its content from the menu's own open database, so it carries the code
    // 99990077 set in SetUp.
    transfertest::gravar(pasta.path(), nome, transfer::Conteudo_Arquivo(*menu->mBanco, 350, 15));
    frmImportacao* dialogo = transfertest::abrirComPasta(*menu, pasta.path());
    ASSERT_NE(dialogo, nullptr);
    ASSERT_NO_FATAL_FAILURE(tela::ativar(dialogo));

    // The screen kept once the refusal is up.
    bool guardada = false;
    QTimer foto;
    QObject::connect(&foto, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Of the three expected texts only the refusal contains "No arquivo", so neither the
        // opening question nor the closing notice is captured; guardada keeps later ticks from
        // capturing again.
        if (guardada || !caixa || !caixa->isActiveWindow() || !caixa->text().contains(QStringLiteral("No arquivo")))
            return;
        tela::guardarTela(QStringLiteral("importacao-material-ausente"));
        guardada = true;
    });
    foto.start(20);
    tela::CaixasNaTela caixas({Qt::Key_S});
    tela::clicar(dialogo->cmdImprt);
    // Three texts alone are not enough: the last box must also have closed before the test goes
    // on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixas.textos.size() >= 3 && !QApplication::activeModalWidget(); },
                                tela::prazo(30000)))
        << caixas.textos.join(QStringLiteral(" | ")).toStdString();
    foto.stop();
    EXPECT_EQ(caixas.textos.join(QStringLiteral(" | ")).toStdString(),
              QStringLiteral("Continuar Importação? | O Arquivo %1 não pode ser importado. No arquivo, o processo "
                             "10101/1 da chaminé 1 (tabela AR) nomeia como material o código 99990077, que o "
                             "arquivo não traz (tabela MATRIPRIMAPRODT). | Nenhum memorial foi importado: o banco "
                             "de dados continua como estava.")
                  .arg(nome)
                  .toStdString());
    // Fails if no tick found the refusal active, which the text comparison alone would not reveal.
    EXPECT_TRUE(guardada);
}

} // namespace

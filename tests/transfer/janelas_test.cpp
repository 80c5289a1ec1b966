// A memorial filled through every data-entry window, with ordinary values, with the most every box
// takes and with the least the windows let through, is exported by "Geração do Disquete" and
// imported into a fresh database: the import accepts it, every table comes back as it was (but
// for what the file's format changes), and the memorial opens in every window and prints every
// page without a box of the central error handler.
#include "tests/transfer/janelas_fixture.h"

#include "platform/system.h"
#include "tests/transfer/transfer_fixture.h"

#include <optional>

using namespace janelastest;

namespace {

class JanelasTest : public ::testing::TestWithParam<Preenchimento> {
  protected:
    void SetUp() override {
        rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        abrirPrograma();
    }
    void TearDown() override {
        fecharPrograma();
        rt::setNow(QDateTime());
    }

    // The main menu over the program's folder, shown.
    void abrirPrograma() {
        resetGlobals();
        registerAllForms();
        menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        QApplication::processEvents();
    }
    void fecharPrograma() {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        resetGlobals();
        menu = nullptr;
    }

    testsupport::ProgramFolder pasta;
    Caixas caixas;
    F1_TelaPrincipal* menu = nullptr;
};

TEST_P(JanelasTest, AMemorialTheWindowsFillIsExportedImportedOpenedAndPrinted) {
    menu->Label3_Click(); // "Preenchimento do Memorial": the frame and its chooser
    ativar();
    ASSERT_EQ(ativa(), "frmVTQ");
    Janelas janelas(GetParam(), caixas);
    ASSERT_NO_FATAL_FAILURE(janelas.solicitacao());
    ASSERT_NO_FATAL_FAILURE(janelas.questionario());
    ASSERT_NO_FATAL_FAILURE(janelas.cadastro());
    ASSERT_NO_FATAL_FAILURE(janelas.materias(QStringLiteral("M")));
    ASSERT_NO_FATAL_FAILURE(janelas.materias(QStringLiteral("P")));
    ASSERT_NO_FATAL_FAILURE(janelas.maquinas());
    ASSERT_NO_FATAL_FAILURE(janelas.residuos());
    ASSERT_NO_FATAL_FAILURE(janelas.combustiveis());
    ASSERT_NO_FATAL_FAILURE(janelas.ar());
    ASSERT_NO_FATAL_FAILURE(janelas.balanco());
    ASSERT_NO_FATAL_FAILURE(janelas.efluentes());
    ASSERT_NO_FATAL_FAILURE(janelas.entrega());
    EXPECT_EQ(ativa(), "frmVTQ");
    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Preenchimentos, JanelasTest,
                         ::testing::Values(Preenchimento::Comum, Preenchimento::Maximo, Preenchimento::Minimo),
                         [](const auto& info) { return std::string(nome(info.param)); });

} // namespace

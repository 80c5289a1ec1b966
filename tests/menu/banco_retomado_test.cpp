// The program started on a database file it could not use (held by another program longer than it
// waits, missing, emptied, damaged): once the file is sound again (the other program let go, a
// good copy put in its folder), the next entry of the main menu that reads the memorials opens on
// it, with no restart and nothing said.
#include "app/forms.h"
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/flexgrid.h"
#include "tests/menu/bancos_inuteis.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using testsupport::MsgBoxRecorder;
using testsupport::OutroPrograma;

namespace {

// An entry of the main menu that reads the memorials, and whether what it opens is there, showing
// the one memorial of the file.
struct Entrada {
    const char* nome;
    std::function<void(F1_TelaPrincipal*)> abrir;
    std::function<bool(F1_TelaPrincipal*)> aberta;
};

bool listaDoMenu(F1_TelaPrincipal* menu, const char* titulo) {
    return menu->Frame1->isVisible() && menu->lblSelecioneVTQ->Caption() == QString::fromUtf8(titulo) &&
           menu->fgrVTQ->Rows() == 2 && menu->fgrVTQ->TextMatrix(1, 1) == QLatin1String("ALFA S/A");
}

const Entrada kEntradas[] = {
    {"Chooser", [](F1_TelaPrincipal* m) { m->Label3_Click(); },
     [](F1_TelaPrincipal*) {
         auto* escolha = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
         return escolha && escolha->Visible() && escolha->fgrVTQ->Rows() == 2;
     }},
    {"Export", [](F1_TelaPrincipal* m) { m->Label12_Click(); },
     [](F1_TelaPrincipal* m) { return listaDoMenu(m, "Selecione o VTQ a ser exportado"); }},
    {"Print", [](F1_TelaPrincipal* m) { m->lblImpressao_Click(); },
     [](F1_TelaPrincipal* m) { return listaDoMenu(m, "Selecione o VTQ a ser Impresso"); }},
    {"Import", [](F1_TelaPrincipal* m) { m->lblImprt_Click(); },
     [](F1_TelaPrincipal*) {
         const ui::Form* f = ui::Forms::loaded(QStringLiteral("frmImportacao"));
         return f && f->Visible();
     }},
};

void PrintTo(const Entrada& e, std::ostream* os) {
    *os << e.nome;
}

class BancoRetomado : public ::testing::TestWithParam<Entrada> {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        testsupport::Memoriais(dao::Database::Open(folder.databasePath())).memorial(123, 45, "ALFA S/A", 1);
        bom = menutest::conteudo(folder.databasePath());
    }
    void TearDown() override { fechar(); }
    void fechar() {
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
    }
    // Writes the good file over whatever is at its path (the same file when there is one).
    void devolver() {
        QFile f(folder.databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bom), bom.size());
    }

    testsupport::ProgramFolder folder;
    MsgBoxRecorder rec;
    QByteArray bom;
};

TEST_P(BancoRetomado, TheEntryOpensOnceTheFileIsSoundAgain) {
    const Entrada& entrada = GetParam();
    const QString arquivo = folder.databasePath();
    struct Estado {
        const char* nome;
        std::function<void()> estragar;
        QString palavras; // what the start says of it
    };
    std::optional<OutroPrograma> outro;
    const Estado estados[] = {
        {"held by another program",
         [&] { outro.emplace(arquivo, OutroPrograma::Exclusivo); },
         QStringLiteral("está sendo usado por outro programa")},
        {"missing", [&] { QFile::remove(arquivo); }, menutest::mensagem(menutest::kBancosInuteis[0], folder.path())},
        {"emptied", [&] { QFile::resize(arquivo, 0); }, menutest::mensagem(menutest::kBancosInuteis[1], folder.path())},
        {"its header damaged", [&] { menutest::escrever(arquivo, 0, QByteArray(16, 'x')); },
         menutest::mensagem(menutest::kBancosInuteis[2], folder.path())},
    };
    for (const Estado& e : estados) {
        SCOPED_TRACE(e.nome);
        e.estragar();
        rec.clear();
        rec.answer(ui::vbOK);
        auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        ASSERT_EQ(rec.prompts().size(), 1);
        EXPECT_TRUE(rec.prompts().first().contains(e.palavras)) << rec.prompts().first().toStdString();

        if (outro) {
            ASSERT_TRUE(outro->liberar());
            outro.reset();
        } else {
            devolver();
        }
        rec.clear();
        entrada.abrir(menu);
        QApplication::processEvents();
        EXPECT_TRUE(entrada.aberta(menu)) << "the entry did not open on the sound file";
        EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), "");
        fechar();
        devolver();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, BancoRetomado, ::testing::ValuesIn(kEntradas),
                         [](const ::testing::TestParamInfo<Entrada>& info) { return std::string(info.param.nome); });

} // namespace

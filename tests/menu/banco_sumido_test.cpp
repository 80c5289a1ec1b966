// The database file gone (removed, its folder unmounted) after a window that works on it opened:
// "Importar", "Exportar" and the print chosen from its list name the file and its folder in
// Portuguese, say that nothing was written, and write nothing. A copy put back is written.
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "tests/support/menu_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using vtq::Value;

namespace {

class BancoSumido : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu->Show();
        QApplication::processEvents();
        db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
        db->comoAsJanelas(123, 45);
        db->comoNaImportacao(123, 45);
    }
    // The export list opened, the memorial and the folder chosen.
    void abrirExportacao() {
        menu->Label12_Click();
        menu->fgrVTQ->setRow(1);
        menu->Command2_Click();
        menu->Dir1->setPath(pasta.path());
    }
    // The import opened over the folder, its files found.
    frmImportacao* abrirImportacao() {
        menu->lblImprt_Click();
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        QTimer::singleShot(0, [this] {
            auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
            dir->Dir1->setPath(pasta.path());
            dir->cmdProcr_Click();
        });
        dialogo->cmdProcr_Click();
        return dialogo;
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir pasta;
};

TEST_F(BancoSumido, ImportExportAndPrintNameTheMissingFileAndWriteNothing) {
    // A transfer file to import, written by an export while the file was there.
    abrirExportacao();
    rec.answer(ui::vbOK).answer(ui::vbNo);
    menu->cmdExportar_Click();
    menu->Command4_Click();
    const QStringList exportado = arquivos();
    ASSERT_EQ(exportado.size(), 1) << rec.prompts().join(QLatin1Char('\n')).toStdString();
    const QString aviso =
        QStringLiteral("O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na pasta %1. Nada foi "
                       "gravado. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia de segurança, "
                       "por exemplo).")
            .arg(QDir::toNativeSeparators(folder.path()));

    struct Caso {
        const char* janela;
        std::function<void()> abrir;
        std::function<void()> apertar; // "Importar" or "Exportar", the questions before it answered
    };
    frmImportacao* importacao = nullptr;
    const Caso casos[] = {
        {"the import", [&] { importacao = abrirImportacao(); },
         [&] {
             rec.answer(ui::vbYes); // "Continuar Importação?"
             rec.answer(ui::vbOK);
             importacao->cmdImprt_Click();
         }},
        {"the print list",
         [&] {
             menu->lblImpressao_Click();
             menu->fgrVTQ->setRow(1);
         },
         [&] {
             rec.answer(ui::vbOK);
             menu->Command2_Click();
         }},
        {"the export list",
         [&] {
             QFile::remove(pasta.filePath(exportado.first()));
             abrirExportacao();
         },
         [&] {
             rec.answer(ui::vbOK);
             menu->cmdExportar_Click();
         }},
    };
    const QByteArray banco = [&] {
        QFile f(folder.databasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.janela);
        {
            QFile f(folder.databasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(banco);
        }
        c.abrir();
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        rec.clear();
        c.apertar();
        EXPECT_TRUE(rec.prompts().contains(aviso)) << rec.prompts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(QFile::exists(folder.databasePath())) << "a database was made in its place";
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        ui::Forms::unload(QStringLiteral("frmImpVtq"));
        QApplication::processEvents();
        menu->Command4_Click();
    }
    EXPECT_TRUE(arquivos().isEmpty()) << "the export wrote a file";
}

// A copy of the file put back in place of the one the menu opened: the export list's judgment of
// the chosen memorial writes its status into that copy, saying nothing.
TEST_F(BancoSumido, TheExportListMarksTheMemorialInACopyPutBack) {
    db->exec("UPDATE EMPRS SET CSITCA = 0 WHERE NMUNCP = 123", {});
    menu->Label12_Click();
    const QByteArray copia = [&] {
        QFile f(folder.databasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    {
        QFile f(folder.databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }
    rec.clear();
    menu->fgrVTQ->setRow(1);
    menu->Command2_Click();
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(), "");
    auto banco = dao::Database::Open(folder.databasePath());
    EXPECT_EQ(banco->OpenRecordset(QStringLiteral("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 123")).Fields(0).toLongLong(),
              1);
    banco->Close();
    menu->Command4_Click();
}

} // namespace

// Another program holds the database (BEGIN EXCLUSIVE: not even read) when "Importar" is clicked:
// the import waits for it as a save does, with the same wait; let go within the wait, the folder
// is imported; held past it, the import says what a save says then and the database is as it was.
#include "platform/busywork.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/outro_programa.h"
#include "tests/transfer/transfer_fixture.h"

#include <QDir>
#include <QTemporaryDir>

using namespace transfertest;

namespace {

class BancoOcupado : public testsupport::MenuFixture {
  protected:
    void TearDown() override {
        ui::answerWhileDatabaseWaits(); // the program's own step of the wait, back
        MenuFixture::TearDown();
    }
    qint64 memoriais() {
        auto banco = dao::Database::Open(folder.databasePath());
        const qint64 n = banco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM EMPRS")).Fields(0).toLongLong();
        banco->Close();
        return n;
    }
};

TEST_F(BancoOcupado, TheImportWaitsForAnotherProgramAsASaveDoes) {
    QTemporaryDir pasta;
    for (int n = 1; n <= 2; ++n) {
        memorialCompleto(*db, n, 1, QStringLiteral("Empresa %1 Ltda").arg(n));
        gravar(pasta.path(), QStringLiteral("VTQ_%1_5_E_%1.TXT").arg(n), transfer::Conteudo_Arquivo(*menu->mBanco, n, 1));
    }
    db->memorial(9, 9, QStringLiteral("Só no banco"), 1);
    const QString ocupado = QStringLiteral("O banco de dados %1 está sendo usado por outro programa. Feche-o e tente "
                                           "de novo. Nada foi salvo.")
                                .arg(QDir::toNativeSeparators(QFileInfo(folder.databasePath()).absoluteFilePath()));
    struct Caso {
        const char* nome;
        int liberarAosMs; // when the other program lets go, by the import's own wait; -1 never
        QStringList caixas;
        qint64 memoriais;
    };
    const Caso casos[] = {
        {"held for longer than the wait", -1, {QStringLiteral("Continuar Importação?"), ocupado}, 3},
        {"held about a second", 1000,
         {QStringLiteral("Continuar Importação?"), QStringLiteral("Importação Concluída")}, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
        rec.clear();
        rec.answer(ui::vbYes).answer(ui::vbOK);
        {
            testsupport::OutroPrograma outro(folder.databasePath(), testsupport::OutroPrograma::Exclusivo);
            ASSERT_TRUE(outro.segura());
            dao::setLockWaitStep([&](int esperadoMs) {
                if (c.liberarAosMs >= 0 && esperadoMs >= c.liberarAosMs) outro.liberar();
            });
            dialogo->cmdImprt_Click();
            dao::setLockWaitStep({});
            EXPECT_GE(outro.esperas(), 1) << "the import did not wait for the file";
        }
        EXPECT_EQ(rec.prompts().join(QStringLiteral("\n")).toStdString(), c.caixas.join(QStringLiteral("\n")).toStdString());
        EXPECT_EQ(memoriais(), c.memoriais);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        QApplication::processEvents();
    }
}

} // namespace

// The database file removed while the import of a folder or the export works on it: before it
// commits, the work finds the file gone from its folder and says so in the words it uses for a file
// missing when it begins; nothing is reported done, no transfer file is left, and no database is
// made in the folder. A copy put back is imported into.
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace transfertest;

namespace {

constexpr int kArquivos = 20;

class BancoRemovido : public testsupport::MenuFixture {
  protected:
    void TearDown() override {
        transfer::setPausaExportacao({});
        transfer::setPausaImportacao({});
        MenuFixture::TearDown();
    }
    // What the import and the export say of a database file missing from its folder.
    QString aviso() const {
        return QStringLiteral("O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na pasta %1. "
                              "Nada foi gravado. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma "
                              "cópia de segurança, por exemplo).")
            .arg(QDir::toNativeSeparators(folder.path()));
    }
    void remover() {
        removido = QFile::remove(folder.databasePath());
        EXPECT_TRUE(removido);
    }
    QStringList naPastaDoPrograma() const {
        return QDir(folder.path()).entryList({QStringLiteral("VTQ.MDB*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir pasta; // the transfer files
    bool removido = false;
};

TEST_F(BancoRemovido, TheImportAndTheExportFindTheFileGoneBeforeTheyCommit) {
    // A folder of transfer files, one a memorial, written while the file was there; one memorial
    // to export.
    for (int n = 1; n <= kArquivos; ++n) {
        memorialCompleto(*db, n, 1, QStringLiteral("Empresa %1 Ltda").arg(n));
        gravar(pasta.path(), QStringLiteral("VTQ_%1_5_E_%1.TXT").arg(n), transfer::Conteudo_Arquivo(*menu->mBanco, n, 1));
    }
    db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
    db->comoAsJanelas(123, 45);
    db->comoNaImportacao(123, 45);
    const QByteArray copia = [&] {
        QFile f(folder.databasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QTemporaryDir destino;

    struct Caso {
        const char* trabalho;
        std::function<void()> removerDurante; // the file removed at a point of the work
        std::function<void()> fazer;          // the work, its questions answered
        QStringList perguntas;                // the questions asked before the notice
    };
    const Caso casos[] = {
        {"the import, at its tenth file",
         [&] {
             int arquivo = 0;
             transfer::setPausaImportacao([this, arquivo]() mutable {
                 if (++arquivo == kArquivos / 2) remover();
             });
         },
         [&] {
             rec.answer(ui::vbYes).answer(ui::vbOK);
             abrirComPasta(*menu, pasta.path())->cmdImprt_Click();
         },
         {QStringLiteral("Continuar Importação?")}},
        {"the export, after reading its memorial's company",
         [&] {
             transfer::setPausaExportacao([this](transfer::PontoExportacao ponto, const QString& tabela) {
                 if (ponto == transfer::PontoExportacao::TabelaLida && tabela == QLatin1String("EMPRS")) remover();
             });
         },
         [&] {
             gNmuncpExp = Value(QStringLiteral("123"));
             gNseqncExp = Value(QStringLiteral("45"));
             gDrazaosocilExp = Value(QStringLiteral("ALFA S/A"));
             rec.answer(ui::vbOK);
             EXPECT_FALSE(transfer::Exportar_Dados(destino.path(), nullptr, {}));
         },
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trabalho);
        removido = false;
        rec.clear();
        c.removerDurante();
        c.fazer();
        transfer::setPausaImportacao({});
        transfer::setPausaExportacao({});
        ASSERT_TRUE(removido) << "the work never reached the point";
        EXPECT_EQ(rec.prompts(), c.perguntas + QStringList{aviso()});
        EXPECT_EQ(naPastaDoPrograma(), QStringList()) << "a database was made in the folder";
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "a transfer file was left";
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        QApplication::processEvents();

        // A copy put back: the import writes into it.
        {
            QFile f(folder.databasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(copia);
        }
    }
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    abrirComPasta(*menu, pasta.path())->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Continuar Importação?"), QStringLiteral("Importação Concluída")}));
    auto banco = dao::Database::Open(folder.databasePath());
    EXPECT_EQ(banco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM EMPRS")).Fields(0).toLongLong(), kArquivos);
    banco->Close();
}

} // namespace

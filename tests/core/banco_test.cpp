// The program's database file: the start-up check knows every table of the shipped database, and
// a save tells a file gone from one that can only be read.
#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "tests/menu/memoriais.h"
#include "tests/support/file_permissions.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using testsupport::MsgBoxRecorder;

TEST(BancoTest, TheCheckKnowsEveryTableOfTheShippedDatabaseAndPassesIt) {
    testsupport::ProgramFolder folder;
    auto banco = dao::Database::Open(folder.databasePath());
    QSet<QString> noArquivo;
    for (dao::Recordset rs =
             banco->OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         !rs.EOF_(); rs.MoveNext())
        noArquivo.insert(rs.Fields(0).toString());
    const QStringList& lista = Tabelas_Programa();
    EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()), noArquivo);
    EXPECT_TRUE(Banco_Integro(*banco));
    banco->Execute(QStringLiteral("DROP TABLE SUGESTOES"));
    EXPECT_FALSE(Banco_Integro(*banco));
}

namespace {

constexpr int kN = 350, kS = 15;

// The program's database open as the data-entry frame holds it, with one memorial, and a save of
// its company name as a window makes it.
class BancoDaGravacao : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        dao::DBEngine().clearErrors();
        {
            auto banco = dao::Database::Open(pasta.databasePath());
            testsupport::Memoriais(banco).memorial(kN, kS, QStringLiteral("Alfa"), 1);
            banco->Close();
        }
        QFile f(pasta.databasePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        copia = f.readAll();
    }
    void TearDown() override {
        gBanco.reset();
        resetGlobals();
    }
    void abrir() {
        std::optional<dao::DaoError> falha;
        gBanco = Abrir_Banco_Programa(falha);
        ASSERT_TRUE(gBanco) << (falha ? falha->description.toStdString() : "");
    }
    bool salvar(const QString& nome) {
        return Executar_Transacao(
            [&] {
                Executar(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
                         {nome, kN, kS});
            },
            false);
    }
    // The company name the file at the program's path holds, read by a connection of its own.
    QString gravado() const {
        auto banco = dao::Database::Open(pasta.databasePath());
        const QString nome = banco->OpenRecordset(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ?"), {kN})
                                 .Fields(0)
                                 .toString();
        banco->Close();
        return nome;
    }
    QString nativa(const QString& caminho) const { return QDir::toNativeSeparators(caminho); }

    testsupport::ProgramFolder pasta;
    QByteArray copia; // the file as it was, to put back
    MsgBoxRecorder rec;
};

// The file removed, renamed, or its folder renamed under an open connection: a save says in words
// that the file is not in its folder and that nothing was written (an action that would write, at
// once), writes nothing anywhere and makes no file in its place. Once a copy of the file is in the folder again, the next save
// writes into it, through the same connection.
TEST_F(BancoDaGravacao, AFileGoneIsToldAsGoneAndTakenBackOnceItReturns) {
    const QString arquivo = pasta.databasePath();
    const QString outraPasta = pasta.path() + QStringLiteral("-movida");
    struct Caso {
        const char* nome;
        std::function<void()> sumir;
        QString onde; // where the file went ("" removed), to be found unwritten
    };
    const Caso casos[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(arquivo)); }, QString()},
        {"renamed", [&] { ASSERT_TRUE(QFile::rename(arquivo, arquivo + QStringLiteral(".bak"))); },
         arquivo + QStringLiteral(".bak")},
        {"folder renamed", [&] { ASSERT_TRUE(QDir().rename(pasta.path(), outraPasta)); },
         QDir(outraPasta).filePath(QStringLiteral("VTQ.MDB"))},
    };
    const QString sumido =
        QStringLiteral("O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na pasta %1. Nada foi "
                       "gravado. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia de segurança, "
                       "por exemplo) e salve de novo: o que foi digitado continua na janela.")
            .arg(nativa(pasta.path()));
    const QString pedido =
        QStringLiteral("Nenhum memorial pode ser excluído. O arquivo VTQ.MDB, o banco de dados deste programa, não foi "
                       "encontrado na pasta %1. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia "
                       "de segurança, por exemplo) e tente de novo.")
            .arg(nativa(pasta.path()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(abrir());
        ASSERT_NO_FATAL_FAILURE(c.sumir());
        // The chooser's "Excluir" says so at once.
        rec.clear();
        rec.answer(ui::vbOK);
        EXPECT_FALSE(Banco_Gravavel(*gBanco, QStringLiteral("Nenhum memorial pode ser excluído")));
        EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), pedido.toStdString());

        rec.clear();
        rec.answer(ui::vbOK);
        EXPECT_FALSE(salvar(QStringLiteral("Beta")));
        ASSERT_EQ(rec.shown().size(), 1);
        EXPECT_EQ(rec.shown()[0].prompt.toStdString(), sumido.toStdString());
        EXPECT_EQ(rec.shown()[0].title, QStringLiteral("VTQ"));
        EXPECT_EQ(rec.shown()[0].style, ui::vbExclamation);
        EXPECT_FALSE(QFileInfo::exists(arquivo)) << "a file was made in its place";
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        if (!c.onde.isEmpty()) {
            QFile f(c.onde);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == copia) << "the file was written where it went";
        }

        // A copy put back in the folder: the same connection writes into it.
        QDir().mkpath(pasta.path());
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(copia);
        }
        rec.clear();
        EXPECT_TRUE(salvar(QStringLiteral("Beta"))) << rec.prompts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(rec.prompts().isEmpty());
        EXPECT_EQ(gravado().toStdString(), "Beta");

        gBanco.reset();
        QFile::remove(arquivo + QStringLiteral(".bak"));
        if (QFileInfo::exists(outraPasta)) QDir(outraPasta).removeRecursively();
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(copia);
        }
    }
}

// What is put back in place of a file gone is checked whole before it is written: a file that is
// not the program's database is told as such and never written; a sound copy put after it is.
TEST_F(BancoDaGravacao, AFilePutBackIsWrittenOnlyWhenItIsTheProgramsDatabase) {
    const QString arquivo = pasta.databasePath();
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_TRUE(QFile::remove(arquivo));
    const QByteArray outro = QByteArray("isto não é um banco de dados. ").repeated(200);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(outro);
    }
    rec.answer(ui::vbOK);
    EXPECT_FALSE(salvar(QStringLiteral("Beta")));
    EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(),
              QStringLiteral("O arquivo VTQ.MDB da pasta %1 está danificado ou não é o banco de dados deste programa. "
                             "Nada foi gravado. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia "
                             "de segurança, por exemplo) e salve de novo: o que foi digitado continua na janela.")
                  .arg(nativa(pasta.path()))
                  .toStdString());
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), outro);
    }

    ASSERT_TRUE(QFile::remove(arquivo));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }
    rec.clear();
    EXPECT_TRUE(salvar(QStringLiteral("Beta"))) << rec.prompts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(gravado().toStdString(), "Beta");
    dao::Database::ForgetReadOnly();
}

// A file or folder that can only be read is told as such, not as a file gone.
TEST_F(BancoDaGravacao, AReadOnlyFileIsStillToldAsReadOnly) {
    const QString naoGravavel =
        QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente leitura). Nada "
                       "foi salvo.")
            .arg(nativa(pasta.databasePath()));
    for (const bool naPasta : {false, true}) {
        SCOPED_TRACE(naPasta ? "folder" : "file");
        testsupport::ReadOnlyPath somenteLeitura(naPasta ? pasta.path() : pasta.databasePath());
        ASSERT_NO_FATAL_FAILURE(abrir());
        rec.clear();
        rec.answer(ui::vbOK);
        EXPECT_FALSE(salvar(QStringLiteral("Beta")));
        EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), naoGravavel.toStdString());
        gBanco.reset();
    }
    EXPECT_EQ(gravado().toStdString(), "Alfa");
}

} // namespace

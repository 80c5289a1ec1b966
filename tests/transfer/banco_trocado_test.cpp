// The database file replaced (renamed, another file put at its name) or removed while the import
// or the export commits into it, through the works' own points right before and right after their
// commit: the work never says it is done; it says that the folder's VTQ.MDB changed during the work
// and whether what it wrote went into the file that left the folder, and what to do. What each file
// holds is what the words say.
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace transfertest;

namespace {

enum class Trabalho { Importacao, Exportacao };
enum class Troca { Substituido, Removido };

struct Caso {
    const char* nome;
    Trabalho trabalho;
    bool depoisDoCommit;
    Troca troca;
    const char* palavras; // the end of the notice, after the sentence naming the file and the work
    const char* antigo;   // what the file that left the folder holds (its memorials, their status)
    const char* naPasta;  // what the folder's VTQ.MDB holds then
};

const Caso kCasos[] = {
    {"import, replaced before its commit", Trabalho::Importacao, false, Troca::Substituido,
     " Nenhum memorial foi importado. Coloque nessa pasta o VTQ.MDB em que os memoriais devem ser gravados e "
     "importe os arquivos de novo.",
     "1/1:1 2/1:1 3/1:1 9/9:1 123/45:1", ""},
    {"import, replaced after its commit", Trabalho::Importacao, true, Troca::Substituido,
     " Os memoriais foram gravados no arquivo que estava na pasta quando a importação começou, e o banco de dados "
     "da pasta não contém os memoriais importados. Coloque nessa pasta o VTQ.MDB em que os memoriais devem ser "
     "gravados e importe os arquivos de novo.",
     "1/1:0 2/1:0 3/1:0", ""},
    {"import, removed after its commit", Trabalho::Importacao, true, Troca::Removido,
     " Os memoriais foram gravados no arquivo que estava na pasta quando a importação começou, e o banco de dados "
     "da pasta não contém os memoriais importados. Coloque nessa pasta o VTQ.MDB em que os memoriais devem ser "
     "gravados e importe os arquivos de novo.",
     "sem arquivo", "sem arquivo"},
    {"export, replaced before its commit", Trabalho::Exportacao, false, Troca::Substituido,
     " O memorial não foi marcado como exportado. Coloque nessa pasta o VTQ.MDB correto e exporte o memorial "
     "novamente.",
     "1/1:1 2/1:1 3/1:1 9/9:1 123/45:1", ""},
    {"export, replaced after its commit", Trabalho::Exportacao, true, Troca::Substituido,
     " O memorial foi marcado como exportado no arquivo que estava na pasta quando a exportação começou, e o banco "
     "de dados da pasta não tem essa marca. Coloque nessa pasta o VTQ.MDB correto e exporte o memorial novamente.",
     "1/1:1 2/1:1 3/1:1 9/9:1 123/45:2", ""},
};

class BancoTrocado : public testsupport::MenuFixture {
  protected:
    void TearDown() override {
        transfer::setPausaConclusao({});
        transfer::setPausaExportacao({});
        MenuFixture::TearDown();
    }
    QString antigo() const { return QDir(folder.path()).filePath(QStringLiteral("VTQ_antigo.MDB")); }
    // The folder's file renamed and an empty database put at its name, or the file removed.
    void trocar(Troca t) {
        if (t == Troca::Removido) {
            EXPECT_TRUE(QFile::remove(folder.databasePath()));
        } else {
            EXPECT_TRUE(QFile::rename(folder.databasePath(), antigo()));
            EXPECT_TRUE(QFile::copy(testsupport::templateDatabase(), folder.databasePath()));
            QFile::setPermissions(folder.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
        }
        trocado = true;
    }
    // The memorials of a file with their status ("sem arquivo" for none there).
    static QString memoriais(const QString& arquivo) {
        if (!QFile::exists(arquivo)) return QStringLiteral("sem arquivo");
        auto banco = dao::Database::Open(arquivo);
        QStringList m;
        for (dao::Recordset rs = banco->OpenRecordset(
                 QStringLiteral("SELECT NMUNCP, NSEQNC, CSITCA FROM EMPRS ORDER BY NMUNCP, NSEQNC"));
             !rs.EOF_(); rs.MoveNext())
            m << QStringLiteral("%1/%2:%3").arg(rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString());
        banco->Close();
        return m.join(QLatin1Char(' '));
    }

    bool trocado = false;
};

TEST_F(BancoTrocado, TheWorkSaysTheFolderDatabaseChangedWhileItCommittedAndNeverThatItIsDone) {
    QTemporaryDir pasta, destino;
    for (int n = 1; n <= 3; ++n) {
        memorialCompleto(*db, n, 1, QStringLiteral("Empresa %1 Ltda").arg(n));
        gravar(pasta.path(), QStringLiteral("VTQ_%1_5_E_%1.TXT").arg(n), transfer::Conteudo_Arquivo(*menu->mBanco, n, 1));
    }
    db->memorial(9, 9, QStringLiteral("Só no banco"), 1);
    db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
    db->comoAsJanelas(123, 45);
    db->comoNaImportacao(123, 45);
    db->exec("UPDATE EMPRS SET CSITCA = 1", {});
    ASSERT_EQ(memoriais(folder.databasePath()), QStringLiteral("1/1:1 2/1:1 3/1:1 9/9:1 123/45:1"));
    const QByteArray inicial = ler(folder.databasePath());

    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // The folder as it was before the cases.
        QFile::remove(antigo());
        QFile::remove(folder.databasePath());
        gravar(folder.path(), QStringLiteral("VTQ.MDB"), inicial);
        for (const QString& f : QDir(destino.path()).entryList(QDir::Files))
            QFile::remove(QDir(destino.path()).filePath(f));
        trocado = false;
        rec.clear();

        QStringList perguntas;
        QString trabalho;
        if (c.trabalho == Trabalho::Importacao) {
            transfer::setPausaConclusao([&](transfer::PontoConclusao p) {
                if (p == (c.depoisDoCommit ? transfer::PontoConclusao::DepoisDoCommit
                                           : transfer::PontoConclusao::AntesDoCommit))
                    trocar(c.troca);
            });
            rec.answer(ui::vbYes).answer(ui::vbOK);
            abrirComPasta(*menu, pasta.path())->cmdImprt_Click();
            perguntas << QStringLiteral("Continuar Importação?");
            trabalho = QStringLiteral("a importação");
        } else {
            transfer::setPausaExportacao([&](transfer::PontoExportacao p, const QString&) {
                if (p == (c.depoisDoCommit ? transfer::PontoExportacao::MarcaDepoisDoCommit
                                           : transfer::PontoExportacao::MarcaAntesDoCommit))
                    trocar(c.troca);
            });
            gNmuncpExp = Value(QStringLiteral("123"));
            gNseqncExp = Value(QStringLiteral("45"));
            gDrazaosocilExp = Value(QStringLiteral("ALFA S/A"));
            rec.answer(ui::vbOK);
            EXPECT_FALSE(transfer::Exportar_Dados(destino.path(), nullptr, {}));
            EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1) << "the transfer file is not in its place";
            perguntas << QStringLiteral("O arquivo de transferência foi gravado na pasta escolhida. ");
            trabalho = QStringLiteral("a exportação");
        }
        transfer::setPausaConclusao({});
        transfer::setPausaExportacao({});
        ASSERT_TRUE(trocado) << "the work never reached the point";
        const QString aviso = QStringLiteral("O arquivo VTQ.MDB da pasta %1 foi substituído, renomeado ou removido "
                                             "durante %2.")
                                  .arg(QDir::toNativeSeparators(folder.path()), trabalho) +
                              QString::fromUtf8(c.palavras);
        QStringList esperadas = perguntas;
        if (c.trabalho == Trabalho::Exportacao) esperadas = {perguntas.first() + aviso};
        else esperadas << aviso;
        EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(memoriais(antigo()).toStdString(), std::string(c.antigo)) << "the file that left the folder";
        EXPECT_EQ(memoriais(folder.databasePath()).toStdString(), std::string(c.naPasta)) << "the folder's VTQ.MDB";
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        QApplication::processEvents();
    }
}

} // namespace

// The database file changed in its place under an open window (emptied, cut short, its header
// damaged, made read-only, or a read-only copy put in its place): "&Ok" tells it in the program's
// words, never the engine's, writes nothing and keeps the window with what was typed, as often as
// it is pressed; once a good file is back (copied over it, made writable) the next "&Ok" saves into
// it, with no window closed and no restart.
#include "tests/materials/materials_fixture.h"

#include "platform/msgbox.h"
#include "tests/support/file_permissions.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace materialstest {
namespace {

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

// Writes `bytes` over the file in its place (the same file, as a copy command writes it).
void escreverPorCima(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class BancoNoLugar : public MaterialsFixture {
  protected:
    // The machine of memorial 150/15 open in alteration, its quantity typed over.
    frmMaqnsEqptos* alterar(const QString& quantidade) {
        frmMaqnsEqptosConsl* l = abrirMaquinas();
        EXPECT_EQ(l->fgrMaqnaEqupm->Rows(), 2);
        l->fgrMaqnaEqupm->setRow(1);
        clicar(l->cmdAlterar);
        ativar();
        frmMaqnsEqptos* w = maquina();
        if (!w) return nullptr;
        focar(w->txtqFonte);
        w->txtqFonte->selectAll();
        digitar(quantidade);
        focar(w->txtdLocalResmd);
        return w;
    }
    // The machine's quantity in the file at the program's path, read by a connection of its own.
    Value gravada() const {
        auto banco = dao::Database::Open(folder.databasePath());
        const Value q = banco->OpenRecordset(QStringLiteral("SELECT QFONTE FROM MAQNAEQUPM WHERE NMUNCP=150"))
                            .Fields(0);
        banco->Close();
        return q;
    }
    QString nativa(const QString& caminho) const { return QDir::toNativeSeparators(caminho); }
};

TEST_F(BancoNoLugar, OkTellsTheFileInWordsKeepsTheWindowAndSavesOnceAGoodFileIsBack) {
    db->exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD, ISITCA) VALUES (150, 15, ?, 101001, 1, 2, 15, 3401, 3406, 'Galpão', '')",
             {kData});
    const QString arquivo = folder.databasePath();
    const QByteArray bom = conteudo(arquivo);
    const QString danificado =
        QStringLiteral("O arquivo VTQ.MDB da pasta %1 está danificado ou não é o banco de dados deste programa. "
                       "Nada foi gravado. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia de "
                       "segurança, por exemplo) e salve de novo: o que foi digitado continua na janela.")
            .arg(nativa(folder.path()));
    const QString somenteLeitura =
        QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente leitura). Nada "
                       "foi salvo.")
            .arg(nativa(arquivo));
    // Protections that outlive the step that made them: the restoring step ends them.
    std::unique_ptr<testsupport::ReadOnlyPath> protegido;
    struct Caso {
        const char* nome;
        std::function<void()> estragar; // the file changed under the open window
        QString palavras;               // what each "&Ok" says then
        std::function<void()> restaurar; // a good file back
    };
    const auto copiarPorCima = [&] { escreverPorCima(arquivo, bom); };
    const Caso casos[] = {
        {"emptied", [&] { ASSERT_TRUE(QFile::resize(arquivo, 0)); }, danificado, copiarPorCima},
        {"cut to half its size", [&] { ASSERT_TRUE(QFile::resize(arquivo, bom.size() / 2)); }, danificado,
         copiarPorCima},
        {"its header damaged", [&] { escreverPorCima(arquivo, QByteArray(16, 'x') + bom.mid(16)); }, danificado,
         copiarPorCima},
        {"made read-only", [&] { protegido = std::make_unique<testsupport::ReadOnlyPath>(arquivo); },
         somenteLeitura, [&] { protegido.reset(); }},
        {"a read-only copy put in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(arquivo));
             escreverPorCima(arquivo, bom);
             protegido = std::make_unique<testsupport::ReadOnlyPath>(arquivo);
         },
         somenteLeitura, [&] { protegido.reset(); }},
    };
    int quantidade = 3;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString digitada = QString::number(++quantidade);
        frmMaqnsEqptos* w = alterar(digitada);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->cmdOk->isEnabled());
        c.estragar();
        const QByteArray estragado = conteudo(arquivo);
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            rec.clear();
            rec.answer(ui::vbOK);
            clicar(w->cmdOk);
            EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), c.palavras.toStdString());
            EXPECT_EQ(maquina(), w) << "the window closed";
            EXPECT_EQ(w->txtqFonte->Text(), digitada) << "the typed quantity is gone";
            EXPECT_TRUE(w->cmdOk->isEnabled());
            EXPECT_TRUE(conteudo(arquivo) == estragado) << "the file was written";
            EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        }
        c.restaurar();
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
        EXPECT_EQ(gravada(), Value(digitada.toInt())) << "the next save did not reach the good file";
        fecharJanelas();
    }
}

// The file emptied in place under the machines list, then a good copy written over it (the same
// file, not removed first): while empty, a delete says so in words and deletes nothing; once the
// copy is there, going on and back shows its four machines, and a delete takes one of them.
TEST_F(BancoNoLugar, TheMachinesListTakesBackAGoodCopyWrittenOverTheEmptiedFile) {
    for (int item = 1; item <= 4; ++item)
        db->exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, CUNIDDMEDDA, "
                 "CUNIDDMEDDA1, ISITCA) VALUES (150, 15, ?, 101001, ?, 1, 3401, 3406, '')",
                 {kData, item});
    const QString arquivo = folder.databasePath();
    const QByteArray bom = conteudo(arquivo);
    frmMaqnsEqptosConsl* l = abrirMaquinas();
    ASSERT_EQ(l->fgrMaqnaEqupm->Rows(), 5);

    ASSERT_TRUE(QFile::resize(arquivo, 0));
    l->fgrMaqnaEqupm->setRow(1);
    rec.clear();
    rec.answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(),
              QStringLiteral("O arquivo VTQ.MDB da pasta %1 está danificado ou não é o banco de dados deste programa. "
                             "Nada será gravado nele. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma "
                             "cópia de segurança, por exemplo).")
                  .arg(nativa(folder.path()))
                  .toStdString());
    EXPECT_EQ(conteudo(arquivo), QByteArray()) << "the emptied file was written";

    escreverPorCima(arquivo, bom);
    rec.clear();
    ASSERT_TRUE(maquinas());
    clicar(maquinas()->cmdContinuar);
    ativar();
    ASSERT_TRUE(janela<ui::Form>("frmResduConsl"));
    clicar(janela<ui::Form>("frmResduConsl")->control<QAbstractButton>(QStringLiteral("cmdVoltar")));
    ativar();
    l = maquinas();
    ASSERT_TRUE(l) << rec.prompts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), "");
    ASSERT_EQ(l->fgrMaqnaEqupm->Rows(), 5) << "the list does not show the copy's four machines";

    l->fgrMaqnaEqupm->setRow(1);
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(), "Confirma a Exclusão? | Excluído com Sucesso");
    EXPECT_EQ(l->fgrMaqnaEqupm->Rows(), 4);
    auto banco = dao::Database::Open(arquivo);
    EXPECT_EQ(banco->OpenRecordset(QStringLiteral("SELECT count(*) FROM MAQNAEQUPM WHERE NMUNCP=150")).Fields(0),
              Value(3));
    banco->Close();
}

} // namespace
} // namespace materialstest

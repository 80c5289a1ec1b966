// An air process whose source or material is an own code that no row of its memorial holds (a
// machine or an item deleted by an older program, one of another memorial): the judge calls the
// memorial incomplete, naming the window, the process and the box, and the import refuses its
// file in the same words, the database as it was. A code the memorial holds, or a dictionary's,
// is no refusal. A storage row, which no window shows, naming an own item its file lacks is
// refused by the import too; the judge leaves it (no window could correct it, and the delete
// never leaves one). Every column of the schema that can name an own item is declared.
#include "core/completude.h"
#include "core/referencias.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"

#include <vector>

using namespace transfertest;

namespace {

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");
const QString kContinuar = QStringLiteral("Continuar Importação?");

struct Caso {
    const char* nome;
    std::vector<const char*> mudancas; // on the memorial's rows ("?": its key, and its date where AINFRM is)
    const char* caixa;                 // the box refused; nullptr: the memorial is "OK"
    const char* mensagem;              // the window's words
};

const Caso kCasos[] = {
    {"fonteDeNenhumEquipamento", {"UPDATE AR SET CFONTE=999001 WHERE NMUNCP=? AND NSEQNC=?"}, "Fonte",
     "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código 999001)"},
    {"materialDeNenhumItem", {"UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=? AND NSEQNC=?"}, "Material",
     "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990002)"},
    // Memorial 99/1 holds them: this memorial's file would not carry them.
    {"fonteDeOutroMemorial", {"UPDATE AR SET CFONTE=999002 WHERE NMUNCP=? AND NSEQNC=?"}, "Fonte",
     "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código 999002)"},
    {"materialDeOutroMemorial", {"UPDATE AR SET CMATRIPRIMA=99990003 WHERE NMUNCP=? AND NSEQNC=?"}, "Material",
     "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990003)"},
    {"fonteDoMemorial",
     {"INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
      "CUNIDDMEDDA1, DLOCALRESMD) VALUES (?,?,?,999001,1,'lixadeira orbital',1,3406,3406,'Galpão')",
      "UPDATE AR SET CFONTE=999001 WHERE NMUNCP=? AND NSEQNC=?"},
     nullptr, nullptr},
    {"produtoDoMemorial",
     {"INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
      "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,99990002,'P','peça própria',1,2103)",
      "UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=? AND NSEQNC=?"},
     nullptr, nullptr},
    {"fonteDoDicionarioSemEquipamento", {"UPDATE AR SET CFONTE=101002 WHERE NMUNCP=? AND NSEQNC=?"}, nullptr,
     nullptr},
};

class ReferenciasTest : public testsupport::MenuFixture {};

TEST_F(ReferenciasTest, ARowNamingAnOwnCodeNoRowHoldsIsIncompleteAndItsFileIsRefused) {
    const QDate data(2024, 3, 15);
    db->memorial(99, 1, QStringLiteral("Outra"), 0, 0, {}, data);
    db->exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (99,1,?,999002,1,'prensa própria',1,3406,3406,'Galpão')",
             {data});
    db->exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
             "QMATRIPRIMA, CUNIDDMEDDA) VALUES (99,1,?,99990003,'M','cal própria',1,2103)",
             {data});
    QTemporaryDir pasta;
    QStringList recusas;
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    int n = 10;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        ++n;
        db->emTodasAsSecoes(n, 1, QStringLiteral("Caso %1").arg(n), data);
        db->comoNaImportacao(n, 1);
        db->porMemorial(n, 1, data, c.mudancas);
        const QString recusa =
            c.caixa ? QStringLiteral(
                          "A janela \"Fontes de Poluição do Ar\" (processo 10101/1 da chaminé 1) não aceita "
                          "o valor de \"%1\": %2. Abra-a, exclua esse processo e inclua-o de novo com %3.")
                          .arg(QString::fromUtf8(c.caixa), QString::fromUtf8(c.mensagem),
                               qstrcmp(c.caixa, "Fonte") == 0 ? QStringLiteral("outra fonte")
                                                              : QStringLiteral("outro material"))
                    : QString();

        // The judge: the status, and the window, the process and the box named.
        EXPECT_EQ(Julgar_Memorial(*menu->mBanco, n, 1).join(QLatin1Char('\n')).toStdString(), recusa.toStdString());
        EXPECT_EQ(db->situacao(n, 1), Value(c.caixa ? 0 : 1));

        // The import's reading of its file, written as the export writes it (marked complete).
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {n, 1});
        const QByteArray bytes = transfer::Conteudo_Arquivo(*menu->mBanco, n, 1);
        const transfer::ArquivoLido lido = transfer::lerArquivo(bytes, defs);
        if (!c.caixa) {
            EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
                << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
            continue;
        }
        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_EQ(lido.motivo.toStdString(), recusa.toStdString());
        const QString nome = QStringLiteral("VTQ_1_5_%1.TXT").arg(n);
        gravar(pasta.path(), nome, bytes);
        recusas << QStringLiteral("O Arquivo %1 não pode ser importado. %2").arg(nome, recusa);
    }

    // The import of the refused files: each refused in the window's words, nothing imported.
    menu->Show();
    QApplication::processEvents();
    rec.clear();
    const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
    frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
    rec.answer(ui::vbYes);
    for (int i = 0; i <= recusas.size(); ++i)
        rec.answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              (QStringList{kContinuar} + recusas + QStringList{kNenhum}).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(conteudo(*menu->mBanco) == antes) << "the database changed";
}

} // namespace

namespace {

// The storage rows of a file (no window shows them): one naming an own raw material or product
// that the file does not carry is refused, in words that name the table; the judge does not count
// them.
TEST_F(ReferenciasTest, AStorageRowNamingAnOwnItemItsFileLacksIsRefused) {
    const QDate data(2024, 3, 15);
    const char* const kEstocagem =
        "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
        "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,99990002,'P',1,1,500,2103,'A')";
    const char* const kRecusa = "Um registro de estocagem (tabela MATRIPRIMAPRODTESTCG) não é aceito: Item não "
                                "Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990002).";
    const Caso casos[] = {
        {"estocagemDeProdutoAusente", {kEstocagem}, "", kRecusa},
        // The code is held, by a raw material: the storage names a product.
        {"estocagemDeProdutoQueSoEMateriaPrima",
         {"INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
          "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,99990002,'M','peça própria',1,2103)",
          kEstocagem},
         "", kRecusa},
        {"estocagemDoProdutoDoMemorial",
         {"INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
          "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,99990002,'P','peça própria',1,2103)",
          kEstocagem},
         nullptr, nullptr},
    };
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    int n = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        db->emTodasAsSecoes(n, 1, QStringLiteral("Caso %1").arg(n), data);
        db->comoNaImportacao(n, 1);
        db->porMemorial(n, 1, data, c.mudancas);
        EXPECT_EQ(Julgar_Memorial(*menu->mBanco, n, 1).join(QLatin1Char('\n')).toStdString(), "");
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {n, 1});
        const transfer::ArquivoLido lido =
            transfer::lerArquivo(transfer::Conteudo_Arquivo(*menu->mBanco, n, 1), defs);
        EXPECT_EQ(lido.veredito, c.caixa ? transfer::ArquivoLido::NaoAceito : transfer::ArquivoLido::Aceito)
            << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
        EXPECT_EQ(lido.motivo.toStdString(), c.mensagem ? c.mensagem : "");
    }
}

// Every column of the schema that can hold an own code of an item the user deletes (a column of
// the name of that item's code column, outside the dictionaries) is the item's own, a detail row's
// that its FOREIGN KEY ... ON DELETE CASCADE deletes with a row already covered, or declared in
// core/referencias: no delete can leave a row naming what no row holds.
TEST_F(ReferenciasTest, EveryColumnThatCanNameAnOwnItemIsDeclared) {
    dao::Database& banco = *menu->mBanco;
    // The own items and the rows that hold them.
    const QStringList proprios = {QStringLiteral("MAQNAEQUPM.CFONTE"), QStringLiteral("MATRIPRIMAPRODT.CMATRIPRIMA"),
                                  QStringLiteral("AR.NPROCS"),         QStringLiteral("COMBS.NCOMBS"),
                                  QStringLiteral("AGUA.NPROCS"),       QStringLiteral("AGUAPOLNT.NPOLNT"),
                                  QStringLiteral("AGUATRATM.NTRATM")};
    // Columns of those names whose codes are of a kind with no own items: the air's pollutants.
    const QSet<QString> outros = {QStringLiteral("ARCHAMNPOLNT.NPOLNT"), QStringLiteral("ARPOLNT.NPOLNT")};
    QSet<QString> cobertas(proprios.cbegin(), proprios.cend());
    QSet<QString> nomes;
    for (const QString& p : proprios)
        nomes << p.section(QLatin1Char('.'), 1);
    for (const referencias::Referencia& r : referencias::Todas())
        cobertas << QStringLiteral("%1.%2").arg(QLatin1String(r.tabela), QLatin1String(r.coluna));
    // The cascades: child column -> parent column, of every memorial table.
    struct Cascata {
        QString filha, mae;
    };
    QList<Cascata> cascatas;
    QStringList candidatas;
    for (const dao::TableDef& t : banco.TableDefs()) {
        if (t.name.startsWith(QLatin1String("DICNR"), Qt::CaseInsensitive)) continue;
        for (const dao::FieldDef& f : t.fields)
            if (nomes.contains(f.name.toUpper())) candidatas << t.name.toUpper() + QLatin1Char('.') + f.name.toUpper();
        dao::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?)"),
            {Value(t.name)}, dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            if (rs.Fields(3).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0)
                cascatas.append({t.name.toUpper() + QLatin1Char('.') + rs.Fields(1).toString().toUpper(),
                                 rs.Fields(0).toString().toUpper() + QLatin1Char('.') + rs.Fields(2).toString().toUpper()});
        rs.Close();
    }
    for (bool mais = true; mais;) {
        mais = false;
        for (const Cascata& c : cascatas)
            if (cobertas.contains(c.mae) && !cobertas.contains(c.filha)) {
                cobertas << c.filha;
                mais = true;
            }
    }
    QStringList faltando;
    for (const QString& c : candidatas)
        if (!cobertas.contains(c) && !outros.contains(c)) faltando << c;
    faltando.sort();
    EXPECT_EQ(faltando.join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_GE(candidatas.size(), 10) << "the schema's columns were not read";
}

} // namespace

// An air process whose source or material is an own code that no row of its memorial holds (a
// machine or an item deleted by an older program, one of another memorial): the judge calls the
// memorial incomplete, naming the window, the process and the box, and the import refuses its
// file in words about the file, the database as it was. A code the memorial holds, or a
// dictionary's, is no refusal. A storage row, which no window shows, names a raw material or
// product whatever its code: one naming a row its memorial or its file lacks is counted by the
// judge and refused by the import, on every road. Every column of the schema that names a row of
// another table is declared.
#include "core/caixas.h"
#include "core/completude.h"
#include "core/referencias.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"

#include <functional>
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

        // The import's reading of its file, written as the export writes it (marked complete):
        // the file's row, what it names and that the file lacks it.
        const QString doArquivo =
            c.caixa ? QStringLiteral("No arquivo, o processo 10101/1 da chaminé 1 (tabela AR) nomeia como %1 o "
                                     "código %2, que o arquivo não traz (tabela %3).")
                          .arg(qstrcmp(c.caixa, "Fonte") == 0 ? QStringLiteral("fonte") : QStringLiteral("material"),
                               QString::fromUtf8(c.mensagem).section(QStringLiteral("código "), 1).chopped(1),
                               qstrcmp(c.caixa, "Fonte") == 0 ? QStringLiteral("MAQNAEQUPM")
                                                              : QStringLiteral("MATRIPRIMAPRODT"))
                    : QString();
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {n, 1});
        const QByteArray bytes = transfer::Conteudo_Arquivo(*menu->mBanco, n, 1);
        const transfer::ArquivoLido lido = transfer::lerArquivo(bytes, defs);
        if (!c.caixa) {
            EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
                << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
            continue;
        }
        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_EQ(lido.motivo.toStdString(), doArquivo.toStdString());
        const QString nome = QStringLiteral("VTQ_1_5_%1.TXT").arg(n);
        gravar(pasta.path(), nome, bytes);
        recusas << QStringLiteral("O Arquivo %1 não pode ser importado. %2").arg(nome, doArquivo);
    }

    // The import of the refused files over the database that holds their memorials (each with a
    // process of that number): each refused in words about the file, nothing imported.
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

// The storage rows, which no window shows, in a memorial of the database and in its file: one
// naming a raw material or product its memorial lacks, of whatever code (the dictionary's or the
// user's own), is counted by the judge, and its file refused, in words that name the row's table
// and the row it names; one naming a row the memorial holds is neither. A noise row, which no file
// carries, is not counted.
struct Oculta {
    const char* nome;
    const char* linha;   // the row added ("?": its key and its date)
    const char* quem;    // the naming row, as the words say it; nullptr: the memorial is "OK"
    const char* nomeado; // the row it names
    const char* tabela;  // the naming row's table
    const char* referida;
};

TEST_F(ReferenciasTest, AStorageRowNamingARowTheMemorialLacksIsCountedAndItsFileRefused) {
    const QDate data(2024, 3, 15);
#define VTQ_ESTOCAGEM(item, tipo)                                                                                  \
    "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, CESTCGIDENT, " \
    "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?," item ",'" tipo "',1,1,500,2103,'A')"
    const Oculta casos[] = {
        {"estocagemDeProdutoProprioAusente", VTQ_ESTOCAGEM("99990002", "P"), "registro de estocagem",
         "o produto 99990002", "MATRIPRIMAPRODTESTCG", "MATRIPRIMAPRODT"},
        // The memorial holds the dictionary's product of that code, not its raw material.
        {"estocagemDeMateriaPrimaDoDicionarioAusente", VTQ_ESTOCAGEM("11010002", "M"), "registro de estocagem",
         "a matéria-prima 11010002", "MATRIPRIMAPRODTESTCG", "MATRIPRIMAPRODT"},
        {"estocagemDoProdutoDoMemorial", VTQ_ESTOCAGEM("11010002", "P"), nullptr, nullptr, nullptr, nullptr},
        // A noise row an older program left naming a machine's item the memorial lacks: no window,
        // printout or file shows it, and nothing asks the user to mend what he cannot see.
        {"ruidoDeUmItemAusente",
         "INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) VALUES "
         "(?,?,?,101001,2,85,'Galpão')",
         nullptr, nullptr, nullptr, nullptr},
    };
#undef VTQ_ESTOCAGEM
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    int n = 30;
    for (const Oculta& c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        db->emTodasAsSecoes(n, 1, QStringLiteral("Caso %1").arg(n), data);
        db->comoNaImportacao(n, 1);
        db->porMemorial(n, 1, data, std::span<const char* const>(&c.linha, 1));
        const QString judge =
            c.quem ? QStringLiteral("Um %1 deste memorial (tabela %2, que nenhuma janela mostra) nomeia %3, que o "
                                    "memorial não tem.")
                         .arg(QString::fromUtf8(c.quem), QLatin1String(c.tabela), QString::fromUtf8(c.nomeado))
                   : QString();
        const QString doArquivo =
            c.quem ? QStringLiteral("No arquivo, um %1 (tabela %2) nomeia %3, que o arquivo não traz (tabela %4).")
                         .arg(QString::fromUtf8(c.quem), QLatin1String(c.tabela), QString::fromUtf8(c.nomeado),
                              QLatin1String(c.referida))
                   : QString();
        EXPECT_EQ(Julgar_Memorial(*menu->mBanco, n, 1).join(QLatin1Char('\n')).toStdString(), judge.toStdString());
        EXPECT_EQ(db->situacao(n, 1), Value(c.quem ? 0 : 1));
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {n, 1});
        const transfer::ArquivoLido lido =
            transfer::lerArquivo(transfer::Conteudo_Arquivo(*menu->mBanco, n, 1), defs);
        EXPECT_EQ(lido.veredito, c.quem ? transfer::ArquivoLido::NaoAceito : transfer::ArquivoLido::Aceito)
            << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
        EXPECT_EQ(lido.motivo.toStdString(), doArquivo.toStdString());
    }
}

// A file on the short road (its request names a company situation), which carries the rows of
// the windows off its road as another program may write them: a row naming a row the file lacks
// is refused there as on the whole road, since the import replaces what the database held.
TEST_F(ReferenciasTest, AFileRowNamingARowTheFileLacksIsRefusedOnEveryRoad) {
    dao::Database& banco = *menu->mBanco;
    memorialDasJanelas(*db);
    numerar(banco);
    const QByteArray inteiro = transfer::Conteudo_Arquivo(banco, 350, kSequencia);
    const transfer::Definicoes defs = transfer::definicoesImportacao(banco);
    struct Caso {
        const char* nome;
        bool curta;
        std::function<void(Arquivo&)> mudar;
        const char* recusa; // nullptr: taken
    };
    const char* const kEstocagem = "No arquivo, um registro de estocagem (tabela MATRIPRIMAPRODTESTCG) nomeia a "
                                   "matéria-prima 99990001, que o arquivo não traz (tabela MATRIPRIMAPRODT).";
    // A storage row of the file's own product 99990001, as a raw material or as that product.
    const auto estocagem = [](const char* tipo) {
        return [tipo](Arquivo& a) {
            a.novaLinha(QStringLiteral("MATRIPRIMAPRODTESTCG"), QStringLiteral("MATRIPRIMAPRODT"),
                        {{QStringLiteral("CMATRIPRIMA"), QStringLiteral("99990001")},
                         {QStringLiteral("IMATRIPRIMAPRODT"), QString::fromLatin1(tipo)},
                         {QStringLiteral("CESTCG"), QStringLiteral("1")},
                         {QStringLiteral("CESTCGIDENT"), QStringLiteral("1")},
                         {QStringLiteral("QCAPCDNOMNL"), QStringLiteral("500")},
                         {QStringLiteral("IPOSCAESTCG"), QStringLiteral("A")}});
        };
    };
    const Caso casos[] = {
        {"estocagemDeMateriaPrimaAusenteNaEstradaCurta", true, estocagem("M"), kEstocagem},
        {"estocagemDeMateriaPrimaAusenteNaEstradaInteira", false, estocagem("M"), kEstocagem},
        {"estocagemDoProdutoNaEstradaCurta", true, estocagem("P"), nullptr},
        {"processoDeMaterialAusenteNaEstradaCurta", true,
         [](Arquivo& a) { a.trocar(QStringLiteral("AR"), QStringLiteral("CMATRIPRIMA"), QStringLiteral("99990077")); },
         "No arquivo, o processo 10101/1 da chaminé 1 (tabela AR) nomeia como material o código 99990077, que o "
         "arquivo não traz (tabela MATRIPRIMAPRODT)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo(inteiro, banco);
        if (c.curta)
            for (const Valor& v : kEstradaCurta)
                arquivo.trocar(QString::fromLatin1(v.tabela), QString::fromLatin1(v.coluna),
                               QString::fromLatin1(v.noArquivo));
        c.mudar(arquivo);
        const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo.bytes(), defs);
        EXPECT_EQ(lido.veredito, c.recusa ? transfer::ArquivoLido::NaoAceito : transfer::ArquivoLido::Aceito)
            << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
        EXPECT_EQ(lido.motivo.toStdString(), c.recusa ? c.recusa : "");
    }
}

// Every column of the schema that names a row of another memorial table is declared in
// core/referencias, with the rest of that row's key where the naming table holds it too, for the
// dictionary's codes as for the user's own. Read from the schema: a memorial table's item key is
// its primary key past the memorial's (NMUNCP, NSEQNC, AINFRM) and past the columns of its FOREIGN
// KEY ... ON DELETE CASCADE to a detail's parent (those rows go with it); another table holding
// the first column of that key (outside its own cascade) names such a row, unless it is the
// row's holder, or both name a dictionary's entry by it, as listed here.
TEST_F(ReferenciasTest, EveryColumnThatNamesARowOfAnotherTableIsDeclared) {
    dao::Database& banco = *menu->mBanco;
    const auto lista = [&](const QString& sql, const QString& tabela, const std::function<void(dao::Recordset&)>& f) {
        dao::Recordset rs = banco.OpenRecordset(sql, {Value(tabela)}, dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            f(rs);
        rs.Close();
    };
    struct Tabela {
        QStringList colunas, item;
        QSet<QString> cascata;
    };
    QMap<QString, Tabela> memorial;
    for (const dao::TableDef& t : banco.TableDefs()) {
        const QString nome = t.name.toUpper();
        if (nome.startsWith(QLatin1String("DICNR"))) continue;
        Tabela m;
        QMap<int, QString> chave;
        lista(QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), t.name, [&](dao::Recordset& rs) {
            const QString c = rs.Fields(0).toString().toUpper();
            m.colunas << c;
            if (rs.Fields(1).toLongLong() > 0) chave.insert(int(rs.Fields(1).toLongLong()), c);
        });
        if (!m.colunas.contains(QLatin1String("NMUNCP")) || !m.colunas.contains(QLatin1String("NSEQNC"))) continue;
        lista(QStringLiteral("SELECT \"table\", \"from\" FROM pragma_foreign_key_list(?)"), t.name,
              [&](dao::Recordset& rs) {
                  if (rs.Fields(0).toString().compare(QLatin1String("EMPRS"), Qt::CaseInsensitive) != 0)
                      m.cascata << rs.Fields(1).toString().toUpper();
              });
        for (const QString& c : std::as_const(chave))
            if (c != QLatin1String("NMUNCP") && c != QLatin1String("NSEQNC") && c != QLatin1String("AINFRM") &&
                !m.cascata.contains(c))
                m.item << c;
        memorial.insert(nome, m);
    }
    // What each naming column names: "TABELA.COLUNA[+IRMA]>NOMEADA".
    QSet<QString> nomeiam;
    QSet<QString> colunas; // "TABELA.COLUNA"
    for (auto h = memorial.cbegin(); h != memorial.cend(); ++h) {
        if (h->item.isEmpty()) continue;
        const QString codigo = h->item.first();
        const QString irma = h->item.value(1);
        for (auto n = memorial.cbegin(); n != memorial.cend(); ++n) {
            if (n.key() == h.key() || !n->colunas.contains(codigo) || n->cascata.contains(codigo)) continue;
            const QString coluna = n.key() + QLatin1Char('.') + codigo;
            colunas << coluna;
            nomeiam << coluna + (!irma.isEmpty() && n->colunas.contains(irma) ? QLatin1Char('+') + irma : QString()) +
                           QLatin1Char('>') + h.key();
        }
    }
    // The columns sharing a code's name that name no other row: the rows that hold the codes
    // others name, and the codes of a dictionary's entries.
    const QSet<QString> naoNomeiam = {
        QStringLiteral("MATRIPRIMAPRODT.CMATRIPRIMA"), QStringLiteral("MAQNAEQUPM.CFONTE"),
        QStringLiteral("AR.NPROCS"), QStringLiteral("AGUA.NPROCS"),
        // The pollutants of the air and the parameters of the water.
        QStringLiteral("ARCHAMNPOLNT.NPOLNT"), QStringLiteral("ARPOLNT.NPOLNT"), QStringLiteral("AGUAPOLNT.NPOLNT"),
        // The balance's lines: a complement may exist without the line of its code.
        QStringLiteral("AGUABALNCHIDRC.NRECRSHIDRC"), QStringLiteral("AGUABALNCCOMPM.NRECRSHIDRC"),
        // The kind of storage, and of control equipment.
        QStringLiteral("MATRIPRIMAPRODTESTCG.CESTCG"), QStringLiteral("RUIDOECP.NECP")};
    QSet<QString> declaradas;
    QStringList erradas;
    for (const referencias::Referencia& r : referencias::Todas()) {
        const QString coluna = QStringLiteral("%1.%2").arg(QLatin1String(r.tabela), QLatin1String(r.coluna)).toUpper();
        declaradas << coluna;
        // The relation as the schema shows it: the named table, and the rest of its key.
        const QString relacao = coluna + (r.tambem ? QLatin1Char('+') + QString::fromLatin1(r.tambem) : QString()) +
                                QLatin1Char('>') + QString::fromLatin1(r.referida);
        if (!nomeiam.contains(relacao)) erradas << relacao;
        // A row no window shows names a row whatever its code: the dictionary's too.
        if (!caixas::Da_Coluna(QLatin1String(r.tabela), QLatin1String(r.coluna)) && !r.faixa.contem(1))
            erradas << coluna + QStringLiteral(" only own codes");
        if (r.exportada != transfer::tabelas().contains(QString::fromLatin1(r.tabela)))
            erradas << coluna + QStringLiteral(" carried by the file: ") + (r.exportada ? "yes" : "no");
    }
    QStringList faltando;
    for (const QString& c : std::as_const(colunas))
        if (!declaradas.contains(c) && !naoNomeiam.contains(c)) faltando << c;
    faltando.sort();
    erradas.sort();
    EXPECT_EQ(faltando.join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(erradas.join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_GE(colunas.size(), 15) << "the schema's columns were not read";
}

} // namespace

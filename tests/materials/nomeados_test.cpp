// The machines, raw materials and products that other rows name (an air process's own source and
// material; the storage rows of an item and the noise rows of a machine's item, which no window
// shows, whatever its code): deleted in their own list as the user deletes, a row a process names
// is kept and the refusal says which process names it and where to change it; the rows no window shows go with it,
// and the words say so; a row nothing needs any more goes. After each delete a new own item is
// registered in the same window: it never takes a code a row names, so no row comes to name an
// item the user did not pick for it. The judgement that counts is the delete's own, on the file as
// it is when it writes: a process another program adds while the question is up, or one in a copy
// put in the file's place, refuses it too.
#include "tests/materials/materials_fixture.h"

#include "core/completude.h"
#include "platform/flexgrid.h"
#include "tests/support/outro_programa.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <vector>

namespace materialstest {
namespace {

const QString kConfirmaMaquina = QStringLiteral("Confirma a Exclusão?");
const QString kConfirmaMateria = QStringLiteral("Confirma Exclusão?");
const QString kExcluido = QStringLiteral("Excluído com Sucesso");

struct Caso {
    const char* nome;
    char lista;              // 'E' machines, 'M' raw materials, 'P' products
    qint64 codigo;           // the row deleted (item 1 of a machine)
    std::vector<const char*> antes; // run on the database first ("?" the date of the memorials)
    const char* recusa;      // the refusal; nullptr: the row is deleted
    const char* sucesso = nullptr; // the success words, when others than «Excluído com Sucesso»
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"maquinaFonteDeUmProcesso", 'E', 999001, {"UPDATE AR SET CFONTE=999001 WHERE NMUNCP=150"},
     "Este equipamento é usado como fonte do processo 10101/1 da chaminé 1, na janela \"Fontes de Poluição do "
     "Ar\". Exclua esse processo antes."},
    {"maquinaFonteDeDoisProcessos", 'E', 999001,
     {"UPDATE AR SET CFONTE=999001 WHERE NMUNCP=150",
      "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, "
      "QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) SELECT NMUNCP, NSEQNC, AINFRM, NPROCS, "
      "2, CFONTE, NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, "
      "CUNIDDMEDDA1 FROM AR WHERE NMUNCP=150"},
     "Este equipamento é usado como fonte de 2 processos, na janela \"Fontes de Poluição do Ar\": processo "
     "10101/1 da chaminé 1 e processo 10101/2 da chaminé 1. Exclua esses processos antes."},
    {"maquinaQueNenhumProcessoUsa", 'E', 999001, {}, nullptr},
    // The process keeps its source in the machine's other item.
    {"maquinaComOutroItemDoMesmoCodigo", 'E', 999001,
     {"UPDATE AR SET CFONTE=999001 WHERE NMUNCP=150",
      "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
      "CUNIDDMEDDA1, DLOCALRESMD) VALUES (150, 15, ?, 999001, 2, 'lixadeira orbital', 1, 3406, 3406, 'Pátio')"},
     nullptr},
    // Another memorial's process names the code without holding it (as an old database may): the
    // row of this memorial goes, and the code stays out of the new items' reach.
    {"maquinaCujoCodigoOutroMemorialCita", 'E', 999001,
     {"INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA, QDISTNRECPT) VALUES "
      "(151, 3, ?, 1, 12, 0.5, 1.5)",
      "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, "
      "QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) SELECT 151, 3, AINFRM, NPROCS, "
      "NPROCSIDENT, 999001, NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, "
      "QMATRIPRIMA, CUNIDDMEDDA1 FROM AR WHERE NMUNCP=150"},
     nullptr},
    {"materiaPrimaMaterialDeUmProcesso", 'M', 99990001, {"UPDATE AR SET CMATRIPRIMA=99990001 WHERE NMUNCP=150"},
     "Esta matéria-prima é usada como material do processo 10101/1 da chaminé 1, na janela \"Fontes de Poluição "
     "do Ar\". Exclua esse processo antes."},
    {"produtoMaterialDeUmProcesso", 'P', 99990002, {"UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=150"},
     "Este produto é usado como material do processo 10101/1 da chaminé 1, na janela \"Fontes de Poluição do "
     "Ar\". Exclua esse processo antes."},
    {"produtoQueNenhumProcessoUsa", 'P', 99990002, {}, nullptr},
    // The process keeps its material in the product of the same code.
    {"materiaPrimaDoCodigoDeUmProduto", 'M', 99990002,
     {"UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=150",
      "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
      "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 99990002, 'M', 'peça própria', 1, 2103)"},
     nullptr},
    // Rows no window shows go with the item they name.
    {"produtoDeUmaEstocagem", 'P', 99990002,
     {"INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 99990002, 'P', 1, 1, 500, 2103, 'A')"},
     nullptr, "Excluído com Sucesso. Também foi excluído 1 registro de estocagem deste item."},
    {"materiaPrimaDeDuasEstocagens", 'M', 99990001,
     {"INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 99990001, 'M', 1, 1, 500, 2103, 'A')",
      "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 99990001, 'M', 1, 2, 500, 2103, 'O')"},
     nullptr, "Excluído com Sucesso. Também foram excluídos 2 registros de estocagem deste item."},
    // The storage names the product of the code, which stays: the raw material of that code goes alone.
    {"materiaPrimaDoCodigoDeUmProdutoEstocado", 'M', 99990002,
     {"INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
      "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 99990002, 'M', 'peça própria', 1, 2103)",
      "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 99990002, 'P', 1, 1, 500, 2103, 'A')"},
     nullptr},
    // Another memorial's storage names the code without holding it (as an old database may): the
    // row of this memorial goes, and the code stays out of the new items' reach.
    {"produtoCujoCodigoOutroMemorialEstoca", 'P', 99990002,
     {"INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (151, 3, ?, 99990002, 'P', 1, 1, 500, 2103, 'A')"},
     nullptr},
    {"maquinaDeUmRuido", 'E', 999001,
     {"INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) VALUES "
      "(150, 15, ?, 999001, 1, 85, 'Galpão')",
      "INSERT INTO RUIDOECP (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, NECP, QECP) VALUES "
      "(150, 15, ?, 999001, 1, 1, 2)"},
     nullptr,
     "Excluído com Sucesso. Também foram excluídos 1 registro de ruído e 1 registro de controle de ruído deste "
     "item."},
    // A noise row names the machine's item: the item's goes with it, the other item's stays.
    {"maquinaDeUmRuidoComOutroItem", 'E', 999001,
     {"INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) VALUES "
      "(150, 15, ?, 999001, 1, 85, 'Galpão')",
      "INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) VALUES "
      "(150, 15, ?, 999001, 2, 70, 'Pátio')",
      "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
      "CUNIDDMEDDA1, DLOCALRESMD) VALUES (150, 15, ?, 999001, 2, 'lixadeira orbital', 1, 3406, 3406, 'Pátio')"},
     nullptr, "Excluído com Sucesso. Também foi excluído 1 registro de ruído deste item."},
    // The dictionary's items and machines are named as rows too: the rows no window shows go with
    // them. The process naming them keeps its dictionary's source and material.
    {"produtoDoDicionarioEstocado", 'P', 11010002,
     {"INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 11010002, 'P', 1, 1, 500, 2103, 'A')"},
     nullptr, "Excluído com Sucesso. Também foi excluído 1 registro de estocagem deste item."},
    {"materiaPrimaDoDicionarioEstocadaEMaterialDeUmProcesso", 'M', 11010001,
     {"INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
      "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (150, 15, ?, 11010001, 'M', 1, 1, 500, 2103, 'A')"},
     nullptr, "Excluído com Sucesso. Também foi excluído 1 registro de estocagem deste item."},
    {"maquinaDoDicionarioComRuidoEFonteDeUmProcesso", 'E', 101001,
     {"INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) VALUES "
      "(150, 15, ?, 101001, 1, 85, 'Galpão')",
      "INSERT INTO RUIDOECP (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, NECP, QECP) VALUES "
      "(150, 15, ?, 101001, 1, 1, 2)"},
     nullptr,
     "Excluído com Sucesso. Também foram excluídos 1 registro de ruído e 1 registro de controle de ruído deste "
     "item."},
};

class Nomeados : public MaterialsFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MaterialsFixture::SetUp());
        // Memorial 150/15 in every section, complete; its own machine and items beside the
        // dictionaries' (the one process of its stack names dictionary ones).
        db->limparPerguntas();
        db->pergunta(2, true, false, false);
        db->pergunta(3, false, true, false);
        db->pergunta(4, false, false, true);
        exec("UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST03=1, SQUEST04=1 WHERE NMUNCP=150");
        db->secoesComoAsJanelas(150, 15, kData);
        exec("UPDATE EMPRS SET CCEP=13460100 WHERE NMUNCP=150"); // a CEP of its municipality
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (150, 15, ?, 999001, 1, 'lixadeira orbital', 1, 3406, 3406, "
             "'Galpão')",
             {kData});
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
             "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 99990001, 'M', 'escória própria', 1, 2103), "
             "(150, 15, ?, 99990002, 'P', 'peça própria', 1, 2103)",
             {kData, kData});
    }

    // The memorial's status as the chooser shows it.
    static std::string situacao() {
        const Value v = ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=150 AND NSEQNC=15");
        return v.isEmptyOrNull() ? "Null" : std::to_string(v.toLongLong());
    }

    // The rows the schema shows can name a machine or a raw material or product: their table and
    // column, the table holding the code, its description, a column both match too, and the bound
    // above which a code must be held (a process's code of the dictionary, at or below it, is
    // described by the dictionary; 0: every code).
    struct Nomeia {
        const char* tabela;
        const char* coluna;
        const char* referida;
        const char* descricao;
        const char* tambem;
        qint64 dicionario;
    };
    static constexpr Nomeia kNomeiam[] = {
        {"AR", "CFONTE", "MAQNAEQUPM", "DFONTE", nullptr, 999000},
        {"AR", "CMATRIPRIMA", "MATRIPRIMAPRODT", "DMATRIPRIMA", nullptr, 99990000},
        {"MATRIPRIMAPRODTESTCG", "CMATRIPRIMA", "MATRIPRIMAPRODT", "DMATRIPRIMA", "IMATRIPRIMAPRODT", 0},
        {"RUIDO", "CFONTE", "MAQNAEQUPM", "DFONTE", "NFONTEIDENT", 0},
        {"RUIDOECP", "CFONTE", "MAQNAEQUPM", "DFONTE", "NFONTEIDENT", 0},
    };

    // What every row of the file that names another names: its table, its row, the code, and the
    // description the memorial's row holding it gives (empty for none; "-" when no row holds it;
    // "dicionário" for a process's code of the dictionary).
    static QSet<QString> nomeados() {
        QSet<QString> n;
        for (const Nomeia& r : kNomeiam) {
            const QString tambem =
                r.tambem ? QStringLiteral(" AND H.%1 = N.%1").arg(QLatin1String(r.tambem)) : QString();
            dao::Recordset rs = gBanco->OpenRecordset(
                QStringLiteral("SELECT '%1 ' || N.rowid || ' ' || N.NMUNCP || ' ' || N.%2 || '=' || CASE WHEN N.%2 <= "
                               "%6 THEN 'dicionário' ELSE COALESCE((SELECT COALESCE(H.%4, '') FROM %3 H WHERE "
                               "H.NMUNCP = N.NMUNCP AND H.NSEQNC = N.NSEQNC AND H.%2 = N.%2%5 LIMIT 1), '-') END "
                               "FROM %1 N")
                    .arg(QLatin1String(r.tabela), QLatin1String(r.coluna), QLatin1String(r.referida),
                         QLatin1String(r.descricao), tambem)
                    .arg(r.dicionario));
            for (; !rs.EOF_(); rs.MoveNext())
                n << rs.Fields(0).toString();
        }
        return n;
    }
    // What every naming row names afterwards is what it named before: a row may have gone (with
    // the item it named), none names another item or nothing where it named one.
    static std::string mudados(const QSet<QString>& antes) {
        QStringList m;
        for (const QString& e : nomeados())
            if (!antes.contains(e)) m << e;
        m.sort();
        return m.join(QStringLiteral(" | ")).toStdString();
    }

    // Selects the list's row of the code (a machine's item 1).
    static bool selecionar(ui::FlexGrid* g, qint64 codigo, bool maquina) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0).trimmed() == QString::number(codigo) &&
                (!maquina || g->TextMatrix(r, 1).trimmed() == QLatin1String("1"))) {
                g->setRow(r);
                return true;
            }
        return false;
    }
};

class NomeadosTest : public Nomeados, public ::testing::WithParamInterface<Caso> {};

TEST_P(NomeadosTest, ARowAProcessNamesIsKeptAndNoNewItemTakesItsCode) {
    const Caso& c = GetParam();
    for (const char* sql : c.antes) {
        const QString s = QString::fromUtf8(sql);
        exec(s, s.contains(QLatin1Char('?')) ? dao::Params{kData} : dao::Params{});
    }
    ASSERT_EQ(Julgar_Memorial(*gBanco, 150, 15).join('\n').toStdString(), "");
    ASSERT_EQ(situacao(), "1");
    const QString tabela = c.lista == 'E' ? QStringLiteral("MAQNAEQUPM") : QStringLiteral("MATRIPRIMAPRODT");
    const QString coluna = c.lista == 'E' ? QStringLiteral("CFONTE") : QStringLiteral("CMATRIPRIMA");
    const auto linhas = [&] {
        return contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NMUNCP=150").arg(tabela));
    };
    const int antes = linhas();
    const QSet<QString> nomeadosAntes = nomeados();

    // The delete, in the item's own list, as the user deletes (Yes to any question).
    ui::FlexGrid* grade = nullptr;
    QWidget* excluir = nullptr;
    QWidget* incluir = nullptr;
    if (c.lista == 'E') {
        frmMaqnsEqptosConsl* l = abrirMaquinas();
        ASSERT_NE(l, nullptr);
        grade = l->fgrMaqnaEqupm;
        excluir = l->cmdExcluir;
        incluir = l->cmdIncluir;
    } else {
        frmMateriaPrimaConsl* l = abrirLista(QString(QLatin1Char(c.lista)));
        ASSERT_NE(l, nullptr);
        grade = l->fgrProdt;
        excluir = l->cmdExcluir;
        incluir = l->cmdIncluir;
    }
    ASSERT_TRUE(selecionar(grade, c.codigo, c.lista == 'E'));
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(excluir);
    const QString confirma = c.lista == 'E' ? kConfirmaMaquina : kConfirmaMateria;
    if (c.recusa) {
        EXPECT_EQ(rec.prompts().join(QStringLiteral(" | ")).toStdString(), c.recusa);
        EXPECT_EQ(rec.shown().value(0).style, ui::vbCritical + ui::vbOKOnly);
        EXPECT_EQ(linhas(), antes);
    } else {
        const QString sucesso = c.sucesso ? QString::fromUtf8(c.sucesso) : kExcluido;
        EXPECT_EQ(rec.prompts().join(QStringLiteral(" | ")).toStdString(),
                  QStringList({confirma, sucesso}).join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(linhas(), antes - 1);
    }
    EXPECT_EQ(mudados(nomeadosAntes), "");
    EXPECT_EQ(situacao(), "1");
    EXPECT_EQ(Lacunas_Memorial(*gBanco, 150, 15).join('\n').toStdString(), "");

    // A new own item of the kind, registered in the same window from a keyword nothing has.
    clicar(incluir);
    ativar();
    qint64 novo = 0;
    if (c.lista == 'E') {
        frmMaqnsEqptos* w = maquina();
        ASSERT_NE(w, nullptr);
        clicar(w->OptPesquisa[1]);
        digitar(QStringLiteral("lixadeira angular"));
        rec.clear();
        rec.answer(ui::vbYes);
        enter();
        novo = w->txtcFonte->Text().toLongLong();
        w->txtqFonte->setText(QStringLiteral("1"));
        w->txtdLocalResmd->setText(QStringLiteral("Pátio"));
        rec.clear();
        rec.answer(ui::vbNo);
        clicar(w->cmdOk);
    } else {
        frmMateriaPrima* w = entrada();
        ASSERT_NE(w, nullptr);
        clicar(w->OptPesquisa[1]);
        digitar(QStringLiteral("granalha"));
        rec.clear();
        rec.answer(ui::vbYes);
        enter();
        novo = w->txtcMatriprima->Text().toLongLong();
        tecla(Qt::Key_Tab);
        digitar(QStringLiteral("2"));
        tecla(Qt::Key_Tab);
        digitar(QStringLiteral("tonelada"));
        enter();
        rec.clear();
        rec.answer(ui::vbNo);
        clicar(w->cmdOk);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NMUNCP=150 AND %2=?").arg(tabela, coluna),
                     {novo}),
              1)
        << "the new item is stored, code " << novo;
    for (const Nomeia& r : kNomeiam)
        if (tabela == QLatin1String(r.referida)) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(QLatin1String(r.tabela),
                                                                                     QLatin1String(r.coluna)),
                             {novo}),
                      0)
                << "code " << novo << " is one a row of " << r.tabela << " names";
        }
    EXPECT_EQ(mudados(nomeadosAntes), "");
    EXPECT_EQ(situacao(), "1");
}

// A process that comes to name the item between the question and the answer: added by another
// program while «Confirma a Exclusão?» is up, or held by a copy of the file (a backup restored) put
// in the file's place while the list is open. "Sim" is refused in the list's words, nothing deleted.
struct Tardio {
    const char* nome;
    char lista;               // 'E' machines, 'M' raw materials, 'P' products
    qint64 codigo;
    bool copia;               // the process is in a copy put in the file's place, else added meanwhile
    const char* processo;     // the process added, naming the item
    const char* recusa;
};

void PrintTo(const Tardio& c, std::ostream* os) {
    *os << c.nome;
}

// A second process of the stack, naming the item as its source or its material.
#define VTQ_SEGUNDO_PROCESSO(fonte, material)                                                                     \
    "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, "       \
    "QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) SELECT NMUNCP, NSEQNC, AINFRM, NPROCS, 2, " \
    fonte ", NCHAMNIDENT, QCAPCD, CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, " material ", QMATRIPRIMA, CUNIDDMEDDA1 " \
    "FROM AR WHERE NMUNCP=150"

const char* const kRecusaMaquina = "Este equipamento é usado como fonte do processo 10101/2 da chaminé 1, na janela "
                                   "\"Fontes de Poluição do Ar\". Exclua esse processo antes.";
const char* const kRecusaMateria = "Esta matéria-prima é usada como material do processo 10101/2 da chaminé 1, na "
                                   "janela \"Fontes de Poluição do Ar\". Exclua esse processo antes.";
const char* const kRecusaProduto = "Este produto é usado como material do processo 10101/2 da chaminé 1, na janela "
                                   "\"Fontes de Poluição do Ar\". Exclua esse processo antes.";

const Tardio kTardios[] = {
    {"maquinaNomeadaEnquantoPergunta", 'E', 999001, false, VTQ_SEGUNDO_PROCESSO("999001", "CMATRIPRIMA"),
     kRecusaMaquina},
    {"materiaPrimaNomeadaEnquantoPergunta", 'M', 99990001, false, VTQ_SEGUNDO_PROCESSO("CFONTE", "99990001"),
     kRecusaMateria},
    {"produtoNomeadoEnquantoPergunta", 'P', 99990002, false, VTQ_SEGUNDO_PROCESSO("CFONTE", "99990002"),
     kRecusaProduto},
    {"maquinaNomeadaNaCopia", 'E', 999001, true, VTQ_SEGUNDO_PROCESSO("999001", "CMATRIPRIMA"), kRecusaMaquina},
    {"materiaPrimaNomeadaNaCopia", 'M', 99990001, true, VTQ_SEGUNDO_PROCESSO("CFONTE", "99990001"),
     kRecusaMateria},
    {"produtoNomeadoNaCopia", 'P', 99990002, true, VTQ_SEGUNDO_PROCESSO("CFONTE", "99990002"), kRecusaProduto},
};

class NomeadoTarde : public Nomeados, public ::testing::WithParamInterface<Tardio> {};

TEST_P(NomeadoTarde, TheDeleteJudgesTheFileItWritesAndIsRefused) {
    const Tardio& c = GetParam();
    const QString arquivo = folder.databasePath();
    QTemporaryDir outra;
    const QString copia = QDir(outra.path()).filePath(QStringLiteral("VTQ.MDB"));
    const QString processo = QString::fromUtf8(c.processo);
    if (c.copia) {
        ASSERT_TRUE(QFile::copy(arquivo, copia));
        ASSERT_EQ(testsupport::OutroPrograma::gravar(copia, processo).toStdString(), "");
    }
    ui::FlexGrid* grade = nullptr;
    QWidget* excluir = nullptr;
    if (c.lista == 'E') {
        frmMaqnsEqptosConsl* l = abrirMaquinas();
        ASSERT_NE(l, nullptr);
        grade = l->fgrMaqnaEqupm;
        excluir = l->cmdExcluir;
    } else {
        frmMateriaPrimaConsl* l = abrirLista(QString(QLatin1Char(c.lista)));
        ASSERT_NE(l, nullptr);
        grade = l->fgrProdt;
        excluir = l->cmdExcluir;
    }
    ASSERT_TRUE(selecionar(grade, c.codigo, c.lista == 'E'));
    if (c.copia) {
        ASSERT_TRUE(QFile::rename(arquivo, arquivo + QStringLiteral(".velho")));
        ASSERT_TRUE(QFile::rename(copia, arquivo));
    }
    const QString tabela = c.lista == 'E' ? QStringLiteral("MAQNAEQUPM") : QStringLiteral("MATRIPRIMAPRODT");
    // The rows of the file at the program's path, read by a connection of its own.
    const auto linhas = [&] {
        auto banco = dao::Database::Open(arquivo);
        const qint64 n =
            banco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NMUNCP=150").arg(tabela)).Fields(0)
                .toLongLong();
        banco->Close();
        return n;
    };
    const qint64 antes = linhas();

    rec.clear();
    rec.onShown = [&](const testsupport::ShownBox& b) {
        if (!c.copia && b.prompt.startsWith(QStringLiteral("Confirma"))) {
            EXPECT_EQ(testsupport::OutroPrograma::gravar(arquivo, processo).toStdString(), "");
        }
    };
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(excluir);
    rec.onShown = nullptr;
    const QString confirma = c.lista == 'E' ? kConfirmaMaquina : kConfirmaMateria;
    EXPECT_EQ(rec.prompts().join(QStringLiteral(" | ")).toStdString(),
              (confirma + QStringLiteral(" | ") + QString::fromUtf8(c.recusa)).toStdString());
    EXPECT_EQ(rec.shown().value(1).style, ui::vbCritical + ui::vbOKOnly);
    EXPECT_EQ(rec.shown().value(1).title, rec.shown().value(0).title);
    EXPECT_EQ(linhas(), antes) << "a row was deleted";
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeadoTarde, ::testing::ValuesIn(kTardios),
                         [](const auto& info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(Casos, NomeadosTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace materialstest

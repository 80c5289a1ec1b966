// The user's own machines, raw materials and products that an air process names (its source, its
// material): deleted in their own list as the user deletes, a row named is kept and the refusal
// says which process names it and where to change it; a row no process needs any more goes. After
// each delete a new own item is registered in the same window: it never takes a code a process
// names, so no process comes to name an item the user did not pick for it.
#include "tests/materials/materials_fixture.h"

#include "core/completude.h"
#include "platform/flexgrid.h"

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
};

class NomeadosTest : public MaterialsFixture, public ::testing::WithParamInterface<Caso> {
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

    // What every process of the file names: its source and material, each with the description
    // the memorial's own row gives it ("-" when no row of the memorial holds it or has one).
    static std::string nomeados() {
        QStringList n;
        dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral(
            "SELECT AR.NMUNCP || ' ' || AR.NPROCS || '/' || AR.NPROCSIDENT || ' ' || AR.CFONTE || '=' || "
            "COALESCE((SELECT M.DFONTE FROM MAQNAEQUPM M WHERE M.NMUNCP=AR.NMUNCP AND M.NSEQNC=AR.NSEQNC AND "
            "M.CFONTE=AR.CFONTE LIMIT 1), '-') || ' ' || AR.CMATRIPRIMA || '=' || COALESCE((SELECT "
            "P.DMATRIPRIMA FROM MATRIPRIMAPRODT P WHERE P.NMUNCP=AR.NMUNCP AND P.NSEQNC=AR.NSEQNC AND "
            "P.CMATRIPRIMA=AR.CMATRIPRIMA LIMIT 1), '-') FROM AR ORDER BY AR.rowid"));
        for (; !rs.EOF_(); rs.MoveNext())
            n << rs.Fields(0).toString();
        return n.join(QStringLiteral(" | ")).toStdString();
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
    const std::string nomeadosAntes = nomeados();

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
        EXPECT_EQ(rec.prompts(), (QStringList{confirma, kExcluido})) << rec.prompts().join(" | ").toStdString();
        EXPECT_EQ(linhas(), antes - 1);
    }
    EXPECT_EQ(nomeados(), nomeadosAntes);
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
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AR WHERE %1=?").arg(coluna), {novo}), 0)
        << "code " << novo << " is one a process names";
    EXPECT_EQ(nomeados(), nomeadosAntes);
    EXPECT_EQ(situacao(), "1");
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeadosTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace materialstest

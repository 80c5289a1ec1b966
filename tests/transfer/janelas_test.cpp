// A memorial filled through every data-entry window, with ordinary values, with the most every box
// takes and with the least the windows let through, stores no text of blanks, and every window
// takes every row of it back unchanged ("Alterar", then "OK" with nothing changed: no refusal, no
// row changed). It is exported by "Geração do Disquete" and imported into a fresh database: the
// import accepts it, every table comes back as it was (but for what the file's format changes),
// every window takes every row of it back unchanged again, the memorial opens in every window and
// prints every page without a box of the central error handler, and its export is the first file
// byte for byte.
#include "tests/transfer/janelas_fixture.h"

#include "platform/system.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/regravacao.h"
#include "tests/transfer/transfer_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <optional>

using namespace janelastest;

namespace {

// Every row of the tables of the transfer file, each value with its storage class; with
// `comoOArquivo`, each value as the file carries it: a text without the blanks at its ends (a
// no-break space is a blank), and Null once nothing is left of it; a yes/no as 1 or 0.
QMap<QString, QStringList> tabelasDoArquivo(dao::Database& banco, bool comoOArquivo = false) {
    QMap<QString, QStringList> c;
    for (const QString& tabela : transfer::tabelas()) {
        QStringList valores;
        for (const dao::FieldDef& f : banco.GetTableDef(tabela).fields) {
            QString v = QStringLiteral("\"%1\"").arg(f.name);
            if (comoOArquivo && f.type == dao::FieldType::Boolean)
                v = QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN %1 <> 0 THEN 1 ELSE 0 END)").arg(v);
            else if (comoOArquivo)
                v = QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN NULLIF(TRIM(REPLACE(%1, char(160), ' "
                                   "'), ' '), '') "
                                   "ELSE %1 END)")
                        .arg(v);
            valores << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(v);
        }
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("SELECT ") + valores.join(QStringLiteral(" || '|' || ")) +
                                QStringLiteral(" FROM \"%1\" ORDER BY 1").arg(tabela));
        QStringList& linhas = c[tabela];
        for (; !rs.EOF_(); rs.MoveNext())
            linhas << rs.Fields(0).toString();
    }
    return c;
}

// The columns of the tables that hold a text of blanks (no-break spaces too) in some row.
QStringList textosEmBranco(dao::Database& banco, const QStringList& tabelas) {
    QStringList r;
    for (const QString& tabela : tabelas)
        for (const dao::FieldDef& f : banco.GetTableDef(tabela).fields) {
            dao::Recordset rs = banco.OpenRecordset(
                QStringLiteral("SELECT count(*) FROM \"%1\" WHERE typeof(\"%2\") = 'text' AND "
                               "TRIM(REPLACE(\"%2\", char(160), ' '), ' ') = ''")
                    .arg(tabela, f.name));
            if (rs.Fields(0).toLongLong() > 0) r << tabela + QLatin1Char('.') + f.name;
        }
    return r;
}

class JanelasTest : public ComPrograma<::testing::TestWithParam<Preenchimento>> {};

TEST_P(JanelasTest, AMemorialTheWindowsFillIsExportedImportedOpenedAndPrinted) {
    menu->Label3_Click(); // "Preenchimento do Memorial": the frame and its chooser
    ativar();
    ASSERT_EQ(ativa(), "frmVTQ");
    Janelas janelas(GetParam(), caixas);
    ASSERT_NO_FATAL_FAILURE(janelas.todas());
    EXPECT_EQ(ativa(), "frmVTQ");
    ASSERT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    testsupport::processEvents();

    // Every window stores an optional text left blank as Null, as the file carries it.
    EXPECT_EQ(textosEmBranco(*menu->mBanco, transfer::tabelas()).join(QLatin1Char(' ')).toStdString(), "");

    // Every table of the file holds the same rows in `agora` as in `esperado`.
    const auto mesmasTabelas = [](const QMap<QString, QStringList>& agora,
                                  const QMap<QString, QStringList>& esperado) {
        for (const QString& tabela : transfer::tabelas())
            EXPECT_EQ(agora[tabela].join(QLatin1Char('\n')).toStdString(),
                      esperado[tabela].join(QLatin1Char('\n')).toStdString())
                << tabela.toStdString();
    };
    // Every row of every window saved back unchanged: no box but a save's success, and no row of
    // the memorial changed.
    const auto regravarSemMudar = [&] {
        const QMap<QString, QStringList> antes = tabelasDoArquivo(*menu->mBanco);
        transfertest::CaixasDaRegravacao vistas;
        QStringList caminho;
        const QStringList feito = transfertest::regravar(*menu, vistas, caminho);
        EXPECT_EQ(caminho.join(QStringLiteral(" > ")).toStdString(),
                  "frmObjtv > frmQuest > frmVTQCadast > frmMateriaPrimaConsl > frmMateriaPrimaConsl > "
                  "frmMaqnsEqptosConsl > frmResduConsl > frmCombustivelConsl > frmFontesPolucArConsl > "
                  "frmBalancHidrc > frminvntaguar > frmEntrg > frmVTQ");
        QStringList recusas;
        for (const QString& f : feito) {
            const QString caixasDaLinha = f.mid(f.indexOf(QLatin1String(": ")) + 2);
            if (!caixasDaLinha.isEmpty() && !caixasDaLinha.startsWith(QLatin1String("Alterado com Sucesso")))
                recusas << f;
        }
        EXPECT_EQ(recusas.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(vistas.erros.isEmpty()) << vistas.erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(feito.size(), 14) << feito.join(QLatin1Char('\n')).toStdString();
        // Every parameter and every treatment of every discharge opened and saved.
        for (const auto& [grade, tabela] : {std::pair{"grdPolnt", "AGUAPOLNT"}, std::pair{"grdTratm", "AGUATRATM"}}) {
            dao::Recordset rs = menu->mBanco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
            const qint64 linhas = rs.Fields(0).toLongLong();
            rs.Close();
            EXPECT_GT(linhas, 0) << tabela;
            EXPECT_EQ(feito.filter(QStringLiteral(" %1 ").arg(QLatin1String(grade))).size(), linhas)
                << tabela << "\n" << feito.join(QLatin1Char('\n')).toStdString();
        }
        mesmasTabelas(tabelasDoArquivo(*menu->mBanco), antes);
    };
    {
        SCOPED_TRACE("preenchido pelas janelas");
        regravarSemMudar();
    }

    // "Geração do Disquete": the memorial chosen from the list, the file written into a folder.
    const auto exportar = [&](const QString& pasta) {
        menu->Label12_Click();
        int linha = 1;
        while (linha < menu->fgrVTQ->Rows() && menu->fgrVTQ->TextMatrix(linha, 0).toInt() != janelas.municipio())
            ++linha;
        ASSERT_LT(linha, menu->fgrVTQ->Rows());
        menu->fgrVTQ->setRow(linha);
        menu->Command2_Click();
        menu->Dir1->setPath(pasta);
        caixas.esperar(kExportada).esperar(kFormulario, ui::vbNo);
        menu->cmdExportar_Click();
        ASSERT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
        ASSERT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
    };
    const QMap<QString, QStringList> original = tabelasDoArquivo(*menu->mBanco, true);
    QTemporaryDir disquete;
    ASSERT_NO_FATAL_FAILURE(exportar(disquete.path()));

    // The file imported into a fresh database: a program folder of its own.
    fecharPrograma();
    testsupport::ProgramFolder nova;
    transfertest::copiarModelos(nova.path());
    abrirPrograma();
    frmImportacao* dialogo = transfertest::abrirComPasta(*menu, disquete.path());
    caixas.esperar(kContinuar, ui::vbYes).esperar(kConcluida);
    dialogo->cmdImprt_Click();
    dialogo->cmdfechr_Click();
    ASSERT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    mesmasTabelas(tabelasDoArquivo(*menu->mBanco), original);

    {
        SCOPED_TRACE("importado");
        regravarSemMudar();
    }

    // The memorial opens in every window and prints every page. The chooser offers the export
    // of the complete memorial when it opens and when the delivery window leads back to it.
    caixas.esperar(QStringLiteral("Deseja gerar o disquete ?"), ui::vbNo);
    caixas.esperar(QStringLiteral("Deseja gerar o disquete ?"), ui::vbNo);
    const QStringList janelasAbertas = transfertest::percorrer(*menu);
    EXPECT_EQ(janelasAbertas.join(QStringLiteral(" > ")),
              QStringLiteral("frmMateriaPrimaConsl > frmMateriaPrimaConsl > frmMaqnsEqptosConsl > "
                             "frmResduConsl > frmCombustivelConsl > frmFontesPolucArConsl > "
                             "frmBalancHidrc > frminvntaguar > frmEntrg > frmVTQ > frmObjtv > frmQuest > "
                             "frmVTQCadast > frmMateriaPrimaConsl"));
    QTemporaryDir saida;
    const QString pdf = QDir(saida.path()).filePath(QStringLiteral("impressao.pdf"));
    sys::setPdfOutput(pdf);
    const int paginas = transfertest::imprimir(*menu, pdf);
    sys::setPdfOutput(QString());
    EXPECT_GE(paginas, 12);
    if (GetParam() == Preenchimento::Maximo) {
        // The largest counts printed whole, and the longest name and post.
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        texto.waitForFinished(30000);
        const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
        for (const char* linha :
             {"Funcionários Administrativos: +99999\\n", "Total de Funcionários: +199998\\n",
              "Uso Sanitário +13999,86\\n", "Nome do Representante: *N{10}", "Cargo: *C{10}"})
            EXPECT_TRUE(impresso.contains(QRegularExpression(QString::fromUtf8(linha))))
                << linha << "\n"
                << impresso.mid(impresso.indexOf(QStringLiteral("Representante")) - 200, 600).toStdString();
    }
    // Exported again from the fresh database, after the walk: the same file, byte for byte.
    QTemporaryDir outro;
    ASSERT_NO_FATAL_FAILURE(exportar(outro.path()));
    const QString arquivo = QDir(disquete.path()).entryList(QDir::Files).value(0);
    EXPECT_EQ(QDir(outro.path()).entryList(QDir::Files).value(0), arquivo);
    EXPECT_EQ(transfertest::linhasDiferentes(transfertest::ler(QDir(disquete.path()).filePath(arquivo)),
                                             transfertest::ler(QDir(outro.path()).filePath(arquivo)),
                                             QStringLiteral("1ª: "), QStringLiteral("2ª: "))
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "");

    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    fecharPrograma();
}

INSTANTIATE_TEST_SUITE_P(Preenchimentos, JanelasTest,
                         ::testing::Values(Preenchimento::Comum, Preenchimento::Maximo,
                                           Preenchimento::Minimo),
                         [](const auto& info) { return std::string(nome(info.param)); });

} // namespace

// The import through the main menu, its dialog and folder chooser: files checked before any
// change, refused by name, each imported under its own savepoint, reference rows kept, a run
// that imports no file undone whole; and damaged copies of an exported file run as the import
// runs them.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "tests/support/child_process.h"
#include "tests/support/file_permissions.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/outro_programa.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"
#include "transfer/regras.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace transfertest;
using testsupport::Memoriais;

namespace {

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");
const QString kContinuar = QStringLiteral("Continuar Importação?");

// A damaged file's refusal: its table and field named when the reader knows the value or row
// refused.
QString danificado(const QString& nome, const QString& tabela = {}, const QString& campo = {}) {
    const QString motivo = QStringLiteral("O Arquivo ") + nome +
                           QStringLiteral(" possui dados que não podem ser importados por este sistema, "
                                          "possivelmente podem estar corrompidos");
    return tabela.isEmpty() ? motivo + QLatin1Char('.')
                            : motivo + QStringLiteral(": tabela %1, campo %2.").arg(tabela, campo);
}

// A file refused for a row that repeats an earlier row's key in its table.
QString repetido(const QString& nome, const QString& tabela) {
    return QStringLiteral(
               "O Arquivo %1 possui dados que não podem ser importados por este sistema, possivelmente "
               "podem estar corrompidos: tabela %2, registro repetido.")
        .arg(nome, tabela);
}

class ImportacaoTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu->Show();
        QApplication::processEvents();
    }
    // The transfer file of a memorial of the database, written into the folder.
    QByteArray exportar(int n, int s, const QString& nome) {
        const QByteArray bytes = transfer::Conteudo_Arquivo(*menu->mBanco, n, s);
        gravar(pasta.path(), nome, bytes);
        return bytes;
    }
    // Opens the dialog from the main menu and hands it the folder through the chooser.
    frmImportacao* abrirComPasta() { return transfertest::abrirComPasta(*menu, pasta.path()); }
    // Row counts of every table.
    QMap<QString, qint64> contagens() {
        QMap<QString, qint64> c;
        for (const dao::TableDef& t : menu->mBanco->TableDefs())
            c[t.name] = db->campo(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name), {}).toLongLong();
        return c;
    }
    // Every row of every table, each value with its storage class.
    QMap<QString, QStringList> conteudo() { return transfertest::conteudo(*menu->mBanco); }
    QStringList chaves() {
        QStringList k;
        dao::Recordset rs =
            menu->mBanco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS ORDER BY 1, 2"));
        for (; !rs.EOF_(); rs.MoveNext())
            k << rs.Fields(0).toString() + QLatin1Char('/') + rs.Fields(1).toString();
        return k;
    }

    QTemporaryDir pasta;
};

// The import replaces every memorial of the database: while it holds memorials not yet exported,
// which exist nowhere else, the dialog says how many beside its "Importar", before the question.
TEST_F(ImportacaoTest, TheDialogTellsTheMemorialsNotYetExportedThatTheImportReplaces) {
    db->memorial(350, 1, QStringLiteral("Exportada Ltda"), 2);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_A.TXT"), QByteArray("[EMPRS]\r\n"));
    struct Caso {
        const char* nome;
        QList<std::pair<int, vtq::Value>> mais; // memorials added, by sequence and status
        const char* aviso;                      // none: the dialog says nothing
    } casos[] = {
        {"todos exportados", {}, nullptr},
        {"um incompleto", {{2, vtq::Value(0)}},
         "Há 1 memorial ainda não exportado neste banco de dados: a importação substitui todos os memoriais dele. "
         "Exporte antes o que quiser guardar."},
        {"mais um a exportar e um sem situação", {{3, vtq::Value(1)}, {4, vtq::Value::null()}},
         "Há 3 memoriais ainda não exportados neste banco de dados: a importação substitui todos os memoriais "
         "dele. Exporte antes o que quiser guardar."},
    };
    int caso = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto& [s, situacao] : c.mais)
            db->memorial(350, s, QStringLiteral("Outra Ltda"), situacao);
        frmImportacao* dialogo = abrirComPasta();
        EXPECT_EQ(!dialogo->lblNaoExportados->isHidden(), c.aviso != nullptr);
        if (c.aviso) EXPECT_EQ(dialogo->lblNaoExportados->Caption().toStdString(), c.aviso);
        const QString telas = qEnvironmentVariable("VTQ_TELAS");
        if (!telas.isEmpty())
            dialogo->grab().save(QDir(telas).filePath(QStringLiteral("importacao_%1.png").arg(++caso)));
        dialogo->cmdfechr_Click();
    }
}

TEST_F(ImportacaoTest, ThreeFilesOfWhichTheSecondHasNoSequenceImportTwo) {
    memorialCompleto(*db, 1, 1, QStringLiteral("Primeira S/A"));
    memorialCompleto(*db, 2, 1, QStringLiteral("Segunda Ltda"));
    memorialCompleto(*db, 3, 1, QStringLiteral("Terceira ME"));
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    QByteArray segunda = exportar(2, 1, QStringLiteral("VTQ_1_5_B_21.TXT"));
    segunda.replace("[EMPRS]\r\n2\xAC"
                    "1\xAC",
                    "[EMPRS]\r\n2\xAC\xAC");
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_21.TXT"), segunda);
    exportar(3, 1, QStringLiteral("VTQ_1_5_C_31.TXT"));
    db->memorial(9, 9, QStringLiteral("Só no banco"), 1);
    db->exec("UPDATE EMPRS SET DRAZAOSOCIL='alterada' WHERE NMUNCP=1", {});
    const QMap<QString, qint64> antes = contagens();

    frmImportacao* dialogo = abrirComPasta();
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(dialogo->txtTotalExis->Text(), "3");
    EXPECT_TRUE(dialogo->cmdImprt->isEnabled());
    EXPECT_TRUE(dialogo->txtTotalExis->isReadOnly());

    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, danificado(QStringLiteral("VTQ_1_5_B_21.TXT")), kConcluida}));
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "2");
    EXPECT_EQ(chaves(), (QStringList{QStringLiteral("1/1"), QStringLiteral("3/1")}));
    EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=1", {}),
              Value(QStringLiteral("Primeira S/A")));
    EXPECT_EQ(db->campo("SELECT KRESDUORIGN FROM RESDU WHERE NMUNCP=3", {}),
              Value(QStringLiteral("primeira\r\nsegunda")));
    EXPECT_EQ(db->linhas(QStringLiteral("ARCHAMNPOLNT"), 1, 1), 0); // the file does not carry it

    // Reference tables keep every row.
    const QMap<QString, qint64> depois = contagens();
    for (const QString& t :
         {QStringLiteral("CNAE"), QStringLiteral("MUNCP"), QStringLiteral("DICNRQUEST"),
          QStringLiteral("REGNL"), QStringLiteral("DICNRRESDU"), QStringLiteral("DICNRDESPJ")})
        EXPECT_EQ(depois[t], antes[t]) << t.toStdString();

    EXPECT_TRUE(dialogo->isEnabled());
    EXPECT_FALSE(dialogo->cmdImprt->isEnabled());
    EXPECT_FALSE(dialogo->cmdProcr->isEnabled());
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacaoBar")));
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    dialogo->cmdfechr_Click();
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacao")));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->Label12->isEnabled());
}

// An imported memorial's status is what its rows make it, as the "Tela inicial" sweep would write
// it: a file saying complete whose questionnaire asks for fuels and stacks but gives none arrives
// incomplete (a rule added since it was exported); a complete exported one stays exported. A
// complete one said incomplete, or with no status, is no file the export writes (it judges first):
// refused naming the status, the others imported.
TEST_F(ImportacaoTest, AnImportedMemorialTakesTheStatusItsRowsGiveIt) {
    const struct {
        int n;
        Value guardada;  // in the file
        bool completo;   // its fuels and stacks given
        Value esperada;  // once imported; Empty: refused
    } casos[] = {{1, Value(1), false, Value(0)},
                 {2, Value(0), true, Value()},
                 {3, Value(2), true, Value(2)},
                 {4, Value(0), false, Value(0)},
                 {5, Value::null(), true, Value()},
                 {6, Value(1), true, Value(1)}};
    for (const auto& c : casos) {
        memorialCompleto(*db, c.n, 1, QStringLiteral("Empresa %1").arg(c.n));
        db->exec("UPDATE EMPRS SET CSITCA=? WHERE NMUNCP=?", {c.guardada, c.n});
        if (c.completo) {
            db->combustivel(c.n, 1);
            db->estocagem(c.n, 1);
            db->chamineComProcesso(c.n, 1);
            db->comoAsJanelas(c.n, 1);
        }
        exportar(c.n, 1, QStringLiteral("VTQ_1_5_%1_1.TXT").arg(c.n));
    }
    frmImportacao* dialogo = abrirComPasta();
    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    const auto recusa = [](int n) {
        return QStringLiteral("O Arquivo VTQ_1_5_%1_1.TXT possui um valor que este programa não aceita: tabela "
                              "EMPRS, campo CSITCA.")
            .arg(n);
    };
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              (QStringList{kContinuar, recusa(2) + QLatin1Char('\n') + recusa(5), kConcluida})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    for (const auto& c : casos)
        EXPECT_EQ(db->situacao(c.n, 1), c.esperada) << c.n;
    dialogo->cmdfechr_Click();
}

TEST_F(ImportacaoTest, DamagedFilesAreRefusedByNameAndASecondFileOfOneKeyIsUndoneAlone) {
    memorialCompleto(*db, 1, 1);
    memorialCompleto(*db, 2, 2, QStringLiteral("Outra"), kCnpjErrado);
    const QByteArray bom = exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    exportar(2, 2, QStringLiteral("VTQ_1_5_B_cnpj.TXT"));
    QByteArray secao = bom;
    secao.replace("[COMBS]", "[RUIDO]");
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_C_secao.TXT"), secao);
    QByteArray texto = bom;
    texto.replace("\xAC"
                  "0,125\xAC",
                  "\xAC"
                  "muito\xAC");
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_D_texto.TXT"), texto);
    QByteArray sobra = bom;
    sobra.replace("\xAC\xD3timo\xAC"
                  "0\xAC",
                  "\xAC\xD3timo\xAC"
                  "0\xAC"
                  "5\xAC");
    ASSERT_NE(sobra, bom);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_E_sobra.TXT"), sobra);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_F_vazio.TXT"), QByteArray());
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_G_repetido.TXT"), bom);
    db->completo(4, 4, QStringLiteral("Sem mestre"));
    // Its questionnaire asks for the fuels (question 5 of the dictionary): the file carries them.
    db->exec("UPDATE EMPRSQUEST SET SQUEST05=1 WHERE NMUNCP=4", {});
    QByteArray mestre = transfer::Conteudo_Arquivo(*menu->mBanco, 4, 4);
    const qsizetype combs = mestre.indexOf("[COMBS]\r\n") + 9;
    mestre.remove(combs, mestre.indexOf("[COMBSESTCG]") - combs); // a fuel's tank without its fuel
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_H_mestre.TXT"), mestre);
    const QString grande = QDir(pasta.path()).filePath(QStringLiteral("VTQ_1_5_I_grande.TXT"));
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_I_grande.TXT"), bom);
    ASSERT_TRUE(QFile::resize(grande, qint64(9) << 20)); // a good start, then more than a transfer file holds
    exportar(1, 1, QStringLiteral("VTQ_1_5_J_11.TXT"));
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_K_vazio.TXT"), QByteArray());

    frmImportacao* dialogo = abrirComPasta();
    EXPECT_EQ(dialogo->txtTotalExis->Text(), "11");
    for (int i = 0; i < 12; ++i)
        rec.answer(i == 0 ? ui::vbYes : ui::vbOK);
    dialogo->cmdImprt_Click();
    // Every refusal in the folder's order, whatever refused the file: its reading, its check, or
    // the database (a second file of one memorial passes the check of its own, and is named in the
    // user's words alone).
    EXPECT_EQ(
        rec.prompts(),
        (QStringList{
            kContinuar,
            // The CNPJ refused by its box, in the window's words.
            QStringLiteral("O Arquivo VTQ_1_5_B_cnpj.TXT não pode ser importado. O arquivo traz em \"CNPJ\" da "
                           "janela \"Informações Cadastrais\" (tabela EMPRS, campo CCGC) um valor que essa janela "
                           "não aceita: Preenchimento Incorreto do Código de CNPJ. Nada deste arquivo foi "
                           "importado."),
            danificado(QStringLiteral("VTQ_1_5_C_secao.TXT")),
            danificado(QStringLiteral("VTQ_1_5_D_texto.TXT"), QStringLiteral("RESDU"),
                       QStringLiteral("QRESDU")),
            danificado(QStringLiteral("VTQ_1_5_E_sobra.TXT")),
            QStringLiteral("O Arquivo VTQ_1_5_F_vazio.TXT está vazio."),
            QStringLiteral("O Arquivo VTQ_1_5_G_repetido.TXT não pôde ser importado: "
                           "outro arquivo desta pasta já trouxe os mesmos registros."),
            danificado(QStringLiteral("VTQ_1_5_H_mestre.TXT"), QStringLiteral("COMBSESTCG"),
                       QStringLiteral("NCOMBSIDENT")),
            QStringLiteral("O arquivo \"%1\" não foi lido: tem 9,0 MB, mais do que um arquivo desse tipo "
                           "pode ter (até 8,0 MB).")
                .arg(grande),
            QStringLiteral("O Arquivo VTQ_1_5_J_11.TXT não pôde ser importado: "
                           "outro arquivo desta pasta já trouxe os mesmos registros."),
            QStringLiteral("O Arquivo VTQ_1_5_K_vazio.TXT está vazio."), kConcluida}));
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "1");
    EXPECT_EQ(chaves(), QStringList{QStringLiteral("1/1")});
    EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 1, 1), 2);
}

TEST_F(ImportacaoTest, NoOrAFolderOfDamagedFilesChangesNothing) {
    memorialCompleto(*db, 1, 1);
    QByteArray bytes = exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    bytes.replace("[EMPRS]", "[EMPRESA]");
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_11.TXT"), bytes);
    db->exec("INSERT INTO DICNRTRATM (NTRATM, DTRATM) VALUES (901, 'Do usuário')", {});
    // The chooser offers no export: the memorial lacks the fuels and stacks its answers ask for.
    ui::Forms::get(QStringLiteral("MDIForm1"));
    QApplication::processEvents();
    ASSERT_TRUE(rec.prompts().isEmpty()) << rec.prompts().join('\n').toStdString();
    rec.clear();
    const QMap<QString, qint64> antes = contagens();

    frmImportacao* dialogo = abrirComPasta();
    rec.answer(ui::vbNo);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(contagens(), antes);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("MDIForm1")));
    EXPECT_TRUE(dialogo->cmdImprt->isEnabled());

    QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("VTQ_1_5_A_11.TXT")));
    QTimer::singleShot(0, [] {
        auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
        dir->File1->Refresh();
        dir->cmdProcr_Click();
    });
    dialogo->cmdProcr_Click();
    ASSERT_EQ(dialogo->arquivos(), QStringList{QStringLiteral("VTQ_1_5_B_11.TXT")});
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, danificado(QStringLiteral("VTQ_1_5_B_11.TXT")), kNenhum}));
    EXPECT_EQ(contagens(), antes);
    EXPECT_FALSE(
        ui::Forms::isLoaded(QStringLiteral("MDIForm1"))); // a confirmed import closes the frame first
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "0");
}

TEST_F(ImportacaoTest, FilesTheInsertsWouldRefuseAreRefusedByNameAndBothMemorialsStayByteForByte) {
    memorialCompleto(*db, 1, 1);
    db->completo(2, 2, QStringLiteral("Segunda Ltda"));
    comoAsJanelasNaImportacao(*db, 2, 2);
    // Its questionnaire asks for the fuels (question 5 of the dictionary): the file carries them.
    db->exec("UPDATE EMPRSQUEST SET SQUEST05=1 WHERE NMUNCP=2", {});
    const QByteArray primeiro = transfer::Conteudo_Arquivo(*menu->mBanco, 1, 1);
    const QByteArray segundo = transfer::Conteudo_Arquivo(*menu->mBanco, 2, 2);

    QByteArray repetida = primeiro; // the first raw material's row line written twice
    const qsizetype materia = repetida.indexOf("[MATRIPRIMAPRODT]\r\n") + 19;
    repetida.insert(materia, repetida.mid(materia, repetida.indexOf("\r\n", materia) + 2 - materia));
    QByteArray semMestre = segundo; // a fuel's tank without its fuel
    const qsizetype combs = semMestre.indexOf("[COMBS]\r\n") + 9;
    semMestre.remove(combs, semMestre.indexOf("[COMBSESTCG]") - combs);
    ASSERT_TRUE(segundo.endsWith("Sugest\xE3o\xAC"
                                 "0\xAC\r\n"));
    const QByteArray cortado = segundo.left(segundo.size() - 6); // inside its last row, the suggestion
    QByteArray nul = primeiro;
    nul.replace("\xD3timo", QByteArray("\xD3t\0imo", 6));
    ASSERT_NE(nul, primeiro);
    QByteArray empresa = primeiro; // the company's row line written twice
    const qsizetype cadastro = empresa.indexOf("[EMPRS]\r\n") + 9;
    empresa.insert(cadastro, empresa.mid(cadastro, empresa.indexOf("\r\n", cadastro) + 2 - cadastro));
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_A_repetida.TXT"), repetida);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_mestre.TXT"), semMestre);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_C_cortado.TXT"), cortado);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_D_nul.TXT"), nul);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_E_empresa.TXT"), empresa);
    const QMap<QString, QStringList> antes = conteudo();

    frmImportacao* dialogo = abrirComPasta();
    for (int i = 0; i < 7; ++i)
        rec.answer(i == 0 ? ui::vbYes : ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(
        rec.prompts(),
        (QStringList{kContinuar,
                     repetido(QStringLiteral("VTQ_1_5_A_repetida.TXT"), QStringLiteral("MATRIPRIMAPRODT")),
                     danificado(QStringLiteral("VTQ_1_5_B_mestre.TXT"), QStringLiteral("COMBSESTCG"),
                                QStringLiteral("NCOMBSIDENT")),
                     danificado(QStringLiteral("VTQ_1_5_C_cortado.TXT")),
                     danificado(QStringLiteral("VTQ_1_5_D_nul.TXT"), QStringLiteral("SUGESTOES"),
                                QStringLiteral("SUGESTAO")),
                     repetido(QStringLiteral("VTQ_1_5_E_empresa.TXT"), QStringLiteral("EMPRS")), kNenhum}));
    EXPECT_EQ(conteudo(), antes);
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "0");
    EXPECT_TRUE(dialogo->isEnabled());
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacaoBar")));
}

// A text longer than its field, as the file writes it or once its break mark is read back as
// CR LF, is refused by the box that names the file, the table and the field; in the company row
// too, which the reader has not taken yet when it meets the text. A text as long as its field is
// imported.
TEST_F(ImportacaoTest, ATextLongerThanItsFieldIsRefusedNamingTheTableAndTheField) {
    memorialCompleto(*db, 1, 1, QStringLiteral("Primeira S/A"));
    const QByteArray bom = transfer::Conteudo_Arquivo(*menu->mBanco, 1, 1);
    const int tamanho = [&] {
        for (const dao::FieldDef& f : menu->mBanco->GetTableDef(QStringLiteral("SUGESTOES")).fields)
            if (f.name == QLatin1String("DRAZAOSOCIL")) return f.size;
        return 0;
    }();
    ASSERT_EQ(tamanho, 70);
    const QByteArray quebra("\xA0"); // read back as CR LF: one character more
    const QByteArray cabe(tamanho, 'x');
    const struct {
        const char* arquivo;
        const char* secao; // the company name replaced in the first row of this section
        QByteArray texto;  // as the file writes it
        bool recusado;
    } casos[] = {
        {"VTQ_1_5_A_longo.TXT", "SUGESTOES", cabe + 'x', true},
        {"VTQ_1_5_B_quebra.TXT", "SUGESTOES", cabe.left(tamanho / 2) + quebra + cabe.left(tamanho / 2 - 1),
         true},
        {"VTQ_1_5_C_empresa.TXT", "EMPRS", cabe + 'x', true},
        {"VTQ_1_5_D_cabe.TXT", "SUGESTOES", cabe, false},
    };
    QStringList esperado{kContinuar};
    for (const auto& c : casos) {
        QByteArray bytes = bom;
        const QByteArray razao("\xACPrimeira S/A\xAC");
        const qsizetype onde = bytes.indexOf(razao, bytes.indexOf(QByteArray("[") + c.secao + "]\r\n"));
        ASSERT_GT(onde, 0) << c.arquivo;
        bytes.replace(onde + 1, razao.size() - 2, c.texto);
        gravar(pasta.path(), QString::fromLatin1(c.arquivo), bytes);
        if (c.recusado)
            esperado << danificado(QString::fromLatin1(c.arquivo), QString::fromLatin1(c.secao),
                                   QStringLiteral("DRAZAOSOCIL"));
    }
    esperado << kConcluida;

    frmImportacao* dialogo = abrirComPasta();
    for (qsizetype i = 0; i < esperado.size(); ++i)
        rec.answer(i == 0 ? ui::vbYes : ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              esperado.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM SUGESTOES WHERE NMUNCP=1", {}),
              Value(QString::fromLatin1(cabe)));
}

TEST_F(ImportacaoTest, WhenTheDatabaseRefusesEveryFileTheClearingIsUndoneToo) {
    memorialCompleto(*db, 1, 1);
    db->completo(2, 2, QStringLiteral("Segunda Ltda"));
    comoAsJanelasNaImportacao(*db, 2, 2);
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    // A rule of the database that the file check does not know: every delivery row is refused.
    db->exec("CREATE TRIGGER sem_entrega BEFORE INSERT ON ENTRG BEGIN SELECT RAISE(ABORT, 'recusada'); END",
             {});
    const QMap<QString, QStringList> antes = conteudo();

    frmImportacao* dialogo = abrirComPasta();
    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    const QStringList p = rec.prompts();
    ASSERT_EQ(p.size(), 3) << p.join('\n').toStdString();
    EXPECT_EQ(p[1], QStringLiteral("O Arquivo VTQ_1_5_A_11.TXT não pôde ser importado: "
                                   "o banco de dados recusou os seus registros."));
    EXPECT_EQ(p[2], kNenhum);
    EXPECT_EQ(conteudo(), antes);
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "0");
}

// A file the database refuses (a second file of one memorial) is told once the run has ended: while
// its box waits, another program saves into VTQ.MDB and its save goes through; what the run
// imported is kept, and the boxes come in the usual order.
TEST_F(ImportacaoTest, TheBoxOfARefusedFileLetsAnotherProgramSave) {
    struct OutroGravaNaCaixa : ui::MsgBoxHandler {
        explicit OutroGravaNaCaixa(QString arquivo_) : arquivo(std::move(arquivo_)) {
            anterior = ui::setMsgBoxHandler(this);
        }
        ~OutroGravaNaCaixa() override { ui::setMsgBoxHandler(anterior); }
        int msgBox(const QString& prompt, int style, const QString&) override {
            perguntas << prompt;
            if (prompt.startsWith(QLatin1String("O Arquivo")))
                gravacoes << testsupport::OutroPrograma::gravar(
                    arquivo, QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'Outro programa' WHERE NMUNCP = 1"));
            return (style & 0xF) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        QString arquivo;
        ui::MsgBoxHandler* anterior;
        QStringList perguntas, gravacoes;
    };
    memorialCompleto(*db, 1, 1);
    const QByteArray bytes = exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_repetido.TXT"), bytes);
    frmImportacao* dialogo = abrirComPasta();
    OutroGravaNaCaixa outro(folder.databasePath());
    dialogo->cmdImprt_Click();
    EXPECT_EQ(outro.perguntas,
              (QStringList{kContinuar,
                           QStringLiteral("O Arquivo VTQ_1_5_B_repetido.TXT não pôde ser importado: outro arquivo "
                                          "desta pasta já trouxe os mesmos registros."),
                           kConcluida}));
    ASSERT_EQ(outro.gravacoes.size(), 1);
    EXPECT_EQ(outro.gravacoes[0].toStdString(), "") << "the other program's save was refused";
    EXPECT_EQ(chaves(), QStringList{QStringLiteral("1/1")});
    EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=1", {}), Value(QStringLiteral("Outro programa")));
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// The database itself ends or refuses the run while it writes: a trigger's RAISE(ROLLBACK) on the
// first file's rows, a full disk, a failing drive. The run stops, nothing of it is kept (the
// clearing included), the boxes speak the user's words, and the next run works as usual.
TEST_F(ImportacaoTest, WhenTheDatabaseEndsTheRunTheDatabaseStaysAsItWas) {
    memorialCompleto(*db, 1, 1);
    db->completo(2, 2, QStringLiteral("Segunda Ltda"));
    comoAsJanelasNaImportacao(*db, 2, 2);
    db->comoAsJanelas(2, 2);
    db->exec("UPDATE EMPRS SET CCGC = ? WHERE NMUNCP = 2", {kCnpj});
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    exportar(2, 2, QStringLiteral("VTQ_1_5_B_22.TXT"));
    transfer::Limpar_Base(*menu->mBanco);
    db->completo(100, 45, QStringLiteral("Centésima Ltda"));
    const QMap<QString, QStringList> antes = conteudo();

    const struct {
        const char* nome;
        bool gatilho;
        int falhaEscrita;
    } casos[] = {{"RAISE(ROLLBACK)", true, 0}, {"disco cheio", false, 61}, {"unidade falhando", false, 71}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.gatilho)
            db->exec("CREATE TRIGGER fim BEFORE INSERT ON ENTRG WHEN NEW.NMUNCP = 1 "
                     "BEGIN SELECT RAISE(ROLLBACK, 'fim'); END",
                     {});
        rec.clear();
        frmImportacao* dialogo = abrirComPasta();
        rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
        sys::setFileWriteFailure(c.falhaEscrita);
        dialogo->cmdImprt_Click();
        sys::setFileWriteFailure(0);
        const QStringList p = rec.prompts();
        ASSERT_EQ(p.size(), 3) << p.join('\n').toStdString();
        if (c.gatilho) {
            EXPECT_TRUE(p[1].startsWith(QStringLiteral("O Arquivo VTQ_1_5_A_11.TXT não pôde ser importado")))
                << p[1].toStdString();
        }
        for (const char* ingles : {"database", "disk", "transaction", "rolled back"})
            EXPECT_FALSE(p[1].contains(QLatin1String(ingles), Qt::CaseInsensitive)) << p[1].toStdString();
        EXPECT_EQ(p[2], kNenhum);
        EXPECT_EQ(conteudo(), antes);
        EXPECT_EQ(chaves(), QStringList{QStringLiteral("100/45")});
        EXPECT_EQ(dialogo->txtTotalLidos->Text(), "0");
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        if (c.gatilho) db->exec("DROP TRIGGER fim", {});
        ui::Forms::unload(QStringLiteral("frmImportacao"));
    }

    rec.clear();
    frmImportacao* dialogo = abrirComPasta();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(), (QStringList{kContinuar, kConcluida}));
    EXPECT_EQ(chaves(), (QStringList{QStringLiteral("1/1"), QStringLiteral("2/2")}));
}

// A disk that fills while the run writes (the process's file-size limit, in a child process): a
// file whose rows are too many for the cache, so that they spill to the database file while they
// go in, and one whose rows fit it, so that the commit is the write that fails. Nothing is
// imported, the box names the write in the user's words with no journal left beside the database
// by then, and the database is as it was, value for value.
TEST_F(ImportacaoTest, ADiskThatFillsDuringTheRunLeavesTheDatabaseAsItWas) {
    memorialCompleto(*db, 1, 1);
    const QString texto = QString(5000, QLatin1Char('r'));
    const QString arquivoBanco = QFileInfo(menu->mBanco->path()).absoluteFilePath();
    const QString diario = arquivoBanco + QStringLiteral("-journal");
    const struct {
        const char* nome;
        int residuos; // waste rows of about 5 KB the file carries
    } casos[] = {{"while the rows go in", 900}, {"at the commit", 80}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec("DELETE FROM RESDU WHERE NMUNCP = 1 AND NRESDUIDENT > 1", {});
        db->exec("DELETE FROM RESDUDESTN WHERE NMUNCP = 1 AND NRESDUIDENT > 1", {});
        db->exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, "
                 "CESTDOFISCO, CUNIDDMEDDA, CIO, KRESDUORIGN, KCOMPS, KMETDO, KASPCT) "
                 "SELECT NMUNCP, NSEQNC, AINFRM, CRESDU, i, QRESDU, ICLASSRESDU, CESTDOFISCO, CUNIDDMEDDA, "
                 "CIO, ?, KCOMPS, KMETDO, KASPCT FROM RESDU, n WHERE NMUNCP = 1 AND NRESDUIDENT = 1",
                 {c.residuos, texto});
        // Each with its destination, as the waste window stores it.
        db->exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, "
                 "QRESDU, CUNIDDMEDDA, ISITCA) SELECT r.NMUNCP, r.NSEQNC, r.AINFRM, r.CRESDU, r.NRESDUIDENT, "
                 "d.CDESTNRESDU, d.DLOCAL, d.QRESDU, d.CUNIDDMEDDA, d.ISITCA FROM RESDU r, RESDUDESTN d "
                 "WHERE r.NMUNCP = 1 AND r.NRESDUIDENT > 1 AND d.NMUNCP = 1 AND d.NRESDUIDENT = 1",
                 {});
        for (const QString& f : QDir(pasta.path()).entryList(QDir::Files))
            QFile::remove(QDir(pasta.path()).filePath(f));
        exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
        // The memorial the database holds before the run.
        transfer::Limpar_Base(*menu->mBanco);
        db->completo(100, 45, QStringLiteral("Centésima Ltda"));
        menu->mBanco->Execute(QStringLiteral("VACUUM")); // the file grows with the rows
        const QMap<QString, QStringList> antes = conteudo();
        const qint64 tamanho = QFileInfo(arquivoBanco).size();

        rec.clear();
        frmImportacao* dialogo = abrirComPasta();
        const QString achado = testsupport::executarEmFilho({tamanho + 16 * 1024, false}, [&] {
            testsupport::CaixasComArquivo caixas(diario);
            rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
            dialogo->cmdImprt_Click();
            return caixas.notas().join(QLatin1Char('\n'));
        });
        EXPECT_EQ(achado.toStdString(), QStringList({kContinuar,
                                       QStringLiteral("A importação não pôde ser concluída. O banco de dados %1 "
                                                      "atingiu o maior tamanho de arquivo que o sistema permite.")
                                           .arg(QDir::toNativeSeparators(arquivoBanco)),
                                       kNenhum})
                              .join(QLatin1Char('\n'))
                              .toStdString());
        EXPECT_FALSE(QFileInfo::exists(diario));
        EXPECT_EQ(conteudo(), antes);
        EXPECT_EQ(chaves(), QStringList{QStringLiteral("100/45")});
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        transfer::Limpar_Base(*menu->mBanco);
        memorialCompleto(*db, 1, 1);
    }
}

// The run turns off the connection's row-by-row master-row enforcement; however it ends (a file
// committed, nothing imported, dropped without an ending, the clearing or a file refused, or a run
// begun inside a transaction the database has already ended), the connection enforces it again
// afterwards and no level of the transaction is left open.
TEST(ImportacaoExecucao, TheConnectionEnforcesMasterRowsAgainHoweverTheRunEnds) {
    Banco b;
    testsupport::Memoriais m(b.db);
    memorialCompleto(m, 1, 1);
    const QByteArray arquivo = transfer::Conteudo_Arquivo(*b.db, 1, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*b.db);
    const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo, defs);
    ASSERT_EQ(lido.veredito, transfer::ArquivoLido::Aceito);
    auto chaves = [&] {
        return b.db->OpenRecordset(QStringLiteral("PRAGMA foreign_keys")).Fields(0).toLongLong();
    };
    auto entregas = [&] { return m.linhas(QStringLiteral("ENTRG"), 1, 1); };
    ASSERT_EQ(chaves(), 1);

    enum Fim { Importa, NadaImportado, SemConcluir, LimpezaRecusada, ArquivoRecusado, TransacaoEncerrada };
    const struct {
        const char* nome;
        Fim fim;
        bool concluida; // what concluir() answers (when it is reached)
        bool lancou;    // whether the run raised to its caller
    } casos[] = {{"commit", Importa, true, false},
                 {"nothing imported", NadaImportado, false, false},
                 {"dropped", SemConcluir, false, false},
                 {"clearing refused", LimpezaRecusada, false, true},
                 {"file refused", ArquivoRecusado, false, true},
                 {"begun in an ended transaction", TransacaoEncerrada, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.fim == LimpezaRecusada)
            m.exec("CREATE TRIGGER recusa BEFORE DELETE ON ENTRG BEGIN SELECT RAISE(ABORT, 'recusada'); END", {});
        if (c.fim == ArquivoRecusado)
            m.exec("CREATE TRIGGER recusa BEFORE INSERT ON ENTRG BEGIN SELECT RAISE(ABORT, 'recusada'); END", {});
        if (c.fim == TransacaoEncerrada)
            m.exec("CREATE TRIGGER recusa BEFORE UPDATE ON ENTRG BEGIN SELECT RAISE(ROLLBACK, 'fim'); END", {});
        bool concluida = false, lancou = false;
        try {
            std::optional<dao::Transaction> externa;
            if (c.fim == TransacaoEncerrada) {
                // The database ends the transaction the run would join.
                externa.emplace();
                try {
                    b.db->Execute(QStringLiteral("UPDATE ENTRG SET DNOME = DNOME"), {}, dao::dbFailOnError);
                } catch (const dao::DaoError&) {
                }
                ASSERT_FALSE(dao::DBEngine().transactionAlive());
            }
            transfer::Execucao execucao(*b.db, defs);
            EXPECT_EQ(chaves(), 0);
            execucao.limpar();
            if (c.fim != NadaImportado) execucao.importar(lido);
            if (c.fim != SemConcluir) concluida = execucao.concluir();
        } catch (const vtq::Error&) {
            lancou = true;
        }
        EXPECT_EQ(concluida, c.concluida);
        EXPECT_EQ(lancou, c.lancou);
        EXPECT_EQ(chaves(), 1);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_EQ(entregas(), 1) << "the memorial is there, imported or as it was";
        if (c.fim >= LimpezaRecusada) m.exec("DROP TRIGGER recusa", {});
    }
}

TEST_F(ImportacaoTest, AGoodFileAndACutOneImportTheGoodOneAndNameTheOther) {
    memorialCompleto(*db, 1, 1);
    db->completo(2, 2, QStringLiteral("Segunda Ltda"));
    comoAsJanelasNaImportacao(*db, 2, 2);
    db->exec("UPDATE EMPRS SET CCGC = ? WHERE NMUNCP = 2", {kCnpj});
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    const QByteArray segundo = transfer::Conteudo_Arquivo(*menu->mBanco, 2, 2);
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_22.TXT"), segundo.left(segundo.size() - 1));

    frmImportacao* dialogo = abrirComPasta();
    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, danificado(QStringLiteral("VTQ_1_5_B_22.TXT")), kConcluida}));
    EXPECT_EQ(dialogo->txtTotalExis->Text(), "2");
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "1");
    EXPECT_EQ(chaves(), QStringList{QStringLiteral("1/1")});
    EXPECT_EQ(db->linhas(QStringLiteral("SUGESTOES"), 1, 1), 1);
    EXPECT_EQ(db->linhas(QStringLiteral("SUGESTOES"), 2, 2), 0);
}

// The folder itself gone since it was listed (the drive taken out): no file of it can be read, and
// the run ends before any change with the drive's words.
TEST_F(ImportacaoTest, AFolderGoneSinceItWasListedEndsTheRunBeforeAnyChange) {
    memorialCompleto(*db, 1, 1);
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    exportar(1, 1, QStringLiteral("VTQ_1_5_B_11.TXT"));
    const QMap<QString, qint64> antes = contagens();
    frmImportacao* dialogo = abrirComPasta();
    ASSERT_TRUE(pasta.remove());
    rec.answer(ui::vbYes).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, QStringLiteral("Disquete não está na unidade especificada.")}));
    EXPECT_EQ(contagens(), antes);
    EXPECT_TRUE(dialogo->isEnabled());
    EXPECT_TRUE(dialogo->cmdImprt->isEnabled());
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

// A listed file that changed before "Importar" into something that is no transfer file: a UNIX
// socket, a pipe with no writer (the run must not wait on it), a link to a device, a folder, a
// link loop, a file gone, a file far larger than any transfer file (2 GB, sparse), a file the user
// may not read (as an ordinary user). It is named in words of its own and passed over; the good
// file of the folder is imported. The run has little memory to spare (a read of the huge file
// would fail) and a deadline (a wait on the pipe would never end).
TEST_F(ImportacaoTest, AListedFileThatIsNoTransferFileIsNamedAndTheOthersAreImported) {
    testsupport::PermissoesDevolvidas permissoes;
    memorialCompleto(*db, 1, 1);
    const QString nome = QStringLiteral("VTQ_1_5_B_11.TXT");
    const QString caminho = QDir(pasta.path()).filePath(nome);
    const QByteArray arquivoCaminho = QFile::encodeName(caminho);
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(folder.databasePath(), QFileDevice::Permissions(0x6666));
    permissoes.permitirLeitura(folder.path());
    permissoes.permitirLeitura(pasta.path());
    permissoes.permitirLeitura(QDir(pasta.path()).filePath(QStringLiteral("VTQ_1_5_A_11.TXT")));
    const QString citado = QLatin1Char('"') + caminho + QLatin1Char('"');
    const QString naoComum =
        citado + QStringLiteral(" não é um arquivo comum (é um dispositivo, um canal ou outro "
                                "objeto do sistema) e não pode ser lido nem gravado.");
    const struct {
        const char* nome;
        std::function<void()> trocar;
        bool comoNinguem;
        QString mensagem;
    } casos[] = {
        {"socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un endereco{};
             endereco.sun_family = AF_UNIX;
             ASSERT_LT(size_t(arquivoCaminho.size()), sizeof endereco.sun_path);
             std::memcpy(endereco.sun_path, arquivoCaminho.constData(), size_t(arquivoCaminho.size()));
             ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
             ::close(s);
         },
         false, naoComum},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(arquivoCaminho.constData(), 0666), 0); }, false, naoComum},
        {"link to a device", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), caminho)); }, false,
         naoComum},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(caminho + QStringLiteral("/dentro"))); }, false,
         QStringLiteral(
             "Existe uma pasta com o nome do arquivo %1: o arquivo não pode ser gravado nem lido ali.")
             .arg(citado)},
        {"link loop", [&] { ASSERT_TRUE(QFile::link(caminho, caminho)); }, false,
         QStringLiteral(
             "Não foi possível ler o arquivo %1: o nome passa por links simbólicos demais (um link que "
             "aponta, direta ou indiretamente, para si mesmo).")
             .arg(citado)},
        {"gone", [] {}, false,
         QStringLiteral("O arquivo %1 não foi encontrado: ele pode ter sido removido ou renomeado.")
             .arg(citado)},
        {"2 GB",
         [&] {
             QFile f(caminho);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(qint64(2) << 30));
         },
         false,
         QStringLiteral(
             "O arquivo %1 não foi lido: tem 2,0 GB, mais do que um arquivo desse tipo pode ter (até "
             "8,0 MB).")
             .arg(citado)},
        {"unreadable",
         [&] {
             exportar(1, 1, nome);
             QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         ::geteuid() == 0,
         QStringLiteral(
             "O arquivo %1 não pode ser lido: o seu usuário não tem permissão de leitura sobre ele.")
             .arg(citado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exportar(1, 1, nome);
        frmImportacao* dialogo = abrirComPasta();
        ASSERT_EQ(dialogo->txtTotalExis->Text(), "2");
        QFile::remove(caminho);
        c.trocar();
        const auto importar = [&] {
            rec.clear();
            rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
            dialogo->cmdImprt_Click();
            QStringList achado = rec.prompts();
            achado << QStringLiteral("importados: ") + dialogo->txtTotalLidos->Text();
            if (!dialogo->isEnabled()) achado << QStringLiteral("[desativado]");
            if (ui::mousePointer() != ui::vbDefault) achado << QStringLiteral("[ampulheta]");
            return achado.join(QLatin1Char('\n'));
        };
        testsupport::LimitesFilho limites;
        limites.semPrivilegios = c.comoNinguem;
        limites.memoriaLivre = qint64(512) << 20;
        const QString achado = testsupport::executarEmFilho(limites, importar);
        EXPECT_EQ(achado.toStdString(),
                  QStringList({kContinuar, c.mensagem, kConcluida, QStringLiteral("importados: 1")})
                      .join(QLatin1Char('\n'))
                      .toStdString());
        EXPECT_EQ(chaves(), QStringList{QStringLiteral("1/1")});
        EXPECT_EQ(db->linhas(QStringLiteral("SUGESTOES"), 1, 1), 1);
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        if (QFileInfo(caminho).isDir() && !QFileInfo(caminho).isSymLink())
            QDir(caminho).removeRecursively();
        else
            QFile::remove(caminho);
    }
}

TEST_F(ImportacaoTest, ClearingKeepsReferenceRowsAndTheAgencysCodes) {
    Banco b;
    testsupport::Memoriais m(b.db);
    memorialCompleto(m);
    m.exec("DELETE FROM DICNRDESPJ", {});
    m.exec("DELETE FROM DICNRTRATM", {});
    m.exec("DELETE FROM DICNRDISPSFINAL", {});
    for (int c : {100, 189, 190, 195, 198, 199, 290})
        m.exec("INSERT INTO DICNRDESPJ (NDESPJ, DDESPJ) VALUES (?, 'x')", {c});
    for (int c : {1, 19, 9, 95, 901})
        m.exec("INSERT INTO DICNRTRATM (NTRATM, DTRATM) VALUES (?, 'x')", {c});
    for (int c : {5, 89, 91})
        m.exec("INSERT INTO DICNRDISPSFINAL (NDISPSFINAL, DDISPSFINAL) VALUES (?, 'x')", {c});
    const qint64 cnae = m.campo("SELECT COUNT(*) FROM CNAE", {}).toLongLong();

    transfer::Limpar_Base(*b.db);
    auto codigos = [&](const QString& sql) {
        QList<qint64> l;
        dao::Recordset rs = b.db->OpenRecordset(sql);
        for (; !rs.EOF_(); rs.MoveNext())
            l << rs.Fields(0).toLongLong();
        return l;
    };
    EXPECT_EQ(codigos("SELECT NDESPJ FROM DICNRDESPJ ORDER BY 1"), (QList<qint64>{100, 189, 199}));
    EXPECT_EQ(codigos("SELECT NTRATM FROM DICNRTRATM ORDER BY 1"), (QList<qint64>{1, 19}));
    EXPECT_EQ(codigos("SELECT NDISPSFINAL FROM DICNRDISPSFINAL ORDER BY 1"), (QList<qint64>{5, 89}));
    EXPECT_EQ(m.campo("SELECT COUNT(*) FROM CNAE", {}).toLongLong(), cnae);
    for (const QString& t : {QStringLiteral("EMPRS"), QStringLiteral("RESDU"), QStringLiteral("SUGESTOES"),
                             QStringLiteral("RUIDO"), QStringLiteral("AGUAPOCO")})
        EXPECT_EQ(m.campo(QStringLiteral("SELECT COUNT(*) FROM ") + t, {}).toLongLong(), 0)
            << t.toStdString();
}

TEST_F(ImportacaoTest, TheChooserListsTransferFilesOnlyAndNamesTheEntryUnderThePointer) {
    memorialCompleto(*db, 1, 1);
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    exportar(1, 1, QStringLiteral("vtq_1_5_b_12.txt"));
    gravar(pasta.path(), QStringLiteral("VTQ_semmais.txt"), "x");
    gravar(pasta.path(), QStringLiteral("outro.txt"), "x");
    QTemporaryDir vazia;

    menu->lblImprt_Click();
    auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
    QStringList listados;
    QString dica;
    QTimer::singleShot(0, [&] {
        auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
        dir->Dir1->setPath(vazia.path());
        rec.answer(ui::vbOK);
        dir->cmdProcr_Click(); // an empty folder: the chooser stays
        dir->Dir1->setPath(pasta.path());
        for (int i = 0; i < dir->File1->ListCount(); ++i)
            listados << dir->File1->List(i);
        dir->File1_MouseMove(0, 0, 100, 250);
        dica = dir->File1->toolTip();
        emit dir->File1->DblClick();
    });
    dialogo->cmdProcr_Click();
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral(
                  "Selecione um diretório que contenha o(s) arquivo(s) de texto relativos ao VTQ.")});
    EXPECT_EQ(listados,
              (QStringList{QStringLiteral("VTQ_1_5_A_11.TXT"), QStringLiteral("vtq_1_5_b_12.txt")}));
    EXPECT_EQ(dica, QStringLiteral("vtq_1_5_b_12.txt"));
    EXPECT_EQ(dialogo->txtTotalExis->Text(), "2");
    EXPECT_EQ(dialogo->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_FALSE(ui::Forms::get(QStringLiteral("frmImportacaoDir"))->Visible());
}

// The tool tip names the file under the pointer on every row, also far down and with the list
// scrolled: the pointer is moved over the list as the mouse moves it.
TEST_F(ImportacaoTest, TheChooserToolTipNamesTheFileOfTheRowUnderThePointer) {
    QStringList nomes;
    for (int i = 1; i <= 30; ++i) {
        nomes << QStringLiteral("VTQ_1_5_A_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        gravar(pasta.path(), nomes.last(), "x");
    }
    menu->lblImprt_Click();
    auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
    const struct {
        int topo, linha; // the first row shown, the row under the pointer (from 1, as seen)
    } casos[] = {{0, 1}, {0, 11}, {0, 15}, {10, 5}};
    QStringList dicas, esperadas;
    QTimer::singleShot(0, [&] {
        auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
        dir->Dir1->setPath(pasta.path());
        ui::FileListBox* lista = dir->File1;
        EXPECT_EQ(lista->ListCount(), 30);
        for (const auto& c : casos) {
            lista->setTopIndex(c.topo);
            const QRect linha = lista->visualItemRect(lista->item(c.topo + c.linha - 1));
            EXPECT_TRUE(lista->viewport()->rect().contains(linha)) << "row " << c.linha << " is shown";
            const QPoint em(linha.center().x(), linha.bottom() - 1);
            QMouseEvent movimento(QEvent::MouseMove, em, lista->viewport()->mapToGlobal(em), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(lista->viewport(), &movimento);
            dicas << lista->toolTip();
            esperadas << nomes.at(c.topo + c.linha - 1);
        }
        dir->cmdfechar_Click();
    });
    dialogo->cmdProcr_Click();
    EXPECT_EQ(dicas.join(QStringLiteral(" | ")), esperadas.join(QStringLiteral(" | ")));
}

// The folder chooser is modal: while it is open neither the import dialog's "Fechar" nor the
// main menu's "Orientações Gerais" takes a click; the chooser's own "Fechar" does.
TEST_F(ImportacaoTest, TheFolderChooserKeepsTheWindowsUnderItFromClicks) {
    menu->lblImprt_Click();
    QPointer<frmImportacao> dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
    bool modal = false;
    bool dialogoAberto = false;
    testsupport::whenShown(QStringLiteral("frmImportacaoDir"), [&](ui::Form* janela) {
        QPointer<frmImportacaoDir> escolha = qobject_cast<frmImportacaoDir*>(janela);
        modal = QApplication::activeModalWidget() == escolha;
        testsupport::clickThroughWindow(dialogo->cmdfechr);
        testsupport::clickThroughWindow(menu->lblOrintGerais);
        dialogoAberto = ui::Forms::isLoaded(QStringLiteral("frmImportacao"));
        if (escolha) testsupport::clickThroughWindow(escolha->cmdfechar);
    });
    dialogo->cmdProcr_Click();
    EXPECT_TRUE(modal);
    ASSERT_TRUE(dialogoAberto);
    EXPECT_TRUE(menu->picOrintGerais->isHidden());
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacaoDir")));
    testsupport::clickThroughWindow(dialogo->cmdfechr);
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacao")));
}

// A copy of the file with one to three kinds of damage picked by the generator: bytes flipped,
// a cut, lines repeated or dropped, a huge value, separators replaced.
QByteArray danificar(const QByteArray& original, std::mt19937& gerador) {
    auto ate = [&](qsizetype n) { return qsizetype(gerador() % quint32(n)); }; // 0 to n - 1, alike everywhere
    QByteArray bytes = original;
    const int danos = 1 + int(ate(3));
    for (int d = 0; d < danos && !bytes.isEmpty(); ++d) {
        QList<QByteArray> linhas = bytes.split('\n');
        const qsizetype l = ate(linhas.size());
        switch (ate(7)) {
        case 0: // bytes flipped
            for (qsizetype n = 1 + ate(3); n > 0; --n)
                bytes[ate(bytes.size())] ^= char(1 + ate(255));
            continue;
        case 1: // a special byte put in
            bytes.insert(ate(bytes.size()), "\0\r\n\xA0\xAC\x1B\t"[ate(7)]);
            continue;
        case 2: // cut
            bytes.truncate(ate(bytes.size()));
            continue;
        case 3: // a line repeated
            linhas.insert(l, linhas[l]);
            break;
        case 4: // a line dropped
            linhas.removeAt(l);
            break;
        case 5: { // a huge value before one of the line's separators
            const qsizetype sep = linhas[l].indexOf('\xAC', ate(linhas[l].size() + 1));
            if (sep >= 0) linhas[l].insert(sep, QByteArray(2000 + ate(60000), "9xA"[ate(3)]));
            break;
        }
        default: // the line's separators, or one of them, replaced
            if (ate(2))
                linhas[l].replace('\xAC', ";,|\t"[ate(4)]);
            else if (const qsizetype sep = linhas[l].indexOf('\xAC', ate(linhas[l].size() + 1)); sep >= 0)
                linhas[l][sep] = ";,|\t"[ate(4)];
            break;
        }
        bytes = linhas.join('\n');
    }
    return bytes;
}

// Damaged copies of one exported file, run as the import runs them (check, clearing, the file's
// inserts): each is refused with the database file as it was, byte for byte, or imported whole
// into a sound database.
TEST(ImportacaoDanificada, EveryDamagedFileIsRefusedWithNothingChangedOrImportedSound) {
    Banco b;
    testsupport::Memoriais m(b.db);
    // A memorial with rows in every table of the file, a memo of two lines, dates with and
    // without a time of day, fractions.
    m.completo(1, 1, QStringLiteral("ALFA S/A Indústria Ção"));
    m.exec("UPDATE EMPRS SET CCGC=?, QUTMN=?, SMICROEMPRS='N', ACADST=? WHERE NMUNCP=1",
           {kCnpj, 7395000, QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))});
    m.exec("UPDATE EMPRSINVNT SET HINICIPRODT=?, HTERMNPRODT=?, VCUSTO=? WHERE NMUNCP=1",
           {QTime(7, 30), QTime(17, 45, 10), Value::currency(1500.25)});
    m.exec("UPDATE RESDU SET KRESDUORIGN=? WHERE NMUNCP=1", {QStringLiteral("primeira\r\nsegunda")});
    m.comoAsJanelas(1, 1);
    comoAsJanelasNaImportacao(m, 1, 1);
    const QByteArray original = transfer::Conteudo_Arquivo(*b.db, 1, 1);
    const QString caminho = b.db->path();
    const transfer::Definicoes defs = transfer::definicoesImportacao(*b.db);
    auto valor = [&](const QString& sql) {
        dao::Recordset rs = b.db->OpenRecordset(sql);
        return rs.EOF_() ? QString() : rs.Fields(0).toString();
    };

    b.db->Execute(QStringLiteral("PRAGMA synchronous = OFF")); // no wait for the disk at each commit

    std::mt19937 gerador(25);
    int importados = 0, recusadosNaLeitura = 0, recusadosNaInsercao = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray bytes = danificar(original, gerador);
        const transfer::ArquivoLido a = transfer::lerArquivo(bytes, defs);
        if (a.veredito != transfer::ArquivoLido::Aceito) {
            ++recusadosNaLeitura;
            continue; // refused before the database is touched
        }
        const QByteArray antes = ler(caminho);
        bool importado = false;
        {
            transfer::Execucao execucao(*b.db, defs);
            execucao.limpar();
            try {
                execucao.importar(a);
            } catch (const vtq::Error&) {
            }
            importado = execucao.concluir();
        }
        if (importado) {
            ++importados;
            ASSERT_EQ(valor(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << i;
            ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")),
                      QStringLiteral("0"))
                << i;
            ASSERT_GE(valor(QStringLiteral("SELECT count(*) FROM EMPRS")).toInt(), 1) << i;
        } else {
            ++recusadosNaInsercao;
            ASSERT_EQ(ler(caminho), antes) << i;
        }
    }
    // Both ends are reached often, and the file check leaves nothing to the inserts: no file it
    // takes is refused by the database.
    EXPECT_GT(importados, 100);
    EXPECT_GT(recusadosNaLeitura, 1000);
    EXPECT_EQ(recusadosNaInsercao, 0);
}

// For a box a window declares (core/caixas), the import keeps only what the file's format needs:
// the value's type, and whether the windows ever leave it Null. Its value is judged by the box's
// rule alone, so that a value the window refuses is refused in the window's words, never first by
// a rule of the import's own for the same box. The memorial's key is the file's; a box that judges
// only the window's own row (one no stored row, its values all Null, brings into use) leaves the
// stored value to the import's rule.
TEST(RegrasDoArquivo, ADeclaredBoxHasNoValueRuleOfTheImportsOwn) {
    const caixas::Campo nulos = [](const char*) { return vtq::Value(); };
    QStringList proprias;
    for (const transfer::Regra& r : transfer::regras()) {
        if (qstricmp(r.campo, "NMUNCP") == 0 || qstricmp(r.campo, "NSEQNC") == 0) continue;
        bool julgada = false;
        for (const caixas::Caixa* c : caixas::Da_Tabela(QLatin1String(r.tabela)))
            julgada = julgada || (qstricmp(c->coluna, r.campo) == 0 && (!c->aplica || c->aplica(nulos)));
        if (!julgada) continue;
        using transfer::Regra;
        const bool doFormato = r.tipo == Regra::Livre || r.tipo == Regra::Preenchido ||
                               (r.tipo == Regra::Numero && r.minimo <= -1e300 && r.maximo >= 1e300 &&
                                !r.inteiro && !r.aceita);
        if (!doFormato) proprias << QStringLiteral("%1.%2").arg(QLatin1String(r.tabela), QLatin1String(r.campo));
    }
    EXPECT_TRUE(proprias.isEmpty()) << proprias.join(QStringLiteral(", ")).toStdString();
}

} // namespace

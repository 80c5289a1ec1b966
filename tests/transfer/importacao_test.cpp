// The import through the main menu, its dialog and folder chooser: files checked before any
// change, refused by name, each imported under its own savepoint, reference rows kept.
#include "platform/controls.h"
#include "platform/filelists.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

using namespace transfertest;
using testsupport::Memoriais;

namespace {

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kContinuar = QStringLiteral("Continuar Importação?");

QString danificado(const QString& nome) {
    return QStringLiteral("O Arquivo ") + nome +
           QStringLiteral(
               " possui dados que não podem ser importados por este sistema, possivelmente podem estar "
               "corrompidos.");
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
    frmImportacao* abrirComPasta() {
        menu->lblImprt_Click();
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        QTimer::singleShot(0, [this] {
            auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
            dir->Dir1->setPath(pasta.path());
            dir->cmdProcr_Click();
        });
        dialogo->cmdProcr_Click();
        return dialogo;
    }
    // Row counts of every table.
    QMap<QString, qint64> contagens() {
        QMap<QString, qint64> c;
        for (const dao::TableDef& t : menu->mBanco->TableDefs())
            c[t.name] = db->campo(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name), {}).toLongLong();
        return c;
    }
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

    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);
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
    QByteArray mestre = transfer::Conteudo_Arquivo(*menu->mBanco, 4, 4);
    const qsizetype combs = mestre.indexOf("[COMBS]\r\n") + 9;
    mestre.remove(combs, mestre.indexOf("[COMBSESTCG]") - combs); // a fuel's tank without its fuel
    gravar(pasta.path(), QStringLiteral("VTQ_1_5_H_mestre.TXT"), mestre);

    frmImportacao* dialogo = abrirComPasta();
    EXPECT_EQ(dialogo->txtTotalExis->Text(), "8");
    for (int i = 0; i < 9; ++i)
        rec.answer(i == 0 ? ui::vbYes : ui::vbOK);
    dialogo->cmdImprt_Click();
    const QStringList p = rec.prompts();
    ASSERT_EQ(p.size(), 9) << p.join('\n').toStdString();
    EXPECT_EQ(p[1], QStringLiteral(
                        "O Arquivo VTQ_1_5_B_cnpj.TXT possui o CNPJ inválido, não poderá ser importado"));
    EXPECT_EQ(p[2], danificado(QStringLiteral("VTQ_1_5_C_secao.TXT")));
    EXPECT_EQ(p[3], danificado(QStringLiteral("VTQ_1_5_D_texto.TXT")));
    EXPECT_EQ(p[4], danificado(QStringLiteral("VTQ_1_5_E_sobra.TXT")));
    EXPECT_EQ(p[5], QStringLiteral("O Arquivo VTQ_1_5_F_vazio.TXT está vazio."));
    EXPECT_TRUE(p[6].startsWith(QStringLiteral("Tentativa de inserir um registro já existente.")))
        << p[6].toStdString();
    EXPECT_TRUE(
        p[7].startsWith(QStringLiteral("Tentativa de inserir um registro que não possui um registro mestre")))
        << p[7].toStdString();
    EXPECT_EQ(p[8], kConcluida);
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
    rec.answer(ui::vbNo); // the chooser's export offer for its complete memorial
    ui::Forms::get(QStringLiteral("MDIForm1"));
    QApplication::processEvents();
    ASSERT_EQ(rec.pending(), 0);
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
    rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, danificado(QStringLiteral("VTQ_1_5_B_11.TXT")), kConcluida}));
    EXPECT_EQ(contagens(), antes);
    EXPECT_FALSE(
        ui::Forms::isLoaded(QStringLiteral("MDIForm1"))); // a confirmed import closes the frame first
    EXPECT_EQ(dialogo->txtTotalLidos->Text(), "0");
}

TEST_F(ImportacaoTest, AFileThatCannotBeReadEndsTheRunBeforeAnyChange) {
    memorialCompleto(*db, 1, 1);
    exportar(1, 1, QStringLiteral("VTQ_1_5_A_11.TXT"));
    exportar(1, 1, QStringLiteral("VTQ_1_5_B_11.TXT"));
    const QMap<QString, qint64> antes = contagens();
    frmImportacao* dialogo = abrirComPasta();
    QFile::remove(
        QDir(pasta.path()).filePath(QStringLiteral("VTQ_1_5_B_11.TXT"))); // gone since it was listed
    rec.answer(ui::vbYes).answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{kContinuar, QStringLiteral("Disquete não está na unidade especificada.")}));
    EXPECT_EQ(contagens(), antes);
    EXPECT_TRUE(dialogo->isEnabled());
    EXPECT_TRUE(dialogo->cmdImprt->isEnabled());
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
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

} // namespace

// Printing: the queue the printout window fills, the print manager's ticks, footers and
// cancelling, checked on the PDF it writes.
#include "tests/printout/impressao_fixture.h"

#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/file_permissions.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iostream>

using testsupport::ImpressaoTest;

namespace {

class Impressao : public ImpressaoTest {
  protected:
    frmImpVtqGere* gere() { return ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere")); }
    // The title line of each printed sheet.
    QStringList titulos() {
        QStringList t;
        const int n = folhas();
        for (int i = 1; i <= n; ++i) {
            const QString texto = folha(i);
            QString achado;
            for (const QString& l : texto.split(QLatin1Char('\n')))
                if (l.trimmed() == QStringLiteral("Capa") || l.trimmed() == QStringLiteral("Índice") ||
                    QRegularExpression(QStringLiteral(" \\d+$")).match(l.trimmed()).hasMatch()) {
                    if (!l.contains(QLatin1Char('/'))) {
                        achado = l.trimmed();
                        break;
                    }
                }
            t << achado;
        }
        return t;
    }
};

TEST_F(Impressao, TwoCopiesOfCoverIndexAndTwoSectionsComeOutInOrderOneSheetPerPage) {
    secoes({1, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    frmImpVtq* w = abrir();
    w->txtnvia->setText(QStringLiteral("2"));
    w->bver_Click(1); // the print shows the cover again
    w->Command3_Click();
    EXPECT_EQ(w->ord->ListIndex(), 0);
    EXPECT_TRUE(w->isEnabled());
    frmImpVtqGere* g = qobject_cast<frmImpVtqGere*>(ui::Forms::loaded(QStringLiteral("frmImpVtqGere")));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Caption(), QStringLiteral("Gerenciador de impressão "));
    QStringList rodapes;
    for (int i = 0; i < g->fila_pag->ListCount(); ++i) rodapes << g->fila_pag->List(i);
    ASSERT_EQ(g->fila->ListCount(), 10);
    EXPECT_EQ(g->fila->List(0), w->ord->List(0));
    EXPECT_EQ(g->fila->List(1), w->ord->List(1));
    EXPECT_EQ(g->fila->List(7), w->ord->List(4));
    const QString nb(11, QChar(0x00A0));
    EXPECT_EQ(rodapes, QStringList({"       Capa", "       Índice", "       Capa", "       Índice", "&b 1 / 3" + nb,
                                    "&b 1 / 3" + nb, "&b 2 / 3" + nb, "&b 3 / 3" + nb, "&b 2 / 3" + nb,
                                    "&b 3 / 3" + nb}));
    esperarImpressao();
    EXPECT_EQ(folhas(), 10);
    EXPECT_EQ(titulos(), QStringList({"Capa", "Índice", "Capa", "Índice", "Informações Cadastrais 1",
                                      "Informações Cadastrais 1", "Matéria Prima 1", "Matéria Prima 2",
                                      "Matéria Prima 1", "Matéria Prima 2"}));
    // The footer: the page number on section pages only.
    const QRegularExpression rodape(QStringLiteral("\\d+\\s*/\\s*3\\b"));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(folha(i).contains(rodape)) << i;
    EXPECT_TRUE(folha(8).contains(QRegularExpression(QStringLiteral("\\b3\\s*/\\s*3\\b"))));
    EXPECT_TRUE(caixas.shown().isEmpty());
}

TEST_F(Impressao, ThePageShownPrintsWithItsNumberAndTheTotal) {
    dozePaginas();
    frmImpVtq* w = abrir();
    caixas.answer(ui::vbNo);
    w->bver_Click(1);
    w->cmdproximo_Click(); // page 3
    w->Command1_Click();
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere")));
    caixas.answer(ui::vbYes);
    w->Command1_Click();
    ASSERT_EQ(caixas.prompts(), QStringList({"Deseja Imprimir ?", "Deseja Imprimir ?"}));
    EXPECT_EQ(caixas.shown().last().style, ui::vbYesNo);
    QStringList lest;
    QObject::connect(gere(), &frmImpVtqGere::paginaImpressa, [&](int) { lest << gere()->lest->Caption(); });
    esperarImpressao();
    EXPECT_EQ(lest, QStringList{"3 / 12"});
    EXPECT_EQ(folhas(), 1);
    EXPECT_TRUE(folha(1).contains(QRegularExpression(QStringLiteral("\\b3\\s*/\\s*12\\b"))));
    EXPECT_TRUE(folha(1).contains(QStringLiteral("Matéria Prima 2")));
    EXPECT_EQ(w->ord->ListIndex(), 4) << "the window stays on the page shown";
}

// "Cancelar" stops after the page being laid out and abandons the job: the PDF it was writing
// (provisional or named) is not left.
TEST_F(Impressao, CancelStopsAfterThePageBeingPrintedAndLeavesNoPdf) {
    secoes({20, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmImpVtq* w = abrir();
    w->ccapin->setValue(ui::vbUnchecked);
    w->Command3_Click();
    frmImpVtqGere* g = gere();
    QList<int> progresso;
    QObject::connect(g, &frmImpVtqGere::paginaImpressa, [&](int n) {
        progresso << g->por->Value();
        EXPECT_EQ(g->por->Max(), 20);
        if (n == 5) g->bcancel->click();
    });
    esperarImpressao();
    EXPECT_EQ(progresso, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
    // The next print starts with an empty queue.
    w->ck[0]->setValue(ui::vbUnchecked);
    w->Command3_Click();
    EXPECT_EQ(gere()->fila->ListCount(), 0);
    EXPECT_EQ(gere()->CNL->Caption(), QStringLiteral("0"));
    esperarImpressao();
}

TEST_F(Impressao, APrintAskedForWhilePrintingGoesAfterTheQueuedPages) {
    dozePaginas();
    frmImpVtq* w = abrir();
    w->chtodos->setValue(ui::vbUnchecked);
    w->ck[0]->setValue(ui::vbChecked);
    w->Command3_Click();
    w->ck[0]->setValue(ui::vbUnchecked);
    w->ck[9]->setValue(ui::vbChecked);
    w->Command3_Click();
    ASSERT_EQ(gere()->fila->ListCount(), 2);
    EXPECT_EQ(gere()->fila_pag->List(1).left(10), QStringLiteral("&b 12 / 12"));
    esperarImpressao();
    EXPECT_EQ(titulos(), QStringList({"Informações Cadastrais 1", "Entrega do VTQ 1"}));
}

// A page file of the print gone while the window is open (the page being printed, or the last):
// the print stops with one box naming the page and its file, in Portuguese; no PDF, whole or in
// part, is left.
TEST_F(Impressao, APageFileThatCannotBeReadStopsThePrintAndLeavesNothing) {
    for (const int perdida : {3, 9}) {
        SCOPED_TRACE(perdida);
        dozePaginas();
        frmImpVtq* w = abrir();
        const QString arquivo = w->ord->List(perdida);
        ASSERT_TRUE(QFile::remove(arquivo));
        caixas.clear();
        caixas.answer(ui::vbOK);
        w->Command3_Click();
        esperarImpressao();
        std::cout << caixas.prompts().join(QLatin1Char('|')).toStdString() << "\n";
        ASSERT_EQ(caixas.shown().size(), 1);
        EXPECT_TRUE(caixas.lastPrompt().contains(QStringLiteral("\"%1 / 12\"").arg(perdida - 1)))
            << caixas.lastPrompt().toStdString();
        EXPECT_TRUE(caixas.lastPrompt().contains(arquivo));
        EXPECT_TRUE(caixas.lastPrompt().contains(QStringLiteral("Nada foi impresso")));
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

TEST_F(Impressao, ClosingTheWindowWhilePrintingKeepsThePagesUntilThePrintingEnds) {
    dozePaginas();
    frmImpVtq* w = abrir();
    const QString pastaPaginas = printout::Pasta_Paginas();
    w->Command3_Click();
    w->cmdfechr_Click();
    EXPECT_TRUE(QDir(pastaPaginas).exists());
    esperarImpressao();
    EXPECT_EQ(folhas(), 14);
    EXPECT_FALSE(QDir(pastaPaginas).exists());
}

// The print window closed while the print manager lays out a page (its tick lets events in
// meanwhile) is destroyed only once the tick is over, never under it; the print goes on whole.
TEST_F(Impressao, ThePrintWindowClosedInsideAPagesTickGoesOnlyOnceTheTickIsOver) {
    dozePaginas();
    const QPointer<frmImpVtq> w = abrir();
    w->Command3_Click();
    frmImpVtqGere* g = gere();
    // The page's document shown, the tick goes on to print it, letting events in: the close comes
    // from a timer, as the window manager's would.
    int pagina = 0;       // the page whose tick the close came in
    bool naPagina = false; // between the page's document and its end
    bool viva = false;    // the window, at the end of that page's tick
    QObject::connect(g->web, &ui::HtmlView::DocumentComplete, g, [&] { naPagina = pagina == 0; });
    QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&](int n) {
        naPagina = false;
        if (n == pagina) viva = !w.isNull();
    });
    QTimer fechar;
    fechar.setInterval(1);
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (!naPagina || !w) return;
        pagina = g->CNL->Caption().toInt() + 1;
        naPagina = false;
        w->cmdfechr_Click();
    });
    fechar.start();
    esperarImpressao();
    fechar.stop();
    ASSERT_GT(pagina, 0) << "no close came inside a tick";
    EXPECT_TRUE(viva) << "the print window was destroyed inside the print manager's tick";
    EXPECT_TRUE(testsupport::esperarAte([&] { return w.isNull(); })) << "the print window stayed";
    EXPECT_EQ(folhas(), 14);
}

// A PDF the destination refuses: a disk with no room at all or room for part of it (the
// process's file-size limit, in a child process), a folder at the PDF's name, a name longer than
// the system takes, a folder that is not there, a folder the user ("nobody", in a child) may not
// write, and a symbolic link another user made with the PDF's name in a folder open to all with
// the sticky bit (the superuser's, mode 1777, as /tmp), naming the user's own copy of the database.
// The print ends with what happened to the PDF file in the user's words (no floppy disk's), not
// the central handler's box; no PDF (whole, cut or provisional) is left and the file the link names
// is as it was, byte for byte.
TEST_F(Impressao, APdfTheDestinationRefusesIsToldInWordsAndLeavesNoFile) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmImpVtq* w = abrir();
    testsupport::PermissoesDevolvidas permissoes;
    permissoes.permitirLeitura(saida.path());
    const passwd* ninguem = ::getpwnam("nobody");
    ASSERT_NE(ninguem, nullptr);
    const auto pasta = [&](const char* nome, uid_t dono, mode_t modo) {
        return testsupport::pastaDe(saida.path(), QString::fromUtf8(nome), dono,
                                    dono == 0 ? 0 : ninguem->pw_gid, modo);
    };
    const QString meus = pasta("meus", ninguem->pw_uid, 0755);
    const QString banco = meus + QStringLiteral("/VTQ.MDB");
    {
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("banco do usuário");
    }
    ASSERT_EQ(::chown(QFile::encodeName(banco).constData(), ninguem->pw_uid, ninguem->pw_gid), 0);
    const QString aberta = pasta("aberta", 0, 01777);
    const QString plantado = aberta + QStringLiteral("/impressao.pdf");
    ASSERT_TRUE(testsupport::linkDe(banco, plantado, 4242));
    const QString fechada = pasta("fechada", 0, 0755) + QStringLiteral("/impressao.pdf");
    const QString cheio = QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
    const QString longo = QString(NAME_MAX - 3, QLatin1Char('n')) + QStringLiteral(".pdf");
    const QString falta = QDir(saida.path()).filePath(QStringLiteral("falta/impressao.pdf"));
    const struct {
        const char* nome;
        QString arquivo;
        testsupport::LimitesFilho filho; // semPrivilegios: as "nobody"
        bool emFilho;
        bool pasta;
        QString mensagem;
    } casos[] = {
        {"no room", pdf, {0, false}, true, false, cheio},
        {"room for part", pdf, {4096, false}, true, false, cheio},
        {"folder at the name",
         pdf,
         {},
         false,
         true,
         QStringLiteral(
             "Existe uma pasta com o nome do arquivo \"%1\": o arquivo não pode ser gravado nem lido ali.")
             .arg(pdf)},
        {"name too long",
         QDir(saida.path()).filePath(QLatin1Char('x') + longo),
         {},
         false,
         false,
         QStringLiteral(
             "O nome do arquivo PDF \"x%1\" é longo demais para o sistema. Escolha um nome mais curto.")
             .arg(longo)},
        {"folder not there",
         falta,
         {},
         false,
         false,
         QStringLiteral("A pasta do arquivo PDF \"%1\" não existe. Escolha uma pasta que exista.")
             .arg(falta)},
        {"folder the user may not write",
         fechada,
         {-1, true},
         true,
         false,
         QStringLiteral(
             "O seu usuário não tem permissão para gravar na pasta do arquivo PDF \"%1\". Escolha outra "
             "pasta.")
             .arg(fechada)},
        {"another user's link in a folder open to all",
         plantado,
         {-1, true},
         true,
         false,
         QStringLiteral(
             "O arquivo \"%1\" é um link simbólico que outro usuário criou numa pasta aberta a todos. Por "
             "segurança, o link não foi seguido e nada foi gravado. Escolha outra pasta.")
             .arg(plantado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sys::setPdfOutput(c.arquivo);
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(c.arquivo));
        }
        const auto imprimir = [&] {
            caixas.clear();
            caixas.answer(ui::vbOK);
            w->Command3_Click();
            esperarImpressao();
            QStringList vistas;
            for (const auto& b : caixas.shown()) vistas << b.title + QStringLiteral(": ") + b.prompt;
            return vistas.join(QLatin1Char('\n'));
        };
        const QString achado = c.emFilho ? testsupport::executarEmFilho(c.filho, imprimir) : imprimir();
        EXPECT_EQ(achado.toStdString(), (QStringLiteral("VTQ: ") + c.mensagem).toStdString());
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        for (const QString& p : {meus, aberta})
            EXPECT_EQ(
                QDir(p).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".vtq-")),
                QStringList());
        EXPECT_EQ(QFileInfo(c.arquivo).isDir(), c.pasta);
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().left(40).toStdString(), "banco do usuário");
        if (c.pasta) QDir(c.arquivo).removeRecursively();
    }
}

// A PDF named as long as the system takes is printed under that name, nothing beside it.
TEST_F(Impressao, APdfNamedAsLongAsTheSystemTakesIsPrinted) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const QString nome = QString(NAME_MAX - 4, QLatin1Char('n')) + QStringLiteral(".pdf");
    pdf = QDir(saida.path()).filePath(nome);
    sys::setPdfOutput(pdf);
    frmImpVtq* w = abrir();
    w->Command3_Click();
    esperarImpressao();
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
    EXPECT_EQ(folhas(), 4);
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
}

TEST_F(Impressao, WithoutAPrinterTheUserNamesThePdfOnceAndMayDecline) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sys::setPdfOutput(QString());
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    int perguntas = 0;
    const QString escolhido = QDir(saida.path()).filePath(QStringLiteral("escolhido.pdf"));
    auto anterior = sys::setPdfFileAsker([&] {
        ++perguntas;
        return perguntas == 1 ? escolhido : QString();
    });
    frmImpVtq* w = abrir();
    w->Command3_Click();
    esperarImpressao();
    EXPECT_EQ(perguntas, 1);
    pdf = escolhido;
    EXPECT_EQ(folhas(), 4);
    // Declined: nothing is printed and the manager goes.
    w->Command3_Click();
    esperarImpressao();
    EXPECT_EQ(perguntas, 2);
    sys::setPdfFileAsker(anterior);
}

// Without a printer, "Cancelar" in the program's own PDF dialog (its Escape key) prints nothing,
// writes no file and shows no box; the print manager goes.
TEST_F(Impressao, CancellingTheProgramsPdfDialogPrintsNothingWritesNothingAndShowsNoBox) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sys::setPdfOutput(QString());
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    const testsupport::HomeFolder casa(saida.path()); // where the dialog opens
    auto anterior = sys::setPdfFileAsker({});         // the program's own dialog
    QString dialogo;
    testsupport::whenModalShown([&](QWidget* d) {
        dialogo = d->windowTitle();
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); // on its focused control
    });
    frmImpVtq* w = abrir();
    w->Command3_Click();
    esperarImpressao();
    sys::setPdfFileAsker(anterior);
    EXPECT_EQ(dialogo, QStringLiteral("Salvar a impressão em PDF"));
    EXPECT_EQ(caixas.prompts().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace

// The memorial printed on a real print server the test starts itself, its PDF queue the default
// (tests/support/servidor_impressao): the job the queue gets, a queue that refuses it,
// "Cancelar", a configured printer whose server is down, hung or gone, a settings file that
// cannot be written, what a killed run left, and the paper and printable area of queues of other
// descriptions.
#include "platform/nestedloop.h"
#include "platform/system.h"
#include "printout/secoes_memorial.h"
#include "tests/menu/memoriais.h"
#include "tests/printout/impressao_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/servidor_impressao.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <cups/cups.h>
#include <iostream>
#include <memory>

using testsupport::ImpressaoTest;
using testsupport::ServidorImpressao;

namespace {

class ImpressaoNoServidor : public ImpressaoTest {
  protected:
    void SetUp() override {
        ImpressaoTest::SetUp();
        sys::setPdfOutput(QString()); // the default printer, as the program runs
        if (!servidor.falta().isEmpty()) GTEST_SKIP() << servidor.falta().toStdString();
        ASSERT_TRUE(sys::hasDefaultPrinter());
        anterior = sys::setPdfFileAsker([this] {
            caixasAntesDoPdf << caixas.shown().size();
            return escolhido;
        });
    }
    void TearDown() override {
        servidor.descongelar();
        sys::setPdfFileAsker(anterior);
        sys::setPrintServerBound(limiteAnterior);
        for (const auto& [nome, valor] : {std::pair{"LPDEST", lpdest}, std::pair{"PRINTER", printer}})
            valor.isNull() ? qunsetenv(nome) : qputenv(nome, valor);
        ImpressaoTest::TearDown();
    }
    // Prints the whole memorial and lets the print manager finish.
    void imprimir() {
        abrir()->Command3_Click();
        esperarImpressao();
        EXPECT_TRUE(servidor.esperarTrabalhos());
    }
    QStringList deixados() const { return QDir(servidor.temporaria()).entryList(QDir::Files | QDir::Hidden); }
    // The program's provisional print files and folders in its temporary folder.
    QStringList provisorios() const {
        return QDir(servidor.temporaria())
            .entryList({QStringLiteral("vtq-impressao-*")},
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    static QString semResposta() {
        return QStringLiteral(
            "A impressora \"VTQ_PDF\" não pôde ser contatada: o servidor de impressão não está respondendo.");
    }

    const int limiteAnterior = sys::printServerBound();
    const QByteArray lpdest = qgetenv("LPDEST"), printer = qgetenv("PRINTER");
    ServidorImpressao servidor{18};
    sys::PdfFileAsker anterior;
    QString escolhido;           // what the user names in the PDF dialog ("" = Cancelar)
    QList<int> caixasAntesDoPdf; // the boxes shown before each PDF dialog
};

TEST_F(ImpressaoNoServidor, APrintIsOneJobNamedVtqWithEverySheet) {
    dozePaginas();
    imprimir();
    const auto trabalhos = servidor.trabalhos();
    ASSERT_EQ(trabalhos.size(), 1);
    EXPECT_EQ(trabalhos[0].titulo, QStringLiteral("VTQ"));
    EXPECT_EQ(trabalhos[0].estado, IPP_JSTATE_COMPLETED);
    pdf = servidor.saida();
    EXPECT_EQ(folhas(), 14);
    EXPECT_TRUE(folha(14).contains(QStringLiteral("Entrega do VTQ 1")));
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
    EXPECT_TRUE(caixasAntesDoPdf.isEmpty());
    EXPECT_EQ(deixados(), QStringList());
}

// A queue that does not accept jobs: the box names the printer and what the server answered, and
// offers the PDF; nothing reaches the queue. Declined, nothing is printed at all; accepted, the
// PDF dialog follows and the PDF holds every sheet.
TEST_F(ImpressaoNoServidor, AJobTheServerRefusesIsToldAndMayBeSavedAsPdf) {
    dozePaginas();
    ASSERT_TRUE(servidor.comando(QStringLiteral("cupsreject"), {ServidorImpressao::fila()}));
    const QRegularExpression palavras = ServidorImpressao::palavrasDaRecusa();
    const struct {
        const char* nome;
        int resposta;
        int folhasPdf; // -1: no PDF
    } casos[] = {{"declined", ui::vbNo, -1}, {"saved as a PDF", ui::vbYes, 14}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        caixasAntesDoPdf.clear();
        escolhido = QDir(saida.path()).filePath(QStringLiteral("%1.pdf").arg(c.resposta));
        caixas.answer(c.resposta);
        imprimir();
        ASSERT_EQ(caixas.shown().size(), 1);
        EXPECT_TRUE(palavras.match(caixas.lastPrompt()).hasMatch()) << caixas.lastPrompt().toStdString();
        EXPECT_EQ(caixas.shown()[0].style, ui::vbYesNo + ui::vbExclamation);
        EXPECT_EQ(caixas.shown()[0].title, QStringLiteral("VTQ"));
        EXPECT_EQ(caixasAntesDoPdf, c.folhasPdf < 0 ? QList<int>() : QList<int>{1});
        pdf = escolhido;
        EXPECT_EQ(QFileInfo::exists(escolhido) ? folhas() : -1, c.folhasPdf);
        EXPECT_TRUE(servidor.trabalhos().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(servidor.saida()));
        EXPECT_EQ(deixados(), QStringList());
    }
}

// "Cancelar" while the memorial prints: no job reaches the queue, nothing is printed, and the
// pages laid out so far leave no file behind.
TEST_F(ImpressaoNoServidor, CancelPrintsNothingAndLeavesNoFile) {
    secoes({20, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmImpVtq* w = abrir();
    w->ccapin->setValue(ui::vbUnchecked);
    w->Command3_Click();
    frmImpVtqGere* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
    QObject::connect(g, &frmImpVtqGere::paginaImpressa, [&](int n) {
        if (n == 5) g->bcancel->click();
    });
    esperarImpressao();
    EXPECT_TRUE(servidor.esperarTrabalhos());
    EXPECT_TRUE(servidor.trabalhos().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(servidor.saida()));
    EXPECT_EQ(deixados(), QStringList());
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
}

// The printer the memorial went to, its server down since: the box names it before the PDF dialog
// opens; declined, nothing is asked or printed.
TEST_F(ImpressaoNoServidor, APrinterWhoseServerIsDownIsNamedBeforeThePdfDialog) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    imprimir();
    ASSERT_EQ(servidor.trabalhos().size(), 1);
    servidor.parar();
    const QString palavras = QStringLiteral(
        "A impressora \"VTQ_PDF\" não pôde ser contatada: o servidor de impressão não está respondendo.\n\n"
        "Deseja salvar a impressão num arquivo PDF?");
    const struct {
        const char* nome;
        int resposta;
        int folhasPdf;
    } casos[] = {{"declined", ui::vbNo, -1}, {"saved as a PDF", ui::vbYes, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        caixasAntesDoPdf.clear();
        escolhido = QDir(saida.path()).filePath(QStringLiteral("%1.pdf").arg(c.resposta));
        caixas.answer(c.resposta);
        abrir()->Command3_Click();
        esperarImpressao();
        EXPECT_EQ(caixas.prompts(), QStringList{palavras}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
        if (!caixas.shown().isEmpty()) {
            EXPECT_EQ(caixas.shown()[0].style, ui::vbYesNo + ui::vbExclamation);
        }
        EXPECT_EQ(caixasAntesDoPdf, c.folhasPdf < 0 ? QList<int>() : QList<int>{1});
        pdf = escolhido;
        EXPECT_EQ(QFileInfo::exists(escolhido) ? folhas() : -1, c.folhasPdf);
        EXPECT_EQ(deixados(), QStringList());
    }
}

// One word of a sheet and its box, in points from the paper's top-left corner.
struct Palavra {
    QString texto;
    QRectF caixa;
};
struct Folha {
    QSizeF papel; // points
    QList<Palavra> palavras;
};

// The sheets of a PDF with every word's box (pdftotext -bbox).
QList<Folha> folhasComPalavras(const QString& arquivo) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    const QString bbox = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pagina(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Folha> folhas;
    for (const QString& trecho : bbox.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch p = pagina.match(trecho);
        if (!p.hasMatch()) continue;
        Folha f{QSizeF(p.captured(1).toDouble(), p.captured(2).toDouble()), {}};
        for (auto it = palavra.globalMatch(trecho); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            f.palavras << Palavra{m.captured(5),
                                  QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
        }
        folhas << f;
    }
    return folhas;
}

// The memorial on queues of real printer descriptions, each the default in turn: every sheet the
// server gets is of the queue's own paper, and every word on it, the page numbers ("1 / 12") too,
// lies inside the area the printer prints; also where the bottom margin set is no wider than the
// strip the printer cannot print.
TEST_F(ImpressaoNoServidor, TheMemorialIsOnTheQueuesPaperWithEveryMarkInsideThePrintableArea) {
    dozePaginas();
    const struct {
        const char* fila;
        ServidorImpressao::Descricao descricao;
        QSizeF papel;       // points
        double margemBaixo; // the bottom margin set, inches (the default three quarters)
    } casos[] = {
        {"CARTA", {QStringLiteral("Letter"), 18, 18, 18, 18}, {612, 792}, 0.75},
        {"A4_BAIXO_36", {QStringLiteral("A4"), 54, 36, 72, 90}, {595.28, 841.89}, 0.75},
        {"A4_MARGEM_JUSTA", {QStringLiteral("A4"), 54, 36, 72, 90}, {595.28, 841.89}, 0.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        const QString fila = QString::fromLatin1(c.fila);
        sys::setSetting(QStringLiteral("Impressao/MargemBaixo"), c.margemBaixo);
        ASSERT_TRUE(servidor.adicionarFila(fila, c.descricao));
        imprimir();
        const QStringList documentos = servidor.documentos(fila);
        ASSERT_EQ(documentos.size(), 1);
        const QList<Folha> folhas = folhasComPalavras(documentos[0]);
        ASSERT_EQ(folhas.size(), 14);
        const ServidorImpressao::Descricao& d = c.descricao;
        const QRectF imprimivel(QPointF(d.esquerda, d.topo),
                                QPointF(c.papel.width() - d.direita, c.papel.height() - d.baixo));
        for (int n = 1; n <= folhas.size(); ++n) {
            const Folha& f = folhas[n - 1];
            SCOPED_TRACE(QStringLiteral("sheet %1").arg(n).toStdString());
            EXPECT_NEAR(f.papel.width(), c.papel.width(), 1);
            EXPECT_NEAR(f.papel.height(), c.papel.height(), 1);
            for (const Palavra& p : f.palavras)
                EXPECT_TRUE(imprimivel.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p.caixa))
                    << p.texto.toStdString() << " at " << p.caixa.left() << "," << p.caixa.top() << " - "
                    << p.caixa.right() << "," << p.caixa.bottom();
            // The page number after the cover and the index: "N / 12".
            if (n <= 2) continue;
            bool numerada = false;
            for (qsizetype i = 1; i + 1 < f.palavras.size(); ++i)
                numerada = numerada || (f.palavras[i].texto == QLatin1String("/") &&
                                        f.palavras[i - 1].texto == QString::number(n - 2) &&
                                        f.palavras[i + 1].texto == QLatin1String("12"));
            EXPECT_TRUE(numerada);
        }
    }
}

// A server that takes the connection and never answers (frozen), before the print or once its
// pages are laid out: the print ends within the bound with the box naming the printer and saying
// it does not answer; "Sim" saves every sheet as a PDF, and nothing is left behind.
TEST_F(ImpressaoNoServidor, AServerThatDoesNotAnswerIsNamedAndThePdfOffered) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sys::rememberPrinter(ServidorImpressao::fila());
    sys::setPrintServerBound(1500);
    const struct {
        const char* quando;
        bool antes;
        QString palavras;
    } casos[] = {
        {"before the print", true,
         semResposta() + QStringLiteral("\n\nDeseja salvar a impressão num arquivo PDF?")},
        {"once the pages are laid out", false,
         semResposta() + QStringLiteral("\n\nNada foi impresso. Deseja salvar a impressão num arquivo PDF?")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quando);
        caixas.clear();
        caixasAntesDoPdf.clear();
        escolhido = QDir(saida.path()).filePath(QStringLiteral("%1.pdf").arg(c.antes));
        caixas.answer(ui::vbYes);
        if (c.antes) servidor.congelar();
        abrir()->Command3_Click();
        // Frozen after the first sheet: the printer is set up, the job not yet handed over.
        if (!c.antes)
            QObject::connect(ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere")),
                             &frmImpVtqGere::paginaImpressa, [&](int n) {
                                 if (n == 1) servidor.congelar();
                             });
        esperarImpressao();
        servidor.descongelar();
        EXPECT_EQ(caixas.prompts(), QStringList{c.palavras}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(caixasAntesDoPdf, QList<int>{1});
        pdf = escolhido;
        EXPECT_EQ(QFileInfo::exists(escolhido) ? folhas() : -1, 4);
        EXPECT_FALSE(QFileInfo::exists(servidor.saida()));
        EXPECT_EQ(deixados(), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// "Cancelar" while the program waits for a server that does not answer (before the print, or when
// the job is handed over), or the window closed then: the window stays responsive, the print ends
// at once with no box, and nothing is printed or left behind. The bound is far away: only the user
// ends the wait.
TEST_F(ImpressaoNoServidor, CancelarEndsTheWaitForAServerThatDoesNotAnswer) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sys::rememberPrinter(ServidorImpressao::fila());
    sys::setPrintServerBound(600000);
    const struct {
        const char* caso;
        bool antes;
        bool fechando; // the window closed instead of "Cancelar"
    } casos[] = {{"before the print", true, false},
                 {"when the job is handed over", false, false},
                 {"the window closed when the job is handed over", false, true}};
    for (const auto& [caso, antes, fechando] : casos) {
        SCOPED_TRACE(caso);
        caixas.clear();
        if (antes) servidor.congelar();
        abrir()->Command3_Click();
        frmImpVtqGere* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
        if (!antes)
            QObject::connect(g, &frmImpVtqGere::paginaImpressa, [&](int n) {
                if (n == 1) servidor.congelar();
            });
        // The user presses "Cancelar" while the server is waited for: before the first sheet, or
        // once every sheet is on the job.
        QTimer usuario;
        usuario.setInterval(200);
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            if (!ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere")) || g->fila->ListCount() == 0) return;
            const bool todas = g->fila->List(g->CNL->Caption().toInt()).trimmed().isEmpty();
            if (!antes && !todas) return;
            if (fechando)
                g->close();
            else
                g->bcancel->click();
        });
        usuario.start();
        esperarImpressao();
        usuario.stop();
        servidor.descongelar();
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
        EXPECT_TRUE(caixasAntesDoPdf.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(servidor.saida()));
        EXPECT_EQ(deixados(), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
    // What the server took while frozen never prints.
    for (const auto& t : servidor.trabalhos())
        EXPECT_NE(t.estado, IPP_JSTATE_COMPLETED);
}

// "Imprimir" pressed right after "Cancelar" while the print manager waits for a server that does
// not answer (or before its wait has begun): the print asked for after the cancel starts over and,
// once the server answers again, is printed whole, with no box; the cancelled one never prints.
TEST_F(ImpressaoNoServidor, APrintAskedForRightAfterCancelarIsPrintedOnceTheServerAnswers) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sys::rememberPrinter(ServidorImpressao::fila());
    sys::setPrintServerBound(600000);
    const struct {
        const char* quando;
        bool naEspera; // pressed inside the manager's wait for the server, else before it begins
    } casos[] = {{"inside the wait for the server", true}, {"before the wait begins", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quando);
        caixas.clear();
        const qsizetype antes = servidor.trabalhos().size();
        servidor.congelar();
        frmImpVtq* w = abrir();
        w->Command3_Click();
        frmImpVtqGere* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
        // Each step once the state it needs is there: the manager waiting for the server (the one
        // nested loop running then) or not yet; the print asked for after the cancel started over
        // (its queue's run again), and then the server let go.
        int passo = 0;
        const auto cancelarEImprimir = [&] {
            g->bcancel->click();
            w->Command3_Click();
            passo = 1;
        };
        if (!c.naEspera) cancelarEImprimir();
        QTimer usuario;
        usuario.setInterval(5);
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            if (passo == 0 && ui::nestedLoops() > 0) cancelarEImprimir();
            else if (passo == 1 && g->lsair->Caption() == QLatin1String("0")) {
                servidor.descongelar();
                passo = 2;
            }
        });
        usuario.start();
        esperarImpressao();
        usuario.stop();
        servidor.descongelar();
        ASSERT_EQ(passo, 2) << "the print asked for after the cancel never started over";
        EXPECT_TRUE(servidor.esperarTrabalhos());
        const auto trabalhos = servidor.trabalhos();
        ASSERT_EQ(trabalhos.size(), antes + 1);
        EXPECT_EQ(trabalhos.last().estado, IPP_JSTATE_COMPLETED);
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.prompts().join(QLatin1Char('|')).toStdString();
        pdf = servidor.saida();
        EXPECT_EQ(folhas(), 4);
        QFile::remove(pdf);
        EXPECT_EQ(deixados(), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// A settings file that cannot be written (a folder stands at its name): every print still reaches
// the printer; that the printer could not be noted is told once, after the first print.
TEST_F(ImpressaoNoServidor, ASettingsFileThatCannotBeWrittenStillPrints) {
    const QString conf = QDir(servidor.temporaria()).filePath(QStringLiteral("../VTQ.conf"));
    ASSERT_TRUE(QDir().mkpath(conf));
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    caixas.answer(ui::vbOK);
    imprimir();
    imprimir();
    const auto trabalhos = servidor.trabalhos();
    ASSERT_EQ(trabalhos.size(), 2);
    for (const auto& t : trabalhos)
        EXPECT_EQ(t.estado, IPP_JSTATE_COMPLETED);
    pdf = servidor.saida();
    EXPECT_EQ(folhas(), 4);
    EXPECT_EQ(caixas.prompts(),
              QStringList{QStringLiteral(
                  "A impressão foi enviada à impressora \"VTQ_PDF\", mas as configurações do VTQ "
                  "não puderam ser gravadas: ela não será lembrada como a impressora do VTQ.")}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deixados(), QStringList());
}

// A run killed while printing (SIGKILL) leaves its provisional PDF and page folder: the next print
// removes them. A run ended by SIGTERM (as at logout) with the print window open leaves nothing.
TEST_F(ImpressaoNoServidor, NothingOfAKilledRunIsLeftBehind) {
    secoes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const int sinal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(sinal == SIGKILL ? "SIGKILL" : "SIGTERM");
        ASSERT_EQ(provisorios(), QStringList());
        QStringList noFilho;
        testsupport::executarEmFilho({}, [&] {
            frmImpVtq* w = abrir();
            w->Command3_Click();
            frmImpVtqGere* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
            QObject::connect(g, &frmImpVtqGere::paginaImpressa, [&](int n) {
                if (n == 2) ::raise(sinal);
            });
            esperarImpressao();
            return QStringLiteral("the print ended before the signal");
        });
        if (sinal == SIGKILL) {
            EXPECT_FALSE(provisorios().isEmpty()) << "a killed run leaves its files";
            imprimir();
            EXPECT_EQ(servidor.trabalhos().size(), 1);
            ui::Forms::unloadAll();
            QApplication::processEvents();
        }
        EXPECT_EQ(provisorios(), QStringList());
    }
}

// The printer the user set up is gone from the server: the environment's (another printer is the
// default) or the one last printed to (no printer left). It is named before the PDF dialog opens;
// "Sim" saves the PDF.
TEST_F(ImpressaoNoServidor, AConfiguredPrinterThatIsGoneIsNamedBeforeThePdfDialog) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        const char* caso;
        const char* lpdest;
        const char* impressora;
    } casos[] = {{"LPDEST", "Sumida", "Sumida"}, {"the one last printed to", "", "VTQ_PDF"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        caixasAntesDoPdf.clear();
        if (*c.lpdest)
            qputenv("LPDEST", c.lpdest);
        else
            qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        if (!*c.lpdest) {
            sys::rememberPrinter(ServidorImpressao::fila());
            ASSERT_TRUE(servidor.comando(QStringLiteral("lpadmin"),
                                         {QStringLiteral("-x"), ServidorImpressao::fila()}));
        }
        escolhido = QDir(saida.path()).filePath(QStringLiteral("%1.pdf").arg(c.impressora));
        caixas.answer(ui::vbYes);
        abrir()->Command3_Click();
        esperarImpressao();
        EXPECT_EQ(caixas.prompts(),
                  QStringList{QStringLiteral("A impressora \"%1\" não existe no servidor de impressão.\n\n"
                                             "Deseja salvar a impressão num arquivo PDF?")
                                  .arg(QString::fromUtf8(c.impressora))}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(caixasAntesDoPdf, QList<int>{1});
        pdf = escolhido;
        EXPECT_EQ(QFileInfo::exists(escolhido) ? folhas() : -1, 4);
        EXPECT_EQ(deixados(), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// "lp" named in LPDEST or PRINTER, where it is a queue of the server, is the printer used.
TEST_F(ImpressaoNoServidor, AQueueNamedLpThatExistsIsUsed) {
    ASSERT_TRUE(servidor.novaFila(QStringLiteral("lp")));
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const char* variavel : {"LPDEST", "PRINTER"}) {
        SCOPED_TRACE(variavel);
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        qputenv(variavel, "lp");
        imprimir();
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
    EXPECT_EQ(servidor.trabalhos(QStringLiteral("lp")).size(), 2);
    EXPECT_TRUE(servidor.trabalhos().isEmpty());
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
}

// A refusal is told in Portuguese whatever the system's language, with the reason the queue's
// administrator gave; a job larger than the server takes (HTTP 413) is "grande demais".
TEST_F(ImpressaoNoServidor, ARefusalIsToldInPortugueseWithTheQueuesReason) {
    secoes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const QByteArray lcAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    ASSERT_TRUE(servidor.comando(
        QStringLiteral("cupsreject"),
        {QStringLiteral("-r"), QStringLiteral("Sem papel até segunda"), ServidorImpressao::fila()}));
    caixas.answer(ui::vbNo);
    imprimir();
    EXPECT_EQ(caixas.prompts(),
              QStringList{QStringLiteral(
                  "A impressora \"VTQ_PDF\" recusou a impressão: ela não está aceitando trabalhos.\n"
                  "Motivo informado: Sem papel até segunda\n"
                  "O servidor de impressão respondeu: Destino \"VTQ_PDF\" não está aceitando "
                  "trabalhos.\n\n"
                  "Nada foi impresso. Deseja salvar a impressão num arquivo PDF?")}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
    ui::Forms::unloadAll();
    QApplication::processEvents();

    caixas.clear();
    ServidorImpressao pequeno(18, QStringLiteral("MaxRequestSize 4k\n"));
    ASSERT_EQ(pequeno.falta(), QString());
    caixas.answer(ui::vbNo);
    abrir()->Command3_Click();
    esperarImpressao();
    EXPECT_EQ(caixas.prompts(),
              QStringList{QStringLiteral("A impressora \"VTQ_PDF\" recusou a impressão: o trabalho é "
                                         "grande demais para ela.\n\n"
                                         "Nada foi impresso. Deseja salvar a impressão num arquivo PDF?")}) << caixas.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pequeno.trabalhos().isEmpty() || pequeno.trabalhos()[0].estado != IPP_JSTATE_COMPLETED);
    if (lcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", lcAll);
}

// A template of the program missing (the cover's, the index's, a section's): the build stops with
// one box naming it, the pages made so far are deleted, and nothing of it can be printed,
// whichever way the user asks (the buttons, the keys of "Imprimir" and of the print options, typed
// on "Fechar"); no job reaches the print server. With the template back, "Tentar de novo" makes
// the pages, and the key of "Imprimir" prints them.
TEST_F(ImpressaoNoServidor, AMissingTemplateLeavesNothingToPrintUntilTheBuildIsMadeAgain) {
    printout::Instalar_Secoes();
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.memorial(100, 1, QStringLiteral("Empresa"), 1);
        db.exec("UPDATE EMPRS SET CIBGE=2121100001", {});
        for (int i = 1; i <= 60; ++i)
            db.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA, "
                    "DMATRIPRIMA) VALUES (100,1,?,?,'M',1201,'Item')",
                    {QDate(2024, 3, 15), 11010000 + i});
        banco->Close();
    }
    // The build's page folder while its box is up (the build forgets it once the box is answered).
    const auto paginasNaCaixa = std::make_shared<QString>();
    caixas.onShown = [paginasNaCaixa](const testsupport::ShownBox&) {
        *paginasNaCaixa = printout::Pasta_Paginas();
    };
    int impressos = 0;
    for (const char* modelo : {"capa.html", "indice.html", "mat prima.html"}) {
        SCOPED_TRACE(modelo);
        const QString caminho = QDir(pasta.path()).filePath(QString::fromUtf8(modelo));
        const QString guardado = caminho + QStringLiteral(".guardado");
        ASSERT_TRUE(QFile::rename(caminho, guardado));
        caixas.clear();
        caixas.answer(ui::vbOK);
        paginasNaCaixa->clear();
        frmImpVtq* w = abrir(QStringLiteral("100"), QStringLiteral("1"));
        ASSERT_EQ(caixas.prompts(),
                  QStringList{QStringLiteral("O modelo da impressão \"%1\", um arquivo do próprio programa, não foi "
                                             "encontrado.\n\nA montagem das páginas foi interrompida. Nada foi "
                                             "impresso.")
                                  .arg(caminho)});
        EXPECT_FALSE(w->Paginas_Prontas());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->ord->ListCount(), 0) << "no page is listed";
        ASSERT_FALSE(paginasNaCaixa->isEmpty()) << "the build had no page folder when it stopped";
        EXPECT_FALSE(QDir(*paginasNaCaixa).exists())
            << "no page file is left: " << QDir(*paginasNaCaixa).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        EXPECT_FALSE(w->Command1->isVisible());
        EXPECT_FALSE(w->cmdop->isEnabled());
        EXPECT_FALSE(w->fr->isVisible());
        EXPECT_FALSE(w->Command3->isEnabled());
        EXPECT_TRUE(w->cmdrefazer->isVisible());
        EXPECT_TRUE(w->cmdfechr->isEnabled());
        EXPECT_FALSE(w->web->document()->toPlainText().contains(QStringLiteral("Aguarde")));
        EXPECT_TRUE(w->web->document()->toPlainText().contains(QStringLiteral("A montagem das páginas foi interrompida")));
        // Every way to print: the keys of "Imprimir" and of the print options on "Fechar" (a control
        // whose keys the window handles), and the buttons.
        tecla(w->cmdfechr, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        tecla(w->cmdfechr, Qt::Key_U, Qt::NoModifier, QStringLiteral("u"));
        EXPECT_FALSE(w->fr->isVisible()) << "the print options opened";
        w->Command3_Click();
        w->Command1_Click();
        QApplication::processEvents();
        EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere")));
        EXPECT_EQ(caixas.shown().size(), 1) << caixas.lastPrompt().toStdString();
        EXPECT_TRUE(servidor.esperarTrabalhos());
        EXPECT_EQ(servidor.trabalhos().size(), impressos);

        // The template back: made again, and printed by the key of "Imprimir" on "Fechar".
        ASSERT_TRUE(QFile::rename(guardado, caminho));
        w->cmdrefazer->click();
        EXPECT_TRUE(w->Paginas_Prontas());
        EXPECT_EQ(w->ord->ListCount(), 5);
        EXPECT_TRUE(w->Command1->isVisible());
        EXPECT_FALSE(w->cmdrefazer->isVisible());
        EXPECT_EQ(w->ck[1]->Value(), ui::vbChecked);
        EXPECT_EQ(caixas.shown().size(), 1) << caixas.lastPrompt().toStdString();
        tecla(w->cmdfechr, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        esperarImpressao();
        EXPECT_TRUE(servidor.esperarTrabalhos());
        EXPECT_EQ(servidor.trabalhos().size(), ++impressos);
        w->cmdfechr_Click();
        ASSERT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    }
    caixas.onShown = nullptr;
}

} // namespace

// The memorial printed on a real print server the test starts itself, its PDF queue the default
// (tests/support/servidor_impressao): the job the queue gets, a queue that refuses it,
// "Cancelar", a configured printer whose server is down, and the paper and printable area of
// queues of other descriptions.
#include "platform/system.h"
#include "tests/printout/impressao_fixture.h"
#include "tests/support/servidor_impressao.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cups/cups.h>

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
        sys::setPdfFileAsker(anterior);
        ImpressaoTest::TearDown();
    }
    // Prints the whole memorial and lets the print manager finish.
    void imprimir() {
        abrir()->Command3_Click();
        esperarImpressao();
        EXPECT_TRUE(servidor.esperarTrabalhos());
    }
    QStringList deixados() const { return QDir(servidor.temporaria()).entryList(QDir::Files | QDir::Hidden); }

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
        EXPECT_EQ(caixas.prompts(), QStringList{palavras});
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

} // namespace

// The request form "Solicitação de" printed on a real print server the test starts itself, its PDF
// queue the default with a quarter inch it cannot print on every side
// (tests/support/servidor_impressao): the job the queue gets, where its ink lies, a queue that
// refuses it, a configured printer whose server is down, and queues of other paper and margins.
#include "platform/printer.h"
#include "request_form/frmSolctimp.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/servidor_impressao.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <iostream>

using testsupport::ServidorImpressao;

namespace {

class FormularioNoServidor : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        if (!servidor.falta().isEmpty()) GTEST_SKIP() << servidor.falta().toStdString();
        ASSERT_TRUE(sys::hasDefaultPrinter());
        db->paraOFormulario();
        gNmuncpExp = QStringLiteral("7");
        gNseqncExp = QStringLiteral("1234");
        anterior = sys::setPdfFileAsker([this] {
            caixasAntesDoPdf << rec.shown().size();
            return escolhido;
        });
    }
    void TearDown() override {
        servidor.descongelar();
        sys::setPrintServerBound(limiteAnterior);
        sys::setPdfFileAsker(anterior);
        MenuFixture::TearDown();
    }
    frmSolctimp* abrir() {
        auto* w = ui::Forms::get<frmSolctimp>(QStringLiteral("frmSolctimp"));
        w->Show();
        QApplication::processEvents();
        return w;
    }
    static QString rodar(const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int paginas(const QString& arquivo) {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(rodar(QStringLiteral("pdfinfo"), {arquivo}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QStringList deixados() const { return QDir(servidor.temporaria()).entryList(QDir::Files | QDir::Hidden); }
    // How far the ink of a PDF's first page stands from the paper's edges, in points: measured on
    // the page rendered at 144 dots per inch (2 pixels a point), every pixel darker than the paper.
    struct Tinta {
        static constexpr double pt = 0.5;
        bool medida = false;
        double esquerda = 0, direita = 0, topo = 0, baixo = 0;
        std::string texto() const {
            return QStringLiteral("ink from the edges (pt): left %1, right %2, top %3, bottom %4")
                .arg(esquerda)
                .arg(direita)
                .arg(topo)
                .arg(baixo)
                .toStdString();
        }
    };
    Tinta tinta(const QString& arquivo) const {
        const QString png = pdfs.filePath(QStringLiteral("pagina"));
        QFile::remove(png + QStringLiteral(".png"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), arquivo, png});
        p.waitForFinished(60000);
        const QImage pagina(png + QStringLiteral(".png"));
        QRect caixa;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 250) caixa |= QRect(x, y, 1, 1);
        Tinta t;
        if (caixa.isNull()) return t;
        t.medida = true;
        t.esquerda = caixa.left() * Tinta::pt;
        t.direita = (pagina.width() - caixa.right() - 1) * Tinta::pt;
        t.topo = caixa.top() * Tinta::pt;
        t.baixo = (pagina.height() - caixa.bottom() - 1) * Tinta::pt;
        return t;
    }

    const int limiteAnterior = sys::printServerBound();
    ServidorImpressao servidor{18}; // a quarter inch
    QTemporaryDir pdfs;
    sys::PdfFileAsker anterior;
    QString escolhido;
    QList<int> caixasAntesDoPdf;
};

TEST_F(FormularioNoServidor, EachCopyIsOneJobNamedAfterTheFormWithItsPage) {
    frmSolctimp* w = abrir();
    w->bimp1->click();
    ASSERT_TRUE(servidor.esperarTrabalhos());
    auto trabalhos = servidor.trabalhos();
    ASSERT_EQ(trabalhos.size(), 1);
    EXPECT_EQ(trabalhos[0].titulo, QStringLiteral("VTQ - Solicitação de"));
    EXPECT_EQ(trabalhos[0].estado, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(paginas(servidor.saida()), 1);
    EXPECT_TRUE(rodar(QStringLiteral("pdftotext"), {servidor.saida(), QStringLiteral("-")})
                    .contains(QStringLiteral("Metalúrgica Vila Verde Ltda")));

    w->bimp2->click();
    ASSERT_TRUE(servidor.esperarTrabalhos());
    trabalhos = servidor.trabalhos();
    ASSERT_EQ(trabalhos.size(), 3);
    for (const auto& t : trabalhos) {
        EXPECT_EQ(t.titulo, QStringLiteral("VTQ - Solicitação de"));
        EXPECT_EQ(t.estado, IPP_JSTATE_COMPLETED);
    }
    EXPECT_EQ(paginas(servidor.saida()), 1);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.lastPrompt().toStdString();
    EXPECT_EQ(deixados(), QStringList());
}

// Two copies on a queue that does not accept jobs: one box, naming the printer and what the server
// answered, offering the PDF; no second copy is tried. Declined, nothing more; accepted, the PDF
// dialog follows and the PDF holds the form.
TEST_F(FormularioNoServidor, ARefusedCopyIsToldOnceAndMayBeSavedAsPdf) {
    ASSERT_TRUE(servidor.comando(QStringLiteral("cupsreject"), {ServidorImpressao::fila()}));
    const QRegularExpression palavras = ServidorImpressao::palavrasDaRecusa();
    const struct {
        const char* nome;
        int resposta;
        int paginasPdf; // -1: no PDF
    } casos[] = {{"declined", ui::vbNo, -1}, {"saved as a PDF", ui::vbYes, 1}};
    frmSolctimp* w = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        caixasAntesDoPdf.clear();
        escolhido = pdfs.filePath(QStringLiteral("%1.pdf").arg(c.resposta));
        rec.answer(c.resposta);
        w->bimp2->click();
        ASSERT_TRUE(servidor.esperarTrabalhos());
        ASSERT_EQ(rec.shown().size(), 1) << rec.prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(palavras.match(rec.lastPrompt()).hasMatch()) << rec.lastPrompt().toStdString();
        EXPECT_EQ(rec.shown()[0].style, ui::vbYesNo + ui::vbExclamation);
        EXPECT_EQ(caixasAntesDoPdf, c.paginasPdf < 0 ? QList<int>() : QList<int>{1});
        EXPECT_EQ(QFileInfo::exists(escolhido) ? paginas(escolhido) : -1, c.paginasPdf);
        EXPECT_TRUE(servidor.trabalhos().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(servidor.saida()));
        EXPECT_EQ(deixados(), QStringList());
    }
}

// The printer the form went to, its server down since: the box names it before the PDF dialog
// opens, and the form is saved where the user says.
TEST_F(FormularioNoServidor, APrinterWhoseServerIsDownIsNamedBeforeThePdfDialog) {
    frmSolctimp* w = abrir();
    w->bimp1->click();
    ASSERT_TRUE(servidor.esperarTrabalhos());
    ASSERT_EQ(servidor.trabalhos().size(), 1);
    servidor.parar();
    escolhido = pdfs.filePath(QStringLiteral("formulario.pdf"));
    rec.answer(ui::vbYes);
    w->bimp1->click();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("A impressora \"VTQ_PDF\" não pôde ser contatada: o "
                                                        "servidor de impressão não está respondendo.\n\n"
                                                        "Deseja salvar a impressão num arquivo PDF?")});
    EXPECT_EQ(caixasAntesDoPdf, QList<int>{1});
    EXPECT_EQ(paginas(escolhido), 1);
    EXPECT_EQ(deixados(), QStringList());
}

// On a printer that cannot print the outer quarter inch of the sheet, all the form's ink lies inside
// the area it prints: measured on the page the queue wrote, rendered at 144 dots per inch.
TEST_F(FormularioNoServidor, OnAQueueWithQuarterInchMarginsAllTheFormsInkIsInsideThePrintableArea) {
    abrir()->bimp1->click();
    ASSERT_TRUE(servidor.esperarTrabalhos());
    ASSERT_EQ(paginas(servidor.saida()), 1);
    const Tinta t = tinta(servidor.saida());
    ASSERT_TRUE(t.medida) << "no ink";
    const double margem = 18;
    EXPECT_GE(t.esquerda, margem - Tinta::pt) << t.texto();
    EXPECT_GE(t.direita, margem - Tinta::pt) << t.texto();
    EXPECT_GE(t.topo, margem - Tinta::pt) << t.texto();
    EXPECT_GE(t.baixo, margem - Tinta::pt) << t.texto();
}

// On queues of real printer descriptions, each the default in turn: the form goes on the queue's
// own paper, all its ink inside the area the printer prints.
TEST_F(FormularioNoServidor, TheFormIsOnTheQueuesPaperInsideItsPrintableArea) {
    const struct {
        const char* fila;
        ServidorImpressao::Descricao descricao;
        QSizeF papel; // points
    } casos[] = {
        {"CARTA", {QStringLiteral("Letter"), 18, 18, 18, 18}, {612, 792}},
        {"A4_BAIXO_36", {QStringLiteral("A4"), 54, 36, 72, 90}, {595.28, 841.89}},
    };
    frmSolctimp* w = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        const QString fila = QString::fromLatin1(c.fila);
        ASSERT_TRUE(servidor.adicionarFila(fila, c.descricao));
        w->bimp1->click();
        ASSERT_TRUE(servidor.esperarTrabalhos());
        const QStringList documentos = servidor.documentos(fila);
        ASSERT_EQ(documentos.size(), 1);
        EXPECT_EQ(paginas(documentos[0]), 1);
        const auto tamanho = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                 .match(rodar(QStringLiteral("pdfinfo"), {documentos[0]}));
        ASSERT_TRUE(tamanho.hasMatch());
        EXPECT_NEAR(tamanho.captured(1).toDouble(), c.papel.width(), 1);
        EXPECT_NEAR(tamanho.captured(2).toDouble(), c.papel.height(), 1);
        const Tinta t = tinta(documentos[0]);
        ASSERT_TRUE(t.medida) << "no ink";
        const ServidorImpressao::Descricao& d = c.descricao;
        EXPECT_GE(t.esquerda, d.esquerda - Tinta::pt) << t.texto();
        EXPECT_GE(t.direita, d.direita - Tinta::pt) << t.texto();
        EXPECT_GE(t.topo, d.topo - Tinta::pt) << t.texto();
        EXPECT_GE(t.baixo, d.baixo - Tinta::pt) << t.texto();
    }
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.lastPrompt().toStdString();
}

// The printer the form went to, its server hung since (it takes the connection and answers
// nothing): while the program waits the window goes on (its timer runs) with its buttons off, and
// within the bound the box names the printer as not answering; the form is saved where the user
// says, once.
TEST_F(FormularioNoServidor, AServerThatDoesNotAnswerIsNamedWhileTheWindowGoesOn) {
    frmSolctimp* w = abrir();
    w->bimp1->click();
    ASSERT_TRUE(servidor.esperarTrabalhos());
    servidor.congelar();
    sys::setPrintServerBound(1500);
    escolhido = pdfs.filePath(QStringLiteral("formulario.pdf"));
    rec.answer(ui::vbYes);
    QStringList enquantoEspera; // what the window showed each time the timer ran meanwhile
    QTimer relogio;
    relogio.setInterval(100);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (w->Imprimindo() && rec.shown().isEmpty())
            enquantoEspera << QStringLiteral("botoes %1")
                                  .arg(w->bimp1->isEnabled() || w->bimp2->isEnabled() ||
                                               w->cmdfechr->isEnabled()
                                           ? QStringLiteral("ativos")
                                           : QStringLiteral("desligados"));
    });
    relogio.start();
    w->bimp1->click();
    relogio.stop();
    ASSERT_FALSE(enquantoEspera.isEmpty())
        << "the window's events stood still while the server was waited for";
    EXPECT_EQ(enquantoEspera.filter(QStringLiteral("ativos")), QStringList());
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("A impressora \"VTQ_PDF\" não pôde ser contatada: o "
                                                        "servidor de impressão não está respondendo.\n\n"
                                                        "Deseja salvar a impressão num arquivo PDF?")});
    EXPECT_EQ(caixasAntesDoPdf, QList<int>{1});
    EXPECT_EQ(paginas(escolhido), 1);
    EXPECT_TRUE(w->bimp1->isEnabled());
    EXPECT_EQ(deixados(), QStringList());
}

// The visible "Cancelar" of a wait for the print server, if any.
QAbstractButton* cancelarDaEspera() {
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (!janela->isVisible()) continue;
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Cancelar")) return b;
    }
    return nullptr;
}

// A print while the server hangs: the wait is shown as the print manager shows it, with
// "Cancelar", which ends it at once with nothing printed or told; the window closed by the window
// manager meanwhile closes once the print ends.
TEST_F(FormularioNoServidor, TheWaitForTheServerShowsCancelarAndACloseAskedMeanwhileIsHonoured) {
    sys::rememberPrinter(ServidorImpressao::fila());
    sys::setPrintServerBound(600000);
    const struct {
        const char* caso;
        bool fechar; // the window closed by the window manager during the wait
    } casos[] = {{"Cancelar", false}, {"the window closed, then Cancelar", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmSolctimp* w = abrir();
        servidor.congelar();
        bool viuCancelar = false;
        // Once the wait shows "Cancelar", it is pressed. A wait that never shows it fails the test:
        // past a deadline the server is let go, so that the print ends.
        std::optional<QDeadlineTimer> semCancelar;
        QTimer usuario;
        usuario.setInterval(20);
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            if (!w->Imprimindo()) return;
            if (c.fechar && ui::Forms::isLoaded(QStringLiteral("frmSolctimp"))) w->close();
            if (QAbstractButton* b = cancelarDaEspera()) {
                viuCancelar = true;
                b->click();
                return;
            }
            if (!semCancelar) semCancelar.emplace(20000);
            if (semCancelar->hasExpired()) servidor.descongelar();
        });
        usuario.start();
        QDeadlineTimer prazo(30000);
        w->bimp1->click();
        usuario.stop();
        servidor.descongelar();
        ASSERT_TRUE(servidor.esperarTrabalhos());
        std::cout << "[" << c.caso << "] Cancelar seen: " << viuCancelar << ", window loaded after: "
                  << ui::Forms::isLoaded(QStringLiteral("frmSolctimp")) << ", boxes: "
                  << rec.prompts().join(QLatin1Char('|')).toStdString() << "\n";
        EXPECT_TRUE(viuCancelar);
        EXPECT_FALSE(prazo.hasExpired());
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.lastPrompt().toStdString();
        EXPECT_EQ(ui::Forms::isLoaded(QStringLiteral("frmSolctimp")), !c.fechar);
        EXPECT_EQ(cancelarDaEspera(), nullptr);
        EXPECT_EQ(deixados(), QStringList());
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
    for (const auto& t : servidor.trabalhos())
        EXPECT_NE(t.estado, IPP_JSTATE_COMPLETED);
}

} // namespace

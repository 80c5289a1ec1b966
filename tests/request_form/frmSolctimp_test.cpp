// The request-form preview: its layout, the redraw, printing to PDF and closing.
#include "platform/printer.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "request_form/alvo.h"
#include "request_form/frmSolctimp.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>

using testsupport::Memoriais;

namespace {

class PreviaTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        db->paraOFormulario();
        gNmuncpExp = QStringLiteral("7");
        gNseqncExp = QStringLiteral("1234");
        // Every print goes to a numbered PDF file of the test folder, with the page corner as the
        // printable area's (unless a test asks for margins).
        anterior = request_form::setFabricaImpressora([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setPageSize(QPageSize(QPageSize::A4));
            p->setPageMargins(margens, QPageLayout::Millimeter);
            p->setOutputFileName(pdfs.filePath(QStringLiteral("copia%1.pdf").arg(++copias)));
            return p;
        });
    }
    void TearDown() override {
        request_form::setFabricaImpressora(anterior);
        MenuFixture::TearDown();
    }
    frmSolctimp* abrir() {
        auto* w = ui::Forms::get<frmSolctimp>(QStringLiteral("frmSolctimp"));
        w->Show();
        QApplication::processEvents();
        return w;
    }
    static bool branca(const QImage& img) {
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
    QStringList arquivos() const { return QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    static QString pdftotext(const QString& arquivo, const QStringList& opcoes = {}) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), opcoes + QStringList{arquivo, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int paginas(const QString& arquivo) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {arquivo});
        p.waitForFinished(30000);
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QTemporaryDir pdfs;
    int copias = 0;
    QMarginsF margens; // of the printer's page, millimetres
    request_form::FabricaImpressora anterior;
};

TEST_F(PreviaTest, OpensMaximisedAndScrollsThePicture) {
    frmSolctimp* w = abrir();
    EXPECT_EQ(w->Caption(), "Impressão do Formulário 'Solicitação de' ");
    EXPECT_EQ(w->WindowState(), ui::vbMaximized);
    EXPECT_EQ(w->ImgImp->height(), ui::twipsToPx(16000));
    EXPECT_EQ(w->barraLateral->Max(), 12000);
    EXPECT_EQ(w->Timer1->Interval(), 1000);
    EXPECT_TRUE(w->Timer1->Enabled());
    w->barraLateral->setValue(12000);
    EXPECT_EQ(w->ImgImp->y(), -ui::twipsToPx(12000));
    w->barraLateral->setValue(0);
    EXPECT_EQ(w->ImgImp->y(), 0);

    // A resize keeps the bar at the right edge and the picture as wide as the window.
    w->setWindowState(ui::vbNormal);
    w->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(w->ImgImp->width(), 900);
    EXPECT_EQ(w->barraLateral->x() + w->barraLateral->width(), 900 - ui::twipsToPx(120));
    EXPECT_EQ(w->barraLateral->y(), 0);
    EXPECT_NEAR(ui::pxToTwips(w->barraLateral->height()), ui::pxToTwips(700) - 830, 15);
}

TEST_F(PreviaTest, TheTickDrawsTheFormAndAFailedReadKeepsTheLastPicture) {
    frmSolctimp* w = abrir();
    EXPECT_TRUE(w->ImgImp->imagem.isNull() || branca(w->ImgImp->imagem));
    w->Timer1_Timer();
    ASSERT_FALSE(w->ImgImp->imagem.isNull());
    EXPECT_FALSE(branca(w->ImgImp->imagem));
    const QImage antes = w->ImgImp->imagem;
    w->barraLateral->setValue(2400);
    db->exec("DELETE FROM EMPRSINVNT WHERE NMUNCP=7", {});
    w->Timer1_Timer();
    EXPECT_EQ(w->ImgImp->imagem, antes);
    EXPECT_TRUE(rec.shown().isEmpty()); // the redraw is silent
}

TEST_F(PreviaTest, PrintsOneOrTwoDocumentsAndCloses) {
    frmSolctimp* w = abrir();
    w->Timer1_Timer();
    const QImage previa = w->ImgImp->imagem;
    w->bimp1->click();
    ASSERT_EQ(arquivos(), QStringList{"copia1.pdf"});
    EXPECT_EQ(paginas(pdfs.filePath("copia1.pdf")), 1);
    const QString texto = pdftotext(pdfs.filePath("copia1.pdf"));
    for (const char* t : {"Metalúrgica Vila Verde Ltda", "VILA VERDE", "01310-100", "11 3234-5678", "Ana Souza",
                          "Licença de Operação - Renovação (02)", "007-00123-4", "CARIMBO DA KESTRO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    w->bimp2->click();
    EXPECT_EQ(arquivos(), (QStringList{"copia1.pdf", "copia2.pdf", "copia3.pdf"}));
    EXPECT_EQ(paginas(pdfs.filePath("copia3.pdf")), 1);
    EXPECT_EQ(w->ImgImp->imagem, previa);
    EXPECT_TRUE(rec.shown().isEmpty());

    w->cmdfechr->click();
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmSolctimp")));
}

// The form is drawn from the printer's printable corner, where all of it fits there: here the
// corner is a quarter inch (6.35 mm) down from the top of the paper.
TEST_F(PreviaTest, PrintedPositionsFromThePrintableCorner) {
    margens = QMarginsF(0, 6.35, 0, 0);
    frmSolctimp* w = abrir();
    w->bimp1->click();
    const QString html = pdftotext(pdfs.filePath("copia1.pdf"), {QStringLiteral("-bbox")});
    // Top-left corner of a word's box, in millimetres.
    const auto canto = [&](const QString& palavra, int ocorrencia = 0) -> QPointF {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>") +
                                    QRegularExpression::escape(palavra) + QStringLiteral("</word>"));
        auto it = re.globalMatch(html);
        for (int i = 0; it.hasNext(); ++i) {
            const auto m = it.next();
            if (i == ocorrencia) return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
        }
        ADD_FAILURE() << "missing " << palavra.toStdString();
        return {};
    };
    struct Caso {
        const char* palavra;
        double x, y;
    } casos[] = {{"USO", 165, 4}, {"CARIMBO", 28, 231}, {"007-00123-4", 163, 52}, {"Solicitação", 74, 7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palavra);
        const QPointF p = canto(QString::fromUtf8(c.palavra));
        EXPECT_NEAR(p.x(), c.x, 1.0);
        EXPECT_NEAR(p.y(), c.y + 6.35, 1.0);
    }
    // "KESTRO" alone, in the top-left cell (the other first-row one follows "USO").
    QPointF kestro;
    for (int i = 0; i < 3; ++i)
        if (const QPointF p = canto(QStringLiteral("KESTRO"), i); p.x() < 30) kestro = p;
    EXPECT_NEAR(kestro.x(), 15, 1.0);
    EXPECT_NEAR(kestro.y(), 7 + 6.35, 1.0);
}

TEST_F(PreviaTest, APrintThatCannotReadOrStartSaysSoOnceAndStartsNothing) {
    frmSolctimp* w = abrir();
    db->exec("DELETE FROM EMPRSINVNT WHERE NMUNCP=7", {});
    rec.answer(ui::vbOK);
    w->bimp2->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Não foi possível imprimir o formulário 'Solicitação de'."});
    EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
    EXPECT_EQ(rec.shown().first().title, "VTQ");
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(copias, 0);

    // No printer to be had.
    request_form::setFabricaImpressora([] { return std::unique_ptr<QPrinter>(); });
    db->exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC) VALUES (7, 1234)", {});
    rec.clear();
    rec.answer(ui::vbOK);
    w->bimp1->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Não foi possível imprimir o formulário 'Solicitação de'."});
}

} // namespace

namespace {
TEST_F(PreviaTest, WithoutATestPrinterTheFormGoesWhereEveryPrintGoes) {
    request_form::setFabricaImpressora(nullptr); // the program's own destination
    const QString arquivo = pdfs.filePath(QStringLiteral("sistema.pdf"));
    sys::setPdfOutput(arquivo);
    frmSolctimp* w = abrir();
    w->bimp1->click();
    sys::setPdfOutput(QString());
    EXPECT_EQ(paginas(arquivo), 1);
    EXPECT_TRUE(pdftotext(arquivo).contains(QStringLiteral("CARIMBO DA KESTRO")));
    EXPECT_TRUE(rec.shown().isEmpty());
}

// The form printed to a PDF on a disk with no room for it (the process's file-size limit, in a
// child process): the user's words for a full disk, once for the two copies, and no PDF left.
TEST_F(PreviaTest, APdfTheDiskHasNoRoomForIsToldInWordsAndLeavesNoFile) {
    request_form::setFabricaImpressora(nullptr); // the program's own destination
    sys::setPdfOutput(pdfs.filePath(QStringLiteral("sistema.pdf")));
    frmSolctimp* w = abrir();
    const QString achado = testsupport::executarEmFilho({0, false}, [&] {
        rec.clear();
        rec.answer(ui::vbOK);
        w->bimp2->click();
        QStringList vistas;
        for (const auto& b : rec.shown()) vistas << b.title + QStringLiteral(": ") + b.prompt;
        return vistas.join(QLatin1Char('\n'));
    });
    sys::setPdfOutput(QString());
    EXPECT_EQ(achado.toStdString(), "VTQ: Espaço na unidade especificada como destino é insuficiente.");
    EXPECT_EQ(QDir(pdfs.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
} // namespace

namespace {
// The form printed to a PDF whose place refuses it: what happened to the PDF file, in the user's
// words (never a floppy disk's), once for the two copies, and no file left.
TEST_F(PreviaTest, APdfWhosePlaceRefusesItIsToldAsWhatHappenedToThePdf) {
    request_form::setFabricaImpressora(nullptr); // the program's own destination
    const QString falta = pdfs.filePath(QStringLiteral("falta/sistema.pdf"));
    const QString longo = QString(NAME_MAX + 1, QLatin1Char('n')) + QStringLiteral(".pdf");
    const struct {
        const char* nome;
        QString arquivo;
        QString mensagem;
    } casos[] = {
        {"folder not there", falta,
         QStringLiteral("A pasta do arquivo PDF \"%1\" não existe. Escolha uma pasta que exista.")
             .arg(falta)},
        {"name too long", pdfs.filePath(longo),
         QStringLiteral(
             "O nome do arquivo PDF \"%1\" é longo demais para o sistema. Escolha um nome mais curto.")
             .arg(longo)},
    };
    frmSolctimp* w = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sys::setPdfOutput(c.arquivo);
        rec.clear();
        rec.answer(ui::vbOK);
        w->bimp2->click();
        EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(QDir(pdfs.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    sys::setPdfOutput(QString());
}
} // namespace

namespace {
// Without a printer, "Cancelar" in the PDF dialog is the user's choice not to print: nothing is
// printed, no file is written and no box shows, for one copy and for two (the first cancel ends
// the print); the same with the program's own dialog left by its Escape key.
TEST_F(PreviaTest, CancellingThePdfDialogPrintsNothingWritesNothingAndShowsNoBox) {
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    request_form::setFabricaImpressora(nullptr); // the program's own destination
    sys::setPdfOutput(QString());
    const testsupport::HomeFolder casa(pdfs.path()); // where the dialog opens
    int perguntas = 0;
    const sys::PdfFileAsker anterior = sys::setPdfFileAsker([&] {
        ++perguntas;
        return QString();
    });
    frmSolctimp* w = abrir();
    w->Timer1_Timer();
    const QImage previa = w->ImgImp->imagem;
    w->bimp1->click();
    w->bimp2->click();
    EXPECT_EQ(perguntas, 2);

    sys::setPdfFileAsker({}); // the program's own dialog
    QString dialogo;
    testsupport::whenModalShown([&](QWidget* d) {
        dialogo = d->windowTitle();
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); // on its focused control
    });
    w->bimp1->click();
    sys::setPdfFileAsker(anterior);
    EXPECT_EQ(dialogo, QStringLiteral("Salvar a impressão em PDF"));

    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(QDir(pdfs.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmSolctimp")));
    EXPECT_EQ(w->ImgImp->imagem, previa);
}

// The ink of a PDF's first sheet, rendered at 96 dots per inch (any pixel not white is ink): its
// box and the sheet's size, in inches from the paper's corner.
struct Tinta {
    QRectF caixa;
    QSizeF folha;
};
Tinta tinta(const QString& pdf) {
    QTemporaryDir pasta;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, pasta.filePath(QStringLiteral("folha"))});
    p.waitForFinished(60000);
    const QImage img = QImage(pasta.filePath(QStringLiteral("folha.png"))).convertToFormat(QImage::Format_RGB32);
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((linha[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {QRectF(), QSizeF(img.width() / 96.0, img.height() / 96.0)};
    return {QRectF(x0 / 96.0, y0 / 96.0, (x1 + 1 - x0) / 96.0, (y1 + 1 - y0) / 96.0),
            QSizeF(img.width() / 96.0, img.height() / 96.0)};
}

// The form printed on printers that cannot mark a strip along the paper's edge, or that mark to
// the edge (kept a quarter inch clear, as the memorial's pages): all of its ink lies inside the
// printable area, at its own size and proportions where it fits there, smaller by the same
// factor across and down where it does not.
TEST_F(PreviaTest, TheFormsInkLiesInsideThePrintableAreaWithItsProportions) {
    QPageLayout layout;
    request_form::setFabricaImpressora([&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageLayout(layout);
        p->setOutputFileName(pdfs.filePath(QStringLiteral("copia%1.pdf").arg(++copias)));
        return p;
    });
    const auto imprimir = [&](QPageSize::PageSizeId papel, double margem, double faixa) {
        layout = QPageLayout(QPageSize(papel), QPageLayout::Portrait, QMarginsF(margem, margem, margem, margem),
                             QPageLayout::Inch, QMarginsF(faixa, faixa, faixa, faixa));
        frmSolctimp* w = abrir();
        w->bimp1->click();
        return tinta(pdfs.filePath(QStringLiteral("copia%1.pdf").arg(copias)));
    };
    // On a sheet with room to spare: the form's own size.
    const Tinta folga = imprimir(QPageSize::A3, 0.5, 0);
    ASSERT_FALSE(folga.caixa.isNull());
    const double proporcao = folga.caixa.width() / folga.caixa.height();

    const struct {
        const char* nome;
        QPageSize::PageSizeId papel;
        double margem; // where the printer puts the page's corner, inches
        double faixa;  // the strip along the edge it cannot mark, inches
        bool cabe;     // the form fits inside at its own size
    } casos[] = {
        {"A4, marks to the edge", QPageSize::A4, 0, 0, true},
        {"A4, the print server's corner at 10 points", QPageSize::A4, 10.0 / 72, 0, true},
        {"A4, a quarter inch it cannot mark", QPageSize::A4, 0.25, 0.25, true},
        {"Letter, a quarter inch it cannot mark", QPageSize::Letter, 0.25, 0.25, true},
        {"A4, half an inch it cannot mark", QPageSize::A4, 0.5, 0.5, false},
    };
    const double pixel = 1.0 / 96;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Tinta t = imprimir(c.papel, c.margem, c.faixa);
        ASSERT_FALSE(t.caixa.isNull());
        const double livre = std::max(c.faixa, 0.25);
        const QRectF area(livre, livre, t.folha.width() - 2 * livre, t.folha.height() - 2 * livre);
        const auto texto = [](const QRectF& r) {
            return QStringLiteral("(%1, %2)-(%3, %4)")
                .arg(r.left(), 0, 'f', 3)
                .arg(r.top(), 0, 'f', 3)
                .arg(r.right(), 0, 'f', 3)
                .arg(r.bottom(), 0, 'f', 3)
                .toStdString();
        };
        EXPECT_TRUE(area.adjusted(-pixel, -pixel, pixel, pixel).contains(t.caixa))
            << "ink " << texto(t.caixa) << " printable " << texto(area);
        EXPECT_NEAR(t.caixa.width() / t.caixa.height(), proporcao, 0.01);
        if (c.cabe) {
            EXPECT_NEAR(t.caixa.width(), folga.caixa.width(), 2 * pixel);
            EXPECT_NEAR(t.caixa.height(), folga.caixa.height(), 2 * pixel);
        } else {
            EXPECT_LT(t.caixa.width(), folga.caixa.width());
        }
    }
    EXPECT_TRUE(rec.shown().isEmpty());
}
} // namespace

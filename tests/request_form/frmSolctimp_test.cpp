// The request-form preview: its layout, the redraw, printing to PDF and closing.
#include "platform/printer.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "request_form/alvo.h"
#include "request_form/frmSolctimp.h"
#include "tests/support/child_process.h"
#include "tests/support/menu_fixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>

using testsupport::Memoriais;

namespace {

class PreviaTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        db->exec("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (7, 'VILA VERDE')", {});
        db->memorial(7, 1234, QStringLiteral("Metalúrgica Vila Verde Ltda"), 1);
        db->exec("UPDATE EMPRS SET DLOGRD='Rua das Flores', CCEP=1310100, NDDD=11, NTELFN=32345678 WHERE NMUNCP=7", {});
        db->exec("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO', NAMPLC=3 WHERE NMUNCP=7", {});
        db->exec("UPDATE EMPRSINVNT SET DRESPN='Ana Souza' WHERE NMUNCP=7", {});
        gNmuncpExp = QStringLiteral("7");
        gNseqncExp = QStringLiteral("1234");
        // Every print goes to a numbered PDF file of the test folder, with the page corner as the
        // printable area's.
        anterior = request_form::setFabricaImpressora([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setPageSize(QPageSize(QPageSize::A4));
            p->setPageMargins(QMarginsF(0, 0, 0, 0));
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

TEST_F(PreviaTest, PrintedPositionsFromThePrintableCorner) {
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
        EXPECT_NEAR(p.y(), c.y, 1.0);
    }
    // "KESTRO" alone, in the top-left cell (the other first-row one follows "USO").
    QPointF kestro;
    for (int i = 0; i < 3; ++i)
        if (const QPointF p = canto(QStringLiteral("KESTRO"), i); p.x() < 30) kestro = p;
    EXPECT_NEAR(kestro.x(), 15, 1.0);
    EXPECT_NEAR(kestro.y(), 7, 1.0);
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

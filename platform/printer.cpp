#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/htmlview.h"
#include "platform/msgbox.h"
#include "platform/printserver.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace sys {

namespace {

QString& forcedPdf() {
    static QString path;
    return path;
}

QString askWithDialog() {
    // The window that prints owns the dialog: it opens centred on it, above every window of the
    // program (the print manager's progress window too), and goes with its window should that
    // window be destroyed meanwhile.
    const QPointer<QFileDialog> owned =
        new QFileDialog(ui::dialogOwner(), QStringLiteral("Salvar a impressão em PDF"),
                        QDir::home().filePath(QStringLiteral("Dossivar.pdf")), QStringLiteral("PDF (*.pdf)"));
    owned->setAcceptMode(QFileDialog::AcceptSave);
    ui::listInProgramLanguage(owned);
    ui::keepAboveProgram(owned);
    const bool chosen = owned->exec() == QDialog::Accepted;
    if (!owned) return QString();
    const QString file = chosen ? owned->selectedFiles().value(0) : QString();
    delete owned.data();
    return file;
}

PdfFileAsker& asker() {
    static PdfFileAsker a;
    return a;
}

QString askPdf() {
    return asker() ? asker()() : askWithDialog();
}

const QString kSavePdfQuestion = QStringLiteral("Deseja salvar a impressão num arquivo PDF?");

QString unreachable(const QString& printer) {
    return QStringLiteral(
               "A impressora \"%1\" não pôde ser contatada: o servidor de impressão não está respondendo.")
        .arg(printer);
}

// With no printer the print server names: a printer the user has set up whose server does not
// answer is named before the PDF is asked for. False when the user wants no PDF then.
bool pdfInsteadOfUnreachablePrinter() {
    const QString printer = configuredPrinter();
    if (printer.isEmpty() || printServerAnswers()) return true;
    return ui::MsgBox(unreachable(printer) + QStringLiteral("\n\n") + kSavePdfQuestion,
                      ui::vbYesNo + ui::vbExclamation, QStringLiteral("VTQ")) == ui::vbYes;
}

// What the user is told of a job the print server did not take.
QString refusal(const QString& printer, const PrintSubmission& s) {
    QString text =
        s.reached ? QStringLiteral("A impressora \"%1\" recusou a impressão: %2.").arg(printer, s.reason())
                  : unreachable(printer);
    if (s.reached && !s.serverText.isEmpty())
        text += QStringLiteral("\nO servidor de impressão respondeu: %1").arg(s.serverText);
    return text + QStringLiteral("\n\nNada foi impresso. ") + kSavePdfQuestion;
}

bool& cancelled() {
    static bool c = false;
    return c;
}

// The device the documents are laid out on: 96 pixels per inch whatever the screen.
QPaintDevice* layoutDevice() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780); // 96 dpi
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &image;
}

constexpr double kLayoutDpi = 96.0;

// The narrowest margin of a sheet, in inches: the strip along the paper's edge that printers
// leave unmarked (a PDF printed on paper later meets the same strip).
constexpr double kMinimumMargin = 0.25;

// Where a job printed into a provisional PDF goes when it ends: the PDF file its name stands
// for, or a queue of the print server.
struct Destination {
    QString pdf;
    QString queue;
};

QHash<const QPrinter*, Destination>& provisionalJobs() {
    static QHash<const QPrinter*, Destination> jobs;
    return jobs;
}

// A provisional file in the temporary folder for a job going to a printer.
QString provisionalPrintFile() {
    QTemporaryFile f(QDir(QDir::tempPath()).filePath(QStringLiteral("vtq-impressao-XXXXXX.pdf")));
    f.setAutoRemove(false);
    errno = 0;
    if (!f.open()) throw fileFailure(f.fileTemplate(), errno != 0 ? errno : EIO);
    return f.fileName();
}

// The job's PDF, read back whole from its provisional file, which is removed.
QByteArray takeProvisional(const QPrinter& p, const QString& named) {
    const QString provisional = p.outputFileName();
    QFile f(provisional);
    QByteArray bytes;
    errno = 0;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    const int err = errno;
    f.close();
    QFile::remove(provisional);
    // Qt's PDF writer reports no failed write: a file cut short lacks its end-of-file mark.
    if (!bytes.trimmed().endsWith("%%EOF")) throw fileFailure(named, err != 0 ? err : ENOSPC);
    return bytes;
}

// The paper a queue is set to print on: its description's default media. Invalid when the queue
// names none.
QPageSize queuePaper(const QString& queue) {
    return QPrinterInfo::printerInfo(queue).defaultPageSize();
}

// The printer's own unprintable margins, in inches (none for a PDF).
PageMargins unprintable(const QPrinter& p) {
    QPageLayout l = p.pageLayout();
    l.setMode(QPageLayout::StandardMode);
    l.setMargins(l.minimumMargins());
    const QRectF sheet = l.fullRect(QPageLayout::Inch);
    const QRectF paint = l.paintRect(QPageLayout::Inch);
    return {paint.left() - sheet.left(), sheet.right() - paint.right(), paint.top() - sheet.top(),
            sheet.bottom() - paint.bottom()};
}

} // namespace

struct HtmlPrintJob::State {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
};

HtmlPrintJob::HtmlPrintJob() = default;

HtmlPrintJob::~HtmlPrintJob() {
    abort();
}

void HtmlPrintJob::abort() {
    if (!s_) return;
    const std::unique_ptr<State> s = std::move(s_);
    if (s->painter.isActive()) s->painter.end();
    abandonPrinter(s->printer);
}

void finishPrinter(QPrinter& p) {
    if (p.outputFormat() != QPrinter::PdfFormat) return;
    const Destination d = provisionalJobs().take(&p);
    if (d.pdf.isEmpty() && d.queue.isEmpty()) return; // a PDF file the caller named itself
    if (d.queue.isEmpty()) {
        writeWholeFile(d.pdf, takeProvisional(p, d.pdf));
        return;
    }
    const QByteArray pdf = takeProvisional(p, p.outputFileName());
    const PrintSubmission s = submitPdf(d.queue, pdf, p.docName());
    if (s.accepted) return;
    if (ui::MsgBox(refusal(d.queue, s), ui::vbYesNo + ui::vbExclamation, QStringLiteral("VTQ")) ==
        ui::vbYes) {
        const QString named = askPdf();
        if (!named.isEmpty()) writeWholeFile(named, pdf);
    }
    throw PrintRefused(d.queue);
}

void abandonPrinter(QPrinter& p) {
    provisionalJobs().remove(&p);
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
        QFile::remove(p.outputFileName());
}

bool setUpPrinter(QPrinter& p, QString* pdfFile) {
    QString pdf = forcedPdf();
    cancelled() = false;
    const QString queue = pdf.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : QString();
    if (pdf.isEmpty() && queue.isEmpty()) {
        // Declining the PDF, after the box or in the dialog, is the user's choice, told nowhere.
        if (!pdfInsteadOfUnreachablePrinter()) {
            cancelled() = true;
            return false;
        }
        pdf = askPdf();
        cancelled() = pdf.isEmpty();
        if (pdf.isEmpty()) return false;
    }
    if (!pdf.isEmpty()) {
        // The PDF is printed into a provisional file beside the file its name stands for, made
        // now, so that a place the PDF cannot be written to is told before anything is printed.
        const QString provisional = WholeFile(pdf).provisional();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(provisional);
        p.setPageSize(QPageSize(QPageSize::A4));
        provisionalJobs().insert(&p, {pdf, QString()});
    } else {
        // Laid out on the printer's paper and printable area, into a provisional PDF that
        // finishPrinter hands to the print server: its answer is read (Qt's own print engine
        // drops it), and a job abandoned half-way never reaches the printer.
        p.setPrinterName(queue);
        // The queue's own paper, whatever the printer object started with, so that nothing
        // depends on the server scaling the pages to it.
        if (const QPageSize paper = queuePaper(queue); paper.isValid()) p.setPageSize(paper);
        const QPageLayout layout = p.pageLayout();
        const QString provisional = provisionalPrintFile();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(provisional);
        p.setPageLayout(layout);
        provisionalJobs().insert(&p, {QString(), queue});
        rememberPrinter(queue);
    }
    if (pdfFile) *pdfFile = pdf;
    return true;
}

bool HtmlPrintJob::begin() {
    if (active()) return true;
    auto state = std::make_unique<State>();
    QPrinter& p = state->printer;
    QString pdf;
    if (!setUpPrinter(p, &pdf)) return false;
    p.setFullPage(true); // the margins are applied here, on each sheet
    p.setDocName(QStringLiteral("VTQ"));
    if (!state->painter.begin(&p)) {
        abandonPrinter(p);
        return false;
    }
    s_ = std::move(state);
    pdf_ = pdf;
    sheets_ = 0;
    return true;
}

bool HtmlPrintJob::active() const {
    return s_ && s_->painter.isActive();
}

void HtmlPrintJob::printPage(const QString& htmlFile, const QString& footer, const PageMargins& asked) {
    if (!active()) throw rt::RuntimeError(482, QStringLiteral("Printer error"));
    std::unique_ptr<QTextDocument> doc(ui::newLocalDocument());
    doc->documentLayout()->setPaintDevice(layoutDevice());
    if (!QFileInfo(htmlFile).isFile() || !ui::loadLocalHtml(doc.get(), htmlFile))
        throw rt::RuntimeError(53, QStringLiteral("File not found"));

    QPrinter& p = s_->printer;
    QPainter& painter = s_->painter;
    if (sheets_ > 0) p.newPage();
    // Every side keeps clear of the strip the paper cannot take, so that a table laid out to the
    // full width keeps its borders on the sheet.
    const PageMargins device = unprintable(p);
    const auto side = [](double a, double d) { return std::max({a, d, kMinimumMargin}); };
    PageMargins m{side(asked.left, device.left), side(asked.right, device.right), side(asked.top, device.top),
                  side(asked.bottom, device.bottom)};
    const double dpi = p.resolution();
    const QRectF sheet = p.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printableArea(p);
    // The footer's line stands in the bottom margin, above the strip the printer cannot print:
    // where the margin leaves it no room there, the page's text ends higher.
    QFont footerFont(QStringLiteral("Times New Roman"));
    footerFont.setPointSizeF(10);
    footerFont = QFont(footerFont, &p);
    if (!footer.isEmpty()) {
        const double line = QFontMetricsF(footerFont, &p).height();
        m.bottom = std::max(m.bottom, (sheet.bottom() - printable.bottom() + line) / dpi);
    }
    const QRectF area(sheet.left() + m.left * dpi, sheet.top() + m.top * dpi,
                      sheet.width() - (m.left + m.right) * dpi, sheet.height() - (m.top + m.bottom) * dpi);

    // Lay the page out at 96 dpi across the width inside the margins.
    const double width96 = area.width() * kLayoutDpi / dpi;
    const double height96 = area.height() * kLayoutDpi / dpi;
    doc->setPageSize(QSizeF(width96, 1e9)); // one tall page: never split
    doc->setTextWidth(width96);
    // Content wider or taller than the space (a table wider than its page) is scaled down,
    // the same in both directions, so that all of it is on the sheet.
    const QSizeF size = doc->documentLayout()->documentSize();
    // (The layout rounds its width up to whole pixels: that is no overflow.)
    const double laidOut = size.width() > std::ceil(width96) ? size.width() : width96;
    const double fit = std::min({1.0, width96 / laidOut, height96 / size.height()});
    last_ = {size.width(), size.height(), fit, width96, height96};

    painter.save();
    painter.translate(area.topLeft());
    painter.scale(dpi / kLayoutDpi * fit, dpi / kLayoutDpi * fit);
    doc->drawContents(&painter, QRectF(0, 0, size.width(), size.height()));
    painter.restore();

    if (!footer.isEmpty()) {
        painter.save();
        painter.setFont(footerFont);
        // Centred between the page's text and the printable area's bottom, across the printable width.
        const QRectF band(QPointF(printable.left(), area.bottom()), printable.bottomRight());
        painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, footer);
        painter.restore();
    }
    ++sheets_;
}

void HtmlPrintJob::end() {
    if (!s_) return;
    const std::unique_ptr<State> s = std::move(s_);
    if (s->painter.isActive()) s->painter.end();
    finishPrinter(s->printer);
}

PrintRefused::PrintRefused(QString printer)
    : printer(std::move(printer)),
      what_(QStringLiteral("The print server refused the job on %1").arg(this->printer).toUtf8()) {}

bool hasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool printCancelled() {
    return cancelled();
}

QRectF printableArea(const QPrinter& p) {
    const PageMargins device = unprintable(p);
    const auto side = [&p](double d) { return std::max(d, kMinimumMargin) * p.resolution(); };
    return p.paperRect(QPrinter::DevicePixel)
        .adjusted(side(device.left), side(device.top), -side(device.right), -side(device.bottom));
}

void setPdfOutput(const QString& path) {
    forcedPdf() = path;
}

QString pdfOutput() {
    return forcedPdf();
}

PdfFileAsker setPdfFileAsker(PdfFileAsker a) {
    PdfFileAsker previous = asker();
    asker() = std::move(a);
    return previous;
}

} // namespace sys

#pragma once
// The printer: HTML page files printed one per sheet, without a print dialog.
//
// A job goes to the printer the user has set up (choosePrinter): it is laid out on that printer's
// paper into a provisional PDF and handed to the print server when it ends, its answer read. No
// question to the server holds up the program: each is bounded and the windows stay responsive
// meanwhile (see printserver.h). A job the server refuses (or that it does not answer) is told,
// naming the printer and what the server said, and the user may save it as a PDF instead; a job
// abandoned half-way never reaches the printer. Where there is no printer, the user names a PDF
// file once per job (the asker below), told first when the printer set up is gone or cannot be
// reached; a test may send every job to a PDF file of its own.
//
// Each page file is laid out by Qt's HTML document at 96 pixels per inch across the width
// inside the margins and printed on exactly one sheet: scaled down, keeping its proportions,
// only when it is wider or taller than the space inside the margins; never split, never clipped.
// No margin is narrower than the printer's unprintable strip nor than a quarter inch, whatever
// is asked: what is laid out to the full width (a table and its borders) stays on the paper.
// A footer is printed centred in the bottom margin, inside the printable area: where the margin
// leaves no room for its line above the strip the printer cannot print, the page's text ends higher.
#include "platform/printserver.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPrinter;
#include <exception>
#include <functional>
#include <memory>

namespace sys {

// How a page file was laid out on its sheet: its size at 96 pixels per inch (the width laid out
// may exceed the printable width when the page holds wider content) and the scale it was drawn at.
struct SheetLayout {
    double width = 0;
    double height = 0;
    double scale = 1;
    double printableWidth = 0;
    double printableHeight = 0;
};

// Page margins in inches.
struct PageMargins {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

class HtmlPrintJob {
  public:
    HtmlPrintJob();
    ~HtmlPrintJob(); // ends the job when still open
    HtmlPrintJob(const HtmlPrintJob&) = delete;
    HtmlPrintJob& operator=(const HtmlPrintJob&) = delete;

    // What the user's "Cancelar" looks like while the job waits for the print server.
    void setCancelCheck(CancelCheck cancelled) { cancelled_ = std::move(cancelled); }
    // Starts the job on its destination (choosePrinter). False when there is none, the user
    // declined it or cancelled the wait, or the printer cannot start; a PDF file that cannot be
    // written there raises its FileError.
    bool begin();
    bool active() const;
    // Prints the page file on the next sheet with the footer text ("" prints none). Raises
    // rt::RuntimeError 53 when the file cannot be read.
    void printPage(const QString& htmlFile, const QString& footer, const PageMargins& margins);
    // Ends the job: hands it to the printer, or completes its PDF file; false when the user
    // cancelled the wait for the print server (nothing is printed). Raises the file error when the
    // PDF could not be written whole (no file is left then), PrintRefused when the print server did
    // not take it (see finishPrinter).
    bool end();
    // Abandons the job: nothing of it is printed and no file is left.
    void abort();
    int sheets() const { return sheets_; }
    // The layout of the last sheet printed.
    SheetLayout lastSheet() const { return last_; }
    // The PDF file of the job, "" when it goes to a printer.
    QString pdfFile() const { return pdf_; }

  private:
    struct State;
    std::unique_ptr<State> s_;
    int sheets_ = 0;
    SheetLayout last_;
    QString pdf_;
    CancelCheck cancelled_;
};

// Raised by finishPrinter when the print server refused a job or could not be reached: the user
// has been told so, and the job saved as a PDF where the user chose to. The caller says nothing
// more and prints no further copies.
class PrintRefused : public std::exception {
  public:
    explicit PrintRefused(QString printer);
    const char* what() const noexcept override { return what_.constData(); }
    QString printer;

  private:
    QByteArray what_;
};

// Whether the print server names a default printer (asked as every print asks it).
bool hasDefaultPrinter();

// The printer the user has set up: the one the environment names (LPDEST, then PRINTER), else the
// one the program last printed to; "" when there is none.
QString configuredPrinter();
// Notes the printer a job went to (setting "Impressao/Impressora"); raises the settings store's
// error when it cannot be written.
void rememberPrinter(const QString& queue);

// Which printer a print goes to, from the server's printers, the printer the environment names
// (LPDEST, then PRINTER) and the one last printed to: the one the environment names, else the
// server's default, else the one last printed to. A printer named there that the server does not
// have is gone (no queue then); "lp", the placeholder some systems put in PRINTER, only counts
// where it is a queue.
struct PrinterPick {
    QString queue;
    QString gone;
};
PrinterPick pickPrinter(const PrinterList& printers, const QString& environment, const QString& remembered);

// Where a print goes: a printer (set up as below) or a PDF file.
struct PrinterChoice {
    enum Outcome {
        Ready,    // printer holds the destination
        None,     // no printer and no PDF file
        Declined, // the user declined the PDF (after a box or in the dialog) or cancelled a wait
    } outcome = None;
    std::unique_ptr<QPrinter> printer;
    QString pdf; // the PDF file it goes to, "" for a printer
};
// Chooses the destination of a print, first removing what earlier runs that were killed left
// (removeLeftoverPrintFiles): the PDF file tests force; else the printer pickPrinter names, the
// print server asked without holding up the program (a wait the user may cancel); else a PDF file
// the user names. A printer set up that is gone, or whose server does not answer (not running, or
// not in time), is named in a box that offers the PDF first; declined, there is none.
// A PDF is printed into a provisional file beside the file its name stands for (links followed),
// made here: a place the PDF cannot be written to (a protected file, a missing folder, a name too
// long, ...) raises its FileError now. A printer's job is laid out on the paper the queue is set to
// (its default media) and the printer's printable area for it (its page layout) into a provisional
// PDF in the temporary folder. finishPrinter gives the PDF its name or hands it to the printer.
PrinterChoice choosePrinter(const CancelCheck& cancelled = {});
// After the painter on the printer has ended: a PDF printed whole (it ends with its end-of-file
// mark) is written under its own name through the whole-file writer, or handed to the printer's
// queue as one job titled with the printer's document name; the provisional file is removed. A
// PDF cut short raises the file error (61 disk full) and leaves no file. A job the print server
// does not take is told (the printer, why, the queue's own reason, what the server said) with the
// PDF offered instead: accepted, the user names the PDF, written as above (its failure raises the
// file error); then PrintRefused is raised. A job taken notes its printer as the one last printed
// to; a settings store that cannot take it is told once a run, after the print. False when the
// user cancelled the wait for the server: nothing is printed, nothing told. Nothing (true) for a
// printer the caller set up itself.
bool finishPrinter(QPrinter& printer, const CancelCheck& cancelled = {});
// Removes what a job abandoned half-way left: nothing reaches the printer or the PDF's name.
void abandonPrinter(QPrinter& printer);

// The name of a provisional print file or folder in the temporary folder, for QTemporaryFile or
// QTemporaryDir: "vtq-impressao-<process id>-XXXXXX" and the suffix. The program's provisional
// files of a print are removed as it ends, also when it is ended by a signal (SIGTERM as at
// logout, SIGHUP, SIGINT).
QString provisionalPrintTemplate(const QString& suffix = QString());
// Removes the provisional print files and folders of runs that ended without removing them
// (killed): only the user's own, by their name, of a process that no longer runs; links are
// removed, never followed.
void removeLeftoverPrintFiles();
// The part of the sheet a print may mark, in device pixels from the paper's corner: clear of the
// printer's unprintable strip and of a quarter inch along every edge, as every sheet keeps.
QRectF printableArea(const QPrinter& printer);
// Sends every job to this PDF file ("" = to the default printer, as usual). For tests.
void setPdfOutput(const QString& path);
QString pdfOutput();
// Asks the user for the PDF file of a job ("" = cancelled). The default asks with a file
// dialog; tests install their own. Returns the previous one (nullptr restores the default).
using PdfFileAsker = std::function<QString()>;
PdfFileAsker setPdfFileAsker(PdfFileAsker asker);

} // namespace sys

#pragma once
// The printer: HTML page files printed one per sheet, without a print dialog.
//
// A job goes to the system's default printer: it is laid out on that printer's paper into a
// provisional PDF and handed to the print server when it ends, its answer read. A job the server
// refuses (or that cannot reach it) is told, naming the printer and what the server said, and the
// user may save it as a PDF instead; a job abandoned half-way never reaches the printer. Where
// there is no printer, the user names a PDF file once per job (the asker below), told first when
// the printer set up cannot be reached; a test may send every job to a PDF file of its own.
//
// Each page file is laid out by Qt's HTML document at 96 pixels per inch across the width
// inside the margins and printed on exactly one sheet: scaled down, keeping its proportions,
// only when it is wider or taller than the space inside the margins; never split, never clipped.
// No margin is narrower than the printer's unprintable strip nor than a quarter inch, whatever
// is asked: what is laid out to the full width (a table and its borders) stays on the paper.
// A footer is printed centred in the bottom margin, inside the printable area: where the margin
// leaves no room for its line above the strip the printer cannot print, the page's text ends higher.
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

    // Starts the job on its destination. False when there is none (no printer and no PDF file
    // named: printCancelled() tells the user's "Cancelar") or the printer cannot start; a PDF
    // file that cannot be written there raises its FileError (see setUpPrinter).
    bool begin();
    bool active() const;
    // Prints the page file on the next sheet with the footer text ("" prints none). Raises
    // rt::RuntimeError 53 when the file cannot be read.
    void printPage(const QString& htmlFile, const QString& footer, const PageMargins& margins);
    // Ends the job: hands it to the printer, or completes its PDF file. Raises the file error
    // when the PDF could not be written whole (no file is left then), PrintRefused when the
    // print server did not take it (see finishPrinter).
    void end();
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

// Whether the system has a default printer.
bool hasDefaultPrinter();
// Points a printer at a job's destination: the default printer as it is set up, or a PDF file
// (the one tests force, or the one the user names when the system has no printer). False when
// there is none; pdf receives the PDF file ("" for a printer). With no printer, a printer the
// user has set up (sys::configuredPrinter) whose print server does not answer is named in a box
// that offers the PDF first; declined, there is none (printCancelled() tells whether the user
// declined, here or in the PDF dialog).
// A PDF is printed into a provisional file beside the file its name stands for (links followed),
// made here: a place the PDF cannot be written to (a protected file, a missing folder, a name too
// long, ...) raises its FileError now. A printer's job is laid out on the paper the queue is set
// to (its default media) and the printer's printable area for it (its page layout) into a
// provisional PDF in the temporary folder; the printer
// is remembered as the one the user has set up. finishPrinter gives the PDF its name or hands it
// to the printer.
bool setUpPrinter(QPrinter& printer, QString* pdf = nullptr);
// After the painter on the printer has ended: a PDF printed whole (it ends with its end-of-file
// mark) is written under its own name through the whole-file writer, or handed to the printer's
// queue as one job titled with the printer's document name; the provisional file is removed. A
// PDF cut short raises the file error (61 disk full) and leaves no file. A job the print server
// does not take is told (the printer, why, what the server said) with the PDF offered instead:
// accepted, the user names the PDF, written as above (its failure raises the file error); then
// PrintRefused is raised. Nothing for a printer the caller set up itself.
void finishPrinter(QPrinter& printer);
// Removes what a job abandoned half-way left: nothing reaches the printer or the PDF's name.
void abandonPrinter(QPrinter& printer);
// Whether the last destination asked for (setUpPrinter) was declined by the user: "Cancelar" in
// the PDF dialog. A declined print prints nothing and is no failure: nothing is told.
bool printCancelled();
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

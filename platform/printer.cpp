#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/htmlview.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"
#include "platform/printserver.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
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
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
    const bool chosen = ui::execDialog(*owned) == QDialog::Accepted;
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

QString gonePrinter(const QString& printer) {
    return QStringLiteral("A impressora \"%1\" não existe no servidor de impressão.").arg(printer);
}

// Whether a job the print server made may still print: its whole document went to the server and
// the cancel was not taken.
bool mayStillPrint(const PrintSubmission& s) {
    return s.job > 0 && s.documentSent && s.cancel != PrintSubmission::Taken;
}

// What the user is told of a job the print server made and then stopped answering for: the job,
// whether it may still print (the PDF then offered as a copy) or was cancelled.
QString silentAfterJob(const QString& printer, const PrintSubmission& s) {
    QString text = QStringLiteral("A impressora \"%1\" aceitou o trabalho %2, mas o servidor de impressão deixou de "
                                  "responder%3.")
                       .arg(printer)
                       .arg(s.job)
                       .arg(s.documentSent ? QString() : QStringLiteral(" antes de receber o documento inteiro"));
    if (mayStillPrint(s)) {
        text += s.cancel == PrintSubmission::NotTaken
                    ? QStringLiteral("\n\nO servidor de impressão não cancelou o trabalho: ele pode ainda ser impresso "
                                     "(ou já ter sido).")
                    : QStringLiteral("\n\nO cancelamento do trabalho não foi confirmado: ele pode ainda ser impresso "
                                     "quando o servidor responder.");
        return text + QStringLiteral(" Deseja salvar uma cópia da impressão num arquivo PDF?");
    }
    if (s.cancel == PrintSubmission::Taken)
        text += QStringLiteral("\n\nO trabalho foi cancelado: nada foi impresso. ");
    else if (s.cancel == PrintSubmission::Unanswered)
        text += QStringLiteral("\n\nO trabalho ficou incompleto e será cancelado quando o servidor responder: nada "
                               "foi impresso. ");
    else
        text += QStringLiteral("\n\nO trabalho ficou incompleto: nada foi impresso. ");
    return text + kSavePdfQuestion;
}

// What the user is told of a job the user cancelled whose cancel the server did not take.
QString cancelNotTaken(const QString& printer, const PrintSubmission& s) {
    if (!s.documentSent)
        return QStringLiteral("O trabalho %2 da impressora \"%1\" foi interrompido antes de receber o documento "
                              "inteiro: nada será impresso.%3")
            .arg(printer)
            .arg(s.job)
            .arg(s.cancel == PrintSubmission::Unanswered
                     ? QStringLiteral(" O servidor de impressão não está respondendo: o trabalho será cancelado "
                                      "quando ele responder.")
                     : QString());
    if (s.cancel == PrintSubmission::NotTaken)
        return QStringLiteral("Não foi possível cancelar o trabalho %2 da impressora \"%1\": o servidor de "
                              "impressão não o cancelou. O trabalho pode ainda ser impresso (ou já ter sido).")
            .arg(printer)
            .arg(s.job);
    return QStringLiteral("Não foi possível cancelar o trabalho %2 da impressora \"%1\": o servidor de impressão "
                          "não está respondendo. O trabalho pode ainda ser impresso quando o servidor responder.")
        .arg(printer)
        .arg(s.job);
}

// What the user is told of a job the print server did not take.
QString refusal(const QString& printer, const PrintSubmission& s) {
    if (s.result == PrintSubmission::NoAnswer && s.job > 0) return silentAfterJob(printer, s);
    if (s.result != PrintSubmission::Refused)
        return unreachable(printer) + QStringLiteral("\n\nNada foi impresso. ") + kSavePdfQuestion;
    QString text = QStringLiteral("A impressora \"%1\" recusou a impressão: %2.").arg(printer, s.reason());
    if (!s.queueReason.isEmpty()) text += QStringLiteral("\nMotivo informado: %1").arg(s.queueReason);
    if (!s.serverText.isEmpty())
        text += QStringLiteral("\nO servidor de impressão respondeu: %1").arg(s.serverText);
    return text + QStringLiteral("\n\nNada foi impresso. ") + kSavePdfQuestion;
}

const QString kPrinterSetting = QStringLiteral("Impressao/Impressora");

// ---- The program's provisional print files ----
// Their names carry the process's id, so that a run tells its own from those of another run, and
// those of a run that no longer exists from those of one that does. The removal works with system
// calls alone, so that it may run in a signal handler.

constexpr char kProvisionalPrefix[] = "vtq-impressao-";

// The provisional files beside a PDF the user names (see WholeFile::provisional).
constexpr char kBesidePrefix[] = ".vtq-";

// Whether a provisional entry is to go: made by `only`, or (0) by a process that no longer runs.
bool sweepable(pid_t owner, pid_t only) {
    if (owner == 0) return false;
    if (only != 0) return owner == only;
    return owner != ::getpid() && ::kill(owner, 0) == -1 && errno == ESRCH;
}

struct Dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Calls `each` with the name of every entry of an open folder.
template <class Each> void forEntries(int folder, Each each) {
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (n <= 0) return;
        for (long at = 0; at < n;) {
            const auto* d = reinterpret_cast<const Dirent64*>(buffer + at);
            at += d->d_reclen;
            if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) each(d->d_name);
        }
    }
}

// Whether a name is one of the page files printed pages are made in, in a provisional folder
// ("~tmp<n>.html", n from 0 as the page making writes it).
bool pageFileName(const char* name) {
    if (std::strncmp(name, "~tmp", 4) != 0) return false;
    const char* p = name + 4;
    if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9')) return false;
    while (*p >= '0' && *p <= '9')
        ++p;
    return std::strcmp(p, ".html") == 0;
}

// Removes the provisional entries of the temporary folder that are the user's own and were made by
// `only` (0: by any process that no longer runs). A file or a link is removed (a link is never
// followed); a folder (the pages') is emptied of the page files, then removed once nothing else is
// left in it: what a user put there stays, and the folder with it.
void sweepProvisional(const char* temporary, pid_t only) {
    const int folder = ::open(temporary, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const uid_t me = ::getuid();
    forEntries(folder, [&](const char* name) {
        if (!sweepable(provisionalEntryOwner(name, kProvisionalPrefix, {"", ".pdf"}), only)) return;
        struct stat st;
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != me) return;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(folder, name, 0);
            return;
        }
        const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) return;
        forEntries(inner, [&](const char* entry) {
            struct stat e;
            if (pageFileName(entry) && ::fstatat(inner, entry, &e, AT_SYMLINK_NOFOLLOW) == 0 &&
                (S_ISREG(e.st_mode) || S_ISLNK(e.st_mode)))
                ::unlinkat(inner, entry, 0);
        });
        ::close(inner);
        ::unlinkat(folder, name, AT_REMOVEDIR); // refused while anything else is left in it
    });
    ::close(folder);
}

// Removes the provisional files beside a PDF (WholeFile's) in a folder that are the user's own and
// were made by `only` (0: by any process that no longer runs); a link is removed, never followed,
// and nothing else is touched.
void sweepBeside(const char* where, pid_t only) {
    const int folder = ::open(where, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const uid_t me = ::getuid();
    forEntries(folder, [&](const char* name) {
        if (!sweepable(provisionalEntryOwner(name, kBesidePrefix, {""}, true), only)) return;
        struct stat st;
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == me && !S_ISDIR(st.st_mode))
            ::unlinkat(folder, name, 0);
    });
    ::close(folder);
}

// The temporary folder the provisional files go to, and the folders of the PDFs printed, for the
// signal handler.
char gTemporary[PATH_MAX];
constexpr int kBesideFolders = 16;
char gBeside[kBesideFolders][PATH_MAX];
std::atomic<int> gBesideCount{0};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction gPreviousActions[std::size(kEndSignals)];

// A signal that ends the program removes its provisional print files first, then ends it as the
// signal would have.
void sweepOwnBeside() {
    const int n = gBesideCount.load();
    for (int i = 0; i < n; ++i) sweepBeside(gBeside[i], ::getpid());
}

void onEndSignal(int signal) {
    const int saved = errno;
    sweepProvisional(gTemporary, ::getpid());
    sweepOwnBeside();
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        if (kEndSignals[i] == signal) ::sigaction(signal, &gPreviousActions[i], nullptr);
    errno = saved;
    ::raise(signal);
}

void removeOwnProvisional() {
    sweepProvisional(gTemporary, ::getpid());
    sweepOwnBeside();
}

// From the first provisional file on, every end of the program removes them.
void watchProvisional() {
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    if (temporary.size() < qsizetype(sizeof gTemporary)) {
        sigset_t all, previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous);
        std::memcpy(gTemporary, temporary.constData(), size_t(temporary.size()) + 1);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    static std::atomic<bool> watching{false};
    if (watching.exchange(true)) return;
    std::atexit(removeOwnProvisional);
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        struct sigaction current;
        ::sigaction(kEndSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue; // ignored by whoever started the program
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(kEndSignals[i], &action, &gPreviousActions[i]);
    }
}

// The folder of a PDF printed: what earlier runs that were killed left there is removed now, and
// what this run leaves there on its end (a signal, the exit) then.
void watchBeside(const QString& folder) {
    watchProvisional();
    const QByteArray where = QFile::encodeName(folder);
    sweepBeside(where.constData(), 0);
    if (where.size() >= PATH_MAX) return;
    const int n = gBesideCount.load();
    for (int i = 0; i < n; ++i)
        if (where == gBeside[i]) return;
    if (n >= kBesideFolders) return;
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memcpy(gBeside[n], where.constData(), size_t(where.size()) + 1);
    gBesideCount.store(n + 1);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// A failure to note the printer is told once a run.
bool& rememberFailureTold() {
    static bool told = false;
    return told;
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
    QTemporaryFile f(provisionalPrintTemplate(QStringLiteral(".pdf")));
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
    std::unique_ptr<QPrinter> printer;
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
    abandonPrinter(*s->printer);
}

namespace {

// Notes the printer a job went to; a settings store that cannot take it stops nothing, and is told
// once a run.
void noteLastPrinter(const QString& queue) {
    try {
        rememberPrinter(queue);
    } catch (...) {
        if (rememberFailureTold()) return;
        rememberFailureTold() = true;
        ui::MsgBox(
            QStringLiteral("A impressão foi enviada à impressora \"%1\", mas as configurações do VTQ não "
                           "puderam ser gravadas: ela não será lembrada como a impressora do VTQ.")
                .arg(queue),
            ui::vbExclamation, QStringLiteral("VTQ"));
    }
}

// The printer of a queue, built on a thread of its own: Qt's print support asks the print server
// for it (its printers, its description), and the program waits for that only so long. Null when
// the wait did not end (end tells why) or the queue is gone meanwhile.
std::unique_ptr<QPrinter> printerForQueue(const QString& queue, const CancelCheck& cancelled, WaitEnd* end) {
    auto built = std::make_shared<std::unique_ptr<QPrinter>>();
    *end = waitOnThread(
        [built, queue] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setPrinterName(queue);
            if (p->printerName() != queue) return; // gone meanwhile
            // The queue's own paper, whatever the printer object started with, so that nothing
            // depends on the server scaling the pages to it.
            if (const QPageSize paper = queuePaper(queue); paper.isValid()) p->setPageSize(paper);
            // Laid out on the printer's paper and printable area, into a provisional PDF that
            // finishPrinter hands to the print server: its answer is read (Qt's own print engine
            // drops it), and a job abandoned half-way never reaches the printer.
            const QPageLayout layout = p->pageLayout();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setPageLayout(layout);
            *built = std::move(p);
        },
        printServerBound(), cancelled);
    if (*end != WaitEnd::Done) return nullptr;
    return std::move(*built);
}

// A printer for a PDF file, built on a thread that Qt's print support finds no print server on,
// so that it asks none.
std::unique_ptr<QPrinter> pdfPrinter() {
    auto built = std::make_shared<std::unique_ptr<QPrinter>>();
    const WaitEnd end = waitOnThread(
        [built] {
            detachThreadFromPrintServer();
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            *built = std::move(p);
        },
        printServerBound());
    if (end != WaitEnd::Done) return nullptr;
    return std::move(*built);
}

} // namespace

bool finishPrinter(QPrinter& p, const CancelCheck& cancelled) {
    if (p.outputFormat() != QPrinter::PdfFormat) return true;
    const Destination d = provisionalJobs().take(&p);
    if (d.pdf.isEmpty() && d.queue.isEmpty()) return true; // a PDF file the caller named itself
    if (d.queue.isEmpty()) {
        writeWholeFile(d.pdf, takeProvisional(p, d.pdf));
        return true;
    }
    const QByteArray pdf = takeProvisional(p, p.outputFileName());
    // The job names the paper its pages were laid out on.
    const PrintSubmission s = submitPdf(d.queue, pdf, p.docName(), cancelled, p.pageLayout().pageSize().key());
    if (s.result == PrintSubmission::Accepted) {
        noteLastPrinter(d.queue);
        return true;
    }
    if (s.result == PrintSubmission::Cancelled) {
        // A job the server made whose cancel it did not take is told: it may still print.
        if (s.job > 0 && s.cancel != PrintSubmission::Taken)
            ui::MsgBox(cancelNotTaken(d.queue, s), ui::vbExclamation, QStringLiteral("VTQ"));
        return false;
    }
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

PrinterPick pickPrinter(const PrinterList& printers, const QString& environment, const QString& remembered) {
    PrinterPick pick;
    if (!environment.isEmpty()) {
        if (printers.names.contains(environment)) {
            pick.queue = environment;
            return pick;
        }
        if (environment != QLatin1String("lp")) {
            pick.gone = environment;
            return pick;
        }
    }
    if (!printers.defaultName.isEmpty()) {
        pick.queue = printers.defaultName;
    } else if (!remembered.isEmpty()) {
        if (printers.names.contains(remembered))
            pick.queue = remembered;
        else
            pick.gone = remembered;
    }
    return pick;
}

namespace {

QString environmentPrinter() {
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString named = qEnvironmentVariable(variable).trimmed();
        if (!named.isEmpty()) return named;
    }
    return QString();
}

} // namespace

PrinterChoice choosePrinter(const CancelCheck& cancelled) {
    PrinterChoice choice;
    removeLeftoverPrintFiles();
    QString pdf = forcedPdf();
    if (pdf.isEmpty()) {
        const PrinterList printers = listPrinters(cancelled);
        if (printers.state == PrinterList::Cancelled) {
            choice.outcome = PrinterChoice::Declined;
            return choice;
        }
        // What the user is told before the PDF is asked for, if anything.
        QString problem;
        QString queue;
        if (printers.state == PrinterList::Answered) {
            const PrinterPick pick =
                pickPrinter(printers, environmentPrinter(), setting(kPrinterSetting).toString());
            queue = pick.queue;
            if (!pick.gone.isEmpty()) problem = gonePrinter(pick.gone);
        } else if (!configuredPrinter().isEmpty()) {
            problem = unreachable(configuredPrinter());
        } else if (printers.state == PrinterList::NoAnswer) {
            problem = QStringLiteral("O servidor de impressão não está respondendo.");
        }
        if (!queue.isEmpty()) {
            WaitEnd end;
            choice.printer = printerForQueue(queue, cancelled, &end);
            if (end == WaitEnd::Cancelled || end == WaitEnd::Interrupted) {
                choice.outcome = PrinterChoice::Declined;
                return choice;
            }
            if (choice.printer) {
                QPrinter& p = *choice.printer;
                p.setOutputFileName(provisionalPrintFile());
                provisionalJobs().insert(&p, {QString(), queue});
                choice.outcome = PrinterChoice::Ready;
                return choice;
            }
            problem = end == WaitEnd::TimedOut ? unreachable(queue) : gonePrinter(queue);
        }
        // Declining the PDF, after the box or in the dialog, is the user's choice, told nowhere.
        if (!problem.isEmpty() &&
            ui::MsgBox(problem + QStringLiteral("\n\n") + kSavePdfQuestion, ui::vbYesNo + ui::vbExclamation,
                       QStringLiteral("VTQ")) != ui::vbYes) {
            choice.outcome = PrinterChoice::Declined;
            return choice;
        }
        pdf = askPdf();
        if (pdf.isEmpty()) {
            choice.outcome = PrinterChoice::Declined;
            return choice;
        }
    }
    // The PDF is printed into a provisional file beside the file its name stands for, made now,
    // so that a place the PDF cannot be written to is told before anything is printed.
    watchProvisional();
    const QString provisional = WholeFile(pdf).provisional();
    watchBeside(QFileInfo(provisional).path());
    choice.printer = pdfPrinter();
    if (!choice.printer) return choice;
    QPrinter& p = *choice.printer;
    p.setOutputFileName(provisional);
    p.setPageSize(QPageSize(QPageSize::A4));
    provisionalJobs().insert(&p, {pdf, QString()});
    choice.pdf = pdf;
    choice.outcome = PrinterChoice::Ready;
    return choice;
}

bool HtmlPrintJob::begin() {
    if (active()) return true;
    auto state = std::make_unique<State>();
    PrinterChoice choice = choosePrinter(cancelled_);
    if (choice.outcome != PrinterChoice::Ready) return false;
    state->printer = std::move(choice.printer);
    QPrinter& p = *state->printer;
    const QString pdf = choice.pdf;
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

    QPrinter& p = *s_->printer;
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

bool HtmlPrintJob::end() {
    if (!s_) return true;
    const std::unique_ptr<State> s = std::move(s_);
    if (s->painter.isActive()) s->painter.end();
    return finishPrinter(*s->printer, cancelled_);
}

PrintRefused::PrintRefused(QString printer)
    : printer(std::move(printer)),
      what_(QStringLiteral("The print server refused the job on %1").arg(this->printer).toUtf8()) {}

bool hasDefaultPrinter() {
    const PrinterList printers = listPrinters();
    return printers.state == PrinterList::Answered && !printers.defaultName.isEmpty();
}

QString configuredPrinter() {
    const QString named = environmentPrinter();
    // "lp" in the environment may be the system's placeholder: only the server tells.
    if (!named.isEmpty() && named != QLatin1String("lp")) return named;
    return setting(kPrinterSetting).toString();
}

void rememberPrinter(const QString& queue) {
    if (setting(kPrinterSetting).toString() != queue) setSetting(kPrinterSetting, queue);
}

QString provisionalPrintTemplate(const QString& suffix) {
    watchProvisional();
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1%2-XXXXXX%3")
                      .arg(QLatin1String(kProvisionalPrefix))
                      .arg(QCoreApplication::applicationPid())
                      .arg(suffix));
}

void removeLeftoverPrintFiles() {
    sweepProvisional(QFile::encodeName(QDir::tempPath()).constData(), 0);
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

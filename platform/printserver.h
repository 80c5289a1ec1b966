#pragma once
// The system's print server (CUPS), asked through its library, which is loaded on the first print
// (the program starts without it). Every question runs on a thread of its own, on a connection of
// its own whose every wait is bounded, while the program's events go on: a server that takes the
// connection and never answers holds up no window, and the user may cancel the wait. The server
// is asked to word its answers in Brazilian Portuguese, whatever the system's language.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace sys {

// Tells a wait whether the user cancelled it; checked while the program waits.
using CancelCheck = std::function<bool()>;

// How long the program waits for an answer of the print server, in milliseconds (tests shorten it).
// A wait already under way follows a change from its next look at the bound on.
int printServerBound();
void setPrintServerBound(int msecs);

// How a wait on another thread ended.
enum class WaitEnd { Done, TimedOut, Cancelled, Interrupted };
// Runs `work` on a thread of its own and waits for it while the program's events go on: Done once
// it ended; TimedOut when it had not within boundMs (< 0: no bound); Cancelled when `cancelled`
// turned true first; Interrupted when the program's exit ended the wait (its event loops told to
// end) first. Unless Done the work goes on alone and ends by itself: it must own (or share by
// value) everything it touches, and nothing it writes may be read.
WaitEnd waitOnThread(std::function<void()> work, int boundMs, const CancelCheck& cancelled = {});

// Whether the print library is loaded (it is on the first question to the server); false where
// the system has none.
bool printLibraryLoaded();

// Points the calling thread's print library at no server: Qt's print support, asked on that
// thread, finds no printer at once and asks no server.
void detachThreadFromPrintServer();

// The print server's printers.
struct PrinterList {
    enum State {
        Answered,  // the server answered (with no printer, maybe)
        NoServer,  // no print server runs (nothing takes the connection) or the system has none
        NoAnswer,  // the server took the connection and did not answer in time
        Cancelled, // the user cancelled the wait
    } state = NoServer;
    QStringList names;   // the destinations, "name" or "name/instance"
    QString defaultName; // the default destination, as the server and the user's options say
};
PrinterList listPrinters(const CancelCheck& cancelled = {});

// What came of handing a document to a queue.
struct PrintSubmission {
    enum Result {
        Accepted,  // the server took the job whole
        Refused,   // the server answered that it would not take it
        NoAnswer,  // the server did not answer (not running, or no answer in time)
        Cancelled, // the user cancelled the wait: the job, if made, is cancelled
    } result = NoAnswer;
    int status = 0;      // the server's IPP status (ipp_status_t) of a refusal
    // The job the server made for it (0: none was made, or its creation was not answered) and
    // whether its whole document was handed over (it may print though its answer never came).
    int job = 0;
    bool documentSent = false;
    // What came of the program's cancel of that job, once it gave the job up.
    enum Cancel {
        NotAsked,   // the job was taken, or none was made
        Taken,      // the server cancelled it: nothing of it prints
        NotTaken,   // the server answered that it could not (the job printed, or prints)
        Unanswered, // no answer in time: the cancel stays with the server, taken when it answers
    } cancel = NotAsked;
    QString serverText;  // what the server said of it, in its words ("" when it said nothing)
    QString queueReason; // the reason the queue's administrator gave for refusing jobs ("" when none)
    // Why it was not taken, in the user's words ("ela não está aceitando trabalhos").
    QString reason() const;
};

// Hands a PDF to a queue ("name" or "name/instance") as one job with that title, carrying the
// destination's options as the user set them (~/.cups/lpoptions, the instance's own) and the paper
// the pages were laid out on (a page size key, "A4", "Letter"; "" for none). A job made and then
// given up (no answer in time, the user's cancel, a refused document) is cancelled on a connection
// of its own, its answer waited for within the bound (see PrintSubmission::cancel).
PrintSubmission submitPdf(const QString& queue, const QByteArray& pdf, const QString& title,
                          const CancelCheck& cancelled = {}, const QString& paper = QString());

// The steps of a job's hand-over, for tests: the hook runs on the thread that asks the server,
// when the server answered the job's creation, once the whole document is sent (before its answer
// is read), and before the job is cancelled.
enum class PrintStep { JobCreated, DocumentSent, CancelSending };
using PrintStepHook = std::function<void(PrintStep)>;
void setPrintStepHook(PrintStepHook hook);

} // namespace sys

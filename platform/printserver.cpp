#include "platform/printserver.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cups/cups.h>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sys {

namespace {

// The print library's functions the program uses, found when it is loaded.
struct Cups {
    decltype(&::cupsServer) server;
    decltype(&::cupsSetServer) setServer;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::cupsUser) user;
    decltype(&::httpConnect2) connect;
    decltype(&::httpClose) close;
    decltype(&::httpSetTimeout) setTimeout;
    decltype(&::httpSetDefaultField) setDefaultField;
    decltype(&::cupsGetDests2) getDests;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsGetDest) getDest;
    decltype(&::cupsAddOption) addOption;
    decltype(&::cupsRemoveOption) removeOption;
    decltype(&::cupsFreeOptions) freeOptions;
    decltype(&::cupsEncodeOptions2) encodeOptions;
    decltype(&::ippNewRequest) newRequest;
    decltype(&::ippAddString) addString;
    decltype(&::ippAddStrings) addStrings;
    decltype(&::ippAddInteger) addInteger;
    decltype(&::ippAddBoolean) addBoolean;
    decltype(&::ippFindAttribute) find;
    decltype(&::ippGetString) getString;
    decltype(&::ippGetInteger) getInteger;
    decltype(&::ippSetString) setString;
    decltype(&::ippGetStatusCode) statusCode;
    decltype(&::ippDelete) deleteIpp;
    decltype(&::ippLength) length;
    decltype(&::cupsDoRequest) doRequest;
    decltype(&::cupsSendRequest) sendRequest;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsGetResponse) getResponse;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
};

// Loads the print library once, on first use, as Qt's own print support does; nullptr where the
// system has none (or one without a function the program needs).
const Cups* cups() {
    static const Cups* const loaded = []() -> const Cups* {
        void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Cups c;
        bool all = true;
        const auto get = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(lib, name));
            all = all && f;
        };
        get(c.server, "cupsServer");
        get(c.setServer, "cupsSetServer");
        get(c.port, "ippPort");
        get(c.encryption, "cupsEncryption");
        get(c.user, "cupsUser");
        get(c.connect, "httpConnect2");
        get(c.close, "httpClose");
        get(c.setTimeout, "httpSetTimeout");
        get(c.setDefaultField, "httpSetDefaultField");
        get(c.getDests, "cupsGetDests2");
        get(c.freeDests, "cupsFreeDests");
        get(c.getDest, "cupsGetDest");
        get(c.addOption, "cupsAddOption");
        get(c.removeOption, "cupsRemoveOption");
        get(c.freeOptions, "cupsFreeOptions");
        get(c.encodeOptions, "cupsEncodeOptions2");
        get(c.newRequest, "ippNewRequest");
        get(c.addString, "ippAddString");
        get(c.addStrings, "ippAddStrings");
        get(c.addInteger, "ippAddInteger");
        get(c.addBoolean, "ippAddBoolean");
        get(c.find, "ippFindAttribute");
        get(c.getString, "ippGetString");
        get(c.getInteger, "ippGetInteger");
        get(c.setString, "ippSetString");
        get(c.statusCode, "ippGetStatusCode");
        get(c.deleteIpp, "ippDelete");
        get(c.length, "ippLength");
        get(c.doRequest, "cupsDoRequest");
        get(c.sendRequest, "cupsSendRequest");
        get(c.writeRequestData, "cupsWriteRequestData");
        get(c.getResponse, "cupsGetResponse");
        get(c.lastError, "cupsLastError");
        get(c.lastErrorString, "cupsLastErrorString");
        return all ? &c : nullptr;
    }();
    return loaded;
}

std::atomic<int> gBound{15000};

PrintStepHook& stepHook() {
    static PrintStepHook hook;
    return hook;
}

void step(const PrintStepHook& hook, PrintStep s) {
    if (hook) hook(s);
}

// What the user asked of a wait, shared with the thread that asks the server.
struct Shared {
    std::atomic<bool> cancelled{false};
};

// A connection of its own to the print server whose every wait is bounded: an operation the server
// has not answered within the bound (printServerBound() as it stands at each look, counted from the
// connection, or from the last part of a document it took), or one the user cancelled, fails.
class Connection {
  public:
    // `boundMs` bounds the connect. The waits are bounded by the program's print-server bound, read
    // at each look (a test or a caller may change it meanwhile), or, `patient`, by `boundMs` itself:
    // a request left with a server that does not answer stays with it that long.
    Connection(const Cups& c, std::shared_ptr<Shared> shared, int boundMs, bool patient = false)
        : c_(c), shared_(std::move(shared)), patience_(patient ? std::optional<int>(boundMs) : std::nullopt) {
        const QByteArray host = QByteArray(c_.server());
        http_ = c_.connect(host.constData(), c_.port(), nullptr, AF_UNSPEC, c_.encryption(), 1,
                           std::max(1, boundMs), nullptr);
        if (!http_) return;
        c_.setTimeout(http_, kTick, &Connection::onTimeout, this);
        // The server's words in Brazilian Portuguese, whatever the system's language.
        c_.setDefaultField(http_, HTTP_FIELD_ACCEPT_LANGUAGE, "pt-BR");
    }
    ~Connection() {
        if (!http_) return;
        // The print library's close leaves a default field's copy behind: freed here.
        c_.setDefaultField(http_, HTTP_FIELD_ACCEPT_LANGUAGE, nullptr);
        c_.close(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    // Whether a wait ran out of time or was cancelled (the operation then failed for that).
    bool timedOut() const { return expired_; }
    bool cancelled() const { return shared_->cancelled.load(); }
    // The server took part of a document: the bound counts again from now.
    void progressed() { since_ = std::chrono::steady_clock::now(); }

    // A request of the operation, its answer asked for in Brazilian Portuguese.
    ipp_t* request(ipp_op_t op) const {
        ipp_t* r = c_.newRequest(op);
        if (ipp_attribute_t* lang = c_.find(r, "attributes-natural-language", IPP_TAG_LANGUAGE))
            c_.setString(r, &lang, 0, "pt-br");
        return r;
    }

  private:
    static constexpr double kTick = 0.2; // seconds between looks at the bound and the user

    static int onTimeout(http_t*, void* data) {
        auto* self = static_cast<Connection*>(data);
        // Once a wait ran out, the server is taken as not answering: the operation's later waits
        // (a retry, a question that follows) give up at once.
        const int bound = self->patience_.value_or(gBound.load());
        if (self->expired_ || self->shared_->cancelled.load() ||
            std::chrono::steady_clock::now() - self->since_ >= std::chrono::milliseconds(bound)) {
            self->expired_ = true;
            return 0; // give up the wait
        }
        return 1;
    }

    const Cups& c_;
    std::shared_ptr<Shared> shared_;
    std::optional<int> patience_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    http_t* http_ = nullptr;
    bool expired_ = false;
};

// The queue of a destination name: "name/instance" is printed on "name".
QByteArray queueName(const QString& destination) {
    return destination.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QByteArray printerUri(const QByteArray& queue) {
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(QString::fromUtf8(queue));
}

QByteArray resource(const QByteArray& queue) {
    return "/printers/" + QUrl::toPercentEncoding(QString::fromUtf8(queue));
}

QString text(const Cups& c, ipp_t* response, const char* name) {
    ipp_attribute_t* a = c.find(response, name, IPP_TAG_ZERO);
    const char* s = a ? c.getString(a, 0, nullptr) : nullptr;
    return s ? QString::fromUtf8(s).trimmed() : QString();
}

// Whether a failed request met no answer: the connection went (or never came), or its wait ran
// out; an answer refusing it, at the HTTP level or the IPP one, is no failure to reach.
bool unanswered(const Connection& conn, ipp_status_t status) {
    return conn.timedOut() || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           status == IPP_STATUS_ERROR_INTERNAL;
}

// The reason the administrator gave the queue for refusing jobs, "" when none was given (the
// server's own placeholder is none).
QString queueReason(const Cups& c, Connection& conn, const QByteArray& queue) {
    ipp_t* req = conn.request(IPP_OP_GET_PRINTER_ATTRIBUTES);
    c.addString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    const char* wanted[] = {"printer-state-message"};
    c.addStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t* response = c.doRequest(conn.http(), req, "/");
    if (!response) return QString();
    const QString message = text(c, response, "printer-state-message");
    c.deleteIpp(response);
    if (message.compare(QLatin1String("Rejecting Jobs"), Qt::CaseInsensitive) == 0 ||
        message.compare(QLatin1String("Rejecting Jobs."), Qt::CaseInsensitive) == 0)
        return QString();
    return message;
}

// Asks the server on a thread of its own, the program's events going on meanwhile. The user's
// cancel is passed on to the thread, which gives up at its next look at it (or ends what it was
// doing): what came of it is told as it was. Nothing when the program's exit ended the wait first:
// the thread goes on alone, and what it writes is not read.
template <class Result, class Ask> std::optional<Result> ask(Ask askOnThread, const CancelCheck& cancelled) {
    auto shared = std::make_shared<Shared>();
    auto result = std::make_shared<Result>();
    const WaitEnd end = waitOnThread([shared, result, askOnThread] { *result = askOnThread(shared); }, -1,
                                     [&] {
                                         if (cancelled && cancelled()) shared->cancelled = true;
                                         return false;
                                     });
    if (end != WaitEnd::Done) {
        shared->cancelled = true;
        return std::nullopt;
    }
    return *result;
}

// How long a cancel stays with a server that does not answer: as long as the server keeps a job
// waiting for its document (its MultipleOperationTimeout, 15 minutes by default).
constexpr int kCancelPatience = 15 * 60 * 1000;

// Cancels a job on a connection of its own and waits for the server's answer at most the bound. The
// request stays with the server after that, its connection waiting on alone: a server that answers
// again takes it then, so that a job left without its document is not left pending.
PrintSubmission::Cancel cancelJob(const Cups& c, const QByteArray& queue, int job, const QByteArray& user,
                                  const PrintStepHook& hook) {
    step(hook, PrintStep::CancelSending);
    const int boundMs = gBound.load();
    struct Answer {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        PrintSubmission::Cancel cancel = PrintSubmission::Unanswered;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([&c, queue, job, user, answer] {
        PrintSubmission::Cancel cancel = PrintSubmission::Unanswered;
        {
            Connection conn(c, std::make_shared<Shared>(), kCancelPatience, true);
            if (conn.http()) {
                ipp_t* r = conn.request(IPP_OP_CANCEL_JOB);
                c.addString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
                c.addInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
                c.addString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.constData());
                if (ipp_t* a = c.doRequest(conn.http(), r, resource(queue).constData())) {
                    cancel = c.statusCode(a) <= IPP_STATUS_OK_EVENTS_COMPLETE ? PrintSubmission::Taken
                                                                               : PrintSubmission::NotTaken;
                    c.deleteIpp(a);
                }
            }
        }
        const std::lock_guard<std::mutex> lock(answer->m);
        answer->cancel = cancel;
        answer->done = true;
        answer->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->m);
    answer->cv.wait_for(lock, std::chrono::milliseconds(std::max(0, boundMs)), [&] { return answer->done; });
    return answer->done ? answer->cancel : PrintSubmission::Unanswered;
}

} // namespace

void setPrintStepHook(PrintStepHook hook) {
    stepHook() = std::move(hook);
}

int printServerBound() {
    return gBound.load();
}

void setPrintServerBound(int msecs) {
    gBound = msecs;
}

bool printLibraryLoaded() {
    return cups() != nullptr;
}

void detachThreadFromPrintServer() {
    // A folder under a device: no socket can be there.
    if (const Cups* c = cups()) c->setServer("/dev/null/vtq");
}

WaitEnd waitOnThread(std::function<void()> work, int boundMs, const CancelCheck& cancelled) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    QThread* thread = QThread::create([work = std::move(work), done] {
        work();
        done->store(true);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    WaitEnd end = WaitEnd::Done;
    bool ended = false; // the loop was quit here (not by the program's exit)
    QObject::connect(thread, &QThread::finished, &loop, [&] { ended = true; });
    QTimer look;
    look.setInterval(50);
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done->load()) {
            ended = true;
            loop.quit();
        } else if (cancelled && cancelled()) {
            end = WaitEnd::Cancelled;
            ended = true;
            loop.quit();
        } else if (boundMs >= 0 &&
                   std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(boundMs)) {
            end = WaitEnd::TimedOut;
            ended = true;
            loop.quit();
        }
    });
    thread->start();
    look.start();
    if (!done->load()) ui::execLoop(loop);
    if (done->load()) return WaitEnd::Done;
    // The loop ended by the program's exit (or would not run: the exit was asked already).
    return ended ? end : WaitEnd::Interrupted;
}

QString PrintSubmission::reason() const {
    if (result == NoAnswer) return QStringLiteral("o servidor de impressão não está respondendo");
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("ela não está aceitando trabalhos");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("ela não existe no servidor de impressão");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("o seu usuário não tem permissão para imprimir nela");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("ela não aceita documentos PDF");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_REQUEST_VALUE: // the server's HTTP 413
        return QStringLiteral("o trabalho é grande demais para ela");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("o servidor de impressão está ocupado demais para recebê-la agora");
    default:
        return QStringLiteral("o servidor de impressão não aceitou o trabalho");
    }
}

PrinterList listPrinters(const CancelCheck& cancelled) {
    const Cups* c = cups();
    if (!c) return {};
    const int bound = printServerBound();
    const std::optional<PrinterList> answer = ask<PrinterList>(
        [c, bound](const std::shared_ptr<Shared>& shared) {
            PrinterList list;
            Connection conn(*c, shared, bound);
            if (!conn.http()) {
                list.state = PrinterList::NoServer;
                return list;
            }
            cups_dest_t* dests = nullptr;
            const int n = c->getDests(conn.http(), &dests);
            for (int i = 0; i < n; ++i) {
                QString name = QString::fromUtf8(dests[i].name);
                if (dests[i].instance) name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
                list.names << name;
                if (dests[i].is_default) list.defaultName = name;
            }
            c->freeDests(n, dests);
            const ipp_status_t status = c->lastError();
            if (conn.cancelled())
                list.state = PrinterList::Cancelled;
            else if (n == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && unanswered(conn, status))
                list.state = PrinterList::NoAnswer;
            else
                list.state = PrinterList::Answered;
            return list;
        },
        cancelled);
    if (answer) return *answer;
    PrinterList interrupted;
    interrupted.state = PrinterList::Cancelled;
    return interrupted;
}

PrintSubmission submitPdf(const QString& destination, const QByteArray& pdf, const QString& title,
                          const CancelCheck& cancelled, const QString& paper) {
    const Cups* c = cups();
    if (!c) return {};
    const int bound = printServerBound();
    const QByteArray queue = queueName(destination);
    const QByteArray instance = destination.section(QLatin1Char('/'), 1).toUtf8();
    const QByteArray name = title.toUtf8();
    const QByteArray media = paper.startsWith(QLatin1String("Custom")) ? QByteArray() : paper.toUtf8();
    const PrintStepHook hook = stepHook();
    const std::optional<PrintSubmission> answer = ask<PrintSubmission>(
        [c, bound, queue, instance, name, media, pdf, hook](const std::shared_ptr<Shared>& shared) {
            PrintSubmission s;
            Connection conn(*c, shared, bound);
            if (!conn.http()) return s; // no server takes the connection
            const QByteArray user = QByteArray(c->user());
            // What became of a request the server did not take.
            const auto failed = [&](ipp_t* response) {
                const ipp_status_t status = response ? c->statusCode(response) : c->lastError();
                if (conn.cancelled()) {
                    s.result = PrintSubmission::Cancelled;
                } else if (!response && unanswered(conn, status)) {
                    s.result = PrintSubmission::NoAnswer;
                } else {
                    s.result = PrintSubmission::Refused;
                    s.status = status;
                    // The server's own words; an answer at the HTTP level (no IPP answer) has none.
                    if (response) s.serverText = text(*c, response, "status-message");
                    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                        s.queueReason = queueReason(*c, conn, queue);
                }
                if (response) c->deleteIpp(response);
                return s;
            };

            // The destination's options as the user set them (lpoptions, the instance's own), as
            // the print commands pass them, and the paper the pages were laid out on. (The list of
            // destinations, as listPrinters asks it: a named destination's own lookup falls back on
            // waits of its own, unbounded here.)
            int numOptions = 0;
            cups_option_t* options = nullptr;
            cups_dest_t* dests = nullptr;
            const int n = c->getDests(conn.http(), &dests);
            if (const cups_dest_t* dest = c->getDest(queue.constData(),
                                                      instance.isEmpty() ? nullptr : instance.constData(), n, dests))
                for (int i = 0; i < dest->num_options; ++i)
                    numOptions = c->addOption(dest->options[i].name, dest->options[i].value, numOptions, &options);
            c->freeDests(n, dests);
            // A server that did not answer the list in time, or a wait the user cancelled meanwhile,
            // is given up here: no request goes to it after the program told the print was given up
            // (a job created now would wait for its document, pending, until the server drops it).
            if (conn.timedOut() || conn.cancelled()) {
                c->freeOptions(numOptions, options);
                return failed(nullptr);
            }
            if (!media.isEmpty()) {
                numOptions = c->removeOption("PageSize", numOptions, &options);
                numOptions = c->removeOption("PageRegion", numOptions, &options);
                numOptions = c->addOption("media", media.constData(), numOptions, &options);
            }

            // The job first, then its one document: a queue that refuses jobs answers at once.
            ipp_t* req = conn.request(IPP_OP_CREATE_JOB);
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         printerUri(queue).constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         user.constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.constData());
            c->encodeOptions(req, numOptions, options, IPP_TAG_OPERATION);
            c->encodeOptions(req, numOptions, options, IPP_TAG_JOB);
            c->freeOptions(numOptions, options);
            ipp_t* response = c->doRequest(conn.http(), req, resource(queue).constData());
            if (!response || c->statusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) return failed(response);
            ipp_attribute_t* id = c->find(response, "job-id", IPP_TAG_INTEGER);
            const int job = id ? c->getInteger(id, 0) : 0;
            c->deleteIpp(response);
            if (job <= 0) return failed(nullptr);
            conn.progressed(); // the server answered: its next answer is bounded from now
            step(hook, PrintStep::JobCreated);
            // Given up meanwhile: no document goes; the job made is cancelled.
            const auto abandonar = [&](ipp_t* response, bool whole) {
                PrintSubmission f = failed(response);
                f.job = job;
                f.documentSent = whole;
                f.cancel = cancelJob(*c, queue, job, user, hook);
                return f;
            };
            if (conn.timedOut() || conn.cancelled()) return abandonar(nullptr, false);

            req = conn.request(IPP_OP_SEND_DOCUMENT);
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         printerUri(queue).constData());
            c->addInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         user.constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, name.constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                         CUPS_FORMAT_PDF);
            c->addBoolean(req, IPP_TAG_OPERATION, "last-document", 1);
            // Its length told first, so that a server that takes no document that large says so
            // before any of it is sent.
            http_status_t sent = c->sendRequest(conn.http(), req, resource(queue).constData(),
                                                c->length(req) + size_t(pdf.size()));
            constexpr qsizetype kChunk = 64 * 1024;
            qsizetype written = 0;
            while (sent == HTTP_STATUS_CONTINUE && written < pdf.size() && !conn.cancelled()) {
                const qsizetype n = std::min(kChunk, pdf.size() - written);
                sent = c->writeRequestData(conn.http(), pdf.constData() + written, size_t(n));
                if (sent == HTTP_STATUS_CONTINUE) written += n;
                conn.progressed();
            }
            c->deleteIpp(req);
            // The whole document went to the server: the job may print, whatever its answer.
            const bool whole = sent == HTTP_STATUS_CONTINUE && written == pdf.size();
            if (whole && !conn.cancelled()) step(hook, PrintStep::DocumentSent);
            // An answer before the whole document (413, say) is the server's, at the HTTP level:
            // also when the server closed the connection on the document after that answer (the
            // write then failed), the answer it sent is read.
            response = !conn.cancelled() && !conn.timedOut()
                           ? c->getResponse(conn.http(), resource(queue).constData())
                           : nullptr;
            // A job given up is cancelled, so that it neither prints nor stays pending.
            if (!response || c->statusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) return abandonar(response, whole);
            c->deleteIpp(response);
            s.result = PrintSubmission::Accepted;
            s.job = job;
            s.documentSent = true;
            return s;
        },
        cancelled);
    if (answer) return *answer;
    PrintSubmission interrupted;
    interrupted.result = PrintSubmission::Cancelled;
    return interrupted;
}

} // namespace sys

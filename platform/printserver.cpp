#include "platform/printserver.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <dlfcn.h>
#include <memory>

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
// has not answered within the bound (counted from the connection, or from the last part of a
// document it took), or one the user cancelled, fails.
class Connection {
  public:
    Connection(const Cups& c, std::shared_ptr<Shared> shared, int boundMs)
        : c_(c), shared_(std::move(shared)), bound_(std::chrono::milliseconds(boundMs)) {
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
        if (self->expired_ || self->shared_->cancelled.load() ||
            std::chrono::steady_clock::now() - self->since_ >= self->bound_) {
            self->expired_ = true;
            return 0; // give up the wait
        }
        return 1;
    }

    const Cups& c_;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::duration bound_;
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
// doing): what came of it is told as it was.
template <class Result, class Ask> Result ask(Ask askOnThread, const CancelCheck& cancelled) {
    auto shared = std::make_shared<Shared>();
    auto result = std::make_shared<Result>();
    waitOnThread([shared, result, askOnThread] { *result = askOnThread(shared); }, -1,
                 [&] {
                     if (cancelled && cancelled()) shared->cancelled = true;
                     return false;
                 });
    return *result;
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
    QTimer look;
    look.setInterval(50);
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done->load()) {
            loop.quit();
        } else if (cancelled && cancelled()) {
            end = WaitEnd::Cancelled;
            loop.quit();
        } else if (boundMs >= 0 &&
                   std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(boundMs)) {
            end = WaitEnd::TimedOut;
            loop.quit();
        }
    });
    thread->start();
    look.start();
    if (!done->load()) loop.exec();
    return done->load() ? WaitEnd::Done : end;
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
    return ask<PrinterList>(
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
}

PrintSubmission submitPdf(const QString& destination, const QByteArray& pdf, const QString& title,
                          const CancelCheck& cancelled) {
    const Cups* c = cups();
    if (!c) return {};
    const int bound = printServerBound();
    const QByteArray queue = queueName(destination);
    const QByteArray name = title.toUtf8();
    const PrintStepHook hook = stepHook();
    return ask<PrintSubmission>(
        [c, bound, queue, name, pdf, hook](const std::shared_ptr<Shared>& shared) {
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

            // The job first, then its one document: a queue that refuses jobs answers at once.
            ipp_t* req = conn.request(IPP_OP_CREATE_JOB);
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         printerUri(queue).constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         user.constData());
            c->addString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.constData());
            ipp_t* response = c->doRequest(conn.http(), req, resource(queue).constData());
            if (!response || c->statusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) return failed(response);
            ipp_attribute_t* id = c->find(response, "job-id", IPP_TAG_INTEGER);
            const int job = id ? c->getInteger(id, 0) : 0;
            c->deleteIpp(response);
            if (job <= 0) return failed(nullptr);
            conn.progressed(); // the server answered: its next answer is bounded from now
            step(hook, PrintStep::JobCreated);

            // A job left without its whole document must not print: it is cancelled, on a
            // connection of its own (the first may be spent), bounded as well.
            const auto cancelJob = [&] {
                auto own = std::make_shared<Shared>();
                step(hook, PrintStep::CancelSending);
                Connection again(*c, own, bound);
                if (!again.http()) return;
                ipp_t* r = again.request(IPP_OP_CANCEL_JOB);
                c->addString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                             printerUri(queue).constData());
                c->addInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
                c->addString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                             user.constData());
                if (ipp_t* answer = c->doRequest(again.http(), r, resource(queue).constData()))
                    c->deleteIpp(answer);
            };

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
            for (qsizetype at = 0; sent == HTTP_STATUS_CONTINUE && at < pdf.size() && !conn.cancelled();
                 at += kChunk) {
                sent = c->writeRequestData(conn.http(), pdf.constData() + at,
                                           size_t(std::min(kChunk, pdf.size() - at)));
                conn.progressed();
            }
            c->deleteIpp(req);
            if (sent == HTTP_STATUS_CONTINUE && !conn.cancelled()) step(hook, PrintStep::DocumentSent);
            // An answer before the whole document (413, say) is the server's, at the HTTP level:
            // also when the server closed the connection on the document after that answer (the
            // write then failed), the answer it sent is read.
            response = !conn.cancelled() && !conn.timedOut()
                           ? c->getResponse(conn.http(), resource(queue).constData())
                           : nullptr;
            if (!response || c->statusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
                PrintSubmission f = failed(response);
                cancelJob();
                return f;
            }
            c->deleteIpp(response);
            s.result = PrintSubmission::Accepted;
            return s;
        },
        cancelled);
}

} // namespace sys

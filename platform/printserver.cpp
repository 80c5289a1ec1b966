#include "platform/printserver.h"

#include "platform/system.h"

#include <algorithm>
#include <cups/cups.h>

namespace sys {

namespace {

const QString kPrinterSetting = QStringLiteral("Impressao/Impressora");

// The queue of a destination name: "name/instance" is printed on "name".
QByteArray queueName(const QString& destination) {
    return destination.section(QLatin1Char('/'), 0, 0).toUtf8();
}

} // namespace

QString PrintSubmission::reason() const {
    if (!reached) return QStringLiteral("o servidor de impressão não está respondendo");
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
        return QStringLiteral("o trabalho é grande demais para ela");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("o servidor de impressão está ocupado demais para recebê-la agora");
    default:
        return QStringLiteral("o servidor de impressão não aceitou o trabalho");
    }
}

bool printServerAnswers() {
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
}

PrintSubmission submitPdf(const QString& destination, const QByteArray& pdf, const QString& title) {
    PrintSubmission s;
    const QByteArray queue = queueName(destination);
    const QByteArray name = title.toUtf8();
    const auto failed = [&s] {
        s.status = cupsLastError();
        s.serverText = QString::fromUtf8(cupsLastErrorString());
        s.reached = printServerAnswers();
        return s;
    };
    // Create the job, then send its one document: a queue that refuses jobs answers at once.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), name.constData(), 0, nullptr);
    if (job <= 0) return failed();
    // A job left without its whole document must not print.
    const auto cancelled = [&] {
        failed();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return s;
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, name.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return cancelled();
    bool sent = true;
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size(); at += kChunk)
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at,
                                    size_t(std::min(kChunk, pdf.size() - at))) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) return cancelled();
    s.accepted = true;
    s.status = finished;
    return s;
}

QString configuredPrinter() {
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString named = qEnvironmentVariable(variable).trimmed();
        if (!named.isEmpty() && named != QLatin1String("lp")) return named;
    }
    return setting(kPrinterSetting).toString();
}

void rememberPrinter(const QString& queue) {
    if (setting(kPrinterSetting).toString() != queue) setSetting(kPrinterSetting, queue);
}

} // namespace sys

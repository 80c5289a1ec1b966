#pragma once
// The system's print server (CUPS, through its library): a PDF handed to a queue with the
// server's answer read, whether the server answers at all, and the printer the user has set up
// as far as the program can tell when the server does not answer.
#include <QByteArray>
#include <QString>

namespace sys {

// What came of handing a document to a queue.
struct PrintSubmission {
    bool accepted = false;
    bool reached = true; // false: the print server did not answer
    int status = 0;      // the server's IPP status (ipp_status_t)
    QString serverText;  // what the server (or the library, for a failed connection) said
    // Why it was not accepted, in the user's words ("ela não está aceitando trabalhos").
    QString reason() const;
};

// Hands a PDF to a queue ("name" or "name/instance") as one job with that title; the job is
// cancelled if the document cannot be sent whole.
PrintSubmission submitPdf(const QString& queue, const QByteArray& pdf, const QString& title);
// Whether the print server takes a connection.
bool printServerAnswers();
// The printer the user has set up: the one the environment names (LPDEST, then PRINTER), else
// the one the program last printed to; "" when there is none.
QString configuredPrinter();
// Notes the printer a job went to (setting "Impressao/Impressora").
void rememberPrinter(const QString& queue);

} // namespace sys

#pragma once
// A print server of the test's own, as on a user's machine: the system's cupsd, run in the
// foreground with its configuration, spool, logs and socket in a temporary folder, and one PDF
// printer queue made the default. The queue's PPD gives it hardware margins (the strip it cannot
// print on every side) and passes the job's PDF to its device, a file of the folder, as it came.
// More queues, each with its own description (default paper, margins), may be added; the server
// keeps every document it was sent (PreserveJobFiles).
//
// While it lives the program prints there: libcups and Qt's print support are pointed at its
// socket, the program's temporary files go to a folder of its own (to see what a job leaves), and
// the program's settings to a file of its own. It stops the server and points everything back at
// the end. Where the machine cannot run it, falta() says why (the test skips with it).
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class ServidorImpressao {
  public:
    // What a queue's PPD describes: the paper it takes by default (of A4 and Letter) and the
    // strips of the sheet it cannot print, in points.
    struct Descricao {
        QString papel = QStringLiteral("A4"); // "A4" or "Letter"
        double esquerda = 0, baixo = 0, direita = 0, topo = 0;
    };

    // margem: the queue's hardware margins, in points; configuracao: lines added to the server's
    // configuration (its limits, say).
    explicit ServidorImpressao(double margem = 0, const QString& configuracao = QString());
    ~ServidorImpressao();
    ServidorImpressao(const ServidorImpressao&) = delete;
    ServidorImpressao& operator=(const ServidorImpressao&) = delete;

    // "" when the server runs with its queue; else why it does not.
    QString falta() const { return falta_; }
    // The queue (the default destination).
    static QString fila() { return QStringLiteral("VTQ_PDF"); }
    // The words of the box for a job the queue refused while not accepting jobs: the printer, why,
    // what the server answered (in the server's own language), and the PDF offered.
    static QRegularExpression palavrasDaRecusa() {
        return QRegularExpression(
            QStringLiteral("^A impressora \"VTQ_PDF\" recusou a impressão: ela não está aceitando trabalhos\\.\n"
                           "O servidor de impressão respondeu: [^\n]*VTQ_PDF[^\n]*\n\n"
                           "Nada foi impresso\\. Deseja salvar a impressão num arquivo PDF\\?$"));
    }
    // The PDF the queue writes for each job (the last job's).
    QString saida() const;
    // The program's temporary folder meanwhile.
    QString temporaria() const;

    // Runs one of the system's print administration commands (cupsreject, cupsdisable, lpadmin,
    // ...) on this server; false (with a test failure) when it fails.
    bool comando(const QString& programa, const QStringList& argumentos);
    // Stops the server; the queue stays configured, as when the print service is down.
    void parar();
    // Freezes the server (SIGSTOP): it still takes connections, and answers none, as a hung server;
    // descongelar() lets it go on.
    void congelar();
    void descongelar();
    // Adds another queue of the default queue's description, not the default, writing each job's
    // PDF to saida(nome).
    bool novaFila(const QString& nome);
    QString saida(const QString& nome) const;

    struct Trabalho {
        int id = 0;
        QString titulo;
        int estado = 0; // ipp_jstate_t
    };
    // Every job of the queue (fila() when "" is named), held, printing or done.
    QList<Trabalho> trabalhos(const QString& nome = QString()) const;
    // Adds a queue of this description, its device a PDF file of the folder, and makes it the
    // default destination; false (with a test failure) when it cannot be made.
    bool adicionarFila(const QString& nome, const Descricao& descricao);
    // The documents the server was sent for the queue's jobs, as the program sent them, oldest
    // first.
    QStringList documentos(const QString& nome) const;
    // Waits until no job of any queue is pending or printing; false when one still is at the
    // deadline.
    bool esperarTrabalhos() const;

  private:
    bool iniciar(double margem, const QString& configuracao);
    QString caminho(const QString& nome) const;
    QString diario() const;

    QTemporaryDir pasta_;
    QProcess cupsd_;
    QString falta_;
    bool apontado_ = false;
    QByteArray servidorAnterior_, temporariaAnterior_;
    bool tinhaServidor_ = false, tinhaTemporaria_ = false;
};

} // namespace testsupport

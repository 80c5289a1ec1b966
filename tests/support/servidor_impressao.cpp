/*
 * Runs a private cupsd inside a temporary folder and points the test process's printing at it
 * until the object dies. Start-up writes the configuration and a pass-through filter, launches the
 * server, waits for its socket, redirects the environment, libcups and the settings file, and only
 * then makes the default queue; a step that fails leaves its reason in falta_ and ends the start.
 * Printed jobs go through the filter to a PDF under saida, while the documents as received stay in
 * the spool. Destruction stops the server before it gives back the earlier environment.
 */
#include "tests/support/servidor_impressao.h"

#include "platform/system.h"
#include "tests/support/prazo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cups/cups.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Looks in PATH first, then in the two system folders, which an ordinary user's PATH often leaves
// out although cupsd and lpadmin live there. Empty when the program is in none of them; iniciar()
// takes that as not installed.
QString programa(const QString& nome) {
    QString p = QStandardPaths::findExecutable(nome);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return p;
}

// Replaces any earlier content. The count is compared with the size in UTF-8 bytes, not in
// characters, since an accented letter takes more than one byte.
bool gravar(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(texto.toUtf8()) == texto.toUtf8().size();
}

// A PPD for A4 and Letter paper, of the description's default, with its unprintable strips; its
// filter passes the job's PDF to the device untouched.
QString ppd(const ServidorImpressao::Descricao& d, const QString& filtro) {
    // Turns the four strips into the two corners a PPD asks for: left, bottom, right edge, top
    // edge. With strips of 18 points, A4 (595 x 842) gives "18 18 577 824".
    const auto area = [&d](double w, double h) {
        return QStringLiteral("\"%1 %2 %3 %4\"")
            .arg(d.esquerda)
            .arg(d.baixo)
            .arg(w - d.direita)
            .arg(h - d.topo);
    };
    // %6, the default paper, stands in four places that must agree, and one argument fills them
    // all. The margins appear twice, as HWMargins and inside the two imageable areas, both taken
    // from the same description.
    return QStringLiteral(
               "*PPD-Adobe: \"4.3\"\n"
               "*FormatVersion: \"4.3\"\n"
               "*FileVersion: \"1.0\"\n"
               "*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n"
               "*PCFileName: \"VTQPDF.PPD\"\n"
               "*Manufacturer: \"Teste\"\n"
               "*Product: \"(Impressora PDF)\"\n"
               "*ModelName: \"Impressora PDF de teste\"\n"
               "*ShortNickName: \"Impressora PDF de teste\"\n"
               "*NickName: \"Impressora PDF de teste\"\n"
               "*PSVersion: \"(3010.000) 0\"\n"
               "*LanguageLevel: \"3\"\n"
               "*ColorDevice: False\n"
               "*DefaultColorSpace: Gray\n"
               "*FileSystem: False\n"
               "*Throughput: \"1\"\n"
               "*LandscapeOrientation: Plus90\n"
               "*TTRasterizer: Type42\n"
               "*cupsVersion: 2.4\n"
               "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 %1\"\n"
               "*HWMargins: %2 %3 %4 %5\n"
               "*OpenUI *PageSize/Media Size: PickOne\n"
               "*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: %6\n"
               "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
               "*PageSize Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
               "*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion/Media Size: PickOne\n"
               "*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: %6\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
               "*PageRegion Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
               "*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: %6\n"
               "*ImageableArea A4/A4: %7\n"
               "*ImageableArea Letter/Letter: %8\n"
               "*DefaultPaperDimension: %6\n"
               "*PaperDimension A4/A4: \"595 842\"\n"
               "*PaperDimension Letter/Letter: \"612 792\"\n")
        .arg(filtro)
        .arg(d.esquerda)
        .arg(d.baixo)
        .arg(d.direita)
        .arg(d.topo)
        .arg(d.papel, area(595, 842), area(612, 792));
}

} // namespace

// A start that fails halfway may leave cupsd running, so it is stopped here. What iniciar() had
// already redirected stays so until the destructor, which looks at apontado_.
ServidorImpressao::ServidorImpressao(double margem, const QString& configuracao) {
    if (!iniciar(margem, configuracao) && cupsd_.state() != QProcess::NotRunning) parar();
}

QString ServidorImpressao::caminho(const QString& nome) const {
    return QDir(pasta_.path()).filePath(nome);
}

QString ServidorImpressao::saida() const {
    return caminho(QStringLiteral("saida/impressao.pdf"));
}

// For the default queue this is not the file it writes: saida(fila()) names saida/VTQ_PDF.pdf,
// while that queue's device is the fixed impressao.pdf of saida().
QString ServidorImpressao::saida(const QString& nome) const {
    return caminho(QStringLiteral("saida/%1.pdf").arg(nome));
}

QString ServidorImpressao::temporaria() const {
    return caminho(QStringLiteral("tmp"));
}

// The last 2000 bytes of the server's error log, put into the failure messages; empty when the log
// cannot be opened, as before the server has written one.
QString ServidorImpressao::diario() const {
    QFile f(caminho(QStringLiteral("log/error_log")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray d = f.readAll();
    return QString::fromUtf8(d.right(2000));
}

// Brings the server up in an order that matters: files before the process, an answering socket
// before any lpadmin, and the environment changed only once the server answers. Every false return
// has set falta_ first.
bool ServidorImpressao::iniciar(double margem, const QString& extra) {
    const QString cupsd = programa(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || programa(QStringLiteral("lpadmin")).isEmpty()) {
        falta_ =
            QStringLiteral("cupsd or lpadmin is not installed (scripts/install-deps installs cups-daemon and "
                           "cups-client)");
        return false;
    }
    if (!pasta_.isValid()) {
        falta_ = QStringLiteral("no temporary folder");
        return false;
    }
    // The server's user for filters ("lp" under root) must reach the filter and the spool.
    ::chmod(QFile::encodeName(pasta_.path()).constData(), 0755);
    // mkpath also makes the parents, so "spool/tmp" gives the spool itself. The filter goes to
    // bin, the printed PDFs to saida, and the program's own temporary files to tmp, apart from the
    // server's.
    for (const char* d : {"state", "cache", "spool/tmp", "log", "saida", "bin", "tmp"})
        QDir(pasta_.path()).mkpath(QString::fromLatin1(d));
    const QString soquete = caminho(QStringLiteral("cups.sock"));
    const QString filtro = caminho(QStringLiteral("bin/copia"));
    // FileDevice is needed because the queues print to file: addresses, which cupsd otherwise
    // refuses. Every path is under the temporary folder, so nothing of the system's own print
    // service is read or written through these settings.
    QString arquivos = QStringLiteral("FileDevice Yes\n"
                                      "ServerRoot %1\n"
                                      "StateDir %1/state\n"
                                      "CacheDir %1/cache\n"
                                      "RequestRoot %1/spool\n"
                                      "TempDir %1/spool/tmp\n"
                                      "AccessLog %1/log/access_log\n"
                                      "ErrorLog %1/log/error_log\n"
                                      "PageLog %1/log/page_log\n"
                                      "Printcap %1/printcap\n")
                           .arg(pasta_.path());
    if (::getuid() != 0) {
        // Not the superuser: the server runs as the user, and so do its filters.
        const passwd* pw = ::getpwuid(::getuid());
        const group* gr = ::getgrgid(::getgid());
        // A user or group id without a name in the system's database leaves its line out.
        if (pw) arquivos += QStringLiteral("User %1\n").arg(QString::fromLocal8Bit(pw->pw_name));
        if (gr) arquivos += QStringLiteral("Group %1\n").arg(QString::fromLocal8Bit(gr->gr_name));
    }
    // PreserveJobFiles keeps the spool files that documentos() names. The policy asks for no
    // login, so lpadmin and the like run without a password prompt. The caller's lines come last,
    // after the closed sections, and so count as settings of the whole server.
    const QString configuracao = QStringLiteral("Listen %1\n"
                                                "LogLevel warn\n"
                                                "PreserveJobFiles Yes\n"
                                                "Browsing No\n"
                                                "WebInterface No\n"
                                                "DefaultAuthType None\n"
                                                "<Location />\n"
                                                "  Order allow,deny\n"
                                                "  Allow all\n"
                                                "</Location>\n"
                                                "<Policy default>\n"
                                                "  JobPrivateAccess all\n"
                                                "  JobPrivateValues none\n"
                                                "  SubscriptionPrivateAccess all\n"
                                                "  SubscriptionPrivateValues none\n"
                                                "  <Limit All>\n"
                                                "    Order deny,allow\n"
                                                "  </Limit>\n"
                                                "</Policy>\n")
                                     .arg(soquete) +
                                 extra;
    // The writes and the chmod are chained, so the first failure ends them all. CUPS gives a
    // filter the document's file name as its sixth argument, or the document on standard input
    // when there is none; the script handles both. Without the execute permission the server could
    // not run it.
    if (!gravar(caminho(QStringLiteral("cups-files.conf")), arquivos) ||
        !gravar(caminho(QStringLiteral("cupsd.conf")), configuracao) ||
        !gravar(filtro, QStringLiteral("#!/bin/sh\n"
                                       "# The job's document, as it came, to the device.\n"
                                       "if [ -n \"$6\" ]; then exec cat \"$6\"; fi\n"
                                       "exec cat\n")) ||
        ::chmod(QFile::encodeName(filtro).constData(), 0755) != 0) {
        falta_ = QStringLiteral("the server's files could not be written in %1").arg(pasta_.path());
        return false;
    }

    // Errors and ordinary output come in one stream, so the readAll() of the failure message below
    // has both.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test process, should that be killed (a test past its time limit).
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground: the process QProcess knows is then the server itself,
    // which congelar(), descongelar() and parar() signal by its id.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), caminho(QStringLiteral("cupsd.conf")),
                         QStringLiteral("-s"), caminho(QStringLiteral("cups-files.conf"))});
    if (!cupsd_.waitForStarted(30000)) {
        falta_ = QStringLiteral("cupsd did not start: %1").arg(cupsd_.errorString());
        return false;
    }
    // Ready once its socket takes a connection.
    const QByteArray soqueteLocal = QFile::encodeName(soquete);
    // A started process does not listen yet, so the socket is tried again and again, with up to a
    // second for each connection and 50 ms between tries. The host is a path beginning with a
    // slash, which libcups takes as a local socket, so the port is 0.
    QDeadlineTimer limite(30000);
    for (;;) {
        if (http_t* h = httpConnect2(soqueteLocal.constData(), 0, nullptr, AF_UNSPEC,
                                     HTTP_ENCRYPTION_IF_REQUESTED, 1, 1000, nullptr)) {
            httpClose(h);
            break;
        }
        if (cupsd_.state() == QProcess::NotRunning || limite.hasExpired()) {
            // This wait also takes in the server's last output and its end, if it has ended,
            // before the message reads both.
            cupsd_.waitForFinished(1000);
            falta_ = QStringLiteral("cupsd did not come up (%1): %2 %3")
                         .arg(cupsd_.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                                     : QStringLiteral("no answer"),
                              QString::fromLocal8Bit(cupsd_.readAll()), diario());
            return false;
        }
        QThread::msleep(50);
    }

    // The program prints there from now on.
    tinhaServidor_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    servidorAnterior_ = qgetenv("CUPS_SERVER");
    tinhaTemporaria_ = qEnvironmentVariableIsSet("TMPDIR");
    temporariaAnterior_ = qgetenv("TMPDIR");
    qputenv("CUPS_SERVER", soqueteLocal);
    // libcups may already have settled on a server before this point, and would then not look at
    // the variable again, so it is told directly as well. The variable serves the child processes.
    cupsSetServer(soqueteLocal.constData());
    qputenv("TMPDIR", QFile::encodeName(temporaria()));
    sys::setSettingsFile(caminho(QStringLiteral("VTQ.conf")));
    // Set before the queue is made, so that the destructor restores the environment even when that
    // last step fails.
    apontado_ = true;

    if (!adicionarFila(fila(), {QStringLiteral("A4"), margem, margem, margem, margem})) {
        falta_ = QStringLiteral("the queue could not be made: %1").arg(diario());
        return false;
    }
    return true;
}

// Writes the description as the PPD file <nome>.ppd in the folder, then has lpadmin build the
// queue from it. The server must already be answering. As each added queue becomes the default,
// the last one added is where a print without a named printer goes.
bool ServidorImpressao::adicionarFila(const QString& nome, const Descricao& descricao) {
    const QString modelo = caminho(nome + QStringLiteral(".ppd"));
    if (!gravar(modelo, ppd(descricao, caminho(QStringLiteral("bin/copia"))))) {
        ADD_FAILURE() << "the PPD of " << nome.toStdString() << " could not be written";
        return false;
    }
    // The first queue writes the server's output file; every other one, a file named after it.
    const QString dispositivo = nome == fila() ? saida() : saida(nome);
    // -E has to follow -p: there it enables the queue and makes it accept jobs, while before it
    // lpadmin would read it as a request for encryption. The default is set only if the queue was
    // made.
    return comando(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                    QUrl::fromLocalFile(dispositivo).toString(), QStringLiteral("-P"), modelo}) &&
           comando(QStringLiteral("lpadmin"), {QStringLiteral("-d"), nome});
}

// Job ids grow as jobs arrive, so sorting by id puts the oldest first. The path is built from the
// spool's naming, the id padded to five digits and the first document of the job: job 12 gives
// spool/d00012-001. The files are not checked to exist.
QStringList ServidorImpressao::documentos(const QString& nome) const {
    QList<Trabalho> lista = trabalhos(nome);
    std::sort(lista.begin(), lista.end(), [](const Trabalho& a, const Trabalho& b) { return a.id < b.id; });
    QStringList arquivos;
    for (const Trabalho& t : lista)
        arquivos << caminho(QStringLiteral("spool/d%1-001").arg(t.id, 5, 10, QLatin1Char('0')));
    return arquivos;
}

// The socket is set in the command's own environment, so it reaches this server whatever
// CUPS_SERVER holds in the test process. A command that does not start, takes over 30 seconds,
// crashes or returns a code other than 0 counts as failed, and its output goes into the test
// failure.
bool ServidorImpressao::comando(const QString& nome, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CUPS_SERVER"), caminho(QStringLiteral("cups.sock")));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa(nome), argumentos);
    const bool feito =
        p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!feito)
        ADD_FAILURE() << nome.toStdString() << " " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAll().toStdString();
    return feito;
}

// Reuses the PPD file that iniciar() had written for fila(), hence the same paper and margins.
// There is no -d step, so the default destination stays as it was.
bool ServidorImpressao::novaFila(const QString& nome) {
    return comando(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                    QUrl::fromLocalFile(saida(nome)).toString(), QStringLiteral("-P"),
                    caminho(fila() + QStringLiteral(".ppd"))});
}

// The state is checked because a process that is not running has the id 0, and kill() with 0 would
// signal the whole process group, the test itself included.
void ServidorImpressao::congelar() {
    if (cupsd_.state() != QProcess::NotRunning) ::kill(pid_t(cupsd_.processId()), SIGSTOP);
}

void ServidorImpressao::descongelar() {
    if (cupsd_.state() != QProcess::NotRunning) ::kill(pid_t(cupsd_.processId()), SIGCONT);
}

// A frozen process does not act on SIGTERM until it continues, so it is let go first; otherwise
// the full 30 seconds would pass before the forced kill. Calling this again on a stopped server
// does nothing, which lets the destructor call it after a test has.
void ServidorImpressao::parar() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    descongelar();
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(30000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(10000);
    }
}

// The server ends before its folder does: the folder is removed with the members, after this body.
// If the start never reached the redirection, there is nothing to put back.
ServidorImpressao::~ServidorImpressao() {
    parar();
    if (!apontado_) return;
    if (tinhaServidor_)
        qputenv("CUPS_SERVER", servidorAnterior_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr); // read again from the environment
    if (tinhaTemporaria_)
        qputenv("TMPDIR", temporariaAnterior_);
    else
        qunsetenv("TMPDIR");
    sys::setSettingsFile(QString());
}

namespace {

// The jobs of a queue; of every queue for "".
QList<ServidorImpressao::Trabalho> jobsDe(const QByteArray& nome) {
    QList<ServidorImpressao::Trabalho> lista;
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, and the last argument includes finished ones. On an
    // error the count is -1, the loop does not run and the list stays empty.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nome.isEmpty() ? nullptr : nome.constData(), 0,
                               CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        lista << ServidorImpressao::Trabalho{jobs[i].id, QString::fromUtf8(jobs[i].title),
                                             int(jobs[i].state)};
    cupsFreeJobs(n, jobs);
    return lista;
}

} // namespace

// An empty name means the default queue here but every queue in jobsDe(), so it is replaced before
// the call.
QList<ServidorImpressao::Trabalho> ServidorImpressao::trabalhos(const QString& nome) const {
    return jobsDe((nome.isEmpty() ? fila() : nome).toUtf8());
}

// Looks at the jobs of all queues at least once, then every 50 ms until none is active or the time
// is up.
bool ServidorImpressao::esperarTrabalhos() const {
    // With a time scale of 3 the limit is 180 seconds.
    QDeadlineTimer limite(testsupport::prazo(60000));
    for (;;) {
        bool ativo = false;
        // Only pending and processing jobs count: one that is held or stopped would not move by
        // itself and is not waited for.
        for (const Trabalho& t : jobsDe(QByteArray()))
            ativo = ativo || t.estado == IPP_JSTATE_PENDING || t.estado == IPP_JSTATE_PROCESSING;
        if (!ativo) return true;
        if (limite.hasExpired()) return false;
        QThread::msleep(50);
    }
}

} // namespace testsupport

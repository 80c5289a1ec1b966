/*
 * Drives the lock holder program as a child process, in step with it through marker lines on its
 * standard output. One class starts it to keep the file: it waits for HELD, later sends a line and
 * waits for RELEASED. The other starts a single commit, which prints WAITING if the file is busy
 * and COMMITTED at the end. Output is gathered in a buffer that is never emptied, so a marker read
 * earlier still counts when asked about later.
 */
#include "tests/support/outro_programa.h"

#include "platform/dao.h"
#include "tests/support/prazo.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Looks for the marker in all the output so far, and gives up when the process ends or the time is
// over. The wait is at least 1 ms because the time may run out just after the loop's test.
bool esperarSaida(QProcess& p, QByteArray& saida, const char* marca, int limiteMs) {
    const QDeadlineTimer limite(limiteMs);
    while (!saida.contains(marca) && p.state() == QProcess::Running && !limite.hasExpired()) {
        p.waitForReadyRead(int(qMax<qint64>(limite.remainingTime(), 1)));
        saida += p.readAllStandardOutput();
    }
    // A process that has just ended may leave output unread, its last marker included.
    saida += p.readAllStandardOutput();
    return saida.contains(marca);
}
} // namespace

OutroPrograma::OutroPrograma(const QString& arquivo, Modo modo) {
    segurar(arquivo, {modo == Exclusivo ? QStringLiteral("exclusive")
                      : modo == Lendo   ? QStringLiteral("read")
                                        : QStringLiteral("write")});
}

OutroPrograma::OutroPrograma(const QString& arquivo, const QString& alteracao) {
    segurar(arquivo, {QStringLiteral("write"), alteracao});
}

void OutroPrograma::segurar(const QString& arquivo, const QStringList& argumentos) {
    processo_.setProgram(QStringLiteral(VTQ_LOCK_HOLDER));
    processo_.setArguments(QStringList{arquivo} + argumentos);
    processo_.start();
    segura_ = processo_.waitForStarted(30000) && esperarSaida(processo_, saida_, "HELD\n", 30000);
    EXPECT_TRUE(segura_) << "the other program could not take the file: "
                         << processo_.readAllStandardError().toStdString();
    // Runs inside the waiting connection's call, so blocking in liberar() holds that connection
    // back until the file is free. Waits that begin after the release are not counted.
    dao::setLockWaitObserver([this] {
        if (liberado()) return;
        ++esperas_;
        if (liberarAoEsperar_) {
            EXPECT_TRUE(liberar()) << "the other program did not let the file go";
        }
    });
}

bool OutroPrograma::liberar(int limiteMs) {
    if (liberado()) return true;
    if (processo_.state() != QProcess::Running) return false;
    // The holder reads up to the newline, which is what makes it let go; it prints RELEASED only
    // after ending its transaction and closing the file.
    processo_.write("RELEASE\n");
    processo_.waitForBytesWritten(limiteMs);
    return esperarSaida(processo_, saida_, "RELEASED\n", limiteMs);
}

QString OutroPrograma::gravar(const QString& arquivo, const QString& comando) {
    OutraGravacao gravacao(arquivo, comando);
    return gravacao.fim();
}

OutraGravacao::OutraGravacao(const QString& arquivo, const QString& comando) {
    processo_.start(QStringLiteral(VTQ_LOCK_HOLDER), {arquivo, QStringLiteral("commit"), comando});
}

bool OutraGravacao::esperando(int limiteMs) {
    // A save that waited and has since ended still gives true, as its WAITING line is in the
    // output; after fim() the answer is false.
    if (terminou_ || (processo_.state() == QProcess::Starting && !processo_.waitForStarted(30000))) return false;
    return esperarSaida(processo_, saida_, "WAITING\n", limiteMs);
}

// The result is worked out once and kept, so the destructor's call after an explicit one returns
// at once. Success needs both exit code 0 and COMMITTED; a refused save gives the holder's error
// line, such as "begin: database is locked".
QString OutraGravacao::fim() {
    if (terminou_) return fim_;
    terminou_ = true;
    if (processo_.state() == QProcess::Starting) processo_.waitForStarted(30000);
    if (processo_.error() == QProcess::FailedToStart)
        return fim_ = QStringLiteral("the other program did not start");
    if (processo_.state() != QProcess::NotRunning && !processo_.waitForFinished(testsupport::prazo(60000))) {
        ADD_FAILURE() << "the other program did not end; killed";
        processo_.kill();
        processo_.waitForFinished(5000);
        return fim_ = QStringLiteral("the other program did not end; killed");
    }
    saida_ += processo_.readAllStandardOutput();
    if (processo_.exitCode() == 0 && saida_.contains("COMMITTED\n")) return fim_ = QString();
    return fim_ = QString::fromUtf8(processo_.readAllStandardError()).trimmed();
}

OutraGravacao::~OutraGravacao() {
    fim();
}

OutroPrograma::~OutroPrograma() {
    // The observer captures this object, so it must go before anything else is torn down.
    dao::setLockWaitObserver({});
    if (processo_.state() == QProcess::NotRunning) return;
    liberar();
    // End of input also ends the holder's reading loop, so it lets go even if the line sent by
    // liberar() did not reach it.
    processo_.closeWriteChannel();
    if (processo_.state() != QProcess::NotRunning && !processo_.waitForFinished(testsupport::prazo(60000))) {
        ADD_FAILURE() << "the other program did not end; killed";
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

} // namespace testsupport

#include "tests/support/outro_programa.h"

#include "platform/dao.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
bool esperarSaida(QProcess& p, QByteArray& saida, const char* marca, int limiteMs) {
    const QDeadlineTimer limite(limiteMs);
    while (!saida.contains(marca) && p.state() == QProcess::Running && !limite.hasExpired()) {
        p.waitForReadyRead(int(qMax<qint64>(limite.remainingTime(), 1)));
        saida += p.readAllStandardOutput();
    }
    saida += p.readAllStandardOutput();
    return saida.contains(marca);
}
} // namespace

OutroPrograma::OutroPrograma(const QString& arquivo, Modo modo) {
    processo_.setProgram(QStringLiteral(VTQ_LOCK_HOLDER));
    processo_.setArguments({arquivo, modo == Exclusivo ? QStringLiteral("exclusive")
                                     : modo == Lendo   ? QStringLiteral("read")
                                                       : QStringLiteral("write")});
    processo_.start();
    segura_ = processo_.waitForStarted(30000) && esperarSaida(processo_, saida_, "HELD\n", 30000);
    EXPECT_TRUE(segura_) << "the other program could not take the file: "
                         << processo_.readAllStandardError().toStdString();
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
    processo_.write("RELEASE\n");
    processo_.waitForBytesWritten(limiteMs);
    return esperarSaida(processo_, saida_, "RELEASED\n", limiteMs);
}

QString OutroPrograma::gravar(const QString& arquivo, const QString& comando) {
    QProcess p;
    p.start(QStringLiteral(VTQ_LOCK_HOLDER), {arquivo, QStringLiteral("commit"), comando});
    if (!p.waitForStarted(30000)) return QStringLiteral("the other program did not start");
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("the other program did not end; killed");
    }
    const QByteArray saida = p.readAllStandardOutput();
    if (p.exitCode() == 0 && saida.contains("COMMITTED\n")) return QString();
    return QString::fromUtf8(p.readAllStandardError()).trimmed();
}

OutroPrograma::~OutroPrograma() {
    dao::setLockWaitObserver({});
    if (processo_.state() == QProcess::NotRunning) return;
    liberar();
    processo_.closeWriteChannel();
    if (!processo_.waitForFinished(60000)) {
        ADD_FAILURE() << "the other program did not end; killed";
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

} // namespace testsupport

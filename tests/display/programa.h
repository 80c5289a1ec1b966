#pragma once
// The program's binary run on the test's display as a user runs it: a program folder of its own
// (and a home of its own for its settings), its windows found and its end awaited through the
// window system.
#include "tests/support/program_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tela {

// xdotool on the test's display (no shell): its output, trimmed, and whether it succeeded. A
// command that does not end by the deadline is stopped.
struct SaidaXdotool {
    bool ok = false;
    QString texto;
};
inline SaidaXdotool xdotoolNaTela(const QStringList& args, int prazoMs = 30000) {
    QProcess x;
    x.start(QStringLiteral("xdotool"), args);
    const bool terminou = x.waitForFinished(prazoMs);
    if (!terminou) x.kill(), x.waitForFinished();
    return {terminou && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0,
            QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed()};
}

// A test fixture (over `Base`, a gtest fixture) holding the running program.
template <class Base = ::testing::Test>
class ProgramaEmExecucao : public Base {
  protected:
    void TearDown() override {
        if (vtq.state() != QProcess::NotRunning) {
            vtq.kill();
            vtq.waitForFinished();
        }
    }

    void iniciar() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), casa.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        vtq.setProcessEnvironment(env);
        vtq.setProcessChannelMode(QProcess::MergedChannels);
        vtq.start(QStringLiteral(VTQ_PROGRAM), {pasta.path()});
        ASSERT_TRUE(vtq.waitForStarted()) << vtq.errorString().toStdString();
    }

    // The program's shown window whose whole title is `titulo`: waits until it is there.
    QString janela(const QString& titulo) {
        return xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                              QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(vtq.processId()), QStringLiteral("--name"),
                              QStringLiteral("^") + QRegularExpression::escape(titulo) + QStringLiteral("$")})
            .texto.section(QLatin1Char('\n'), 0, 0);
    }

    // Whether the program ended of itself, without an error, by the deadline.
    ::testing::AssertionResult terminou(int prazoMs = 60000) {
        if (!vtq.waitForFinished(prazoMs))
            return ::testing::AssertionFailure()
                   << "the program is still running, its windows: " << janelasAbertas().toStdString();
        if (vtq.exitStatus() != QProcess::NormalExit || vtq.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << (vtq.exitStatus() == QProcess::CrashExit ? "the program fell, signal "
                                                               : "the program ended with ")
                   << vtq.exitCode() << ": " << vtq.readAll().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The program's shown windows, their ids on one line.
    QString janelasAbertas() {
        return xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(vtq.processId()),
                              QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")},
                             10000)
            .texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    testsupport::ProgramFolder pasta;
    QTemporaryDir casa;
    QProcess vtq;
};

} // namespace tela

#pragma once
// The program's binary run on the test's display as a user runs it: a program folder of its own
// (and a home of its own for its settings), its windows found and its end awaited through the
// window system.
#include "tests/display/prazo.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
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
inline SaidaXdotool xdotoolNaTela(const QStringList& args, int prazoMs = prazo(30000)) {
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
        vtq.start(programa, {pasta.path()});
        ASSERT_TRUE(vtq.waitForStarted(prazo(30000))) << vtq.errorString().toStdString();
    }

    // The program's shown window whose whole title is `titulo`: waits until it is there. A search
    // that fails (xdotool ends with an error when a window it looks at goes away meanwhile) is made
    // again.
    QString janela(const QString& titulo) {
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            const SaidaXdotool achada =
                xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                               QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                               QString::number(vtq.processId()), QStringLiteral("--name"),
                               QStringLiteral("^") + QRegularExpression::escape(titulo) + QStringLiteral("$")});
            if (achada.ok && !achada.texto.isEmpty()) return achada.texto.section(QLatin1Char('\n'), 0, 0);
            if (vtq.state() == QProcess::NotRunning) break;
        }
        return {};
    }

    QString xdotool(const QStringList& args) { return xdotoolNaTela(args).texto; }
    // The program's shown window whose title matches the pattern now ("" when none).
    QString abertaComo(const QString& padrao) {
        return xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(vtq.processId()), QStringLiteral("--name"),
                              padrao},
                             prazo(10000))
            .texto.section(QLatin1Char('\n'), 0, 0);
    }
    // The program's shown window whose whole title is `titulo` now ("" when none).
    QString aberta(const QString& titulo) {
        return abertaComo(QStringLiteral("^") + QRegularExpression::escape(titulo) + QStringLiteral("$"));
    }
    // A click at a point of the window (its inside), on the server's pointer.
    void clicarEm(const QString& janela, QPoint p) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela, QString::number(p.x()),
                 QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
    }
    // The window activated, then the key typed on the server's keyboard.
    void teclar(const QString& janela, const QString& tecla) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), janela});
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), tecla});
    }

    // Whether the program ended of itself, without an error, by the deadline.
    ::testing::AssertionResult terminou(int prazoMs = prazo(60000)) {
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
        return xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--pid"),
                              QString::number(vtq.processId()), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral(".")},
                             prazo(10000))
            .texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    // The whole screen kept as a PNG in the folder VTQ_TELAS names, when it names one (to look at
    // what a test saw).
    void guardarTela(const QString& nome) {
        const QString telas = qEnvironmentVariable("VTQ_TELAS");
        if (!telas.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(telas).filePath(nome + QStringLiteral(".png")));
    }

    testsupport::ProgramFolder pasta;
    QTemporaryDir casa;
    QProcess vtq;
    QString programa = QStringLiteral(VTQ_PROGRAM); // the built program, unless a test installs a copy
};

} // namespace tela

#pragma once
// The program's binary run on the test's display as a user runs it: a program folder of its own
// (and a home of its own for its settings), its windows found and its end awaited through the
// window system.
#include "tests/display/captura.h"
#include "tests/display/prazo.h"
#include "tests/display/x11.h"
#include "tests/support/program_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tela {

// xdotool on the test's display (no shell): its output, trimmed, and whether it succeeded. A
// command that does not end by the deadline is stopped.
struct SaidaXdotool {
    bool ok = false;
    QString texto;
};
inline SaidaXdotool xdotoolNaTela(const QStringList& args, int prazoMs = prazo(30000)) {
    const QDeadlineTimer limite(prazoMs);
    for (;;) {
        QProcess x;
        x.start(QStringLiteral("xdotool"), args);
        const bool terminou = x.waitForFinished(int(qMax<qint64>(limite.remainingTime(), 0)));
        if (!terminou) x.kill(), x.waitForFinished();
        // A window destroyed while xdotool walks the window tree makes it stop with an X error
        // (BadWindow) and no answer: it is asked again, as the windows are now.
        if (terminou && x.exitCode() != 0 && x.readAllStandardError().contains("X Error") && !limite.hasExpired())
            continue;
        return {terminou && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0,
                QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed()};
    }
}

// A control the program shows, as the program itself has it (tests/display/sonda).
struct Controle {
    quint32 janela = 0; // the X window of its top-level window
    QString nome, texto;
    bool habilitado = false;
    bool alcancado = false; // a click at its middle reaches it
    QRect lugar;            // in its window's inside
};

// What a test waits for in a control: that the program shows it, or that a click on it is taken
// (shown, enabled, a click at its middle reaches it).
enum class Para { Ver, Clicar };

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
        // The probe that tells the test what the program shows.
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VTQ_SONDA));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vtqsonda:") + sonda());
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

    // The program's window `titulo` that the program shows and activates of itself: waits until it
    // is there and holds the server's input focus (the window manager gives it the focus when it
    // comes to it, on a busy machine later than the window is shown), so that the focus moves no
    // more under the test.
    QString trazida(const QString& titulo) {
        const QString id = janela(titulo);
        if (id.isEmpty()) return id;
        EXPECT_TRUE(QTest::qWaitFor([&] { return conexao().temFoco(id.toUInt()); }, prazo(10000)))
            << "the window \"" << titulo.toStdString() << "\" never had the input focus (it is on "
            << conexao().foco() << ")";
        return id;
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
    // The controls the program shows now, as it has them once its event loop reads the question
    // (none when it does not answer in time: stopped, ended, or busy without letting events in).
    QList<Controle> controles(int prazoMs = prazo(5000)) {
        QLocalSocket s;
        s.connectToServer(sonda());
        if (!s.waitForConnected(prazoMs)) return {};
        QByteArray resposta;
        const QDeadlineTimer limite(prazoMs);
        while (!resposta.endsWith("\n\n") && !limite.hasExpired()) {
            if (s.bytesAvailable() == 0 && !s.waitForReadyRead(int(qMax<qint64>(limite.remainingTime(), 1)))) break;
            resposta += s.readAll();
        }
        if (!resposta.endsWith("\n\n")) return {};
        QList<Controle> lista;
        for (const QByteArray& linha : resposta.split('\n')) {
            const QStringList campos = QString::fromUtf8(linha).split(QLatin1Char('\t'));
            if (campos.size() != 6) continue;
            const QStringList r = campos[4].split(QLatin1Char(','));
            if (r.size() != 4) continue;
            lista << Controle{campos[0].toUInt(), campos[1], campos[5], campos[2] == QLatin1String("1"),
                              campos[3] == QLatin1String("1"),
                              QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt())};
        }
        return lista;
    }
    // Whether the program shows now the control `nome` in its window `janela`, its text beginning
    // with `texto`.
    bool mostra(const QString& janela, const QString& nome, const QString& texto = {}) {
        const QList<Controle> vistos = controles();
        return std::any_of(vistos.cbegin(), vistos.cend(), [&](const Controle& c) {
            return c.janela == janela.toUInt() && c.nome == nome && c.texto.startsWith(texto);
        });
    }
    // Waits until the program shows the control `nome` in its window `janela` (on the screen), for
    // what the test does next (see Para), its text beginning with `texto`. The control as the
    // program then has it; a control that never gets there fails the test, saying what the window
    // shows instead (its lugar is empty).
    Controle esperarControle(const QString& janela, const QString& nome, Para para = Para::Clicar,
                             const QString& texto = {}) {
        const quint32 id = janela.toUInt();
        Controle achado;
        QList<Controle> vistos;
        const auto pronto = [&] {
            vistos = controles();
            for (const Controle& c : std::as_const(vistos))
                if (c.janela == id && c.nome == nome && c.texto.startsWith(texto) &&
                    (para == Para::Ver || (c.habilitado && c.alcancado && !c.lugar.isEmpty()))) {
                    achado = c;
                    return conexao().mapeada(id);
                }
            return false;
        };
        if (QTest::qWaitFor(pronto, prazo(30000))) return achado;
        QStringList mostra;
        for (const Controle& c : std::as_const(vistos))
            if (c.janela == id && !c.texto.isEmpty())
                mostra << QStringLiteral("%1 \"%2\"%3%4")
                             .arg(c.nome, c.texto, c.habilitado ? QString() : QStringLiteral(" (disabled)"),
                                  c.alcancado ? QString() : QStringLiteral(" (covered)"));
        ADD_FAILURE() << "the window " << janela.toStdString() << " never showed " << nome.toStdString()
                      << (texto.isEmpty() ? "" : " saying \"" + texto.toStdString() + "…\"")
                      << (para == Para::Clicar ? " ready for a click" : "") << "; it shows: "
                      << (vistos.isEmpty() ? std::string("(the program did not answer)")
                                           : mostra.join(QStringLiteral(", ")).toStdString());
        return {};
    }
    // A click in the middle of the control `nome` of the window, once the program shows it ready
    // for the click (see esperarControle()). False (the test failed) when it never does.
    bool clicar(const QString& janela, const QString& nome) {
        const Controle c = esperarControle(janela, nome);
        if (c.lugar.isEmpty()) return false;
        clicarEm(janela, c.lugar.center());
        return true;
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
    // The window activated, then, once it holds the server's input focus (the window manager may
    // give the focus to a window the program raised meanwhile: the window is activated again) and
    // the program has dealt with what it was sent until then (the window usable), the key typed on
    // the server's keyboard. A window that never gets the focus fails the test, and the key is not
    // typed.
    void teclar(const QString& janela, const QString& tecla) {
        if (!ativar(janela) || !emDia(janela)) return;
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), tecla});
    }
    // The window activated through the window manager until it holds the server's input focus:
    // false (the test failed) when it never does.
    bool ativar(const QString& janela) {
        const quint32 id = janela.toUInt();
        for (const QDeadlineTimer limite(prazo(15000));;) {
            if (conexao().temFoco(id)) return true;
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), janela});
            if (QTest::qWaitFor([&] { return conexao().temFoco(id); }, prazo(1000))) return true;
            if (limite.hasExpired()) break;
        }
        ADD_FAILURE() << "the window " << janela.toStdString() << " never had the input focus (it is on "
                      << conexao().foco() << "), the program's windows: " << janelasAbertas().toStdString();
        return false;
    }
    // Waits until the program has dealt with what the display server sent it so far, the keys
    // typed on it included: a window of it answers three pings in turn. The toolkit answers a ping
    // as soon as it reads it and hands the input read along with it to its windows right after, so
    // a later ping is answered only once that input has been dealt with (a key that opens a menu
    // has opened it, and one that closes it has closed it). A menu the keys left open holds the
    // keyboard (a key typed then goes to it, whatever window has the focus): it is closed with
    // Escape, as a user closes it before going to another window, and the wait starts again. False
    // when a ping goes unanswered or a menu stays open: the test fails unless the program has ended.
    bool emDia(const QString& janela) {
        for (const QDeadlineTimer limite(prazo(30000));;) {
            for (int i = 0; i < 3; ++i)
                if (conexao().ping(janela.toUInt(), prazo(30000)) < 0) {
                    if (vtq.state() != QProcess::NotRunning)
                        ADD_FAILURE() << "the window " << janela.toStdString() << " does not answer the pings";
                    return false;
                }
            if (!conexao().tecladoPreso()) return true;
            if (limite.hasExpired()) {
                ADD_FAILURE() << "a menu stays open, the program's windows: " << janelasDescritas();
                return false;
            }
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        }
    }
    // Runs `f` with the program stopped, then lets it go on: what `f` types waits for it, and it
    // reads all of it together, in the order typed, as a program too busy to read in between
    // would. The window manager goes on meanwhile (it activates a window it is asked to).
    void comProgramaParado(const std::function<void()>& f) {
        const pid_t pid = pid_t(vtq.processId());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        f();
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
    }
    // The test's own connection to the X server.
    ConexaoX& conexao() {
        if (!x_) x_ = std::make_unique<ConexaoX>();
        return *x_;
    }

    // Whether the program ended of itself, without an error, by the deadline.
    ::testing::AssertionResult terminou(int prazoMs = prazo(60000)) {
        if (!vtq.waitForFinished(prazoMs))
            return ::testing::AssertionFailure()
                   << "the program is still running, its windows: " << janelasDescritas()
                   << (conexao().tecladoPreso() ? "; the keyboard is held (a menu is open)" : "");
        if (vtq.exitStatus() != QProcess::NormalExit || vtq.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << (vtq.exitStatus() == QProcess::CrashExit ? "the program fell, signal "
                                                               : "the program ended with ")
                   << vtq.exitCode() << ": " << vtq.readAll().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Alt+F4 typed on the main menu `menu`, as its user ends the program, once the menu is the
    // program's only window on the screen: a window still going (a box, a dialog, the print
    // window) may hold the menu blocked, and the close the window manager then asks of it is not
    // taken. Whether the program then ended of itself.
    ::testing::AssertionResult encerrarPeloMenu(const QString& menu) {
        if (!QTest::qWaitFor([&] { return vtq.state() != QProcess::Running || janelasAbertas() == menu; },
                             prazo(30000)))
            return ::testing::AssertionFailure()
                   << "the main menu never became the program's only window: " << janelasDescritas();
        teclar(menu, QStringLiteral("alt+F4"));
        return terminou();
    }

    // The program's shown windows, their ids on one line.
    QString janelasAbertas() {
        return xdotoolNaTela({QStringLiteral("search"), QStringLiteral("--pid"),
                              QString::number(vtq.processId()), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral(".")},
                             prazo(10000))
            .texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // The same, each with its title, for a failure's message.
    std::string janelasDescritas() {
        QStringList janelas = janelasAbertas().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& j : janelas)
            j += QStringLiteral(" \"") + xdotool({QStringLiteral("getwindowname"), j}) + QLatin1Char('"');
        return janelas.join(QStringLiteral(", ")).toStdString();
    }

    testsupport::ProgramFolder pasta;
    QTemporaryDir casa;
    QProcess vtq;
    QString programa = QStringLiteral(VTQ_PROGRAM); // the built program, unless a test installs a copy

  private:
    // The probe's socket, in the program's home.
    QString sonda() const { return casa.filePath(QStringLiteral("sonda")); }
    std::unique_ptr<ConexaoX> x_;
};

} // namespace tela

#include "tests/support/child_process.h"
#include "tests/support/prazo.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The names of the process's threads other than the calling one (empty when it is alone).
QStringList outrasLinhas() {
    QStringList nomes;
    DIR* tarefas = ::opendir("/proc/self/task");
    if (!tarefas) return {QStringLiteral("/proc/self/task ilegível")};
    const QByteArray propria = QByteArray::number(::gettid());
    while (const dirent* e = ::readdir(tarefas)) {
        if (e->d_name[0] == '.' || propria == e->d_name) continue;
        QFile nome(QStringLiteral("/proc/self/task/%1/comm").arg(QLatin1String(e->d_name)));
        nomes << QLatin1String(e->d_name) + QLatin1Char(' ') +
                     (nome.open(QIODevice::ReadOnly) ? QString::fromUtf8(nome.readAll().trimmed())
                                                     : QString());
    }
    ::closedir(tarefas);
    return nomes;
}

} // namespace

QString executarEmFilho(const LimitesFilho& limites, const std::function<QString()>& corpo) {
    // A forked child has only the thread that forked; a lock another thread held at that moment
    // stays held in the child for good (glib's allocator, which the threads the child starts to
    // paint need, say). So the fork waits until this thread is the process's only one: Qt paints
    // large areas on the threads of its global pool, which is emptied first, and a thread the
    // pool has let go still runs its thread-local destructors (taking such locks) for a while.
    QThreadPool::globalInstance()->waitForDone();
    const QDeadlineTimer sozinho(testsupport::prazo(30000));
    for (QStringList outras = outrasLinhas(); !outras.isEmpty(); outras = outrasLinhas()) {
        if (sozinho.hasExpired()) {
            const QString falha =
                QStringLiteral("o processo de teste não ficou com uma só linha de execução: ") +
                outras.join(QStringLiteral(", "));
            ADD_FAILURE() << falha.toStdString();
            return falha;
        }
        ::usleep(1000);
    }
    int canal[2];
    if (::pipe(canal) != 0) return QStringLiteral("pipe() falhou");
    const pid_t pid = ::fork();
    if (pid < 0) return QStringLiteral("fork() falhou");
    if (pid == 0) {
        ::close(canal[0]);
        QByteArray saida;
        bool pronto = true;
        if (limites.tamanhoMaximo >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{rlim_t(limites.tamanhoMaximo), rlim_t(limites.tamanhoMaximo)};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) {
                saida = "setrlimit(RLIMIT_FSIZE) falhou";
                pronto = false;
            }
        }
        if (pronto && limites.memoriaLivre >= 0) {
            // The address space held now (the first field of statm, in pages), and the room given.
            QFile statm(QStringLiteral("/proc/self/statm"));
            const long long paginas =
                statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
            const rlim_t limite = rlim_t(paginas * ::sysconf(_SC_PAGESIZE) + limites.memoriaLivre);
            const rlimit r{limite, limite};
            if (paginas <= 0 || ::setrlimit(RLIMIT_AS, &r) != 0) {
                saida = "setrlimit(RLIMIT_AS) falhou";
                pronto = false;
            }
        }
        if (pronto && limites.semPrivilegios) {
            const passwd* ninguem = ::getpwnam("nobody");
            if (!ninguem || ::setgroups(limites.grupos.size(), limites.grupos.data()) != 0 ||
                ::setgid(ninguem->pw_gid) != 0 || ::setuid(ninguem->pw_uid) != 0) {
                saida = "não foi possível passar ao usuário nobody";
                pronto = false;
            }
            // The test's working folder may be closed to that user (a clone in a private
            // temporary folder): the program's lists start from a folder it can enter.
            char atual[PATH_MAX];
            if (pronto && (!::getcwd(atual, sizeof atual) || ::access(atual, R_OK | X_OK) != 0) &&
                ::chdir("/") != 0) {
                saida = "chdir(\"/\") falhou";
                pronto = false;
            }
        }
        if (pronto) {
            try {
                saida = corpo().toUtf8();
            } catch (const std::exception& e) {
                saida = QByteArray("exceção no processo filho: ") + e.what();
            } catch (...) {
                saida = "exceção no processo filho";
            }
        }
        const char* p = saida.constData();
        qsizetype resta = saida.size();
        while (resta > 0) {
            const ssize_t n = ::write(canal[1], p, size_t(resta));
            if (n <= 0) break;
            p += n;
            resta -= n;
        }
        ::close(canal[1]);
        ::_exit(0); // no destructor of the test process runs twice
    }
    ::close(canal[1]);
    // The child reports and ends within its limit; past it, it is killed and the test fails.
    const int segundos = limites.segundos * testsupport::escala();
    QDeadlineTimer limite(std::chrono::seconds{segundos});
    QByteArray recebido;
    char buf[4096];
    bool esgotado = false;
    for (;;) {
        pollfd p{canal[0], POLLIN, 0};
        const int pronto = ::poll(&p, 1, int(std::max<qint64>(limite.remainingTime(), 0)));
        if (pronto < 0 && errno == EINTR) continue;
        if (pronto == 0) {
            esgotado = true;
            break;
        }
        const ssize_t n = ::read(canal[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        recebido.append(buf, n);
    }
    ::close(canal[0]);
    int estado = 0;
    for (;;) {
        const pid_t fim = ::waitpid(pid, &estado, WNOHANG);
        if (fim == pid || (fim < 0 && errno != EINTR)) break;
        if (fim == 0 && (esgotado || limite.hasExpired())) {
            esgotado = true;
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        ::usleep(10000);
    }
    if (esgotado) {
        const QString falha =
            QStringLiteral("o processo filho passou de %1 s e foi terminado: ").arg(segundos) +
            QString::fromUtf8(recebido);
        ADD_FAILURE() << falha.toStdString();
        return falha;
    }
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return QStringLiteral("o processo filho terminou de forma anormal (estado %1): ").arg(estado) +
               QString::fromUtf8(recebido);
    return QString::fromUtf8(recebido);
}

QString montarNoFilho(const QString& origem, const QString& destino, bool somenteLeitura) {
    static bool propria = false;
    if (!propria) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return kSemMontagem + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        propria = true;
    }
    const QByteArray de = QFile::encodeName(origem);
    const QByteArray para = QFile::encodeName(destino);
    if (::mount(de.constData(), para.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        (somenteLeitura &&
         ::mount(nullptr, para.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0))
        return kSemMontagem + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

CaixasComArquivo::CaixasComArquivo(QString vigiado) : vigiado_(std::move(vigiado)) {
    anterior_ = ui::setMsgBoxHandler(this);
}

CaixasComArquivo::~CaixasComArquivo() {
    ui::setMsgBoxHandler(anterior_);
}

int CaixasComArquivo::msgBox(const QString& prompt, int style, const QString& title) {
    notas_ << (QFileInfo::exists(vigiado_) ? prompt + QStringLiteral(" [arquivo]") : prompt);
    return anterior_ ? anterior_->msgBox(prompt, style, title) : ui::vbOK;
}

QString CaixasComArquivo::inputBox(const QString& prompt, const QString& title, const QString& def) {
    notas_ << prompt;
    return anterior_ ? anterior_->inputBox(prompt, title, def) : QString();
}

} // namespace testsupport

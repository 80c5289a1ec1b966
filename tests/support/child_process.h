#pragma once
// Runs a part of a test in a child process of its own, under limits the test process itself must
// not take: a file-size limit (writes past it fail as on a full disk), a memory limit (what reads
// a huge file whole fails), or the rights of an unprivileged user (CI runs as root, which file
// permissions do not stop).
#include "platform/msgbox.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct LimitesFilho {
    long long tamanhoMaximo = -1;   // RLIMIT_FSIZE in bytes (SIGXFSZ ignored); -1 for none
    bool semPrivilegios = false;    // run as the user "nobody" (its group, and only the groups below)
    int segundos = 90;              // the time it has to report and end (at the run's scale); then it is killed
    std::vector<gid_t> grupos = {}; // the supplementary groups "nobody" is a member of
    long long memoriaLivre = -1;    // RLIMIT_AS: the address space it may take beyond what it
                                    // holds at the fork (an allocation past it fails); -1 for none
};

// Waits until the calling thread is the process's only one (a lock another thread held at the
// fork would stay held in the child), forks, applies the limits and runs `corpo` in the child;
// returns what it returned (the child's findings, "" when all is well), or a description of how
// the child failed to report. A child still running after `segundos` is killed, and the test
// fails (also said in the text returned). The child keeps the test process's objects (the
// application, the database connections closed or not), so close connections to files the child
// must see as they are on disk before calling it.
QString executarEmFilho(const LimitesFilho& limites, const std::function<QString()>& corpo);

// In a child process: gives it a mount namespace of its own (its mounts vanish with it) and binds
// `origem` over `destino` (a file over a file, a folder over a folder), read-only when asked.
// Returns "" when done, else kSemMontagem and why (a system that lets no test mount).
inline const QString kSemMontagem = QStringLiteral("sem montagem");
QString montarNoFilho(const QString& origem, const QString& destino, bool somenteLeitura = false);

// While it lives, each box shown is noted with whether a file (a database's journal, say) lies
// on disk at that moment: "prompt" or "prompt [arquivo]"; then the handler installed before it
// answers the box.
class CaixasComArquivo : public ui::MsgBoxHandler {
  public:
    explicit CaixasComArquivo(QString vigiado);
    ~CaixasComArquivo() override;
    CaixasComArquivo(const CaixasComArquivo&) = delete;
    CaixasComArquivo& operator=(const CaixasComArquivo&) = delete;
    const QStringList& notas() const { return notas_; }
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& def) override;

  private:
    QString vigiado_;
    QStringList notas_;
    ui::MsgBoxHandler* anterior_ = nullptr;
};

} // namespace testsupport

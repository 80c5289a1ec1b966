#pragma once
// Runs a part of a test in a child process of its own, under limits the test process itself must
// not take: a file-size limit (writes past it fail as on a full disk), or the rights of an
// unprivileged user (CI runs as root, which file permissions do not stop).
#include "platform/msgbox.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

struct LimitesFilho {
    long long tamanhoMaximo = -1; // RLIMIT_FSIZE in bytes (SIGXFSZ ignored); -1 for none
    bool semPrivilegios = false;  // run as the user "nobody" (its group, no other group)
    int segundos = 90;            // the time it has to report and end; then it is killed
};

// Forks, applies the limits and runs `corpo` in the child; returns what it returned (the child's
// findings, "" when all is well), or a description of how the child failed to report. A child
// still running after `segundos` is killed, and the test fails (also said in the text returned). The child
// keeps the test process's objects (the application, the database connections closed or not),
// so close connections to files the child must see as they are on disk before calling it.
QString executarEmFilho(const LimitesFilho& limites, const std::function<QString()>& corpo);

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

#pragma once
// Makes a file or folder read-only for the program under test, also when the tests run as root.
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <sys/types.h>

namespace testsupport {

// While it lives, the file or folder at `path` has only read (and, for a folder, search)
// permission, and the calling thread obeys file permissions even as root: the capabilities that
// override them leave its effective set (they stay permitted). The destructor puts both back.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

private:
    QString path_;
    QFileDevice::Permissions before_;
    bool capsDropped_ = false;
    unsigned savedEffective_[2] = {0, 0};
};

// Permission changes that the destructor puts back, the latest first, also when the test fails:
// a file or folder protected for a test, the folders opened to another user.
class PermissoesDevolvidas {
public:
    PermissoesDevolvidas() = default;
    ~PermissoesDevolvidas();
    PermissoesDevolvidas(const PermissoesDevolvidas&) = delete;
    PermissoesDevolvidas& operator=(const PermissoesDevolvidas&) = delete;

    void definir(const QString& caminho, QFileDevice::Permissions permissoes);
    // Lets the user "nobody" reach and read a path (and, for a folder, enter it), with the
    // folders that lead to it made searchable.
    void permitirLeitura(const QString& caminho);

private:
    QList<QPair<QString, QFileDevice::Permissions>> antes_;
};

// A folder `nome` inside `dentro`, made with the owner, group and mode given (the mode exactly,
// the sticky bit included), as another user or the superuser would have left it.
QString pastaDe(const QString& dentro, const QString& nome, uid_t dono, gid_t grupo, mode_t modo);

// A symbolic link at `link` naming `alvo`, belonging to `dono` (as that user would have made it);
// whatever stood at `link` before is removed. False (the test failed) when it could not be made.
bool linkDe(const QString& alvo, const QString& link, uid_t dono);

} // namespace testsupport

/*
 * Changes permissions, ownership and links on disk for a test, and puts the permissions back when
 * the guard objects are destroyed. `ReadOnlyPath` also lowers the capabilities that would let a
 * privileged process write anyway. `PermissoesDevolvidas` logs the old permissions before each
 * change and replays that log. A change that fails is reported as a test failure.
 */
#include "tests/support/file_permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The capabilities that let a process write what its permissions forbid.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_LINUX_IMMUTABLE);

// Version 3 of the interface spreads the capabilities over two 32-bit words, hence the array of
// two; pid 0 means the calling thread.
bool readCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(const QString& path) : path_(path) {
    const QFileInfo info(path);
    before_ = QFile::permissions(path);
    QFileDevice::Permissions ro = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A folder keeps its execute bits so it can still be entered.
    if (info.isDir()) ro |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    EXPECT_TRUE(QFile::setPermissions(path, ro)) << path.toStdString();

    __user_cap_data_struct caps[2] = {};
    if (readCaps(caps) && (caps[0].effective & kOverrides)) {
        savedEffective_[0] = caps[0].effective;
        savedEffective_[1] = caps[1].effective;
        // The four capabilities lie in the first word: 0x3F becomes 0x31. The permitted set is
        // untouched, which lets the destructor raise them again.
        caps[0].effective &= ~kOverrides;
        capsDropped_ = writeCaps(caps);
        EXPECT_TRUE(capsDropped_) << "could not give up the capabilities that override file permissions";
    }
}

ReadOnlyPath::~ReadOnlyPath() {
    // Capabilities come back before the permissions, since changing a file of another owner needs
    // CAP_FOWNER.
    if (capsDropped_) {
        __user_cap_data_struct caps[2] = {};
        if (readCaps(caps)) {
            caps[0].effective = savedEffective_[0];
            caps[1].effective = savedEffective_[1];
            writeCaps(caps);
        }
    }
    QFile::setPermissions(path_, before_);
}

PermissoesDevolvidas::~PermissoesDevolvidas() {
    // Newest first: a path taken from 0644 to 0600 to 0400 goes back through 0600 and ends at
    // 0644.
    for (auto i = antes_.crbegin(); i != antes_.crend(); ++i)
        QFile::setPermissions(i->first, i->second);
}

void PermissoesDevolvidas::definir(const QString& caminho, QFileDevice::Permissions permissoes) {
    antes_.append({caminho, QFile::permissions(caminho)});
    EXPECT_TRUE(QFile::setPermissions(caminho, permissoes)) << caminho.toStdString();
}

void PermissoesDevolvidas::permitirLeitura(const QString& caminho) {
    const QFileInfo info(caminho);
    definir(caminho, QFile::permissions(caminho) | QFileDevice::ReadOther |
                         (info.isDir() ? QFileDevice::ExeOther : QFileDevice::Permissions()));
    // For /tmp/a/f this visits /tmp/a and /tmp, stopping before the root; folders others can
    // already enter are neither changed nor logged.
    for (QDir d = info.absoluteDir(); !d.isRoot(); d.cdUp())
        if (!(QFile::permissions(d.path()) & QFileDevice::ExeOther))
            definir(d.path(), QFile::permissions(d.path()) | QFileDevice::ExeOther);
}

QString pastaDe(const QString& dentro, const QString& nome, uid_t dono, gid_t grupo, mode_t modo) {
    const QString p = QDir(dentro).filePath(nome);
    EXPECT_TRUE(QDir().mkpath(p)) << p.toStdString();
    EXPECT_EQ(::chown(QFile::encodeName(p).constData(), dono, grupo), 0) << p.toStdString();
    // Sets the exact mode whatever the umask, also on a folder that already existed.
    EXPECT_EQ(::chmod(QFile::encodeName(p).constData(), modo), 0) << p.toStdString();
    return p;
}

bool linkDe(const QString& alvo, const QString& link, uid_t dono) {
    const QByteArray nome = QFile::encodeName(link);
    ::unlink(nome.constData());
    // `symlink` fails on a name already taken, hence the unlink before it. `lchown` acts on the
    // link, not its target, and group -1 leaves the group alone.
    const bool feito = ::symlink(QFile::encodeName(alvo).constData(), nome.constData()) == 0 &&
                       ::lchown(nome.constData(), dono, gid_t(-1)) == 0;
    EXPECT_TRUE(feito) << "link " << link.toStdString() << ": " << std::strerror(errno);
    return feito;
}

} // namespace testsupport

#pragma once
// Makes a file or folder read-only for the program under test, also when the tests run as root.
#include <QFileDevice>
#include <QString>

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

} // namespace testsupport

/*
 * Fills three list widgets from the file system and turns the user's or the program's choices into
 * path changes. Paths pass through shared helpers that make them absolute and clean, so the
 * widgets can compare them as plain strings. The drive and folder lists keep each entry's full
 * path as item data beside its label, and raise a counter while they refill so that their own
 * rebuilding is not announced as a choice. The widgets are not connected to each other here: the
 * owner passes a new path from one to the next through their signals.
 */
#include "platform/filelists.h"

#include "platform/controlsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

namespace ui {

namespace {

[[noreturn]] void pathNotFound() {
    throwError(76, "Path not found");
}

// An absolute, clean path; relative ones are taken from base.
QString resolve(const QString& path, const QString& base) {
    const QString abs = QDir::isAbsolutePath(path) ? path : QDir(base).filePath(path);
    return QDir::cleanPath(abs);
}

// Raises the error before returning, so a setPath that calls this first leaves its path and list
// untouched when the folder is missing.
QString existingDir(const QString& path, const QString& base) {
    if (path.isEmpty()) pathNotFound();
    const QString abs = resolve(path, base);
    const QFileInfo fi(abs);
    if (!fi.exists() || !fi.isDir()) pathNotFound();
    return abs;
}

bool isSystemMount(const QStorageInfo& v) {
    static const QList<QByteArray> pseudo = {
        "proc",    "sysfs",    "tmpfs",       "devtmpfs",       "devpts",    "cgroup",      "cgroup2",
        "overlay", "squashfs", "autofs",      "mqueue",         "debugfs",   "tracefs",     "securityfs",
        "pstore",  "bpf",      "configfs",    "fusectl",        "hugetlbfs", "binfmt_misc", "nsfs",
        "ramfs",   "efivarfs", "fuse.portal", "fuse.gvfsd-fuse"};
    if (pseudo.contains(v.fileSystemType())) return true;
    const QString root = v.rootPath();
    // Must come before the root check below, which would otherwise reject removable media because
    // they lie under "/run".
    if (root.startsWith(QLatin1String("/run/media/"))) return false;
    static const QStringList systemRoots = {
        QStringLiteral("/proc"), QStringLiteral("/sys"),  QStringLiteral("/dev"),
        QStringLiteral("/run"),  QStringLiteral("/boot"), QStringLiteral("/snap"),
        QStringLiteral("/var"),  QStringLiteral("/etc"),  QStringLiteral("/usr")};
    for (const QString& s : systemRoots)
        if (root == s || root.startsWith(s + QLatin1Char('/'))) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- DriveListBox

DriveListBox::DriveListBox(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Change is held back while Refresh refills the list and when the index is the one already
        // recorded.
        if (internal_ || index == reported_) return;
        reported_ = index;
        emit Change();
    });
    Refresh();
}

// Remembers the chosen root path rather than its index, since the volumes may come back in another
// order. If that path is gone the root "/" is chosen; in neither case is Change emitted.
void DriveListBox::Refresh() {
    const QString keep = Drive();
    ++internal_;
    clear();
    auto add = [this](const QString& root, const QString& label) {
        // A root path goes in once, so a volume mounted at "/" or at the home folder does not
        // appear again under its label.
        if (findData(root) >= 0) return;
        addItem(label.isEmpty() || label == root ? root
                                                 : root + QStringLiteral(" [") + label + QLatin1Char(']'),
                root);
    };
    add(QStringLiteral("/"), QString());
    add(QDir::cleanPath(QDir::homePath()), QString());
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || !v.isReady() || isSystemMount(v)) continue;
        add(QDir::cleanPath(v.rootPath()), v.displayName());
    }
    const int at = keep.isEmpty() ? -1 : findData(keep);
    setCurrentIndex(at < 0 ? 0 : at);
    --internal_;
    // Records the index settled on here, so the next Change is judged against it.
    reported_ = currentIndex();
}

QString DriveListBox::Drive() const {
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void DriveListBox::setDrive(const QString& path) {
    if (path.isEmpty()) invalidValue();
    const QString abs = resolve(path, QDir::currentPath());
    // The longest root that contains the path wins. With "/" and "/home/ana" listed, "/home/ana/x"
    // matches both and takes the second (9 characters against 1), while "/home/anabel" takes "/".
    // As Refresh puts "/" in first, there is a match for every absolute path.
    int best = -1, bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        const bool holds =
            root == QLatin1String("/") || abs == root || abs.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = int(root.size());
        }
    }
    setListIndex(best);
}

QString DriveListBox::List(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void DriveListBox::setListIndex(int index) {
    if (index < 0 || index >= count()) invalidValue();
    setCurrentIndex(index);
}

// ---------------------------------------------------------------- DirListBox

DirListBox::DirListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
    setObjectName(name);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { setPath(it->data(Qt::UserRole).toString()); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!internal_) emit Click();
    });
    path_ = QDir::cleanPath(QDir::currentPath());
    rebuild();
}

void DirListBox::setPath(const QString& path) {
    const QString abs = existingDir(path, path_);
    if (abs == path_) return;
    path_ = abs;
    rebuild();
    // Emitted after the rebuild, so a handler already reads the new Path and subfolders.
    emit Change();
}

// Rows are the ancestors followed by the subfolders, and the index arithmetic of List, ListIndex
// and setListIndex depends on that order. For "/home/ana" rows 0 to 2 hold "/", "/home" and
// "/home/ana", and the subfolders start at row 3.
void DirListBox::rebuild() {
    ancestors_.clear();
    ancestors_ << QStringLiteral("/");
    const QStringList parts = path_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString acc;
    for (const QString& p : parts) {
        acc += QLatin1Char('/') + p;
        ancestors_ << acc;
    }
    subdirs_.clear();
    const QDir dir(path_);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names)
        subdirs_ << dir.filePath(n);

    // Clearing and refilling move the current row; while the counter is raised this emits no
    // Click.
    ++internal_;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    for (int i = 0; i < ancestors_.size(); ++i) {
        const QString label = i == 0 ? QStringLiteral("/") : QFileInfo(ancestors_[i]).fileName();
        auto* it = new QListWidgetItem(open, QString(i * 2, QLatin1Char(' ')) + label, this);
        it->setData(Qt::UserRole, ancestors_[i]);
    }
    // Two spaces per level: with three ancestors the subfolders get six, one level deeper than
    // Path's four.
    const QString indent(ancestors_.size() * 2, QLatin1Char(' '));
    for (const QString& s : subdirs_) {
        auto* it = new QListWidgetItem(closed, indent + QFileInfo(s).fileName(), this);
        it->setData(Qt::UserRole, s);
    }
    setCurrentRow(int(ancestors_.size()) - 1);
    --internal_;
}

QString DirListBox::List(int index) const {
    if (index >= 0) return index < subdirs_.size() ? subdirs_[index] : QString();
    // With three ancestors, -1 gives 2 (Path), -2 gives 1 (its parent), and -4 gives -1, which
    // yields an empty string.
    const int k = int(ancestors_.size()) + index;
    return k >= 0 ? ancestors_[k] : QString();
}

int DirListBox::ListIndex() const {
    const int r = currentRow();
    if (r < 0) return -1;
    // The inverse of setListIndex: with three ancestors, row 3 is subfolder 0 and row 2 is -1,
    // Path itself.
    return r - int(ancestors_.size());
}

void DirListBox::setListIndex(int index) {
    const int row = int(ancestors_.size()) + index;
    if (row < 0 || row >= count()) invalidValue();
    setCurrentRow(row);
}

void DirListBox::Refresh() {
    // If the folder has since vanished, the old entries stay and no error is raised.
    if (!QFileInfo(path_).isDir()) return;
    rebuild();
}

void DirListBox::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        setPath(currentItem()->data(Qt::UserRole).toString());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(QWidget* parent, const QString& name) : ListBox(parent, name) {
    path_ = QDir::cleanPath(QDir::currentPath());
    Refresh();
}

void FileListBox::setPath(const QString& path) {
    const QString abs = existingDir(path, path_);
    if (abs == path_) {
        // Setting the same path still reads the folder again, but without PathChange.
        Refresh();
        return;
    }
    path_ = abs;
    Refresh();
    emit PathChange();
}

void FileListBox::setPattern(const QString& pattern) {
    const QString p = pattern.isEmpty() ? QStringLiteral("*.*") : pattern;
    const bool changed = p != pattern_;
    pattern_ = p;
    Refresh();
    if (changed) emit PatternChange();
}

void FileListBox::Refresh() {
    QStringList filters;
    for (const QString& part : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString f = part.trimmed();
        // As a wildcard "*.*" demands a dot, so it is widened to "*" to list names such as
        // "README" too. Parts are trimmed, so "*.txt; *.csv" works.
        filters << (f == QLatin1String("*.*") ? QStringLiteral("*") : f);
    }
    const QStringList names = QDir(path_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    Clear();
    for (const QString& n : names)
        AddItem(n);
}

void FileListBox::setFileName(const QString& name) {
    if (name.isEmpty()) return;
    QString file = name;
    if (name.contains(QLatin1Char('/')) || QFileInfo(resolve(name, path_)).isDir()) {
        const QFileInfo fi(resolve(name, path_));
        if (fi.isDir()) {
            setPath(fi.absoluteFilePath());
            return;
        }
        setPath(fi.absolutePath());
        file = fi.fileName();
    }
    if (file.contains(QLatin1Char('*')) || file.contains(QLatin1Char('?'))) {
        setPattern(file);
        return;
    }
    // Looks only among the names now listed, so a file the pattern excludes is not selected and no
    // error is raised.
    for (int i = 0; i < ListCount(); ++i)
        if (List(i).compare(file, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return;
        }
}

} // namespace ui

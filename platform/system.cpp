#include "platform/system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

pid_t provisionalEntryOwner(const char* name, const char* prefix, std::initializer_list<const char*> suffixes,
                            bool digits) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) return 0;
    const char* p = name + length;
    if (*p == '0') return 0; // no process id the program writes begins with a zero
    long pid = 0;
    int written = 0;
    for (; *p >= '0' && *p <= '9' && written < 10; ++p, ++written)
        pid = pid * 10 + (*p - '0');
    if (written == 0 || *p != '-' || pid <= 0 || pid > INT_MAX) return 0;
    ++p;
    for (int i = 0; i < 6; ++i, ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (digits && *p >= '0' && *p <= '9')))
            return 0;
    for (const char* suffix : suffixes)
        if (std::strcmp(p, suffix) == 0) return pid_t(pid);
    return 0;
}

// ---- WIN.INI ----

namespace {

const char kDefaultIni[] = "[intl]\nsDecimal=,\nsThousand=.\n";

QString gIniFile;

QString defaultIniFile() {
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                QStringLiteral("/Trelvisa/VTQ/win.ini");
    return path;
}

struct IniFile {
    QDateTime modified;
    qint64 size = -1;
    bool exists = false;
    quint64 checkedIn = 0; // the IniSnapshot under which the file was last looked at, 0 for none
    QHash<QString, QHash<QString, QString>> values; // lower-case section -> lower-case key -> value
};

QHash<QString, IniFile>& iniCache() {
    static QHash<QString, IniFile> cache;
    return cache;
}

// The IniSnapshots alive, and the number of the outermost one.
int gSnapshots = 0;
quint64 gSnapshot = 0;

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : s;
}

QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

void parseIni(const QString& text, IniFile& into) {
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        auto& sec = into.values[section];
        if (!sec.contains(key)) sec.insert(key, unquote(line.mid(eq + 1)));
    }
}

// The file a profile name refers to.
QString profilePath(const QString& fileName) {
    if (fileName.isEmpty() || fileName.compare(QLatin1String("WIN.INI"), Qt::CaseInsensitive) == 0)
        return iniFile();
    const QString name = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(name)) return name;
    // Beside the store, whatever the letter case of the name.
    const QDir dir = QFileInfo(iniFile()).dir();
    const QStringList all = dir.entryList(QDir::Files);
    for (const QString& f : all)
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return dir.filePath(name);
}

const IniFile& loadIni(const QString& path) {
    IniFile& cached = iniCache()[path];
    // Under a snapshot, a file already looked at is taken as it was then.
    if (gSnapshots > 0 && cached.size >= 0 && cached.checkedIn == gSnapshot) return cached;
    const QFileInfo fi(path);
    const bool exists = fi.exists();
    if (exists == cached.exists && cached.size >= 0 &&
        (!exists || (fi.lastModified() == cached.modified && fi.size() == cached.size))) {
        cached.checkedIn = gSnapshots > 0 ? gSnapshot : 0;
        return cached;
    }
    IniFile fresh;
    fresh.exists = exists;
    fresh.size = exists ? fi.size() : 0;
    fresh.modified = exists ? fi.lastModified() : QDateTime();
    bool lido = false;
    if (exists) {
        // Read without waiting on it: a pipe, a device or a folder at the name is refused at once.
        try {
            parseIni(decodeText(readWholeFile(path, kSettingsFileLimit)), fresh);
            lido = true;
        } catch (const FileError&) {
            // A store that cannot be read reads as its defaults, as a missing one does; a write
            // tells the user why.
        }
    }
    if (!lido && path == iniFile()) parseIni(QString::fromLatin1(kDefaultIni), fresh);
    fresh.checkedIn = gSnapshots > 0 ? gSnapshot : 0;
    cached = fresh;
    return cached;
}

// The failure of a settings file's write (win.ini, VTQ.conf): faults told elsewhere in a drive's
// words (not ready, full, protected) are told here as what the system said, naming the file.
FileError settingsFailure(const FileError& e) {
    switch (e.fault) {
    case FileFault::NotReady:
    case FileFault::Full:
    case FileFault::WriteRefused:
    case FileFault::FolderRefused:
        return FileError(FileFault::Other, e.number, e.path, e.systemError, e.reading);
    default:
        return e;
    }
}

// Rewrites one key of the store, keeping every other line as it is. A null value deletes it.
void writeIniValue(const QString& section, const QString& key, const QString& value) {
    const QString path = iniFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The name is checked before anything is read (a pipe or a device there is refused), and the
    // store is read without waiting on it; one that cannot be read is not replaced, so that no
    // line of it is lost.
    WholeFile file(path);
    QString text;
    try {
        text = decodeText(readWholeFile(path, kSettingsFileLimit));
    } catch (const FileError& e) {
        if (e.systemError != ENOENT) throw;
        text = QString::fromLatin1(kDefaultIni);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    int sectionAt = -1, keyAt = -1, lastInSection = -1;
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const int end = t.indexOf(QLatin1Char(']'));
            current = t.mid(1, end < 0 ? -1 : end - 1).trimmed();
            if (sectionAt < 0 && current.compare(section, Qt::CaseInsensitive) == 0) {
                sectionAt = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionAt < 0 || current.compare(section, Qt::CaseInsensitive) != 0) continue;
        if (!t.isEmpty()) lastInSection = i;
        const int eq = t.indexOf(QLatin1Char('='));
        if (keyAt < 0 && eq >= 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) keyAt = i;
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (value.isNull()) {
        if (keyAt >= 0) lines.removeAt(keyAt);
    } else if (keyAt >= 0) {
        lines[keyAt] = entry;
    } else if (sectionAt >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }
    const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // Never a file its own reader would refuse: one past the limit is not written.
    if (content.size() > kSettingsFileLimit) {
        FileError e(FileFault::TooLarge, rt::errPathFileAccess, path);
        e.size = content.size();
        e.limit = kSettingsFileLimit;
        throw e;
    }
    file.write(content);
    file.commit();
    iniCache().remove(path);
}

QChar separator(const char* key, QChar fallback) {
    const QString v = GetPrivateProfileString(QStringLiteral("intl"), QString::fromLatin1(key), QString());
    return v.isEmpty() ? fallback : v[0];
}

} // namespace

IniSnapshot::IniSnapshot() {
    if (gSnapshots++ == 0) ++gSnapshot;
}

IniSnapshot::~IniSnapshot() {
    --gSnapshots;
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& fileName) {
    const IniFile& ini = loadIni(profilePath(fileName));
    const auto sec = ini.values.constFind(section.toLower());
    if (sec == ini.values.constEnd()) return def;
    const auto it = sec->constFind(key.toLower());
    return it == sec->constEnd() ? def : *it;
}

void setIniValue(const QString& section, const QString& key, const QString& value) {
    try {
        writeIniValue(section, key, value.isNull() ? QStringLiteral("") : value);
    } catch (const FileError& e) {
        throw settingsFailure(e);
    }
}

void removeIniValue(const QString& section, const QString& key) {
    try {
        writeIniValue(section, key, QString());
    } catch (const FileError& e) {
        throw settingsFailure(e);
    }
}

QString iniFile() {
    return gIniFile.isEmpty() ? defaultIniFile() : gIniFile;
}

void setIniFile(const QString& path) {
    gIniFile = path;
    iniCache().clear();
}

QChar decimalSeparator() {
    return separator("sdecimal", QLatin1Char(','));
}
QChar thousandSeparator() {
    return separator("sthousand", QLatin1Char('.'));
}

// ---- Date and time formats ----

namespace {
struct LocaleState {
    QHash<int, QString> values;
    QSet<int> failing;
    int notifications = 0;
};
LocaleState& localeState() {
    static LocaleState s;
    return s;
}
QString localeValue(int type, const QString& def) {
    return localeState().values.value(type, def);
}
} // namespace

QString shortDateFormat() {
    return localeValue(LOCALE_SSHORTDATE, QStringLiteral("dd/MM/yyyy"));
}
QString timeFormat() {
    return localeValue(LOCALE_STIMEFORMAT, QStringLiteral("HH:mm:ss"));
}
QString amDesignator() {
    return localeValue(LOCALE_S1159, QString());
}
QString pmDesignator() {
    return localeValue(LOCALE_S2359, QString());
}

bool setLocaleInfo(int lcType, const QString& value) {
    if (localeState().failing.contains(lcType)) return false;
    localeState().values.insert(lcType, value);
    return true;
}

void postSettingChange() {
    ++localeState().notifications;
}
int settingChangeCount() {
    return localeState().notifications;
}

void setLocaleInfoFailure(int lcType, bool fail) {
    if (fail)
        localeState().failing.insert(lcType);
    else
        localeState().failing.remove(lcType);
}

void resetLocaleInfo() {
    localeState() = LocaleState();
}

// ---- Settings ----

namespace {
QString gSettingsFile; // "" for the per-user settings

// The file the settings are kept in: the per-user one (QSettings' own place for organisation
// "Trelvisa", application "VTQ") or a test's.
QString settingsPath() {
    if (!gSettingsFile.isEmpty()) return gSettingsFile;
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                QStringLiteral("/Trelvisa/VTQ.conf");
    return path;
}

// The values of the settings file as last read, and what the file was then (so that an unchanged
// file is not read again).
struct SettingsCache {
    bool valid = false;
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    QVariantMap values;
};

SettingsCache& settingsCache() {
    static SettingsCache c;
    return c;
}

// QSettings reads and writes the INI form of the file (its escapes, groups and value types), but
// only in a private folder of its own: it would open whatever stands at the file's name (and wait
// on a pipe, read a huge file whole, replace a link). `edit` (when given) changes the values, and
// the content afterwards is returned; `values` receives the values.
// A failure of that private copy is the settings file's.
QByteArray throughQSettings(const QByteArray& content, const std::function<void(QSettings&)>& edit,
                            QVariantMap* values) {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) throw fileFailure(settingsPath(), ENOSPC);
    const QString file = scratch.filePath(QStringLiteral("VTQ.conf"));
    try {
        writeTemporaryFile(file, content);
        {
            QSettings s(file, QSettings::IniFormat);
            if (values) {
                const QStringList keys = s.allKeys();
                for (const QString& key : keys)
                    values->insert(key, s.value(key));
            }
            if (!edit) return content;
            edit(s);
            s.sync();
            if (s.status() != QSettings::NoError) throw fileFailure(file, ENOSPC);
        }
        return readWholeFile(file, kSettingsFileLimit);
    } catch (FileError& e) {
        e.path = settingsPath();
        // The changed copy read back too large: the settings file would pass its limit, and is not
        // written.
        if (edit && e.fault == FileFault::TooLarge) e.reading = false;
        throw;
    }
}

// The settings as the file holds them now; empty (every default) when it cannot be read.
const QVariantMap& currentSettings() {
    SettingsCache& c = settingsCache();
    const QString path = settingsPath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        c = SettingsCache();
        return c.values;
    }
    if (c.valid && c.path == path && c.device == st.st_dev && c.inode == st.st_ino && c.size == st.st_size &&
        c.modified.tv_sec == st.st_mtim.tv_sec && c.modified.tv_nsec == st.st_mtim.tv_nsec &&
        c.changed.tv_sec == st.st_ctim.tv_sec && c.changed.tv_nsec == st.st_ctim.tv_nsec)
        return c.values;
    c = SettingsCache();
    QVariantMap values;
    try {
        throughQSettings(readWholeFile(path, kSettingsFileLimit), {}, &values);
    } catch (const FileError&) {
        return c.values; // read again next time
    }
    c.valid = true;
    c.path = path;
    c.device = st.st_dev;
    c.inode = st.st_ino;
    c.size = st.st_size;
    c.modified = st.st_mtim;
    c.changed = st.st_ctim;
    c.values = values;
    return c.values;
}

// Changes the settings file: read (a missing one is a new file), changed through QSettings and
// written whole in its place. A file that cannot be read is not replaced, so nothing of it is lost.
void changeSettings(const std::function<void(QSettings&)>& edit) {
    const QString path = settingsPath();
    settingsCache() = SettingsCache();
    try {
        // The per-user folder, as QSettings would make it; a failure is told by the write.
        QDir().mkpath(QFileInfo(path).absolutePath());
        WholeFile file(path);
        QByteArray content;
        try {
            content = readWholeFile(path, kSettingsFileLimit);
        } catch (const FileError& e) {
            if (e.systemError != ENOENT) throw;
        }
        file.write(throughQSettings(content, edit, nullptr));
        file.commit();
    } catch (const FileError& e) {
        throw settingsFailure(e);
    }
}
} // namespace

QVariant setting(const QString& key, const QVariant& def) {
    return currentSettings().value(key, def);
}

void setSetting(const QString& key, const QVariant& value) {
    changeSettings([&](QSettings& s) { s.setValue(key, value); });
}

void removeSetting(const QString& key) {
    changeSettings([&](QSettings& s) { s.remove(key); });
}

void setSettingsFile(const QString& path) {
    gSettingsFile = path;
    settingsCache() = SettingsCache();
}

QString databasePassword() {
    return setting(QStringLiteral("DatabasePassword")).toString();
}

QString agencyWebAddress() {
    return setting(QStringLiteral("AgencyWebAddress"), QStringLiteral("http://www.agencia.example.br"))
        .toString();
}

QString agencyWebHost() {
    const QUrl url(agencyWebAddress());
    return url.host().isEmpty() ? agencyWebAddress() : url.host();
}

// ---- Help and web links ----

namespace {
QString gHelpFile;
QString gLastHelp;
QString gLastUrl;

UrlOpener& opener() {
    static UrlOpener o;
    return o;
}

bool open(const QUrl& url) {
    if (opener()) return opener()(url);
    // Without a desktop (the offscreen platform the tests run on) there is no browser to start.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return QDesktopServices::openUrl(url);
}

// The entry of dir named name, letter case ignored ("" when none).
QString findEntry(const QString& dir, const QString& name) {
    const QDir d(dir);
    if (d.exists(name)) return d.filePath(name);
    const QStringList all = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : all)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return {};
}

// A relative path below dir, each part matched without regard to letter case.
QString findPath(const QString& dir, const QString& relative) {
    QString at = dir;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        at = findEntry(at, p);
        if (at.isEmpty()) return {};
    }
    return parts.isEmpty() ? QString() : at;
}
} // namespace

void setHelpFile(const QString& fileAndTopic) {
    gHelpFile = fileAndTopic;
}
QString helpFile() {
    return gHelpFile;
}

QString helpPage(const QString& fileAndTopic) {
    // The windows build these references with backslashes.
    const QString ownRef = QString(gHelpFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString ownFile = ownRef.left(ownRef.indexOf(QLatin1String("::")));
    const QString ref =
        fileAndTopic.isEmpty() ? ownRef : QString(fileAndTopic).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString file = ref;
    QString topic;
    const int sep = ref.indexOf(QLatin1String("::"));
    if (sep >= 0) {
        file = ref.left(sep);
        topic = ref.mid(sep + 2);
    }
    if (file.isEmpty()) file = ownFile;
    if (file.isEmpty()) file = QStringLiteral("Manual.chm");
    if (QDir::isRelativePath(file)) {
        const QString base = QDir::isAbsolutePath(ownFile) ? QFileInfo(ownFile).absolutePath() : InstallPath();
        file = QDir(base).filePath(file);
    }
    const QFileInfo fi(QDir::cleanPath(file));
    const QString folder = fi.absolutePath();
    const QString pages = findEntry(folder, fi.completeBaseName());
    if (topic.isEmpty()) {
        for (const char* index : {"index.htm", "index.html", "default.htm", "default.html"}) {
            const QString p = pages.isEmpty() ? QString() : findEntry(pages, QString::fromLatin1(index));
            if (!p.isEmpty() && QFileInfo(p).isFile()) return p;
        }
        return {};
    }
    if (!pages.isEmpty()) {
        const QString p = findPath(pages, topic);
        if (!p.isEmpty() && QFileInfo(p).isFile()) return p;
    }
    const QString p = findPath(folder, topic);
    return !p.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

bool showHelp(const QString& fileAndTopic) {
    gLastHelp = fileAndTopic.isEmpty() ? gHelpFile : fileAndTopic;
    const QString page = helpPage(gLastHelp);
    if (page.isEmpty()) return false;
    return open(QUrl::fromLocalFile(page));
}

QString lastHelpRequest() {
    return gLastHelp;
}

bool openUrl(const QString& url) {
    QString address = url.trimmed();
    gLastUrl = address;
    const int colon = address.indexOf(QLatin1String(":\\\\"));
    if (colon > 0 && !address.left(colon).contains(QLatin1Char('/')))
        address = address.left(colon) + QStringLiteral("://") +
                  address.mid(colon + 3).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QUrl u(address, QUrl::TolerantMode);
    if (u.scheme().isEmpty()) u = QUrl::fromUserInput(address);
    if (!u.isValid()) return false;
    return open(u);
}

QString lastOpenedUrl() {
    return gLastUrl;
}

UrlOpener setUrlOpener(UrlOpener o) {
    UrlOpener previous = std::move(opener());
    opener() = std::move(o);
    return previous;
}

// ---- File-system errors ----

int fileErrorNumber(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return rt::errDiskNotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return rt::errDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return rt::errPermissionDenied;
    default:
        return rt::errPathFileAccess;
    }
}

int fileErrorNumber(QFileDevice::FileError error, int errnoValue) {
    if (error == QFileDevice::NoError) return 0;
    if (errnoValue != 0) return fileErrorNumber(errnoValue);
    switch (error) {
    case QFileDevice::PermissionsError:
        return rt::errPermissionDenied;
    case QFileDevice::ResourceError:
        return rt::errDiskFull;
    default:
        return rt::errPathFileAccess;
    }
}

rt::RuntimeError fileError(int number) {
    switch (number) {
    case rt::errDiskFull:
        return rt::RuntimeError(number, QStringLiteral("Disk full"));
    case rt::errPermissionDenied:
        return rt::RuntimeError(number, QStringLiteral("Permission denied"));
    case rt::errDiskNotReady:
        return rt::RuntimeError(number, QStringLiteral("Disk not ready"));
    default:
        return rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Path/File access error"));
    }
}

namespace {
int failure = 0;
} // namespace

void setFileWriteFailure(int number) {
    failure = number;
}

int fileWriteFailure() {
    return failure;
}

namespace {
std::function<void()>& provisionalWritePause() {
    static std::function<void()> pause;
    return pause;
}
} // namespace

void setProvisionalWritePause(std::function<void()> pause) {
    provisionalWritePause() = std::move(pause);
}

FileError::FileError(FileFault fault_, int number, QString path_, int systemError_, bool reading_)
    : rt::RuntimeError(fileError(number)), fault(fault_), path(std::move(path_)), systemError(systemError_),
      reading(reading_) {}

namespace {
// Whether a name in the path is longer than the system takes (else the path as a whole is).
bool nameTooLong(const QString& path) {
    const QList<QByteArray> names = QFile::encodeName(path).split('/');
    return std::any_of(names.cbegin(), names.cend(), [](const QByteArray& n) { return n.size() > NAME_MAX; });
}
} // namespace

FileError fileFailure(const QString& path, int errnoValue, bool reading) {
    switch (errnoValue) {
    case EISDIR:
        return FileError(FileFault::Folder, rt::errPathFileAccess, path, errnoValue, reading);
    case ENAMETOOLONG:
        return FileError(nameTooLong(path) ? FileFault::NameTooLong : FileFault::PathTooLong,
                         rt::errPathFileAccess, path, errnoValue, reading);
    default:
        break;
    }
    const int number = fileErrorNumber(errnoValue);
    FileFault fault = FileFault::Other;
    switch (number) {
    case rt::errDiskNotReady:
        fault = FileFault::NotReady;
        break;
    case rt::errDiskFull:
        fault = FileFault::Full;
        break;
    case rt::errPermissionDenied:
        fault = reading ? FileFault::ReadRefused : FileFault::WriteRefused;
        break;
    default:
        break;
    }
    return FileError(fault, number, path, errnoValue, reading);
}

namespace {

// Writes every byte; a write that fails or takes less raises the file's error.
void writeBytes(int fd, const QByteArray& data, const QString& path) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error is a full disk (the system says no more).
        if (n <= 0) throw fileFailure(path, n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
}

void syncFile(int fd, const QString& path) {
    errno = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) throw fileFailure(path, errno);
}

// Closes a descriptor on every way out (-1: nothing to close).
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// The place a name stands for: its folder, open (O_PATH), with that folder's path, and the file's
// name in it (the file need not exist).
struct Place {
    int folder = -1;
    QByteArray where;
    QByteArray name;
};

// The failure met on the way to a file: a folder that may not be entered or written is the
// folder's refusal, not the file's.
FileError placeFailure(const QString& path, int errnoValue) {
    if (errnoValue == EACCES || errnoValue == EPERM)
        return FileError(FileFault::FolderRefused, rt::errPermissionDenied, path, errnoValue);
    return fileFailure(path, errnoValue);
}

int openFolder(int at, const char* name, const QString& path) {
    errno = 0;
    const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // (A link put there meanwhile is no folder.)
    if (fd < 0) throw placeFailure(path, errno == ELOOP ? ENOTDIR : errno);
    return fd;
}

// Walks the name one folder at a time from the root, following symbolic links (a relative link
// from its own folder) as the system's default rule follows them: a link in a folder every user
// may write that has the sticky bit is followed only when it belongs to the user or to the
// folder's owner; another user's link there may have been put in the user's way, and is refused.
// The rule holds whatever the system itself is set to.
Place locate(const QString& path) {
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (absolute.size() >= PATH_MAX) throw fileFailure(path, ENAMETOOLONG);
    QList<QByteArray> rest; // the names still to walk, the next one last
    const auto push = [&rest](const QByteArray& names) {
        const QList<QByteArray> parts = names.split('/');
        for (auto i = parts.crbegin(); i != parts.crend(); ++i)
            if (!i->isEmpty() && *i != ".") rest.append(*i);
    };
    push(absolute);
    FdCloser folder{openFolder(AT_FDCWD, "/", path)};
    QList<QByteArray> walked; // the folders entered, from the root
    int links = 0;
    while (!rest.isEmpty()) {
        const QByteArray name = rest.takeLast();
        if (name == "..") {
            if (walked.isEmpty()) continue;
            const int up = openFolder(folder.fd, "..", path);
            ::close(folder.fd);
            folder.fd = up;
            walked.removeLast();
            continue;
        }
        struct stat st {};
        errno = 0;
        if (::fstatat(folder.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && rest.isEmpty()) { // a new file
                rest.append(name);
                break;
            }
            throw placeFailure(path, errno);
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) throw fileFailure(path, ELOOP);
            struct stat dir {};
            errno = 0;
            if (::fstat(folder.fd, &dir) != 0) throw fileFailure(path, errno);
            const mode_t openToAll = S_ISVTX | S_IWOTH;
            if ((dir.st_mode & openToAll) == openToAll && st.st_uid != ::geteuid() && st.st_uid != dir.st_uid)
                throw FileError(FileFault::LinkRefused, rt::errPermissionDenied, path, EACCES);
            QByteArray target(PATH_MAX, '\0');
            errno = 0;
            const ssize_t n = ::readlinkat(folder.fd, name.constData(), target.data(), size_t(target.size()));
            if (n < 0) throw fileFailure(path, errno);
            if (n == 0 || n >= target.size()) throw fileFailure(path, n == 0 ? ENOENT : ENAMETOOLONG);
            target.truncate(n);
            if (target.startsWith('/')) {
                const int root = openFolder(AT_FDCWD, "/", path);
                ::close(folder.fd);
                folder.fd = root;
                walked.clear();
            }
            push(target);
            continue;
        }
        if (rest.isEmpty()) {
            rest.append(name); // the file itself, whatever it is
            break;
        }
        if (!S_ISDIR(st.st_mode)) throw fileFailure(path, ENOTDIR);
        const int next = openFolder(folder.fd, name.constData(), path);
        ::close(folder.fd);
        folder.fd = next;
        walked.append(name);
    }
    if (rest.isEmpty()) {
        // The name ended in a folder ("/", "..").
        throw fileFailure(path, EISDIR);
    }
    Place place;
    place.name = rest.takeLast();
    place.where = '/' + walked.join('/');
    place.folder = folder.fd;
    folder.fd = -1;
    return place;
}

// A provisional file's name: the prefix, the process's id, "-" and random letters, so that the
// provisional files of a run that was killed are told from those of a run still going.
constexpr char kProvisionalPrefix[] = ".vtq-";
constexpr int kProvisionalLetters = 6;
constexpr int kProvisionalLength = int(sizeof kProvisionalPrefix - 1) + 10 + 1 + kProvisionalLetters;

// The process that made a provisional file, from its name exactly as openProvisional makes it; 0
// for any other name.
pid_t provisionalOwner(const char* name) {
    return provisionalEntryOwner(name, kProvisionalPrefix, {""}, true);
}

// Makes an empty provisional file in the folder under a short name, so that a name the system
// takes is never refused for its length here; returns its open descriptor, its name in `temp`.
int openProvisional(int folder, const QString& path, QByteArray& temp) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0;; ++attempt) {
        temp = kProvisionalPrefix + QByteArray::number(qint64(::getpid())) + '-';
        for (int i = 0; i < kProvisionalLetters; ++i)
            temp += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
        errno = 0;
        const int fd =
            ::openat(folder, temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno == EEXIST && attempt < 100) continue;
        throw placeFailure(path, errno);
    }
}

// The failure of the rename that gives the file its name. In a folder every user may write that
// has the sticky bit, only the owner of an entry (or of the folder) may replace it: a refusal there
// means that another user's entry took the name meanwhile, and is told as such.
FileError renameFailure(int folder, const QByteArray& name, const QString& path, int errnoValue) {
    if (errnoValue == EPERM || errnoValue == EACCES) {
        struct stat dir {};
        struct stat st {};
        const mode_t openToAll = S_ISVTX | S_IWOTH;
        if (::fstat(folder, &dir) == 0 && (dir.st_mode & openToAll) == openToAll &&
            ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != ::geteuid())
            return FileError(S_ISLNK(st.st_mode) ? FileFault::LinkRefused : FileFault::OthersFile,
                             rt::errPermissionDenied, path, errnoValue);
    }
    return fileFailure(path, errnoValue);
}

} // namespace

void writeAll(int fd, const QByteArray& data) {
    writeBytes(fd, data, QString());
    syncFile(fd, QString());
}

WholeFile::WholeFile(const QString& path) : path_(path) {
    Place place = locate(path);
    folder_ = place.folder;
    where_ = place.where;
    name_ = place.name;
    FdCloser closer{folder_}; // until the file is found fit (no destructor runs for a refusal)
    struct stat st {};
    if (::fstatat(folder_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
        // A folder at the name is told when the content cannot take it; anything else that is no
        // ordinary file is never replaced.
        if (!S_ISREG(st.st_mode)) throw FileError(FileFault::NotOrdinary, rt::errPathFileAccess, path);
        // What the user protected stays protected, though its folder would let it be replaced.
        errno = 0;
        if (::faccessat(folder_, name_.constData(), W_OK, AT_EACCESS) != 0) throw fileFailure(path, errno);
    }
    closer.fd = -1;
}

WholeFile::~WholeFile() {
    if (!temp_.isEmpty() && !committed_) ::unlinkat(folder_, temp_.constData(), 0);
    if (folder_ >= 0) ::close(folder_);
}

void WholeFile::write(const QByteArray& data) {
    switch (fileWriteFailure()) {
    case 0:
        break;
    case rt::errDiskNotReady:
        throw fileFailure(path_, ENOENT);
    case rt::errDiskFull:
        throw fileFailure(path_, ENOSPC);
    case rt::errPermissionDenied:
        throw fileFailure(path_, EACCES);
    default:
        throw FileError(FileFault::Other, fileWriteFailure(), path_);
    }
    if (!temp_.isEmpty()) ::unlinkat(folder_, temp_.constData(), 0);
    temp_.clear();
    QByteArray temp;
    const int fd = openProvisional(folder_, path_, temp);
    temp_ = temp;
    FdCloser closer{fd};
    // The file takes the mode, the group and the owner of the file it replaces (mkstemp makes it
    // private), as far as the system lets the user give them, or those a new file of the user gets.
    struct stat st {};
    if (::fstatat(folder_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        struct stat own {};
        if (::fstat(fd, &own) == 0 && (own.st_uid != st.st_uid || own.st_gid != st.st_gid)) {
            // Only the superuser gives a file away; a member of the file's group keeps the group.
            errno = 0;
            if (::fchown(fd, st.st_uid, st.st_gid) != 0 && errno == EPERM && own.st_gid != st.st_gid)
                (void)::fchown(fd, uid_t(-1), st.st_gid);
        }
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (provisionalWritePause()) {
        const qsizetype half = data.size() / 2;
        writeBytes(fd, data.first(half), path_);
        provisionalWritePause()();
        writeBytes(fd, data.sliced(half), path_);
    } else {
        writeBytes(fd, data, path_);
    }
    syncFile(fd, path_);
    // Proof that the whole file is on the disk before it takes its name.
    errno = 0;
    if (::fstat(fd, &st) != 0) throw fileFailure(path_, errno);
    if (st.st_size != data.size()) throw fileFailure(path_, ENOSPC);
    errno = 0;
    const int rc = ::close(fd);
    closer.fd = -1;
    if (rc != 0) throw fileFailure(path_, errno);
}

void WholeFile::commit() {
    if (temp_.isEmpty() || committed_) return;
    errno = 0;
    if (::renameat(folder_, temp_.constData(), folder_, name_.constData()) != 0)
        throw renameFailure(folder_, name_, path_, errno);
    committed_ = true;
    // The new name itself reaches the disk.
    const int dfd = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void WholeFile::removeLeftovers() const {
    const int fd = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = provisionalOwner(entry->d_name);
        // A run still going (this one, or another) is writing it.
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == me)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

QString WholeFile::provisional() const {
    // Written by its path: the path must be one the system takes.
    const QByteArray folder = where_.endsWith('/') ? where_ : where_ + '/';
    if (folder.size() + kProvisionalLength >= PATH_MAX)
        throw FileError(FileFault::PathTooLong, rt::errPathFileAccess, path_, ENAMETOOLONG);
    QByteArray temp;
    ::close(openProvisional(folder_, path_, temp));
    return QFile::decodeName(folder + temp);
}

void writeWholeFile(const QString& path, const QByteArray& data) {
    WholeFile file(path);
    file.write(data);
    file.commit();
}

void writeTemporaryFile(const QString& path, const QByteArray& data) {
    const QByteArray name = QFile::encodeName(path);
    errno = 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw fileFailure(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(FileFault::NotOrdinary, rt::errPathFileAccess, path); // never removed here
    }
    try {
        writeBytes(fd, data, path);
    } catch (...) {
        ::close(fd);
        ::unlink(name.constData());
        throw;
    }
    errno = 0;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(name.constData());
        throw fileFailure(path, e);
    }
}

namespace {

FileError tooLarge(const QString& path, qint64 size, qint64 limit) {
    FileError e(FileFault::TooLarge, rt::errPathFileAccess, path, 0, true);
    e.size = size;
    e.limit = limit;
    return e;
}

// Reads the file the place (an O_PATH descriptor) stands for.
QByteArray readPlace(const QString& path, int place, qint64 limit) {
    struct stat st {};
    errno = 0;
    if (::fstat(place, &st) != 0) throw fileFailure(path, errno, true);
    if (S_ISDIR(st.st_mode)) throw FileError(FileFault::Folder, rt::errPathFileAccess, path, 0, true);
    if (!S_ISREG(st.st_mode)) throw FileError(FileFault::NotOrdinary, rt::errPathFileAccess, path, 0, true);
    if (st.st_size > limit) throw tooLarge(path, st.st_size, limit);
    // The very file looked at, opened through its place (whatever stands at the name by now);
    // without waiting, should a pipe be there after all.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(place);
    errno = 0;
    int fd = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // No /proc: the name again, then proof that it is the same file.
        errno = 0;
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) throw fileFailure(path, errno, true);
    FdCloser closer{fd};
    struct stat opened {};
    errno = 0;
    if (::fstat(fd, &opened) != 0) throw fileFailure(path, errno, true);
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino || !S_ISREG(opened.st_mode))
        throw FileError(FileFault::NotOrdinary, rt::errPathFileAccess, path, 0, true);
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        // One byte past the limit at most: a file that grew past it is told so.
        const qint64 room = limit + 1 - bytes.size();
        errno = 0;
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qint64>(room, qint64(sizeof buffer))));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fileFailure(path, errno, true);
        if (n == 0) break;
        if (bytes.size() + n > limit) throw tooLarge(path, bytes.size() + n, limit);
        bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace

QByteArray readWholeFile(const QString& path, qint64 limit) {
    // Taken as a place only: a device, a pipe or a socket at the name is not opened by this.
    errno = 0;
    const int place = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (place < 0) throw fileFailure(path, errno, true);
    FdCloser closer{place};
    try {
        return readPlace(path, place, limit);
    } catch (const std::bad_alloc&) {
        throw fileFailure(path, ENOMEM, true);
    }
}

// ---- Windows-1252 ----

namespace {
// Characters of the bytes 0x80 to 0x9F; the five unassigned bytes keep their C1 code.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QByteArray toCp1252(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            out.append('?');
            continue;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) {
                b = static_cast<char>(0x80 + k);
                break;
            }
        out.append(b);
    }
    return out;
}

QString fromCp1252(const QByteArray& b) {
    QString out;
    out.reserve(b.size());
    for (const char ch : b) {
        const unsigned char u = static_cast<unsigned char>(ch);
        out += (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(u);
    }
    return out;
}

bool transferableChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == '\r' || u == '\n') return true;
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAC) return false;
    if (u < 0x100) return true;
    for (const char16_t h : kHigh)
        if (h == u) return true;
    return false;
}

bool transferableText(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return transferableChar(c); });
}

// ---- Qt's own texts ----

bool loadQtTranslations() {
    static QTranslator* installed = nullptr;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (installed) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    installed = t;
    return true;
}

} // namespace sys

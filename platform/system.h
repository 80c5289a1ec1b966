#pragma once
// What the program takes from the operating system: number separators, date and time formats,
// per-user settings, help, web links, file-system errors and Windows-1252 text.
//
// Nothing here changes the operating system's own settings.
#include "platform/apppath.h"
#include "platform/runtime.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <sys/types.h>

namespace sys {

// The process that made a provisional file or folder of the program's, from its name exactly as the
// program makes it: `prefix`, the process id as written by the program (no leading zero), "-", six
// letters (QTemporaryFile's and QTemporaryDir's template; letters or digits with `digits`) and one
// of `suffixes`; 0 for any other name (a user's file of a similar name). System calls alone: safe
// in a signal handler.
pid_t provisionalEntryOwner(const char* name, const char* prefix, std::initializer_list<const char*> suffixes,
                            bool digits = false);

// ---- WIN.INI ----
// A per-user "win.ini" (in the settings folder, ~/.config/Trelvisa/VTQ) stands in for WIN.INI.
// While it does not exist it reads as
//   [intl]
//   sDecimal=,
//   sThousand=.
// Section and key names ignore letter case; values lose surrounding blanks and quotes. The file is
// read without ever waiting on it, bounded by kSettingsFileLimit: one that cannot be read (a pipe, a
// device, a folder, a file the user may not read, one too large) reads as the content above, as a
// missing one does.

// The value of key in section, or def when the key is missing. fileName "WIN.INI" (or empty)
// is the store above; another bare name is a file beside it; a path is used as it is.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& fileName = QStringLiteral("WIN.INI"));
// Writes (or, with removeIniValue, deletes) a key of the store, creating the file from the
// content above when it does not exist. A store that cannot be read (a pipe, a device, a folder, a
// file the user may not read, one too large) is not replaced: FileError naming it, raised without
// waiting, told as the settings file's failures are (see Settings).
void setIniValue(const QString& section, const QString& key, const QString& value);
void removeIniValue(const QString& section, const QString& key);
// The store's file; setIniFile("") returns to the per-user file (tests point it elsewhere).
QString iniFile();
void setIniFile(const QString& path);

// While one lives (they nest), a file of the store is looked at once: its values are then read as
// they were, without asking the file system again for each one (a list of thousands of numbers
// reads the separators once). The program's own writes (setIniValue) are seen at once.
class IniSnapshot {
public:
    IniSnapshot();
    ~IniSnapshot();
    IniSnapshot(const IniSnapshot&) = delete;
    IniSnapshot& operator=(const IniSnapshot&) = delete;
};

// The number separators used by every conversion of the program: the first character of INTL
// sDecimal and sThousand. A missing or empty key leaves the Brazilian separator ("," and ".");
// only the legacy reading of the key itself (GetPrivateProfileString with the default "&")
// sees "&" for a missing key.
QChar decimalSeparator();
QChar thousandSeparator();

// ---- Date and time formats of the program ----
// The program imposes its formats on its own conversions; the system's settings stay as they are.
enum LocaleInfo { LOCALE_SSHORTDATE = 31, LOCALE_S1159 = 40, LOCALE_S2359 = 41, LOCALE_STIMEFORMAT = 4099 };

QString shortDateFormat(); // LOCALE_SSHORTDATE, "dd/MM/yyyy" unless set
QString timeFormat();      // LOCALE_STIMEFORMAT, "HH:mm:ss" unless set
QString amDesignator();    // LOCALE_S1159, "" unless set
QString pmDesignator();    // LOCALE_S2359, "" unless set
// Stores one of the program's locale values; false when it could not be set.
bool setLocaleInfo(int lcType, const QString& value);
// The setting-change notification after a change of the formats; only counted.
void postSettingChange();
int settingChangeCount();
// Test hooks: make setLocaleInfo fail for a type; forget every stored value, failure and count.
void setLocaleInfoFailure(int lcType, bool fail = true);
void resetLocaleInfo();

// ---- Settings (in place of the registry) ----
// Per-user settings of organisation "Trelvisa", application "VTQ", kept in the INI file
// ~/.config/Trelvisa/VTQ.conf. The file is read as any other whole file (never waited on, no
// device opened, bounded by kSettingsFileLimit): one that cannot be read (a pipe, a device, a
// folder, a link loop, a file the user may not read or one too large) reads as empty, every
// setting its default. A write goes through WholeFile (a link stays a link, a link loop or a
// protected file is refused, a failure leaves the earlier file whole) and never replaces a file it
// could not read; it raises FileError naming the file, whose fault is told in words of its own or
// as Other with what the system said (never a drive's words: the user did not choose that place).
QVariant setting(const QString& key, const QVariant& def = QVariant());
void setSetting(const QString& key, const QVariant& value);
void removeSetting(const QString& key);
// Redirects the settings to an INI file (tests); "" returns to the per-user settings.
void setSettingsFile(const QString& path);

// The database password ("DatabasePassword"): no default, "" when unset.
QString databasePassword();
// The agency's web address ("AgencyWebAddress"), e.g. "http://www.agencia.example.br", and
// its host name ("www.agencia.example.br") from which the program builds its links.
QString agencyWebAddress();
QString agencyWebHost();

// ---- Help ----
// The help file with an optional topic, as the windows point it: "<folder>\Manual.chm" or
// "<folder>\Manual.chm::/topic.HTM" (either slash).
void setHelpFile(const QString& fileAndTopic);
QString helpFile();
// Opens a topic of the manual: "Manual.chm::/00_telainicial.HTM" (relative to the help file's
// folder, else the program's folder), a full path with a topic, or "" for helpFile(). There is
// no compiled-help viewer: the topic opens when the page exists, as an ordinary file, in the folder
// named after the help file ("Manual/00_telainicial.HTM", letter case ignored), else nothing is
// shown (the page is only looked at here, never opened). Returns whether a page was opened: false
// also when no program of the desktop took it.
bool showHelp(const QString& fileAndTopic = QString());
// The page a help reference resolves to ("" when there is none).
QString helpPage(const QString& fileAndTopic);
QString lastHelpRequest();

// ---- Web links ----
// Opens an address in the user's browser (never through a command line). "http:\\host"
// is read as "http://host". Returns whether the browser took it.
bool openUrl(const QString& url);
QString lastOpenedUrl();
// The opener of showHelp and openUrl; tests install one that records instead of opening
// (nullptr restores the desktop's, which opens nothing on the offscreen platform). Returns the
// previous one.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener setUrlOpener(UrlOpener opener);

// ---- File-system errors ----
// The legacy error number of a failed file operation: 71 drive not ready or folder missing,
// 61 disk full, 70 permission denied or write-protected, else 75 path/file access error.
int fileErrorNumber(int errnoValue);
int fileErrorNumber(QFileDevice::FileError error, int errnoValue = 0);
// The error to raise for it ("Disk not ready", "Disk full", ...).
rt::RuntimeError fileError(int number);

// What stopped an operation on a named file, beyond its legacy number: each is told to the
// user in words of its own.
enum class FileFault {
    Other,         // 75, or whatever number the error carries: told with what the system said
    NotReady,      // 71: the drive or the folder is not there
    Full,          // 61: no room, or the file grew past the size the system allows
    WriteRefused,  // 70: the file may not be written (or the disk is read-only)
    FolderRefused, // 70: the folder may not be written (no file can be made there) or entered
    ReadRefused,   // 70: the file may not be read
    LinkRefused,   // 70: a symbolic link another user made in a folder open to all
    OthersFile,    // 70: another user's file took the name in a folder open to all, and may not be replaced
    Folder,        // 75: a folder stands where the file should be
    NameTooLong,   // 75: a name in the path (the file's own, as a rule) is longer than the system takes
    PathTooLong,   // 75: the whole path is longer than the system takes
    NotOrdinary,   // 75: a pipe, a device or another object that is no ordinary file
    TooLarge,      // 75: larger than any file of its kind (FileError's size and limit say how much)
};

// The failure of an operation on a file: the legacy number and text of fileError, the fault, the
// file as the program named it, the system's error (errno, 0 when none) and whether it was read.
class FileError : public rt::RuntimeError {
  public:
    FileError(FileFault fault, int number, QString path, int systemError = 0, bool reading = false);
    FileFault fault;
    QString path;
    int systemError;
    bool reading;
    qint64 size = -1;  // TooLarge: the file's size (what was read of it, when it grew)
    qint64 limit = -1; // TooLarge: the most its reader takes
};

// The error for a system error (errno) met on path; `reading` tells a refused read from a
// refused write.
FileError fileFailure(const QString& path, int errnoValue, bool reading = false);

// Writes every byte to an open file and syncs it to the disk; a write that fails or takes less
// raises fileError (61 for a full disk or a file grown past the size the system allows).
void writeAll(int fd, const QByteArray& data);

// Writes a whole file in two steps, so that a failure leaves no partial file and an earlier file
// intact. The name is walked one folder at a time, symbolic links (in its folders and at its end)
// followed to the file they name, as the system's default rule follows them: in a folder every
// user may write that has the sticky bit (/tmp), only a link of the user or of the folder's owner
// is followed, whatever the system is set to; another user's link there is refused (LinkRefused)
// before anything is written. The content is written beside THAT file under a provisional name
// (every write checked, synced to the disk and its size proven), then renamed over it, so a link
// stays a link; every step works in the folder it found, so a link put in place meanwhile is never
// followed. An existing file keeps its mode and its group (and its owner, where the system allows:
// an ordinary user keeps the group only when a member of it); one the user may not write is refused
// (70), as is a name that stands for no ordinary file. A rename the system refuses in a folder open to
// all with the sticky bit, where another user's entry took the name meanwhile, is that user's link
// (LinkRefused) or file (OthersFile). Failures raise FileError naming `path`.
class WholeFile {
  public:
    // Follows the name and checks the file it stands for; nothing is written yet.
    explicit WholeFile(const QString& path);
    ~WholeFile(); // removes the provisional file unless committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    // Writes the content under the provisional name.
    void write(const QByteArray& data);
    // Gives the written content its name (replacing the earlier file in one step), and syncs the
    // folder so that the name reaches the disk.
    void commit();
    // Removes from the file's folder the provisional files that runs killed while writing left
    // there: by their name exactly as write() makes it, of a process that no longer runs, ordinary
    // files of the user's own (a link is never followed nor removed); nothing else.
    void removeLeftovers() const;
    // An empty provisional file beside the file the name stands for, made now (so that a place
    // that refuses it is told at once) and left to the caller, who writes into it by its path.
    QString provisional() const;

  private:
    QString path_;
    int folder_ = -1;  // the folder of the file the name stands for (O_PATH)
    QByteArray where_; // that folder's path
    QByteArray name_;  // the file's name in it
    QByteArray temp_;  // the provisional file's name in it
    bool committed_ = false;
};

// A WholeFile written and committed at once. Every file the user keeps goes through it.
void writeWholeFile(const QString& path, const QByteArray& data);

// Writes a file the program deletes after use (a page to print) in place: every write checked,
// nothing synced to the disk (it need not outlive the program). A failure removes what was
// written and raises FileError naming `path`.
void writeTemporaryFile(const QString& path, const QByteArray& data);

// Reads a whole ordinary file of at most `limit` bytes without ever waiting on it. The name is
// first taken as a place only (nothing of what stands there is opened) and its kind and size known:
// a folder, a pipe, a socket or a device at the name is refused (FileError Folder or NotOrdinary)
// without being opened, a larger file (or one that grows past the limit while read) as TooLarge;
// then the very file looked at is opened and read. Other failures (memory to hold it included)
// raise FileError naming `path` as read. Each reader picks a limit fitting what it reads.
QByteArray readWholeFile(const QString& path, qint64 limit);

// The limit of a settings file (win.ini, VTQ.conf and the INI files beside them): they hold some
// keys, a few hundred bytes; a megabyte leaves a wide margin and is read at once.
inline constexpr qint64 kSettingsFileLimit = qint64(1) << 20;

// Test hook: a whole file's write fails with this legacy number (71, 61 or 70) until set back to
// 0, and so do the database's writes (61 as a full disk, the others as a failing drive).
void setFileWriteFailure(int number);
int fileWriteFailure();
// Test hook: runs while a whole file's provisional file holds the first half of its content (an
// empty function, as in the program: none).
void setProvisionalWritePause(std::function<void()> pause);

// ---- Qt's own texts ----
// Qt's own texts in Brazilian Portuguese: makes it the default locale (the dates, sizes and
// kinds of files that Qt's dialogs show) and installs Qt's translations (Qt's standard dialogs,
// buttons and context menus), once. The program's own conversions keep their formats (see
// runtime.h). Needs a QCoreApplication; false when the translations are not installed.
bool loadQtTranslations();

// ---- Windows-1252 ----
// Characters outside the code page become "?".
QByteArray toCp1252(const QString& s);
QString fromCp1252(const QByteArray& b);

// Whether a stored text may hold the character, so that the memorial's transfer file can carry
// it: a character of Windows-1252 other than the file's value separator "¬" (0xAC) and other
// than a control character (C0, DEL and C1), line breaks (CR, LF) aside. TAB and NUL are
// refused: no window stores them, and NUL would cut a stored text short. The no-break space
// is taken (the export writes it as a blank: its byte stands for a line break in the file).
// The one rule of the text boxes (typed, pasted, composed), the export and the import.
bool transferableChar(QChar c);
bool transferableText(const QString& s);

} // namespace sys

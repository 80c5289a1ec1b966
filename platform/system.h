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

namespace sys {

// ---- WIN.INI ----
// A per-user "win.ini" (in the settings folder, ~/.config/Trelvisa/VTQ) stands in for WIN.INI.
// While it does not exist it reads as
//   [intl]
//   sDecimal=,
//   sThousand=.
// Section and key names ignore letter case; values lose surrounding blanks and quotes.

// The value of key in section, or def when the key is missing. fileName "WIN.INI" (or empty)
// is the store above; another bare name is a file beside it; a path is used as it is.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& fileName = QStringLiteral("WIN.INI"));
// Writes (or, with removeIniValue, deletes) a key of the store, creating the file from the
// content above when it does not exist.
void setIniValue(const QString& section, const QString& key, const QString& value);
void removeIniValue(const QString& section, const QString& key);
// The store's file; setIniFile("") returns to the per-user file (tests point it elsewhere).
QString iniFile();
void setIniFile(const QString& path);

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
// Per-user settings of organisation "Trelvisa", application "VTQ".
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
// no compiled-help viewer: the topic opens when the page exists in the folder named after the
// help file ("Manual/00_telainicial.HTM", letter case ignored), else nothing is shown.
// Returns whether a page was opened.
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
// Writes every byte to an open file and syncs it to the disk; a write that fails or takes less
// raises fileError (61 for a full disk or a file grown past the size the system allows).
void writeAll(int fd, const QByteArray& data);
// Writes a whole file: under a temporary name in the same folder first, every write checked,
// synced to the disk and its size proven, then renamed onto its own name; so a failure leaves no
// partial file and an earlier file intact. A failure raises fileError (71 folder missing,
// 61 disk full or file too large, 70 write refused, else 75). Every file the program writes
// whole goes through it.
void writeWholeFile(const QString& path, const QByteArray& data);
// Gives a complete file another name in the same folder, replacing a file of that name in one
// step (no moment without either). A failure raises fileError.
void replaceFile(const QString& from, const QString& to);
// Test hook: writeWholeFile fails with this legacy number (71, 61 or 70) until set back to 0, and
// so do the database's writes (61 as a full disk, the others as a failing drive).
void setFileWriteFailure(int number);
int fileWriteFailure();

// ---- Qt's own texts ----
// Installs Qt's translations for Brazilian Portuguese (Qt's standard dialogs, buttons and
// context menus), once. Needs a QCoreApplication; false when they are not installed.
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

#pragma once
#include <QString>

namespace sys {
// The program's folder, where the user's data lives (VTQ.MDB): the folder of the executable
// unless a test or the command line set another one.
QString AppPath();
void setAppPath(const QString& folder);
// The folder of the program's own files (the print templates, the help pages and their images):
// where the program is installed, beside its executable, whatever folder the command line gives
// for the data. A test sets its own.
QString InstallPath();
void setInstallPath(const QString& folder);
// The database file in the program's folder, found whatever the letter case of its name.
QString databaseFile();
} // namespace sys

#pragma once
#include <QString>

namespace sys {
// The program's folder (where VTQ.MDB, the help file and the templates live): the folder of
// the executable unless a test or the command line set another one.
QString AppPath();
void setAppPath(const QString& folder);
// The database file in the program's folder, found whatever the letter case of its name.
QString databaseFile();
} // namespace sys

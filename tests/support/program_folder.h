#pragma once
// A temporary program folder holding a fresh copy of the template database (built once by
// the build from schema/), made the program's folder for the duration of a test.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ProgramFolder {
public:
    // withDatabase = false leaves the folder without VTQ.MDB.
    explicit ProgramFolder(bool withDatabase = true);
    ~ProgramFolder();
    QString path() const { return dir_.path(); }
    QString databasePath() const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Path of the template database built from schema/.
QString templateDatabase();
// The project's source folder (for reading committed files in tests).
QString sourceDir();

} // namespace testsupport

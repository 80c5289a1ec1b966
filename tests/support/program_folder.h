#pragma once
// A temporary program folder holding a fresh copy of the template database, made the program's folder, and the folder of its own files, for the
// duration of a test.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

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
    QString previous_, previousInstall_;
};

// The user's home folder (where the PDF dialog opens) is `path` while this lives.
class HomeFolder {
public:
    explicit HomeFolder(const QString& path) : previous_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(path)); }
    ~HomeFolder() { qputenv("HOME", previous_); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    QByteArray previous_;
};

// Path of the template database: an empty database built from schema/, made by the first test
// program that needs it (and again once schema/ changes), never by the build.
QString templateDatabase();
// The project's source folder (for reading committed files in tests).
QString sourceDir();

// Writes `html` (UTF-8) as the file `nome` of folder `pasta`: a page a print reads. Returns its path.
inline QString gravarPagina(const QString& pasta, const QString& nome, const QString& html) {
    const QString caminho = pasta + QLatin1Char('/') + nome;
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(html.toUtf8());
    return caminho;
}

} // namespace testsupport

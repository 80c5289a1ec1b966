#include "tests/support/program_folder.h"

#include "platform/apppath.h"
#include "platform/schema_builder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace testsupport {

namespace {

// The template is current when no file or folder of schema/ was changed after it was made.
bool templateCurrent(const QString& file, const QString& schemaDir) {
    const QFileInfo made(file);
    if (!made.exists()) return false;
    const QDateTime when = made.lastModified();
    if (QFileInfo(schemaDir).lastModified() > when) return false;
    QDirIterator it(schemaDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.nextFileInfo().lastModified() > when) return false;
    return true;
}

// Makes the template from schema/ with the code mkdb uses, when it is missing or older than
// schema/. The test programs ctest runs at once take turns through a lock, and the new file
// takes the template's name only once complete, so a copy never reads a half-made one.
QString makeTemplate() {
    const QString file = QStringLiteral(VTQ_TEMPLATE_DB);
    const QString schemaDir = QStringLiteral(VTQ_SCHEMA_DIR);
    if (templateCurrent(file, schemaDir)) return file;
    QDir().mkpath(QFileInfo(file).path());
    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // only a lock left by a program that ended is taken over
    if (!lock.lock()) {
        std::fprintf(stderr, "template database: no lock on %s\n", qPrintable(file));
        return file;
    }
    if (templateCurrent(file, schemaDir)) return file;
    const QString part = QStringLiteral("%1.%2.part").arg(file).arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    QString error;
    if (!schema::buildDatabase(schemaDir, part, &error)) {
        std::fprintf(stderr, "template database not built: %s\n", qPrintable(error));
        return file;
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(file).toStdString(), ec);
    if (ec) {
        std::fprintf(stderr, "template database not renamed: %s\n", ec.message().c_str());
        QFile::remove(part);
    }
    return file;
}

} // namespace

QString templateDatabase() {
    static const QString file = makeTemplate();
    return file;
}
QString sourceDir() { return QString::fromLocal8Bit(qgetenv("VTQ_SOURCE_DIR")); }

ProgramFolder::ProgramFolder(bool withDatabase) {
    previous_ = sys::AppPath();
    previousInstall_ = sys::InstallPath();
    // The folder stands for the installed program too, as the build folder does: its own files
    // (templates, help pages) are put here by the tests that need them.
    sys::setAppPath(dir_.path());
    sys::setInstallPath(dir_.path());
    if (withDatabase) {
        const QString tpl = templateDatabase();
        if (tpl.isEmpty() || !QFile::copy(tpl, databasePath()))
            ADD_FAILURE() << "template database not available: " << tpl.toStdString();
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

ProgramFolder::~ProgramFolder() {
    sys::setAppPath(previous_);
    sys::setInstallPath(previousInstall_);
}

QString ProgramFolder::databasePath() const { return QDir(dir_.path()).filePath(QStringLiteral("VTQ.MDB")); }

} // namespace testsupport

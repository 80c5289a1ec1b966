#include "tests/support/program_folder.h"

#include "platform/apppath.h"

#include <QFile>
#include <QDir>
#include <gtest/gtest.h>

namespace testsupport {

QString templateDatabase() { return QString::fromLocal8Bit(qgetenv("VTQ_TEMPLATE_DB")); }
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

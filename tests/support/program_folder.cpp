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
    sys::setAppPath(dir_.path());
    if (withDatabase) {
        const QString tpl = templateDatabase();
        if (tpl.isEmpty() || !QFile::copy(tpl, databasePath()))
            ADD_FAILURE() << "template database not available: " << tpl.toStdString();
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

ProgramFolder::~ProgramFolder() { sys::setAppPath(previous_); }

QString ProgramFolder::databasePath() const { return QDir(dir_.path()).filePath(QStringLiteral("VTQ.MDB")); }

} // namespace testsupport

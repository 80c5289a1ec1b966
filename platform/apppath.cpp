/*
 * Holds two process-wide folders, each falling back to the executable's folder while empty, and
 * looks the database file up in the first on every call.
 */
#include "platform/apppath.h"

#include <QCoreApplication>
#include <QDir>

namespace sys {
namespace {
QString gPath;
QString gInstallPath;
} // namespace

QString AppPath() {
    // Before the application object exists there is no fallback, so the result is empty.
    if (gPath.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return gPath;
}

void setAppPath(const QString& folder) { gPath = QDir::cleanPath(folder); }

QString InstallPath() {
    if (gInstallPath.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return gInstallPath;
}

void setInstallPath(const QString& folder) { gInstallPath = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

QString databaseFile() {
    QDir dir(AppPath());
    const QStringList all = dir.entryList(QDir::Files);
    for (const QString& f : all)
        if (f.compare(QLatin1String("VTQ.MDB"), Qt::CaseInsensitive) == 0) return dir.filePath(f);
    // With no match the path is still returned, so a result doesn't prove the file exists.
    return dir.filePath(QStringLiteral("VTQ.MDB"));
}
} // namespace sys

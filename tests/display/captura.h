#pragma once
// What a display test saw, kept to look at.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

namespace tela {

// The whole screen kept as a PNG in the folder VTQ_TELAS names, when it names one (to look at what a
// test saw).
inline void guardarTela(const QString& nome) {
    const QString telas = qEnvironmentVariable("VTQ_TELAS");
    if (!telas.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(telas).filePath(nome + QStringLiteral(".png")));
}

} // namespace tela

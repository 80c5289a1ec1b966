#include "core/unidade.h"

#include "platform/runtime.h"
#include "platform/system.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString citado(const QString& texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

} // namespace

QString Mensagem_Unidade(long numero) {
    switch (numero) {
    case rt::errDiskNotReady:
    case 76:
        return QStringLiteral("Disquete não está na unidade especificada.");
    case rt::errDiskFull:
        return QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
    case rt::errPermissionDenied:
        return QStringLiteral("Disquete protegido contra gravação.");
    default:
        return QString();
    }
}

QString Mensagem_Unidade(const std::exception& erro) {
    if (const auto* f = dynamic_cast<const sys::FileError*>(&erro)) {
        const QString arquivo = citado(QDir::toNativeSeparators(f->path));
        switch (f->fault) {
        case sys::FileFault::Folder:
            return QStringLiteral("Existe uma pasta com o nome do arquivo %1: o arquivo não pode ser gravado "
                                  "nem lido ali.")
                .arg(arquivo);
        case sys::FileFault::NameTooLong:
            // The path itself may be too long to read: the file's own name says which it is.
            return QStringLiteral("O caminho do arquivo %1 é longo demais para o sistema. Escolha uma pasta "
                                  "de caminho mais curto.")
                .arg(citado(QFileInfo(f->path).fileName()));
        case sys::FileFault::ReadRefused:
            return QStringLiteral("O arquivo %1 não pode ser lido: o seu usuário não tem permissão de leitura "
                                  "sobre ele.")
                .arg(arquivo);
        case sys::FileFault::NotOrdinary:
            return QStringLiteral("%1 não é um arquivo comum (é um dispositivo, um canal ou outro objeto do "
                                  "sistema) e não pode ser lido nem gravado.")
                .arg(arquivo);
        default:
            break;
        }
    }
    if (const auto* e = dynamic_cast<const vtq::Error*>(&erro)) return Mensagem_Unidade(e->number);
    return QString();
}

/*
 * Puts file and drive failures into Portuguese sentences for the user. A sys::FileError is judged
 * first by its kind of fault, then, where that is not enough, by the system's errno; other
 * vtq::Error exceptions are judged by their number alone. The PDF messages answer the faults that
 * need their own wording and hand the rest to the general function. An empty string means that
 * there is no particular sentence for the failure, so a caller has to be ready for it.
 */
#include "core/unidade.h"

#include "platform/runtime.h"
#include "platform/system.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cstring>

namespace {

QString citado(const QString& texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// The path is shown with the separators of the user's system, and always in quotes, so that blanks
// in a name do not blur where it ends.
QString nomeCitado(const sys::FileError& f) {
    return citado(QDir::toNativeSeparators(f.path));
}


// One sentence for any failure of a file the user is not told otherwise: the file and what the
// system said.
QString mensagemGeral(const sys::FileError& f) {
    // The system's errno tells more than the error number, so the number is shown only when no
    // errno was recorded (0).
    const QString erro = f.systemError != 0
                             ? Descricao_Erro_Sistema(f.systemError)
                             : QStringLiteral("falha de acesso ao arquivo (erro %1)").arg(f.number);
    // The description is placed between a colon and a full stop. A refused write with ENOSPC ends
    // in "gravar o arquivo "...": não há espaço livre no disco."
    return QStringLiteral("Não foi possível %1 o arquivo %2: %3.")
        .arg(f.reading ? QStringLiteral("ler") : QStringLiteral("gravar"), nomeCitado(f), erro);
}

} // namespace

// Returns the size and the limit as two texts that differ whenever the numbers differ, so that a
// message never says a file has 8,0 MB where up to 8,0 MB is allowed.
std::pair<QString, QString> Tamanho_E_Limite(qint64 tamanho, qint64 limite) {
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    const auto texto = [&](qint64 bytes) {
        // The traditional format divides by 1024 but writes KB and MB: 8388608 bytes read "8,0
        // MB", and so do 8388609. That pair therefore falls to the byte form below, "8.388.609
        // bytes" against "8.388.608 bytes".
        return local.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    std::pair<QString, QString> textos{texto(tamanho), texto(limite)};
    // Sizes that read alike ("8,0 MB" and "8,0 MB") are told in bytes.
    if (textos.first == textos.second)
        textos = {local.toString(tamanho) + QStringLiteral(" bytes"), local.toString(limite) + QStringLiteral(" bytes")};
    return textos;
}

// The texts are fragments, in lower case and without a full stop, because mensagemGeral sets them
// inside its own sentence. A new one has to keep that form.
QString Descricao_Erro_Sistema(int erro) {
    switch (erro) {
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EACCES:
        return QStringLiteral("o seu usuário não tem permissão para isso");
    case EPERM:
        return QStringLiteral("a operação não é permitida ao seu usuário");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do seu usuário se esgotou");
    case EFBIG:
        return QStringLiteral("o arquivo passaria do maior tamanho que o sistema permite");
    case ELOOP:
        return QStringLiteral("o nome passa por links simbólicos demais (um link que aponta, direta ou "
                              "indiretamente, para si mesmo)");
    case EIO:
        return QStringLiteral("o disco ou o pendrive falhou (erro de entrada e saída); ele pode ter sido "
                              "retirado ou estar com defeito");
    case EBUSY:
        return QStringLiteral("o arquivo ou o disco está ocupado pelo sistema");
    case ETXTBSY:
        return QStringLiteral("o arquivo é um programa em execução");
    case EMLINK:
        return QStringLiteral("o arquivo ou a pasta já tem o maior número de ligações que o sistema permite");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais para o sistema");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("o dispositivo não está disponível");
    case ENOMEDIUM:
        return QStringLiteral("não há disco na unidade");
    case EXDEV:
        return QStringLiteral("o arquivo está em outro disco");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("falta memória ao sistema");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
        return QStringLiteral("a pasta de rede não responde");
    // On Linux EWOULDBLOCK has this same value, so adding it as another case would not compile
    // there.
    case EAGAIN:
        return QStringLiteral("o arquivo está temporariamente indisponível");
    default:
        // strerror may reuse its buffer at the next call; the text is copied into a QString at
        // once. The number stays beside it because the system's words may be in another language.
        return QStringLiteral("o sistema respondeu \"%1\" (erro %2)")
            .arg(QString::fromLocal8Bit(std::strerror(erro)))
            .arg(erro);
    }
}

// Several failures share one sentence, and a number not listed gives an empty string instead of a
// general message.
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

// A fault with its own sentence returns from inside the switch. One that leaves it by break goes
// on to be judged by its error number, as does a vtq::Error that is no FileError.
QString Mensagem_Unidade(const std::exception& erro) {
    if (const auto* f = dynamic_cast<const sys::FileError*>(&erro)) {
        const QString arquivo = nomeCitado(*f);
        switch (f->fault) {
        case sys::FileFault::Folder:
            return QStringLiteral("Existe uma pasta com o nome do arquivo %1: o arquivo não pode ser gravado "
                                  "nem lido ali.")
                .arg(arquivo);
        case sys::FileFault::PathTooLong:
            // The path itself may be too long to read: the file's own name says which it is.
            return QStringLiteral("O caminho do arquivo %1 é longo demais para o sistema. Escolha uma pasta "
                                  "de caminho mais curto.")
                .arg(citado(QFileInfo(f->path).fileName()));
        // Unlike a path that is too long, this shows the whole path, so the user also sees the
        // folder.
        case sys::FileFault::NameTooLong:
            return QStringLiteral(
                       "O nome do arquivo %1 é longo demais para o sistema: o arquivo não pode ter "
                       "esse nome.")
                .arg(arquivo);
        case sys::FileFault::ReadRefused:
            return QStringLiteral(
                       "O arquivo %1 não pode ser lido: o seu usuário não tem permissão de leitura "
                       "sobre ele.")
                .arg(arquivo);
        case sys::FileFault::NotOrdinary:
            return QStringLiteral("%1 não é um arquivo comum (é um dispositivo, um canal ou outro objeto do "
                                  "sistema) e não pode ser lido nem gravado.")
                .arg(arquivo);
        case sys::FileFault::LinkRefused:
            return QStringLiteral(
                       "O arquivo %1 é um link simbólico que outro usuário criou numa pasta aberta a "
                       "todos. Por segurança, o link não foi seguido e nada foi gravado. Escolha "
                       "outra pasta.")
                .arg(arquivo);
        case sys::FileFault::OthersFile:
            return QStringLiteral(
                       "O arquivo %1 pertence a outro usuário, numa pasta aberta a todos, e não pode ser "
                       "substituído. Nada foi gravado. Escolha outra pasta.")
                .arg(arquivo);
        case sys::FileFault::TooLarge: {
            // Both numbers are worded together, because the wording of each depends on the other.
            const auto [tamanho, limite] = Tamanho_E_Limite(f->size, f->limit);
            // A write refused says what the file would have been.
            return (f->reading ? QStringLiteral("O arquivo %1 não foi lido: tem %2, mais do que um arquivo desse "
                                                "tipo pode ter (até %3).")
                               : QStringLiteral("O arquivo %1 não foi gravado: teria %2, mais do que um arquivo "
                                                "desse tipo pode ter (até %3)."))
                .arg(arquivo, tamanho, limite);
        }
        case sys::FileFault::Other:
            return mensagemGeral(*f);
        // Only a read that found no file, in a folder that exists when the message is made, blames
        // the file. If the folder is gone too, as when a drive was removed, or if the failure was
        // a write, the error number decides.
        case sys::FileFault::NotReady:
            // A file gone from a folder that is still there: the file's own fault, not the drive's.
            if (f->reading && f->systemError == ENOENT &&
                QFileInfo(QFileInfo(f->path).absolutePath()).isDir())
                return QStringLiteral(
                           "O arquivo %1 não foi encontrado: ele pode ter sido removido ou renomeado.")
                    .arg(arquivo);
            break;
        // FolderRefused and WriteRefused come through here: they have sentences of their own only
        // in Mensagem_Pdf.
        default:
            break;
        }
    }
    // Any other exception, such as one from the standard library, gets the empty string.
    if (const auto* e = dynamic_cast<const vtq::Error*>(&erro)) return Mensagem_Unidade(e->number);
    return QString();
}

QString Mensagem_Pdf(const std::exception& erro) {
    if (const auto* f = dynamic_cast<const sys::FileError*>(&erro)) {
        const QString arquivo = nomeCitado(*f);
        switch (f->fault) {
        case sys::FileFault::NotReady:
            // A file about to be written need not exist yet, so a path not found is put down to
            // its folder.
            if (f->systemError == ENOENT || f->systemError == ENOTDIR)
                return QStringLiteral("A pasta do arquivo PDF %1 não existe. Escolha uma pasta que exista.")
                    .arg(arquivo);
            // Returning here keeps the diskette wording of Mensagem_Unidade away from a PDF whose
            // folder could not be reached for another reason.
            return mensagemGeral(*f);
        case sys::FileFault::FolderRefused:
            // Only these two codes mean missing permission. The same fault with another errno,
            // such as EROFS for a read-only disk, gets the general sentence, which names that
            // cause.
            if (f->systemError == EACCES || f->systemError == EPERM)
                return QStringLiteral(
                           "O seu usuário não tem permissão para gravar na pasta do arquivo PDF %1. "
                           "Escolha outra pasta.")
                    .arg(arquivo);
            return mensagemGeral(*f);
        case sys::FileFault::WriteRefused:
            // Split by errno like the folder's case, but the advice differs: here it is the
            // existing file that cannot be replaced.
            if (f->systemError == EACCES || f->systemError == EPERM)
                return QStringLiteral(
                           "O arquivo PDF %1 está protegido contra gravação: o seu usuário não tem "
                           "permissão para substituí-lo.")
                    .arg(arquivo);
            return mensagemGeral(*f);
        case sys::FileFault::NameTooLong:
            return QStringLiteral(
                       "O nome do arquivo PDF %1 é longo demais para o sistema. Escolha um nome mais "
                       "curto.")
                .arg(citado(QFileInfo(f->path).fileName()));
        case sys::FileFault::PathTooLong:
            return QStringLiteral(
                       "O caminho do arquivo PDF %1 é longo demais para o sistema. Escolha uma pasta "
                       "de caminho mais curto.")
                .arg(citado(QFileInfo(f->path).fileName()));
        // Faults worded alike for every kind of file, such as TooLarge or LinkRefused, leave the
        // switch for the general function.
        default:
            break;
        }
    }
    // Also takes exceptions that are no FileError, and its answer may be empty.
    return Mensagem_Unidade(erro);
}

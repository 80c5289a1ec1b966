#include "core/banco.h"

#include "core/errors.h"
#include "platform/apppath.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kTitulo = QStringLiteral("VTQ");

QString pastaDe(const QString& arquivo) {
    return QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath());
}

// The failures of the open the user can mend, named in the user's words: %1 the file's name,
// %2 its folder.
dao::DaoError falhaDoArquivo(long numero, const QString& texto, const QString& arquivo) {
    return dao::DaoError(numero, texto.arg(QFileInfo(arquivo).fileName(), pastaDe(arquivo)), QString(),
                         kFonteArquivoBanco);
}

dao::DaoError ausente(const QString& arquivo, Ausencia quando = Ausencia::Abertura) {
    return dao::DaoError(dao::errCantOpen, Mensagem_Banco_Ausente(arquivo, quando), QString(), kFonteArquivoBanco);
}

dao::DaoError danificado(const QString& arquivo) {
    return falhaDoArquivo(dao::errNotDatabase,
                          QStringLiteral("O arquivo %1 da pasta %2 está danificado ou não é o banco de dados "
                                         "deste programa. Nada será gravado nele. Coloque nessa pasta uma cópia "
                                         "do %1 em bom estado (de uma cópia de segurança, por exemplo)."),
                          arquivo);
}

} // namespace

QString Mensagem_Banco_Ausente(const QString& arquivo, Ausencia quando) {
    QString texto = QStringLiteral("O arquivo %1, o banco de dados deste programa, não foi encontrado na pasta %2.");
    if (quando != Ausencia::Abertura && quando != Ausencia::Pedido) texto += QStringLiteral(" Nada foi gravado.");
    texto += QStringLiteral(" Coloque nessa pasta uma cópia do %1 em bom estado (de uma cópia de segurança, por "
                            "exemplo)");
    switch (quando) {
    case Ausencia::Gravacao:
        texto += QStringLiteral(" e salve de novo: o que foi digitado continua na janela.");
        break;
    case Ausencia::Pedido:
        texto += QStringLiteral(" e tente de novo.");
        break;
    default:
        texto += QLatin1Char('.');
    }
    return texto.arg(QFileInfo(arquivo).fileName(), pastaDe(arquivo));
}

const QStringList& Tabelas_Programa() {
    static const QStringList tabelas = {QStringLiteral("EMPRS"),
                                        QStringLiteral("EMPRSINVNT"),
                                        QStringLiteral("EMPRSQUEST"),
                                        QStringLiteral("MATRIPRIMAPRODT"),
                                        QStringLiteral("MATRIPRIMAPRODTESTCG"),
                                        QStringLiteral("MAQNAEQUPM"),
                                        QStringLiteral("COMBS"),
                                        QStringLiteral("COMBSESTCG"),
                                        QStringLiteral("ARCHAMN"),
                                        QStringLiteral("ARCHAMNPOLNT"),
                                        QStringLiteral("AR"),
                                        QStringLiteral("ARPOLNT"),
                                        QStringLiteral("ARECP"),
                                        QStringLiteral("AGUABALNCHIDRC"),
                                        QStringLiteral("AGUABALNCCOMPM"),
                                        QStringLiteral("AGUA"),
                                        QStringLiteral("AGUAPOLNT"),
                                        QStringLiteral("AGUATRATM"),
                                        QStringLiteral("RESDU"),
                                        QStringLiteral("RESDUDESTN"),
                                        QStringLiteral("ENTRG"),
                                        QStringLiteral("SUGESTOES"),
                                        QStringLiteral("AGUALOCALLANCM"),
                                        QStringLiteral("AGUAPOCO"),
                                        QStringLiteral("RUIDO"),
                                        QStringLiteral("RUIDOECP"),
                                        QStringLiteral("MUNCP"),
                                        QStringLiteral("BACIA"),
                                        QStringLiteral("UGRHI"),
                                        QStringLiteral("MUNCPBACIA"),
                                        QStringLiteral("MUNCPUGRHI"),
                                        QStringLiteral("MUNCPCEP"),
                                        QStringLiteral("MUNCPPOCO"),
                                        QStringLiteral("CEP"),
                                        QStringLiteral("REGNL"),
                                        QStringLiteral("CNAE"),
                                        QStringLiteral("IBGE"),
                                        QStringLiteral("SITCAEMPRS"),
                                        QStringLiteral("TB_VTQpMOVMN"),
                                        QStringLiteral("EMPRSRESDU"),
                                        QStringLiteral("DICNRQUEST"),
                                        QStringLiteral("DICNRUNIDDMEDDA"),
                                        QStringLiteral("DICNRMATRIPRIMA"),
                                        QStringLiteral("DICNRESTCGTIPO"),
                                        QStringLiteral("DICNRESTCG"),
                                        QStringLiteral("DICNRFONTE"),
                                        QStringLiteral("DICNRPROCS"),
                                        QStringLiteral("DICNRPOLNT"),
                                        QStringLiteral("DICNRPROCSPOLNT"),
                                        QStringLiteral("DICNRECP"),
                                        QStringLiteral("DICNRECPPOLNT"),
                                        QStringLiteral("DICNRCOMBS"),
                                        QStringLiteral("DICNRRESDU"),
                                        QStringLiteral("DICNRRESDUerro"),
                                        QStringLiteral("DICNRESTDOFISCO"),
                                        QStringLiteral("DICNRDESTNRESDU"),
                                        QStringLiteral("DICNRDESPJ"),
                                        QStringLiteral("DICNRDISPSFINAL"),
                                        QStringLiteral("DICNRTRATM"),
                                        QStringLiteral("DICNRGRUPOHIDRC"),
                                        QStringLiteral("DICNRRECRSHIDRC"),
                                        QStringLiteral("DICNRCLASFKESTRO")};
    return tabelas;
}

bool Banco_Integro(dao::Database& banco) {
    try {
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("PRAGMA integrity_check(1)"), {}, dao::dbOpenForwardOnly);
        if (rs.EOF_() || rs.Fields(0).toString() != QLatin1String("ok")) return false;
        QSet<QString> existentes;
        rs = banco.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
                                 dao::dbOpenForwardOnly);
        for (; !rs.EOF_(); rs.MoveNext())
            existentes.insert(rs.Fields(0).toString().toUpper());
        for (const QString& t : Tabelas_Programa())
            if (!existentes.contains(t.toUpper())) return false;
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

QString Arquivo_Banco_Programa() { return sys::databaseFile(); }

std::shared_ptr<dao::Database> Abrir_Banco_Programa(std::optional<dao::DaoError>& falha, bool verificar) {
    falha.reset();
    const QString arquivo = Arquivo_Banco_Programa();
    if (dao::Database::IsKeptReadOnly(arquivo)) {
        falha = danificado(arquivo);
        return nullptr;
    }
    std::shared_ptr<dao::Database> banco;
    try {
        banco = dao::Database::Open(arquivo);
    } catch (const dao::DaoError& e) {
        if (e.number == dao::errCantOpen) {
            falha = ausente(arquivo);
        } else if (e.number == dao::errNotDatabase) {
            // Its header is damaged: named as any other damage.
            dao::Database::KeepReadOnly(arquivo); // never written again
            falha = danificado(arquivo);
        } else {
            falha = e;
        }
        return nullptr;
    }
    if (verificar && !Banco_Integro(*banco)) {
        banco->Close();
        dao::Database::KeepReadOnly(arquivo); // never written again
        falha = danificado(arquivo);
        return nullptr;
    }
    return banco;
}

std::shared_ptr<dao::Database> Abrir_Banco_Trabalho() {
    std::optional<dao::DaoError> falha;
    std::shared_ptr<dao::Database> banco = Abrir_Banco_Programa(falha);
    if (banco) return banco;
    if (falha && falha->number == dao::errCantOpen) falha = ausente(Arquivo_Banco_Programa(), Ausencia::Trabalho);
    Lancar_Falta_Banco(falha);
}

void Relatar_Falta_Banco(const std::optional<dao::DaoError>& falha) {
    if (falha && (falha->number == dao::errCantOpen || falha->number == dao::errNotDatabase)) {
        ui::MsgBox(falha->description, ui::vbExclamation + ui::vbOKOnly, kTitulo);
        return;
    }
    Trap trap;
    trap([&] { Lancar_Falta_Banco(falha); });
}

void Lancar_Falta_Banco(const std::optional<dao::DaoError>& falha) {
    const dao::DaoError erro =
        falha ? *falha : dao::DaoError(dao::errObjectClosed, QStringLiteral("Object invalid or no longer set."));
    // The central handler reads the engine's error collection, which holds it as at the open.
    dao::DBEngine().setLastError({erro.number, erro.source, erro.description});
    throw erro;
}

namespace {

// A connection whose file has gone from its folder (removed, renamed, its folder removed or
// renamed, another file put in its place): when a file is at the path again, the connection takes
// it, checked as at start; else, or when it cannot be taken, why, in the user's words. Nothing
// when the file is where it was. Outside a transaction only: inside one the connection cannot
// change files, and a file gone is told as such.
std::optional<dao::DaoError> retomar(dao::Database& banco, Ausencia quando) {
    if (!banco.FileMoved()) return std::nullopt;
    const QString arquivo = banco.path();
    if (dao::DBEngine().transactionLevel() > 0) return ausente(arquivo, quando);
    bool integro = false;
    try {
        // The file now there is checked whole on a connection of its own first: a damaged file,
        // or another program's, is never written (read only from then on, as one found at
        // start); a sound one is written even where an earlier file at that path was not.
        std::shared_ptr<dao::Database> novo = dao::Database::Open(arquivo);
        integro = Banco_Integro(*novo);
        novo->Close();
        if (!integro)
            dao::Database::KeepReadOnly(arquivo);
        else if (dao::Database::IsKeptReadOnly(arquivo))
            dao::Database::ForgetReadOnly();
        banco.Reopen();
    } catch (const dao::DaoError& e) {
        if (e.number == dao::errCantOpen) return ausente(arquivo, quando);
        if (e.number != dao::errNotDatabase) return e;
        dao::Database::KeepReadOnly(arquivo);
    }
    if (!integro) return danificado(arquivo);
    return std::nullopt;
}

} // namespace

bool Banco_Gravavel(dao::Database& banco, const QString& consequencia) {
    if (const std::optional<dao::DaoError> falha = retomar(banco, Ausencia::Pedido)) {
        if (falha->source != kFonteArquivoBanco) {
            Relatar_Falta_Banco(falha);
            return false;
        }
        ui::MsgBox(consequencia + QStringLiteral(". ") + falha->description, ui::vbExclamation + ui::vbOKOnly,
                   kTitulo);
        return false;
    }
    if (banco.Updatable()) return true;
    const QString motivo = dao::Database::IsKeptReadOnly(banco.path())
                               ? QStringLiteral("está danificado ou não é o banco de dados deste programa")
                               : QStringLiteral("o arquivo ou a sua pasta é somente leitura");
    ui::MsgBox(QStringLiteral("%1: o banco de dados %2 não pode ser gravado (%3).")
                   .arg(consequencia, QDir::toNativeSeparators(banco.path()), motivo),
               ui::vbExclamation + ui::vbOKOnly, kTitulo);
    return false;
}

void Exigir_Gravavel(dao::Database& banco) {
    if (std::optional<dao::DaoError> falha = retomar(banco, Ausencia::Gravacao)) {
        // A file gone is a write refused (every level undone, nothing saved), worded as such.
        if (falha->number == dao::errCantOpen && falha->source == kFonteArquivoBanco) falha->number = dao::errFileGone;
        Lancar_Falta_Banco(falha);
    }
    if (!banco.Updatable())
        throw dao::DaoError(dao::errReadOnly, QStringLiteral("attempt to write a readonly database"));
}

QString Causa_Falha_Gravacao(long numero) {
    const QString arquivo = QDir::toNativeSeparators(QFileInfo(Arquivo_Banco_Programa()).absoluteFilePath());
    if (numero == dao::errFileGone) return Mensagem_Banco_Ausente(arquivo, Ausencia::Trabalho);
    QString causa;
    switch (numero) {
    case dao::errDiskFull:
        causa = QStringLiteral("Não há espaço suficiente no disco onde está o banco de dados %1.");
        break;
    case dao::errFileTooLarge:
        causa = QStringLiteral("O banco de dados %1 atingiu o maior tamanho de arquivo que o sistema permite.");
        break;
    case dao::errReadOnly:
        causa = QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente "
                               "leitura).");
        break;
    case dao::errDiskIO:
        causa = QStringLiteral("O disco onde está o banco de dados %1 falhou ao gravá-lo.");
        break;
    case dao::errLocked:
        causa = QStringLiteral("O banco de dados %1 está sendo usado por outro programa. Feche-o e tente de "
                               "novo.");
        break;
    default:
        return QString();
    }
    causa = causa.arg(arquivo);
    // A journal beside a file another program holds is that program's, not a failed write's.
    if (numero != dao::errLocked && dao::DBEngine().journalLeft())
        causa += QStringLiteral(" Ele será restaurado como estava na próxima vez que o programa o abrir.");
    return causa;
}

void Avisar_Memorial_Ausente() {
    ui::MsgBox(kMemorialAusente, ui::vbExclamation + ui::vbOKOnly, QStringLiteral("VTQ"));
}

bool Memorial_Existe(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT 1 FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                                            {vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)}, dao::dbOpenSnapshot);
    return !rs.EOF_();
}

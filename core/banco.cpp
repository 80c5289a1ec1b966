#include "core/banco.h"

#include "core/errors.h"
#include "core/linhas_lidas.h"
#include "platform/apppath.h"
#include "platform/busywork.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kTitulo = QStringLiteral("VTQ");

QString pastaDe(const QString& arquivo) {
    return QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath());
}

dao::DaoError ausente(const QString& arquivo, Ausencia quando = Ausencia::Abertura) {
    return dao::DaoError(dao::errCantOpen, Mensagem_Banco_Ausente(arquivo, quando), QString(), kFonteArquivoBanco);
}

// What happened to the file (`texto`: %1 the file's name, %2 its folder), whether anything was
// written (`nadaAntes`: what an opening or a request says of it) and what the user does about it,
// as `quando` meets it.
QString comCopiaBoa(QString texto, const QString& arquivo, Ausencia quando, const QString& nadaAntes) {
    texto += quando == Ausencia::Abertura || quando == Ausencia::Pedido ? nadaAntes
                                                                       : QStringLiteral(" Nada foi gravado.");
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

QString mensagemDanificado(const QString& arquivo, Ausencia quando) {
    return comCopiaBoa(QStringLiteral("O arquivo %1 da pasta %2 está danificado ou não é o banco de dados deste "
                                      "programa."),
                       arquivo, quando, QStringLiteral(" Nada será gravado nele."));
}

dao::DaoError danificado(const QString& arquivo, Ausencia quando = Ausencia::Abertura) {
    return dao::DaoError(dao::errNotDatabase, mensagemDanificado(arquivo, quando), QString(), kFonteArquivoBanco);
}

// Whether the file at `arquivo`, found damaged before, is the program's sound database now (a good
// copy put in its place), checked whole on a connection of its own: then it is no longer kept
// read-only.
bool boaOutraVez(const QString& arquivo) {
    try {
        std::shared_ptr<dao::Database> banco = dao::Database::Open(arquivo);
        const bool integro = Banco_Integro(*banco);
        banco->Close();
        if (integro) dao::Database::ForgetReadOnly();
        return integro;
    } catch (const dao::DaoError& e) {
        if (e.number == dao::errLocked) throw;
        return false;
    }
}

} // namespace

QString Mensagem_Banco_Ausente(const QString& arquivo, Ausencia quando) {
    return comCopiaBoa(QStringLiteral("O arquivo %1, o banco de dados deste programa, não foi encontrado na pasta %2."),
                       arquivo, quando, QString());
}

QString Mensagem_Banco_Danificado(const dao::ErrorItem& erro, Ausencia quando) {
    // Already told in the user's words.
    if (erro.source == kFonteArquivoBanco) return QString();
    bool dano = erro.number == dao::errNotDatabase;
    if (!dano && erro.number == dao::errGeneric) {
        // Every table the program names is in its database: one missing is a file emptied or
        // replaced under the program, not a fault of the statement.
        static const QRegularExpression semTabela(QStringLiteral("^no such table: (?:\\w+\\.)?(\\w+)"));
        const QRegularExpressionMatch m = semTabela.match(erro.description);
        dano = m.hasMatch() && Tabelas_Programa().contains(m.captured(1), Qt::CaseInsensitive);
    }
    if (!dano) return QString();
    const QString arquivo = Arquivo_Banco_Programa();
    // Written no more until it is found sound again (Exigir_Gravavel, Abrir_Banco_Programa).
    dao::Database::KeepReadOnly(arquivo);
    return mensagemDanificado(arquivo, quando);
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

namespace {

// Whether the file holds every table of the program (a file it cannot read holds none).
bool temTabelas(dao::Database& banco) {
    try {
        QSet<QString> existentes;
        for (dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                    "'table'"),
                                                     {}, dao::dbOpenForwardOnly);
             !rs.EOF_(); rs.MoveNext())
            existentes.insert(rs.Fields(0).toString().toUpper());
        for (const QString& t : Tabelas_Programa())
            if (!existentes.contains(t.toUpper())) return false;
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

} // namespace

bool Banco_Integro(dao::Database& banco) {
    try {
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("PRAGMA integrity_check(1)"), {}, dao::dbOpenForwardOnly);
        if (rs.EOF_() || rs.Fields(0).toString() != QLatin1String("ok")) return false;
    } catch (const dao::DaoError& e) {
        if (e.number == dao::errLocked) throw;
        return false;
    }
    return temTabelas(banco);
}

QString Arquivo_Banco_Programa() { return sys::databaseFile(); }

std::shared_ptr<dao::Database> Abrir_Banco_Programa(std::optional<dao::DaoError>& falha, bool verificar) {
    falha.reset();
    const QString arquivo = Arquivo_Banco_Programa();
    std::shared_ptr<dao::Database> banco;
    try {
        if (dao::Database::IsKeptReadOnly(arquivo) && !boaOutraVez(arquivo)) {
            falha = danificado(arquivo);
            return nullptr;
        }
        banco = dao::Database::Open(arquivo);
        if (verificar && !Banco_Integro(*banco)) {
            banco->Close();
            dao::Database::KeepReadOnly(arquivo); // never written again
            falha = danificado(arquivo);
            return nullptr;
        }
    } catch (const dao::DaoError& e) {
        if (banco) banco->Close();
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
    return banco;
}

std::shared_ptr<dao::Database> Abrir_Banco_Trabalho() {
    std::optional<dao::DaoError> falha;
    std::shared_ptr<dao::Database> banco = Abrir_Banco_Programa(falha);
    if (banco) return banco;
    if (falha && falha->number == dao::errCantOpen) falha = ausente(Arquivo_Banco_Programa(), Ausencia::Trabalho);
    Lancar_Falta_Banco(falha);
}

dao::DaoError Falta_Banco_Trabalho() {
    return ausente(Arquivo_Banco_Programa(), Ausencia::Trabalho);
}

void Exigir_Banco_Presente(dao::Database& banco) {
    if (banco.FileMoved()) Lancar_Falta_Banco(ausente(banco.path(), Ausencia::Trabalho));
}

void Exigir_Banco_Da_Pasta(dao::Database& banco, bool gravado) {
    if (banco.FileMoved()) throw BancoTrocado{gravado};
}

QString Mensagem_Banco_Trocado(const QString& trabalho) {
    const QString arquivo = Arquivo_Banco_Programa();
    return QStringLiteral("O arquivo %1 da pasta %2 foi substituído, renomeado ou removido durante %3.")
        .arg(QFileInfo(arquivo).fileName(), pastaDe(arquivo), trabalho);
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

// Whether the connection is to the program's database file (VTQ.MDB of the program's folder).
bool doPrograma(const dao::Database& banco) {
    const QFileInfo programa(Arquivo_Banco_Programa()), este(banco.path());
    return programa.absolutePath() == este.absolutePath() &&
           programa.fileName().compare(este.fileName(), Qt::CaseInsensitive) == 0;
}

// The file under a connection as the user may have left it since it was opened, taken again before
// the connection writes:
// - gone from its folder (removed, renamed, its folder removed or renamed, another file put in its
//   place), or found damaged (emptied, damaged in place, or another program's file: kept read-only
//   since; the program's own file is looked at for its tables each time): the file now at the path
//   is taken, checked whole as at start; no file there, or a file still damaged, is told in the
//   user's words;
// - only read by the connection (the file or its folder could not be written when it was opened):
//   opened again, so that a file made writable since is written.
// Nothing when the file is where it was and sound. Outside a transaction only: inside one the
// connection cannot change files, and a file gone or damaged is told as such.
std::optional<dao::DaoError> retomar(dao::Database& banco, Ausencia quando) {
    const QString arquivo = banco.path();
    const bool movido = banco.FileMoved();
    // The program's file emptied or damaged in place since it was last read: SQLite no longer
    // finds the program's tables in it (a look at its list of tables, not the whole check).
    if (!movido && !dao::Database::IsKeptReadOnly(arquivo) && doPrograma(banco) && !temTabelas(banco))
        dao::Database::KeepReadOnly(arquivo);
    const bool conferir = movido || dao::Database::IsKeptReadOnly(arquivo);
    const bool dentro = dao::DBEngine().transactionLevel() > 0;
    if (!conferir) {
        if (!dentro && !banco.Updatable()) {
            try {
                banco.Reopen();
            } catch (const dao::DaoError&) {
                // Kept as it was: a file that cannot be opened now is told by the next check.
            }
        }
        return std::nullopt;
    }
    if (dentro) return movido ? ausente(arquivo, quando) : danificado(arquivo, quando);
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
        // The file taken is the one the windows hold from now on.
        if (integro) Retomar_Linhas_Lidas(banco);
    } catch (const dao::DaoError& e) {
        if (e.number == dao::errCantOpen) return ausente(arquivo, quando);
        if (e.number != dao::errNotDatabase) return e;
        dao::Database::KeepReadOnly(arquivo);
    }
    if (!integro) return danificado(arquivo, quando);
    return std::nullopt;
}

} // namespace

bool Retomar_Banco(std::shared_ptr<dao::Database>& banco, std::optional<dao::DaoError>& falha, bool verificar) {
    if (!banco || !banco->isOpen()) {
        std::shared_ptr<dao::Database> aberto = Abrir_Banco_Programa(falha, verificar);
        if (!aberto) return false;
        banco = std::move(aberto);
        return true;
    }
    falha.reset();
    if (dao::DBEngine().transactionLevel() == 0 &&
        (banco->FileMoved() || dao::Database::IsKeptReadOnly(banco->path())))
        retomar(*banco, Ausencia::Abertura); // a failure is told by the action's own read or write
    return true;
}

bool Banco_Gravavel(dao::Database& banco, const QString& consequencia) {
    if (const std::optional<dao::DaoError> falha = retomar(banco, Ausencia::Pedido)) {
        if (falha->source != kFonteArquivoBanco) {
            Relatar_Falta_Banco(falha);
            return false;
        }
        if (falha->number != dao::errNotDatabase) {
            ui::MsgBox(consequencia + QStringLiteral(". ") + falha->description, ui::vbExclamation + ui::vbOKOnly,
                       kTitulo);
            return false;
        }
        // Damaged: told as any file kept read-only for that reason.
    } else if (banco.Updatable()) {
        return true;
    }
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

void Exigir_Legivel(dao::Database& banco) {
    if (dao::DBEngine().transactionLevel() > 0 || !banco.isOpen() || !banco.FileMoved()) return;
    if (const std::optional<dao::DaoError> falha = retomar(banco, Ausencia::Abertura)) Lancar_Falta_Banco(falha);
}

QString Mensagem_Leitura_Banco(const dao::ErrorItem& erro) {
    if (erro.source == kFonteArquivoBanco &&
        (erro.number == dao::errCantOpen || erro.number == dao::errNotDatabase || erro.number == dao::errFileGone))
        return erro.description;
    return Mensagem_Banco_Danificado(erro, Ausencia::Abertura);
}

bool Estado_Banco_Ja_Dito(const QString& palavras) {
    static QString dito;
    if (palavras == dito) return true;
    const bool agendar = dito.isEmpty();
    dito = palavras;
    if (agendar && QCoreApplication::instance())
        ui::Adiar(QCoreApplication::instance(), [] { dito.clear(); });
    else if (!QCoreApplication::instance())
        dito.clear();
    return false;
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

namespace {
std::optional<IdentidadeMemorial>& identidadeGuardada() {
    static std::optional<IdentidadeMemorial> identidade;
    return identidade;
}

QString comoGuardado(const vtq::Value& v) {
    return v.isEmptyOrNull() ? QString() : v.toString();
}
} // namespace

IdentidadeMemorial Identidade_Lida(const dao::Database& banco, qint32 nmuncp, double nseqnc, const vtq::Value& cadastro,
                                   const vtq::Value& cnpj) {
    return IdentidadeMemorial{nmuncp, nseqnc, comoGuardado(cadastro), comoGuardado(cnpj), banco.fileId()};
}

std::optional<IdentidadeMemorial> Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT ACADST, CCGC FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                            {vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)}, dao::dbOpenSnapshot);
    if (rs.EOF_()) return std::nullopt;
    return Identidade_Lida(banco, nmuncp, nseqnc, rs.Fields(0), rs.Fields(1));
}

void Guardar_Identidade_Memorial(const std::optional<IdentidadeMemorial>& identidade) {
    identidadeGuardada() = identidade;
}

void Guardar_Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    std::optional<IdentidadeMemorial> identidade;
    try {
        identidade = Identidade_Memorial(banco, nmuncp, nseqnc);
    } catch (const dao::DaoError&) {
        // Told by the window's own reads; no save is compared with a row not read.
    }
    Guardar_Identidade_Memorial(identidade);
}

void Renovar_Identidade_Memorial(dao::Database& banco) {
    std::optional<IdentidadeMemorial>& guardada = identidadeGuardada();
    if (!guardada || !banco.isOpen() || banco.fileId() != guardada->arquivo) return;
    try {
        if (banco.FileMoved()) return;
        // A memorial gone from the file is told by the window's save.
        if (std::optional<IdentidadeMemorial> agora = Identidade_Memorial(banco, guardada->nmuncp, guardada->nseqnc))
            guardada = agora;
    } catch (const dao::DaoError&) {
        // Kept as it was: the window's own reads tell the file's state.
    }
}

namespace {

// What differs between the company rows of two identities of one key.
QString diferenca(const IdentidadeMemorial& lida, const IdentidadeMemorial& noArquivo) {
    const bool cnpj = lida.cnpj != noArquivo.cnpj, cadastro = lida.cadastro != noArquivo.cadastro;
    if (cnpj && cadastro) return QStringLiteral("outro CNPJ e outra data de cadastro");
    return cnpj ? QStringLiteral("outro CNPJ") : QStringLiteral("outra data de cadastro");
}

QString mensagemMudou(const IdentidadeMemorial& lida, const IdentidadeMemorial& noArquivo, ObraMemorial obra) {
    const QString arquivo = QDir::toNativeSeparators(QFileInfo(Arquivo_Banco_Programa()).absoluteFilePath());
    const QString nome = QFileInfo(arquivo).fileName();
    const QString codigo = QStringLiteral("%1%2")
                               .arg(qint64(lida.nmuncp), 3, 10, QLatin1Char('0'))
                               .arg(qint64(lida.nseqnc), 6, 10, QLatin1Char('0'));
    const bool janela = obra == ObraMemorial::Gravacao;
    const QString leitor = janela ? QStringLiteral("a janela") : QStringLiteral("a lista");
    // The file the memorial was read from is still the one the work opened: its row was written
    // in place (another copy of the program, or a file copied over it, which keeps the file).
    const bool mesmoArquivo = lida.arquivo == dao::FileId{} || lida.arquivo == noArquivo.arquivo;
    QString texto;
    if (mesmoArquivo) {
        texto = QStringLiteral("%1 foi alterado por outro programa depois que %2 o leu: no arquivo \"%3\", a empresa "
                               "dele tem agora %4 (outra cópia deste programa o alterou, ou outro arquivo foi copiado "
                               "por cima do %5).")
                    .arg(janela ? QStringLiteral("O memorial desta janela") : QStringLiteral("O memorial ") + codigo,
                         leitor, arquivo, diferenca(lida, noArquivo), nome);
    } else {
        texto = QStringLiteral("O arquivo \"%1\" foi substituído por outro depois que %2 leu o memorial %3, e no "
                               "arquivo que está agora na pasta a empresa do memorial de mesmo número tem %4.")
                    .arg(arquivo, leitor, codigo, diferenca(lida, noArquivo));
    }
    switch (obra) {
    case ObraMemorial::Gravacao:
        texto += QStringLiteral(" Nada foi gravado: o que foi digitado continua na janela.");
        texto += mesmoArquivo
                     ? QStringLiteral(" Para salvar, feche esta janela e abra-a de novo: ela mostrará o memorial como "
                                      "o arquivo o tem agora.")
                     : QStringLiteral(" Para salvar no arquivo que a janela leu, coloque-o de volta nessa pasta e "
                                      "salve de novo; para trabalhar no memorial como o arquivo da pasta o tem, "
                                      "feche esta janela e escolha o memorial na lista de memoriais.");
        break;
    case ObraMemorial::Exclusao:
        texto += QStringLiteral(" Nada foi excluído. A lista mostra agora os memoriais como o arquivo os tem: confira "
                                "o memorial e, se for o caso, exclua-o de novo.");
        break;
    case ObraMemorial::Exportacao:
        texto += QStringLiteral(" Nada foi exportado. Abra de novo a lista de exportação: ela mostrará os memoriais "
                                "como o arquivo os tem agora.");
        break;
    }
    return texto;
}

} // namespace

QString Memorial_Mudou(dao::Database& banco, const IdentidadeMemorial& escolhido, ObraMemorial obra) {
    const std::optional<IdentidadeMemorial> noArquivo = Identidade_Memorial(banco, escolhido.nmuncp, escolhido.nseqnc);
    if (!noArquivo || *noArquivo == escolhido) return QString();
    return mensagemMudou(escolhido, *noArquivo, obra);
}

void Conferir_Memorial_Escolhido(dao::Database& banco, const IdentidadeMemorial& escolhido, ObraMemorial obra) {
    const QString palavras = Memorial_Mudou(banco, escolhido, obra);
    if (!palavras.isEmpty()) Recusar_Gravacao(palavras);
}

void Conferir_Identidade_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    const std::optional<IdentidadeMemorial> guardada = identidadeGuardada();
    if (!guardada || guardada->nmuncp != nmuncp || guardada->nseqnc != nseqnc) return;
    Conferir_Memorial_Escolhido(banco, *guardada, ObraMemorial::Gravacao);
}

#include "core/errors.h"
#include "platform/busywork.h"

#include "core/banco.h"
#include "core/globals.h"
#include "core/unidade.h"
#include "platform/error.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>

void (*gPausaEscrita)(PontoEscrita) = nullptr;

namespace {
// Engine transaction levels of the innermost and of the outermost writer running, 0 when none.
int nivelEscritor = 0;
int nivelPrimeiroEscritor = 0;
// Rows changed by Executar inside writers' transactions (Linhas_Gravadas).
long long linhasGravadas = 0;

// The batches' levels marked as ones the handler may commit.
QList<const dao::Transaction*>& lotesMarcados() {
    static QList<const dao::Transaction*> lotes;
    return lotes;
}

bool loteMarcado(int nivel) {
    for (const dao::Transaction* t : lotesMarcados())
        if (t->open() && t->level() == nivel) return true;
    return false;
}

// The long works' levels marked as holding the database.
QList<const dao::Transaction*>& trabalhosLongos() {
    static QList<const dao::Transaction*> trabalhos;
    return trabalhos;
}

// The innermost open level of a long work, 0 when none holds the database.
int nivelRetido() {
    int nivel = 0;
    for (const dao::Transaction* t : trabalhosLongos())
        if (t->open()) nivel = qMax(nivel, t->level());
    return nivel;
}

// Undoes the levels of the writers begun inside the long work at level `piso`; its own levels, and
// any other opened inside it, are left to it.
void desfazerEscritoresAcima(int piso) {
    if (nivelEscritor <= piso) return;
    const int desde = qMax(nivelPrimeiroEscritor, piso + 1);
    while (dao::DBEngine().transactionLevel() >= desde)
        dao::DBEngine().Rollback();
    gTransacao.clear();
}

// Undoes every level: the disk refused a write, or another program held the file past the wait.
// Under a long work, only the writers' levels begun inside it.
void desfazerTransacoes() {
    if (const int piso = nivelRetido()) {
        desfazerEscritoresAcima(piso);
        return;
    }
    while (dao::DBEngine().transactionLevel() > 0)
        dao::DBEngine().Rollback();
    gTransacao.clear();
}

// The boxes of errors handled while a long work held the database, to be shown once none does.
struct CaixaAdiada {
    QString texto;
    int estilo;
    QString titulo;
};

QList<CaixaAdiada>& caixasAdiadas() {
    static QList<CaixaAdiada> caixas;
    return caixas;
}

void mostrarAdiadas() {
    // Another long work began meanwhile: its end shows them.
    if (Banco_Retido()) return;
    for (const CaixaAdiada& c : std::exchange(caixasAdiadas(), {}))
        ui::MsgBox(c.texto, c.estilo, c.titulo);
}

// The error's box: at once, or once no long work holds the database (then no answer: nullopt).
// A box held for the work's end tells what happened and asks nothing: the operation has already
// stopped, so it shows only "OK".
std::optional<int> caixa(const QString& texto, int estilo, const QString& titulo) {
    if (!Banco_Retido()) return ui::MsgBox(texto, estilo, titulo);
    constexpr int kBotoes = 0x7, kBotaoPadrao = 0x300;
    caixasAdiadas().append({texto, (estilo & ~(kBotoes | kBotaoPadrao)) | ui::vbOKOnly, titulo});
    return std::nullopt;
}

// Ends every transaction still open, before the handler's box: no lock of the file is held while
// the box waits for the user (another program saving into the database would wait, then give up).
// The writers' levels are undone, all or nothing (a writer running the failed one commits nothing
// either: gHouveErro). Below a writer, a level a batch marked as holding what it already wrote
// (the sweep's) is committed, as the sweep keeps it before its own boxes; any other level there is
// undone with the writer. With no writer running, the open levels (reads, or a batch's) are
// committed. Under a long work, only the levels of writers begun inside it are undone: the work's
// own levels, and what it opened inside them, are left to it (its box waits for its end instead).
// A commit that fails leaves nothing open; its error is returned.
std::optional<ErrorInfo> encerrarTransacoes() {
    if (const int piso = nivelRetido()) {
        desfazerEscritoresAcima(piso);
        return std::nullopt;
    }
    dao::Engine& engine = dao::DBEngine();
    const bool escrevendo = nivelPrimeiroEscritor > 0;
    while (escrevendo && engine.transactionLevel() >= nivelPrimeiroEscritor)
        engine.Rollback();
    gTransacao.clear();
    try {
        while (engine.transactionLevel() > 0) {
            if (!escrevendo || loteMarcado(engine.transactionLevel()))
                engine.CommitTrans();
            else
                engine.Rollback();
        }
    } catch (...) {
        const ErrorInfo falha = ErrorInfo::current();
        desfazerTransacoes();
        return falha;
    }
    return std::nullopt;
}

// The words of a refusal of the database the program can name, by the engine's error: a
// duplicate key, a row still referenced, a missing master row, the database having ended the
// transaction. Empty for any other failure.
QString Recusa_Banco(const dao::ErrorItem& erro) {
    if (erro.number == dao::errTransactionEnded)
        return QStringLiteral(
            "O banco de dados desfez a gravação em andamento depois de um erro: nada dela foi "
            "salvo.");
    // The program's database file missing or damaged, already told in the user's words.
    if ((erro.number == dao::errCantOpen || erro.number == dao::errNotDatabase) && erro.source == kFonteArquivoBanco)
        return erro.description;
    const QString& d = erro.description;
    if (d.contains(QLatin1String("unique index"), Qt::CaseInsensitive) ||
        d.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
        return QStringLiteral("Tentativa de inserir um registro já existente.");
    if (d.contains(QLatin1String("COLUMN REFERENCE"), Qt::CaseInsensitive))
        return QStringLiteral("Tentativa de excluir um registro que possui dependentes.");
    if (d.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
        return QStringLiteral(
            "Tentativa de inserir um registro que não possui um registro mestre correspondente.");
    return QString();
}

} // namespace

LoteConfirmavel::LoteConfirmavel(const dao::Transaction& nivel) : nivel_(&nivel) {
    lotesMarcados().append(nivel_);
}

LoteConfirmavel::~LoteConfirmavel() {
    lotesMarcados().removeOne(nivel_);
}

TrabalhoLongo::TrabalhoLongo(const dao::Transaction& nivel) : nivel_(&nivel) {
    trabalhosLongos().append(nivel_);
}

TrabalhoLongo::~TrabalhoLongo() {
    trabalhosLongos().removeOne(nivel_);
    // The boxes held meanwhile are shown from the event loop, once the work's transaction is over.
    if (trabalhosLongos().isEmpty() && !caixasAdiadas().isEmpty() && QCoreApplication::instance())
        ui::Adiar(QCoreApplication::instance(), mostrarAdiadas);
}

bool Banco_Retido() {
    return nivelRetido() > 0;
}

namespace {
// A writer's refusal that names the box it is told in (Recusar_Gravacao).
class RecusaDaJanela : public dao::DaoError {
  public:
    RecusaDaJanela(const QString& palavras, int estilo_, QString titulo_)
        : dao::DaoError(dao::errNoCurrentRecord, palavras, gSql, kFonteRecusa), estilo(estilo_),
          titulo(std::move(titulo_)) {}
    int estilo;
    QString titulo;
};
} // namespace

ErrorInfo ErrorInfo::current() {
    try {
        throw;
    } catch (const RecusaDaJanela& e) {
        ErrorInfo info{e.number, e.source, e.description};
        info.estilo = e.estilo;
        info.titulo = e.titulo;
        return info;
    } catch (const sys::FileError& e) {
        return {e.number, e.source, e.description, Mensagem_Unidade(e)};
    } catch (const vtq::Error& e) {
        return {e.number, e.source, e.description};
    } catch (const std::exception& e) {
        return {5, QStringLiteral("VTQ"), QString::fromUtf8(e.what())};
    } catch (...) {
        return {5, QStringLiteral("VTQ"), QStringLiteral("Erro desconhecido")};
    }
}

bool Mensagem_Erro(long number, const QString& description) {
    QString text = QStringLiteral("Anote este Numero : <") + QString::number(number) + QStringLiteral("> : ") + description;
    int style;
    if (Banco_Retido()) {
        // Shown once the long work has ended: the operation was stopped, nothing is asked.
        text += QStringLiteral(". A operação foi interrompida.");
        if (number > 3100 && number <= 3200)
            text += QStringLiteral(" Anote o Numero do Erro e comunique-se com o Depto de Informática.");
        caixa(text, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Atenção"));
        return true;
    }
    if (number > 3100 && number <= 3200) {
        text += QStringLiteral(". O que recomendamos neste caso é Anotar o Numero do Erro, Cancelar a Operacao e "
                               "comunicar-se com o Depto de Informática. Voce deseja cancelar esta operação ?");
        style = ui::vbCritical + ui::vbYesNo;
    } else {
        style = ui::vbCritical + ui::vbOKCancel;
    }
    const std::optional<int> answer = caixa(text, style, QStringLiteral("Atenção"));
    return !answer || *answer == ui::vbCancel || *answer == ui::vbYes;
}

void Tratar_Erro(const ErrorInfo& err) {
    gHouveErro = true;
    const bool doBanco = err.source.contains(QLatin1String("DAO"), Qt::CaseInsensitive);
    if (err.arquivo.isEmpty() && doBanco && dao::isWriteRefused(err.number)) {
        // The disk refused a write of the database, its file is gone from its folder, or another
        // program held it past the wait: nothing of the writer is kept (every level is undone,
        // which also puts the file back as it was), and the user is told why in words.
        gRetomar = false;
        desfazerTransacoes();
        ui::setMousePointer(ui::vbDefault);
        caixa(err.number == dao::errFileGone
                  ? Mensagem_Banco_Ausente(Arquivo_Banco_Programa(), Ausencia::Gravacao)
                  : Causa_Falha_Gravacao(err.number) + QStringLiteral(" Nada foi salvo."),
              ui::vbExclamation, QStringLiteral("VTQ"));
        return;
    }
    // The engine's first error describes a database failure; it is taken before the transactions
    // end. An error raised outside the engine (no connection at all) is not in its collection,
    // which may still hold an earlier failure: then the error itself is shown.
    dao::ErrorItem doMotor{err.number, err.source, err.description};
    if (doBanco) {
        const auto& errors = dao::DBEngine().Errors();
        if (!errors.isEmpty() && errors.first().number == err.number) doMotor = errors.first();
    }
    // A writer's failure says that nothing was saved and that what was typed stays.
    const Ausencia quando = nivelPrimeiroEscritor > 0 ? Ausencia::Gravacao : Ausencia::Abertura;
    // No box waits with a transaction open. Where even keeping what was held failed, that is told
    // first (its own box), and the operation stops.
    bool parar = false;
    if (const std::optional<ErrorInfo> falha = encerrarTransacoes()) {
        Tratar_Erro(*falha);
        parar = true;
    }
    if (!err.arquivo.isEmpty()) {
        // A file the system refused: told in words, and the operation stops.
        gRetomar = false;
        ui::setMousePointer(ui::vbDefault);
        caixa(err.arquivo, ui::vbCritical, QStringLiteral("VTQ"));
        return;
    }
    if (doBanco) {
        // A refusal the program can name is told in its words alone; any other failure of the
        // database keeps the engine's number and description, for whoever looks into it. A row
        // the writer refused itself (a row it did not find) is told in the words it was raised with;
        // a file damaged or emptied under the program, in the program's words.
        QString recusa = err.source == kFonteRecusa ? err.description : Mensagem_Banco_Danificado(doMotor, quando);
        // A read the file's state stopped (no writer running): said once for the reads of one
        // action, not once per read of a window's load.
        const bool estadoDoArquivo =
            quando == Ausencia::Abertura && err.source != kFonteRecusa && !Mensagem_Leitura_Banco(doMotor).isEmpty();
        if (recusa.isEmpty()) recusa = Recusa_Banco(doMotor);
        if (!recusa.isEmpty()) {
            if (err.estilo != 0)
                caixa(recusa, err.estilo, err.titulo);
            else if (!estadoDoArquivo || !Estado_Banco_Ja_Dito(recusa))
                caixa(recusa, ui::vbExclamation, QStringLiteral("VTQ"));
        } else {
            caixa(QStringLiteral("Ocorreu um erro não previsto de DAO.\r\n\r\n") + QString::number(doMotor.number) +
                      QStringLiteral(":") + doMotor.description,
                  ui::vbExclamation, QStringLiteral("-Fonte : ") + doMotor.source);
        }
        gRetomar = false;
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    const bool abandonar = Mensagem_Erro(err.number, err.description);
    ui::setMousePointer(ui::vbDefault);
    gRetomar = !abandonar && !parar;
}

bool Trap::operator()(const std::function<void()>& step) {
    failed_ = false;
    if (stopped_) return false;
    try {
        step();
        return true;
    } catch (...) {
        const ErrorInfo err = ErrorInfo::current();
        failed_ = true;
        gRetomar = false;
        Tratar_Erro(err);
        if (!gRetomar) stopped_ = true;
        return false;
    }
}

namespace {
// A writer on a database that can only be read writes nothing: it stops before it begins.
int exigirGravavel(int nivel) {
    if (gBanco && gBanco->isOpen()) Exigir_Gravavel(*gBanco);
    return nivel;
}
} // namespace

Transacao::Transacao()
    : nivelAnterior_(exigirGravavel(nivelEscritor)), transacao_(gBanco && gBanco->isOpen() ? gBanco.get() : nullptr) {
    nivelEscritor = transacao_.level();
    if (nivelAnterior_ == 0) nivelPrimeiroEscritor = nivelEscritor;
    gTransacao = kInicioTransacao;
}

Transacao::~Transacao() {
    // Nothing of this writer stays half-written.
    transacao_.rollback();
    nivelEscritor = nivelAnterior_;
    if (nivelAnterior_ == 0) nivelPrimeiroEscritor = 0;
    // The transaction of a writer running this one is still open.
    if (nivelAnterior_ > 0 && dao::DBEngine().transactionLevel() >= nivelAnterior_)
        gTransacao = kInicioTransacao;
    else
        gTransacao.clear();
}

bool Transacao::aberta() const {
    return transacao_.alive() && dao::DBEngine().transactionLevel() == transacao_.level();
}

void Transacao::commit() {
    if (gPausaEscrita) gPausaEscrita(PontoEscrita::AntesDoCommit);
    transacao_.commit();
    if (gPausaEscrita) gPausaEscrita(PontoEscrita::DepoisDoCommit);
}

bool Executar_Transacao(const std::function<void()>& statements, bool hourglass) {
    if (hourglass) ui::setMousePointer(ui::vbHourglass);
    // The save's numbers, derived and judged, all read with the same separators.
    const sys::IniSnapshot separadores;
    gHouveErro = false;
    bool committed = false;
    auto tratar = [] {
        const ErrorInfo err = ErrorInfo::current();
        gRetomar = false;
        Tratar_Erro(err);
    };
    try {
        Transacao transacao;
        try {
            statements();
            // An error handled inside the statements (by a procedure's own trap) has rolled the
            // transaction back: nothing is committed.
            if (!gHouveErro && transacao.aberta()) {
                transacao.commit();
                committed = true;
            }
        } catch (...) {
            // Handled while the transaction is still open, so the handler rolls it back.
            tratar();
        }
    } catch (...) {
        tratar(); // the transaction could not begin
    }
    // gHouveErro stays set after a failure, for a writer that runs this one.
    if (hourglass) ui::setMousePointer(ui::vbDefault);
    return committed;
}

long Executar(const QString& sql, const dao::Params& params, int options) {
    gSql = sql;
    // The writer's transaction was rolled back by an error handled meanwhile: nothing more of
    // it is written.
    if (nivelEscritor > 0 && (dao::DBEngine().transactionLevel() < nivelEscritor ||
                              !dao::DBEngine().transactionAlive()))
        return 0;
    if (!gBanco) throw dao::DaoError(3420, QStringLiteral("Object invalid or no longer set."));
    long linhas = 0;
    try {
        linhas = gBanco->Execute(sql, params, options);
    } catch (const dao::DaoError& e) {
        // A writer's row under a row the file does not hold (another company's file, an older
        // copy, the row removed meanwhile): told as not found, the memorial's own missing row as
        // the memorial not found.
        if (nivelEscritor > 0 && e.number == dao::errNoMaster)
            Recusar_Gravacao(e.description.contains(QLatin1String("table 'EMPRS'")) ? kMemorialAusente
                                                                                    : kRegistroAusente);
        throw;
    }
    if (nivelEscritor > 0) linhasGravadas += linhas;
    if (gPausaEscrita && nivelEscritor > 0) gPausaEscrita(PontoEscrita::Comando);
    return linhas;
}

void Recusar_Gravacao(const QString& palavras) {
    throw dao::DaoError(dao::errNoCurrentRecord, palavras, gSql, kFonteRecusa);
}

void Recusar_Gravacao(const QString& palavras, int estilo, const QString& titulo) {
    throw RecusaDaJanela(palavras, estilo, titulo);
}

long Executar_Exigido(const QString& sql, const dao::Params& params) {
    const long linhas = Executar(sql, params);
    const bool desfeito = gHouveErro || (nivelEscritor > 0 && (dao::DBEngine().transactionLevel() < nivelEscritor ||
                                                               !dao::DBEngine().transactionAlive()));
    if (linhas == 0 && !desfeito) Recusar_Gravacao();
    return linhas;
}

long long Linhas_Gravadas() {
    return linhasGravadas;
}

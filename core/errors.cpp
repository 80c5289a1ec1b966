#include "core/errors.h"

#include "core/banco.h"
#include "core/globals.h"
#include "core/unidade.h"
#include "platform/error.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <optional>

void (*gPausaEscrita)(PontoEscrita) = nullptr;

namespace {
// Engine transaction levels of the innermost and of the outermost writer running, 0 when none.
int nivelEscritor = 0;
int nivelPrimeiroEscritor = 0;

// Undoes every level: the disk refused a write, or another program held the file past the wait.
void desfazerTransacoes() {
    while (dao::DBEngine().transactionLevel() > 0)
        dao::DBEngine().Rollback();
    gTransacao.clear();
}

// Ends every transaction still open, before the handler's box: no lock of the file is held while
// the box waits for the user (another program saving into the database would wait, then give up).
// The writers' levels are undone, all or nothing (a writer running the failed one commits nothing
// either: gHouveErro); the levels below them (reads, or writes a batch already holds, as the
// sweep's) are committed, so that what they hold is kept, as the sweep keeps it before its own
// boxes. A commit that fails leaves nothing open; its error is returned.
std::optional<ErrorInfo> encerrarTransacoes() {
    dao::Engine& engine = dao::DBEngine();
    const int escritor = nivelPrimeiroEscritor > 0 ? nivelPrimeiroEscritor : engine.transactionLevel() + 1;
    while (engine.transactionLevel() >= escritor && engine.transactionLevel() > 0)
        engine.Rollback();
    gTransacao.clear();
    try {
        while (engine.transactionLevel() > 0)
            engine.CommitTrans();
    } catch (...) {
        const ErrorInfo falha = ErrorInfo::current();
        desfazerTransacoes();
        return falha;
    }
    return std::nullopt;
}

} // namespace

ErrorInfo ErrorInfo::current() {
    try {
        throw;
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
    if (number > 3100 && number <= 3200) {
        text += QStringLiteral(". O que recomendamos neste caso é Anotar o Numero do Erro, Cancelar a Operacao e "
                               "comunicar-se com o Depto de Informática. Voce deseja cancelar esta operação ?");
        style = ui::vbCritical + ui::vbYesNo;
    } else {
        style = ui::vbCritical + ui::vbOKCancel;
    }
    const int answer = ui::MsgBox(text, style, QStringLiteral("Atenção"));
    return answer == ui::vbCancel || answer == ui::vbYes;
}

void Tratar_Erro(const ErrorInfo& err) {
    gHouveErro = true;
    const bool doBanco = err.source.contains(QLatin1String("DAO"), Qt::CaseInsensitive);
    if (err.arquivo.isEmpty() && doBanco && dao::isWriteRefused(err.number)) {
        // The disk refused a write of the database, or another program held it past the wait:
        // nothing of the writer is kept (every level is undone, which also puts the file back as
        // it was), and the user is told why in words.
        gRetomar = false;
        desfazerTransacoes();
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(Causa_Falha_Gravacao(err.number) + QStringLiteral(" Nada foi salvo."), ui::vbExclamation,
                   QStringLiteral("VTQ"));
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
        ui::MsgBox(err.arquivo, ui::vbCritical, QStringLiteral("VTQ"));
        return;
    }
    if (doBanco) {
        QString explanation;
        const QString& d = doMotor.description;
        if (d.contains(QLatin1String("unique index"), Qt::CaseInsensitive) ||
            d.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            explanation = QStringLiteral("Tentativa de inserir um registro já existente.");
        else if (d.contains(QLatin1String("COLUMN REFERENCE"), Qt::CaseInsensitive))
            explanation = QStringLiteral("Tentativa de excluir um registro que possui dependentes.");
        else if (d.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            explanation = QStringLiteral("Tentativa de inserir um registro que não possui um registro mestre correspondente.");
        else
            explanation = QStringLiteral("Ocorreu um erro não previsto de DAO.");
        ui::MsgBox(explanation + QStringLiteral("\r\n\r\n") + QString::number(doMotor.number) +
                       QStringLiteral(":") + d,
                   ui::vbExclamation, QStringLiteral("-Fonte : ") + doMotor.source);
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
    const long linhas = gBanco->Execute(sql, params, options);
    if (gPausaEscrita && nivelEscritor > 0) gPausaEscrita(PontoEscrita::Comando);
    return linhas;
}

#include "menu/varredura.h"

#include "core/completude.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

#include <QHash>

#include <optional>
#include <utility>

void LoteVarredura::ler() {
    if (transacao_ && transacao_->open()) return;
    marca_.reset();
    transacao_.reset();
    transacao_.emplace(nullptr);
    escrita_ = false;
}

bool LoteVarredura::abrir() {
    if (transacao_ && transacao_->open() && escrita_) return false;
    // A reading transaction holds the file's read lock, which would keep this connection from
    // waiting for another program's write lock: it ends (nothing to commit) before the file is
    // taken for writing.
    gravar();
    transacao_.emplace(gBanco && gBanco->isOpen() ? gBanco.get() : nullptr);
    marca_.emplace(*transacao_);
    escrita_ = true;
    return true;
}

void LoteVarredura::gravar() {
    if (!transacao_) return;
    // The batch is closed however the commit ends; a level an error rolled back commits nothing.
    struct Fechar {
        LoteVarredura& lote;
        ~Fechar() {
            lote.marca_.reset();
            lote.transacao_.reset();
        }
    } fechar{*this};
    if (transacao_->open()) transacao_->commit(); // no memorial is left half-written
}

namespace {

void avisar(LoteVarredura& lote, const QString& mensagem) {
    lote.gravar(); // nothing waits uncommitted, and no lock is held, behind the box
    ui::MsgBox(mensagem, ui::vbCritical + ui::vbOKOnly, QStringLiteral("VTQ"));
    lote.ler();
}

// What the sweep stores for a memorial, as far as it differs from what is stored: the status
// (CSITCA) and the inventory flags, each only where the stored value (or a Null) differs.
struct Mudancas {
    std::optional<int> situacao;
    QList<std::pair<QString, bool>> indicadores; // column, value
    bool vazia() const { return !situacao && indicadores.isEmpty(); }
};

// Reads the memorial's stored status and flags and lists what the sweep must change: the status
// 0 when incomplete, a stored 0 raised to 1 when complete; each flag whether its table has rows
// (as `vistas` found them, where it holds the table; else looked for now). A memorial without its
// master rows has nothing to change there.
Mudancas mudancasDe(qint32 nmuncp, double nseqnc, bool incompleto, const QHash<QString, bool>& vistas = {}) {
    Mudancas m;
    gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {nmuncp, nseqnc});
    if (!rs.EOF_()) m.situacao = Situacao_Verificada(rs.Fields(QStringLiteral("CSITCA")), incompleto);
    rs.Close();
    gSql = QStringLiteral(
        "SELECT SINVNTAR, SINVNTAGUA, SINVNTRESDU FROM EMPRSINVNT where NMUNCP=? AND NSEQNC=?");
    rs = gBanco->OpenRecordset(gSql, {nmuncp, nseqnc});
    if (!rs.EOF_()) {
        const std::pair<const char*, const char*> indicadores[] = {
            {"SINVNTAR", "ARCHAMN"}, {"SINVNTAGUA", "AGUA"}, {"SINVNTRESDU", "RESDU"}};
        for (const auto& [coluna, tabela] : indicadores) {
            const Value guardado = rs.Fields(QLatin1String(coluna));
            const QString t = QLatin1String(tabela);
            const bool tem = vistas.contains(t) ? vistas.value(t) : Tem_Linha(t, nmuncp, nseqnc);
            if (guardado.isEmptyOrNull() || guardado.toBool() != tem)
                m.indicadores.append({QLatin1String(coluna), tem});
        }
    }
    rs.Close();
    return m;
}

void gravarIndicador(const QString& coluna, bool tem, qint32 nmuncp, double nseqnc) {
    Executar(QStringLiteral("update EMPRSINVNT set ") + coluna +
                 QStringLiteral(" = ? where NMUNCP=? AND NSEQNC=?"),
             {tem, nmuncp, nseqnc}, dao::dbFailOnError | dao::dbSQLPassThrough);
}

void gravarSituacao(int situacao, qint32 nmuncp, double nseqnc) {
    Escrever_Situacao(nmuncp, nseqnc, situacao);
}

} // namespace

void Verificar_Memorial(Trap& trap, LoteVarredura& lote, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao) {
    qint32 n = 0;
    double s = 0;
    trap([&] { lote.ler(); });
    trap([&] {
        n = static_cast<qint32>(rt::Val(rt::Left(codigo, 3)));
        s = rt::Val(rt::Right(codigo, 6));
    });
    // The memorial's road (core/situacao.h): what the judge asks of it; the whole road where it
    // cannot be read and the handler goes on.
    int estrada = kEstradaInteira;
    trap([&] { estrada = Estrada_Do_Memorial(*gBanco, n, s); });

    // The memorial's judge, each check a step of the trap: a problem is shown at once, in its own
    // box, with nothing held uncommitted behind it.
    QHash<QString, bool> vistas; // the tables whose rows were looked for, as found
    const bool incompleto = Verificar_Completude(
        *gBanco, n, s, estrada,
        [&](const QString& mensagem) { avisar(lote, mensagem); },
        [&](const std::function<void()>& passo) { trap(passo); }, &vistas, /*nomear=*/true);

    // A database that can only be read keeps the status as stored: the sweep only examines it.
    bool gravavel = true;
    trap([&] { gravavel = !gBanco || !gBanco->isOpen() || gBanco->Updatable(); });
    if (!gravavel) return;

    // Only what differs from the stored values is written: for a memorial with nothing to change
    // the file is never taken for writing, so the sweep neither waits for another program holding
    // it nor touches it.
    std::optional<Mudancas> mudancas;
    trap([&] { mudancas = mudancasDe(n, s, incompleto, vistas); });
    if (!mudancas || mudancas->vazia()) return;

    // The memorial's status and its inventory flags are written in one writer's transaction: all
    // of them or, after an error (which the handler reports and rolls back), none. Where the file
    // was only now taken for writing, what to change is read again: another program may have
    // changed it since.
    std::optional<Transacao> transacao;
    bool tomado = false;
    trap([&] {
        tomado = lote.abrir();
        gHouveErro = false;
        transacao.emplace();
    });
    if (tomado) trap([&] { mudancas = mudancasDe(n, s, incompleto); });
    QString situacao; // the status text to show once written
    trap([&] {
        if (!mudancas->situacao) return;
        gravarSituacao(*mudancas->situacao, n, s);
        situacao = *mudancas->situacao == 0 ? QStringLiteral("INCOMPLETO") : QStringLiteral("OK");
    });
    for (const auto& [coluna, tem] : mudancas->indicadores)
        trap([&] { gravarIndicador(coluna, tem, n, s); });
    trap([&] {
        if (!transacao || !transacao->aberta() || gHouveErro) return;
        transacao->commit();
        if (!situacao.isEmpty()) mostrarSituacao(situacao);
    });
    transacao.reset();
}

void Verificar_Memorial(Trap& trap, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao) {
    LoteVarredura lote;
    Verificar_Memorial(trap, lote, codigo, mostrarSituacao);
    Trap gravacao;
    gravacao([&] { lote.gravar(); });
}

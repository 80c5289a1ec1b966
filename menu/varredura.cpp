#include "menu/varredura.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

#include <optional>
#include <utility>

void LoteVarredura::abrir() {
    if (transacao_ && transacao_->open()) return;
    transacao_.reset();
    transacao_.emplace(gBanco && gBanco->isOpen() ? gBanco.get() : nullptr);
}

void LoteVarredura::gravar() {
    if (!transacao_) return;
    // The batch is closed however the commit ends; a level an error rolled back commits nothing.
    struct Fechar {
        std::optional<dao::Transaction>& t;
        ~Fechar() { t.reset(); }
    } fechar{transacao_};
    if (transacao_->open()) transacao_->commit(); // no memorial is left half-written
}

namespace {

void avisar(LoteVarredura& lote, const QString& mensagem, const QString& codigo) {
    lote.gravar(); // nothing waits uncommitted behind the box
    ui::MsgBox(mensagem + codigo, ui::vbCritical + ui::vbOKOnly, QStringLiteral("VTQ"));
}

// Sum of QCONSMMEDIA over the balance lines of a range of water resources (Null when none).
Value somaBalanco(qint32 nmuncp, double nseqnc, int acimaDe, int abaixoDe) {
    gSql = QStringLiteral("SELECT sum(QCONSMMEDIA) as total FROM AGUABALNCHIDRC where NMUNCP=? AND NSEQNC=?"
                          " and (NRECRSHIDRC>? and NRECRSHIDRC<?)");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {nmuncp, nseqnc, acimaDe, abaixoDe});
    const Value total = rs.Fields(QStringLiteral("total"));
    rs.Close();
    return total;
}

void gravarIndicador(const QString& coluna, bool tem, qint32 nmuncp, double nseqnc) {
    Executar(QStringLiteral("update EMPRSINVNT set ") + coluna +
                 QStringLiteral(" = ? where NMUNCP=? AND NSEQNC=?"),
             {tem, nmuncp, nseqnc}, dao::dbFailOnError | dao::dbSQLPassThrough);
}

void gravarSituacao(int situacao, qint32 nmuncp, double nseqnc) {
    Executar(QStringLiteral("UPDATE EMPRS SET CSITCA = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
             {situacao, nmuncp, nseqnc});
}

} // namespace

void Verificar_Memorial(Trap& trap, LoteVarredura& lote, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao) {
    qint32 n = 0;
    double s = 0;
    trap([&] {
        n = static_cast<qint32>(rt::Val(rt::Left(codigo, 3)));
        s = rt::Val(rt::Right(codigo, 6));
    });
    trap([&] { Calcular_Secoes(n, s, &gSecoes); });

    bool incompleto = false;
    auto verificar = [&](const QString& tabela, const QString& mensagem, const Value& tipo = Value()) {
        bool tem = true;
        trap([&] {
            tem = tipo.isEmpty() ? Tem_Linha(tabela, n, s)
                                 : Tem_Linha(tabela, n, s, QStringLiteral("IMATRIPRIMAPRODT"), tipo);
            if (!tem) {
                avisar(lote, mensagem, codigo);
                incompleto = true;
            }
        });
        return tem;
    };
    const int secoes = static_cast<int>(gSecoes.toLongLong());
    verificar(QStringLiteral("MATRIPRIMAPRODT"),
              QStringLiteral("Preenchimento Obrigatório da Matéria Prima para "), "M");
    verificar(QStringLiteral("MATRIPRIMAPRODT"), QStringLiteral("Preenchimento Obrigatório do Produto para "),
              "P");
    verificar(QStringLiteral("MAQNAEQUPM"), QStringLiteral("Preenchimento Obrigatório do Equipamento para "));
    verificar(QStringLiteral("RESDU"), QStringLiteral("Preenchimento Obrigatório do Resíduo para "));
    if (secoes & 1)
        verificar(QStringLiteral("COMBS"), QStringLiteral("Preenchimento Obrigatório de Combustíveis para "));
    if (secoes & 2)
        verificar(QStringLiteral("ARCHAMN"),
                  QStringLiteral("Preenchimento Obrigatório de Emissões Atmosféricas para "));
    if (secoes & 4) {
        const bool temBalanco =
            verificar(QStringLiteral("AGUABALNCHIDRC"),
                      QStringLiteral("Preenchimento Obrigatório do Balanço Hídrico para "));
        if (temBalanco) {
            trap([&] {
                // Water captured (resources 1 to 7) must equal water used (31 to 33), to the cent.
                const Value cap = somaBalanco(n, s, 0, 8);
                const Value uso = somaBalanco(n, s, 30, 34);
                if (!cap.isEmptyOrNull() && !uso.isEmptyOrNull() &&
                    rt::Round(cap.toDouble(), 2) != rt::Round(uso.toDouble(), 2)) {
                    avisar(lote,
                           QStringLiteral(
                               "No Balanço Hídrico, o Total Captado Deve ser igual a Total de Uso para "),
                           codigo);
                    incompleto = true;
                }
            });
        }
        verificar(QStringLiteral("AGUA"),
                  QStringLiteral("Preenchimento Obrigatório de Efluentes Líquidos para "));
    }
    verificar(QStringLiteral("ENTRG"), QStringLiteral("Preenchimento Obrigatório da Entrega do VTQ para "));

    // A database that can only be read keeps the status as stored: the sweep only examines it.
    bool gravavel = true;
    trap([&] { gravavel = !gBanco || !gBanco->isOpen() || gBanco->Updatable(); });
    if (!gravavel) return;

    // The memorial's status and its inventory flags are written in one writer's transaction: all
    // of them or, after an error (which the handler reports and rolls back), none.
    std::optional<Transacao> transacao;
    trap([&] {
        lote.abrir();
        gHouveErro = false;
        transacao.emplace();
    });
    QString situacao; // the status text to show once written
    if (incompleto) {
        trap([&] {
            gravarSituacao(0, n, s);
            situacao = QStringLiteral("INCOMPLETO");
        });
    } else {
        trap([&] {
            gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, {n, s});
            const Value csitca = rs.Fields(QStringLiteral("CSITCA"));
            rs.Close();
            if (!csitca.isEmptyOrNull() && csitca.toDouble() == 0) {
                gravarSituacao(1, n, s);
                situacao = QStringLiteral("OK");
            }
        });
    }

    // Inventory flags, whatever the mask and the status.
    trap([&] {
        gravarIndicador(QStringLiteral("SINVNTAR"), Tem_Linha(QStringLiteral("ARCHAMN"), n, s), n, s);
    });
    trap([&] {
        gravarIndicador(QStringLiteral("SINVNTAGUA"), Tem_Linha(QStringLiteral("AGUA"), n, s), n, s);
    });
    trap([&] {
        gravarIndicador(QStringLiteral("SINVNTRESDU"), Tem_Linha(QStringLiteral("RESDU"), n, s), n, s);
    });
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

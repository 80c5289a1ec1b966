#include "core/completude.h"

#include "core/banco.h"
#include "core/caixas.h"
#include "core/caixas_residuos.h"
#include "core/derivados.h"
#include "core/globals.h"
#include "core/referencias.h"
#include "core/situacao.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"

using vtq::Value;

QString Codigo_Memorial(qint32 nmuncp, double nseqnc) {
    return QStringLiteral("%1%2")
        .arg(qint64(nmuncp), 3, 10, QLatin1Char('0'))
        .arg(qint64(nseqnc), 6, 10, QLatin1Char('0'));
}

bool Verificar_Completude(dao::Database& banco, qint32 n, double s, int estrada,
                          const std::function<void(const QString&)>& problema,
                          const std::function<void(const std::function<void()>&)>& passo,
                          QHash<QString, bool>* vistas, bool nomear, bool caixasJulgadas) {
    const sys::IniSnapshot separadores; // every number judged with the same separators
    const auto executar = [&](const std::function<void()>& f) {
        if (passo)
            passo(f);
        else
            f();
    };
    const QString codigo = Codigo_Memorial(n, s);
    bool incompleto = false;
    const auto lacuna = [&](const QString& mensagem) {
        problema(mensagem + codigo);
        incompleto = true;
    };
    const auto verificar = [&](const QString& tabela, const QString& mensagem, const Value& tipo = Value()) {
        bool tem = true; // a check that failed does not hide the ones after it
        executar([&] {
            tem = tipo.isEmpty() ? Tem_Linha(banco, tabela, n, s)
                                 : Tem_Linha(banco, tabela, n, s, QStringLiteral("IMATRIPRIMAPRODT"), tipo);
            if (tipo.isEmpty() && vistas) vistas->insert(tabela, tem);
            if (!tem) lacuna(mensagem);
        });
        return tem;
    };
    const auto entrega = [&] {
        verificar(QStringLiteral("ENTRG"),
                  QStringLiteral("Preenchimento Obrigatório da Entrega do VTQ para "));
    };
    // The rows of the windows the road `estrada` reaches (core/situacao.h; the export writes and the
    // import takes those alone): a row its window would not take back (a box's rule, a rule over a
    // list's rows that keeps the user in the list, or the water rows' own rules) makes the memorial
    // incomplete. The rows of a window off the road are kept for when the answers ask for it
    // again, and neither judged nor exported meanwhile.
    const auto recusas = [&](int estrada) {
        const auto naEstrada = [estrada](const char* tabela) {
            return Na_Estrada(Secao_Da_Tabela(QLatin1String(tabela)), estrada);
        };
        executar([&] {
            const QStringList dasCaixas =
                caixasJulgadas ? QStringList() : caixas::Recusas_Do_Memorial(banco, n, s, estrada);
            // A row naming what no row of the memorial holds (core/referencias): of a window on
            // the road, or a row no window shows that the export would write. The import refuses
            // such a file as it judges the boxes.
            const QStringList dasReferencias =
                caixasJulgadas ? QStringList() : referencias::Recusas_Do_Memorial(banco, n, s, estrada);
            QStringList dasListas;
            for (const caixas::LinhasRecusadas& l : caixas::Linhas_Recusadas(banco, n, s))
                if (naEstrada(l.regra->tabela)) dasListas << l.recusa;
            const QStringList dosResiduos =
                naEstrada("RESDU") ? caixas::Recusas_Dos_Residuos(banco, n, s) : QStringList();
            // The sanitary sewage is sent on every road: off the water windows' road it is judged
            // as the registration derives it.
            const QStringList daAgua = naEstrada("AGUA") ? derivados::Recusas_Da_Agua(banco, n, s)
                                                         : derivados::Recusas_Do_Esgoto(banco, n, s);
            for (const QString& m : dasCaixas + dasReferencias + dosResiduos + dasListas + daAgua) {
                problema(nomear ? QStringLiteral("Memorial %1: %2").arg(codigo, m) : m);
                incompleto = true;
            }
        });
    };
    // The short road of a request naming a company situation offers no inventory window.
    if (Estrada_Curta(estrada)) {
        entrega();
        recusas(estrada);
        return incompleto;
    }
    verificar(QStringLiteral("MATRIPRIMAPRODT"),
              QStringLiteral("Preenchimento Obrigatório da Matéria Prima para "), "M");
    verificar(QStringLiteral("MATRIPRIMAPRODT"), QStringLiteral("Preenchimento Obrigatório do Produto para "),
              "P");
    verificar(QStringLiteral("MAQNAEQUPM"), QStringLiteral("Preenchimento Obrigatório do Equipamento para "));
    verificar(QStringLiteral("RESDU"), QStringLiteral("Preenchimento Obrigatório do Resíduo para "));
    if (estrada & 1)
        verificar(QStringLiteral("COMBS"), QStringLiteral("Preenchimento Obrigatório de Combustíveis para "));
    if (estrada & 2) {
        // A stack counts only with a process under it: the air list's placeholder chimney, stored
        // as an include begins, or a stack whose processes were all deleted, fills no section.
        executar([&] {
            gSql = QStringLiteral(
                "SELECT ARCHAMN.NMUNCP FROM ARCHAMN INNER JOIN AR ON AR.NMUNCP = ARCHAMN.NMUNCP AND "
                "AR.NSEQNC = ARCHAMN.NSEQNC AND AR.AINFRM = ARCHAMN.AINFRM AND "
                "AR.NCHAMNIDENT = ARCHAMN.NCHAMNIDENT WHERE ARCHAMN.NMUNCP=? AND ARCHAMN.NSEQNC=? LIMIT 1");
            dao::Recordset rs = banco.OpenRecordset(gSql, {n, s});
            const bool tem = !rs.EOF_();
            rs.Close();
            if (!tem) lacuna(QStringLiteral("Preenchimento Obrigatório de Emissões Atmosféricas para "));
        });
    }
    if (estrada & 4) {
        // A balance's own rules (captured equal to used among them) are judged with the other
        // water rows, by its window's rules (derivados::Recusas_Da_Agua).
        verificar(QStringLiteral("AGUABALNCHIDRC"),
                  QStringLiteral("Preenchimento Obrigatório do Balanço Hídrico para "));
        verificar(QStringLiteral("AGUA"),
                  QStringLiteral("Preenchimento Obrigatório de Efluentes Líquidos para "));
    }
    entrega();
    recusas(estrada);
    return incompleto;
}

QStringList Lacunas_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, bool caixasJulgadas) {
    const int estrada = Estrada_Do_Memorial(banco, nmuncp, nseqnc);
    QStringList problemas;
    Verificar_Completude(
        banco, nmuncp, nseqnc, estrada, [&](const QString& m) { problemas << m; }, {}, nullptr, false,
        caixasJulgadas);
    return problemas;
}

std::optional<int> Situacao_Verificada(const Value& guardada, bool incompleto) {
    const bool zero = !guardada.isEmptyOrNull() && guardada.toDouble() == 0;
    if (incompleto) return zero ? std::nullopt : std::optional<int>(kIncompleto);
    return zero || guardada.isEmptyOrNull() ? std::optional<int>(kCompleto) : std::nullopt;
}

std::optional<int> Gravar_Situacao_Verificada(dao::Database& banco, qint32 nmuncp, double nseqnc,
                                              bool incompleto) {
    gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = banco.OpenRecordset(gSql, {nmuncp, nseqnc});
    if (rs.EOF_()) return std::nullopt; // no company row: nothing to mark
    const std::optional<int> situacao = Situacao_Verificada(rs.Fields(QStringLiteral("CSITCA")), incompleto);
    rs.Close();
    if (!situacao) return std::nullopt;
    Escrever_Situacao(nmuncp, nseqnc, *situacao, &banco);
    return situacao;
}

QStringList Julgar_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, const IdentidadeMemorial* escolhido) {
    const QStringList lacunas = Lacunas_Memorial(banco, nmuncp, nseqnc);
    // Only a status that changes is written: a memorial found as stored takes no write lock.
    gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = banco.OpenRecordset(gSql, {nmuncp, nseqnc});
    const bool muda =
        !rs.EOF_() && Situacao_Verificada(rs.Fields(QStringLiteral("CSITCA")), !lacunas.isEmpty());
    rs.Close();
    if (muda) {
        // As any writer: a file gone is told as such, and taken back once it is in its folder again.
        Exigir_Gravavel(banco);
        dao::Transaction transacao(&banco);
        if (escolhido) Conferir_Memorial_Escolhido(banco, *escolhido, ObraMemorial::Exportacao);
        Gravar_Situacao_Verificada(banco, nmuncp, nseqnc, !lacunas.isEmpty());
        transacao.commit();
    }
    return lacunas;
}

void Avisar_Lacunas(const QStringList& lacunas) {
    for (const QString& m : lacunas)
        ui::MsgBox(m, ui::vbCritical + ui::vbOKOnly, QStringLiteral("VTQ"));
}

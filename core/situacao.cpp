#include "core/situacao.h"

#include "core/banco.h"
#include "core/completude.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"

namespace {

// Yes/no columns: an empty or Null answer counts as no.
bool sim(const Value& v) {
    return !v.isEmptyOrNull() && v.toBool();
}

} // namespace

bool Tem_Linha(const QString& tabela, qint32 nmuncp, double nseqnc, const QString& coluna,
               const Value& valor) {
    return Tem_Linha(*gBanco, tabela, nmuncp, nseqnc, coluna, valor);
}

bool Tem_Linha(dao::Database& banco, const QString& tabela, qint32 nmuncp, double nseqnc, const QString& coluna,
               const Value& valor) {
    dao::Params params = {nmuncp, nseqnc};
    gSql = QStringLiteral("SELECT NMUNCP FROM ") + tabela + QStringLiteral(" where NMUNCP=? AND NSEQNC=?");
    if (!coluna.isEmpty()) {
        gSql += QStringLiteral(" AND ") + coluna + QStringLiteral("=?");
        params << valor;
    }
    gSql += QStringLiteral(" LIMIT 1");
    dao::Recordset rs = banco.OpenRecordset(gSql, params);
    const bool tem = !rs.EOF_();
    rs.Close();
    return tem;
}

void Gravar_Situacao(qint32 nmuncp, double nseqnc, int situacao) {
    // An error rolls the status back and passes on to the caller's trap, which stops.
    gHouveErro = false;
    Transacao transacao;
    Escrever_Situacao(nmuncp, nseqnc, situacao);
    transacao.commit();
}

void Escrever_Situacao(qint32 nmuncp, double nseqnc, int situacao, dao::Database* banco) {
    const QString sql = QStringLiteral("UPDATE EMPRS SET CSITCA = ? WHERE NMUNCP = ? AND NSEQNC = ?");
    const dao::Params parametros{Value(situacao), Value(qint64(nmuncp)), Value(nseqnc)};
    if (!banco) {
        Executar(sql, parametros);
        return;
    }
    gSql = sql;
    banco->Execute(sql, parametros, dao::dbFailOnError);
}

void Gravar_Situacao_Alterada(qint32 nmuncp, double nseqnc, bool dadosMudaram) {
    if (gHouveErro) return; // the change was rolled back: nothing of it is marked
    bool incompleto = true;
    try {
        incompleto = !Lacunas_Memorial(*gBanco, nmuncp, nseqnc).isEmpty();
    } catch (const dao::DaoError& e) {
        if (e.number != dao::errNoCurrentRecord) throw;
    }
    gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {nmuncp, nseqnc});
    // No company row: the memorial is not in this file, and no change of its rows is kept.
    if (rs.EOF_()) Recusar_Gravacao(kMemorialAusente);
    const Value guardada = rs.Fields(QStringLiteral("CSITCA"));
    rs.Close();
    std::optional<int> situacao = Situacao_Verificada(guardada, incompleto);
    if (dadosMudaram) {
        const int nova = incompleto ? kIncompleto : kCompleto;
        situacao =
            !guardada.isEmptyOrNull() && guardada.toDouble() == nova ? std::nullopt : std::optional(nova);
    }
    if (!situacao) return;
    Escrever_Situacao(nmuncp, nseqnc, *situacao);
}

int Calcular_Secoes(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    gSql = QStringLiteral("SELECT * FROM EMPRSQUEST where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = banco.OpenRecordset(gSql, {nmuncp, nseqnc});
    QList<int> respondidas;
    for (int n = 1; n <= 20; ++n) {
        // A memorial without its questionnaire row fails here with "No current record.".
        if (sim(rs.Fields(QStringLiteral("SQUEST%1").arg(n, 2, 10, QLatin1Char('0'))))) respondidas << n;
    }
    rs.Close();

    int secoes = 0;
    bool combs = false, ar = false, agua = false;
    for (int n : respondidas) {
        gSql = QStringLiteral("SELECT * FROM DICNRQUEST where NQUEST=?");
        dao::Recordset q = banco.OpenRecordset(gSql, {n});
        if (q.EOF_()) continue; // a question the dictionary lacks asks for no section
        if (!combs && sim(q.Fields(QStringLiteral("SCO")))) {
            secoes += 1;
            combs = true;
        }
        if (!ar && sim(q.Fields(QStringLiteral("SAR")))) {
            secoes += 2;
            ar = true;
        }
        if (!agua && sim(q.Fields(QStringLiteral("SAG")))) {
            secoes += 4;
            agua = true;
        }
        q.Close();
    }
    return secoes;
}

namespace {

// The optional sections of the road, declared once: the bit of the mask that asks for each, the
// windows it reaches (by title, or the start of the titles shared by a window's tabs) and the tables
// those windows write. The judge, the saves' boxes, the export and the import read it alike.
struct SecaoDaEstrada {
    int bit;
    QList<QLatin1String> tabelas; // by name, or the start of the names of a table's details
    QStringList janelas;
};

const QList<SecaoDaEstrada>& secoesDaEstrada() {
    static const QList<SecaoDaEstrada> secoes = {
        {1, {QLatin1String("COMBS")}, {QStringLiteral("Combustível")}},
        {2,
         {QLatin1String("AR"), QLatin1String("ARCHAMN"), QLatin1String("ARPOLNT"), QLatin1String("ARECP")},
         {QStringLiteral("Fontes de Poluição do Ar")}},
        {4, {QLatin1String("AGUA")}, {QStringLiteral("Balanço Hídrico"), QStringLiteral("Fontes de Poluição da Água")}},
        {kSecaoInventario,
         {QLatin1String("MATRIPRIMAPRODT"), QLatin1String("MAQNAEQUPM"), QLatin1String("RESDU")},
         {QStringLiteral("Matéria Prima"), QStringLiteral("Produtos"), QStringLiteral("Máquinas e Equipamentos"),
          QStringLiteral("Resíduo")}},
    };
    return secoes;
}

} // namespace

int Secao_Da_Janela(const QString& janela) {
    for (const SecaoDaEstrada& s : secoesDaEstrada())
        for (const QString& j : s.janelas)
            if (janela.startsWith(j)) return s.bit;
    return 0;
}

int Secao_Da_Tabela(const QString& tabela) {
    const QString t = tabela.toUpper();
    for (const SecaoDaEstrada& s : secoesDaEstrada())
        for (const QLatin1String& nome : s.tabelas)
            // AR alone: ARECP and the stacks are named apart, and no other table starts so.
            if (nome == QLatin1String("AR") ? t == nome : t.startsWith(nome)) return s.bit;
    return 0;
}

bool Situacao_Nomeada(const Value& nsitca) {
    return !nsitca.isEmptyOrNull() && nsitca.toDouble() != 0;
}

int Estrada_Das_Respostas(const std::function<Value(int pergunta)>& resposta, const Value& nsitca,
                          const QHash<int, int>& secoesDasPerguntas) {
    int secoes = 0;
    for (int n = 1; n <= 20; ++n)
        if (sim(resposta(n))) secoes |= secoesDasPerguntas.value(n);
    return Estrada(secoes, Situacao_Nomeada(nsitca));
}

int Estrada_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    gSql = QStringLiteral("SELECT * FROM EMPRSQUEST where NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = banco.OpenRecordset(gSql, {nmuncp, nseqnc});
    // A memorial without its questionnaire row fails here with "No current record.".
    QHash<int, Value> respostas;
    for (int n = 1; n <= 20; ++n)
        respostas.insert(n, rs.Fields(QStringLiteral("SQUEST%1").arg(n, 2, 10, QLatin1Char('0'))));
    const Value situacao = rs.Fields(QStringLiteral("NSITCA"));
    rs.Close();
    return Estrada_Das_Respostas([&](int n) { return respostas.value(n); }, situacao, Secoes_Das_Perguntas(banco));
}

int Secoes_Da_Estrada(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    try {
        return Estrada_Do_Memorial(banco, nmuncp, nseqnc);
    } catch (const dao::DaoError& e) {
        if (e.number != dao::errNoCurrentRecord) throw;
    }
    return kEstradaInteira;
}

int Estrada_Atual() {
    return Secoes_Da_Estrada(*gBanco, gNmuncp, gNseqnc);
}

QHash<int, int> Secoes_Das_Perguntas(dao::Database& banco) {
    QHash<int, int> secoes;
    banco.ForEachRow(QStringLiteral("SELECT NQUEST, SCO, SAR, SAG FROM DICNRQUEST"), {},
                     [&](const dao::RowReader& row) {
                         const Value n = row.Field(0);
                         if (n.isEmptyOrNull()) return;
                         secoes[int(n.toLongLong())] = (sim(row.Field(1)) ? 1 : 0) | (sim(row.Field(2)) ? 2 : 0) |
                                                      (sim(row.Field(3)) ? 4 : 0);
                     });
    return secoes;
}

void Atualizar_Situacao() {
    const qint32 n = gNmuncp;
    const double s = gNseqnc;
    const bool incompleto = !Lacunas_Memorial(*gBanco, n, s).isEmpty();
    gSql = QStringLiteral("SELECT CSITCA FROM EMPRS where NMUNCP=? AND NSEQNC=?");
    dao::Recordset emprs = gBanco->OpenRecordset(gSql, {n, s});
    // Written only when it changes, so that leaving a window that changed nothing writes nothing
    // (and a database that can only be read has nothing to refuse).
    const std::optional<int> situacao =
        emprs.EOF_() ? std::nullopt : Situacao_Verificada(emprs.Fields(QStringLiteral("CSITCA")), incompleto);
    emprs.Close();
    if (situacao) Gravar_Situacao(n, s, *situacao);
}

bool Gravar_Memorial(const qint32& nmuncp, const double& nseqnc, const std::function<void()>& comandos,
                     bool hourglass, bool dadosMudaram) {
    // The memorial as the file holds it once the save's rows are in, kept if it commits.
    std::optional<IdentidadeMemorial> gravada;
    // The rows the windows show as the save leaves them, kept if it commits.
    Releitura_Linhas relidas;
    const bool gravou = Executar_Transacao(
        [&] {
            // A memorial under the same key that is not the one the windows read is never written
            // over.
            Conferir_Identidade_Memorial(*gBanco, nmuncp, nseqnc);
            // Nor what another program saved since the windows read it (a row the program keeps for
            // its own use, removed, is no save of what a window shows).
            if (dadosMudaram) Conferir_Linhas_Lidas(*gBanco);
            const long long antes = Linhas_Gravadas();
            comandos();
            if (gHouveErro) return; // told already, and rolled back
            if (Linhas_Gravadas() == antes) Recusar_Gravacao();
            Gravar_Situacao_Alterada(nmuncp, nseqnc, dadosMudaram);
            if (!gHouveErro) gravada = Identidade_Memorial(*gBanco, nmuncp, nseqnc);
            if (!gHouveErro) relidas = Reler_Linhas_Lidas(*gBanco);
        },
        hourglass);
    if (gravou) Guardar_Identidade_Memorial(gravada);
    if (gravou) Adotar_Linhas_Lidas(relidas);
    return gravou;
}

#include "core/referencias.h"

#include "core/caixas.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

using vtq::Value;

namespace referencias {

namespace {

// The code a value names, when it is a whole number (a text of one, as a window's box holds it).
std::optional<qint64> codigoDe(const Value& v) {
    if (v.isEmptyOrNull()) return std::nullopt;
    bool ok = v.isNumeric();
    double d = ok ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
    if (!ok || d != double(qint64(d))) return std::nullopt;
    return qint64(d);
}

bool mesmaTabela(const char* a, const QString& b) {
    return b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
}

// The deleted row as its delete's refusal names it.
QString este(const QString& tabela, const Chave& chave) {
    if (mesmaTabela("MATRIPRIMAPRODT", tabela)) {
        for (const auto& [coluna, valor] : chave)
            if (qstricmp(coluna, "IMATRIPRIMAPRODT") == 0 && valor.toString() == QLatin1String("P"))
                return QStringLiteral("Este produto é usado");
        return QStringLiteral("Esta matéria-prima é usada");
    }
    if (mesmaTabela("MAQNAEQUPM", tabela)) return QStringLiteral("Este equipamento é usado");
    return QStringLiteral("Este item é usado");
}

// A row of a recordset by column name, for caixas::Linha.
derivados::Campo campoDe(const dao::Recordset& rs) {
    return [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
}

// Every code of a kind, the dictionary's and the user's own.
constexpr proprios::Faixa todos(const proprios::Faixa& f) {
    return {0, f.maximo, f.maximo};
}

// The naming row as the words say it: "o processo 10101/1 da chaminé 1", "um registro de ruído".
QString quemNomeia(const Referencia& r, const derivados::Campo& linha) {
    if (r.oculta) return QStringLiteral("um ") + QString::fromUtf8(r.singular);
    return QStringLiteral("o ") + caixas::Linha(QLatin1String(r.tabela), linha);
}

// What the naming row names: the row by its key ("o equipamento 101001/2", "a matéria-prima
// 99990001"), or its role and code where the code alone is named ("como fonte o código 999001").
QString nomeado(const Referencia& r, const derivados::Campo& linha) {
    if (!r.tambem) {
        const std::optional<qint64> c = codigoDe(linha(r.coluna));
        return QStringLiteral("como %1 o código %2")
            .arg(QString::fromUtf8(r.papel), c ? QString::number(*c) : rt::Str(linha(r.coluna)).trimmed());
    }
    // The named row's key columns are the naming row's of the same names.
    const QString l = caixas::Linha(QLatin1String(r.referida), linha);
    return (l.startsWith(QStringLiteral("matéria")) ? QStringLiteral("a ") : QStringLiteral("o ")) + l;
}

const caixas::Caixa& caixaDe(const Referencia& r) {
    const caixas::Caixa* c = caixas::Da_Coluna(QLatin1String(r.tabela), QLatin1String(r.coluna));
    Q_ASSERT(c); // every naming column is a box its window declares
    return *c;
}

} // namespace

const QList<Referencia>& Todas() {
    // An air process's source and material, picked from the memorial's machines and its raw
    // materials and products (beside the dictionaries'). Then the rows no window shows, which name
    // a row whatever its code: the storage of a raw material or product (carried by the transfer
    // file), the noise rows of a machine's item and their control equipment, and the launch place
    // of a discharge (the last three kept from older databases, carried by no file).
    static const QList<Referencia> todas = {
        {"AR", "CFONTE", proprios::kMaquinas, "MAQNAEQUPM", "CFONTE", "fonte", "processos",
         "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código %1)"},
        {"AR", "CMATRIPRIMA", proprios::kMateriais, "MATRIPRIMAPRODT", "CMATRIPRIMA", "material", "processos",
         "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código %1)"},
        {"MATRIPRIMAPRODTESTCG", "CMATRIPRIMA", todos(proprios::kMateriais), "MATRIPRIMAPRODT", "CMATRIPRIMA",
         "item", "registros de estocagem", nullptr, "IMATRIPRIMAPRODT", true, "registro de estocagem"},
        {"RUIDO", "CFONTE", todos(proprios::kMaquinas), "MAQNAEQUPM", "CFONTE", "fonte", "registros de ruído",
         nullptr, "NFONTEIDENT", true, "registro de ruído", false},
        {"RUIDOECP", "CFONTE", todos(proprios::kMaquinas), "MAQNAEQUPM", "CFONTE", "fonte",
         "registros de controle de ruído", nullptr, "NFONTEIDENT", true, "registro de controle de ruído", false},
        {"AGUALOCALLANCM", "NPROCS", todos(proprios::kDespejos), "AGUA", "NPROCS", "despejo",
         "registros de local de lançamento", nullptr, "NPROCSIDENT", true, "registro de local de lançamento",
         false},
    };
    return todas;
}

const Referencia* Da_Coluna(const QString& tabela, const QString& coluna) {
    for (const Referencia& r : Todas())
        if (mesmaTabela(r.tabela, tabela) && mesmaTabela(r.coluna, coluna)) return &r;
    return nullptr;
}

std::optional<QString> Codigo_Recusado(dao::Database& banco, const Referencia& r, const Value& codigo,
                                       qint32 nmuncp, double nseqnc) {
    const std::optional<qint64> c = codigoDe(codigo);
    if (!c || !r.faixa.contem(double(*c))) return std::nullopt;
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT 1 FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ? LIMIT 1")
            .arg(QLatin1String(r.referida), QLatin1String(r.colunaReferida)),
        {Value(qint64(nmuncp)), Value(nseqnc), Value(*c)}, dao::dbOpenSnapshot);
    const bool tem = !rs.EOF_();
    rs.Close();
    if (tem) return std::nullopt;
    return QString::fromUtf8(r.mNaoCadastrado).arg(*c);
}

QString Recusa(const Referencia& r, const derivados::Campo& linha) {
    // No window shows the row: its table and what it names.
    if (r.oculta) {
        const QString quem = quemNomeia(r, linha);
        return QStringLiteral("%1 deste memorial (tabela %2, que nenhuma janela mostra) nomeia %3, que o memorial "
                              "não tem.")
            .arg(quem.left(1).toUpper() + quem.mid(1), QLatin1String(r.tabela), nomeado(r, linha));
    }
    const std::optional<qint64> c = codigoDe(linha(r.coluna));
    const QString motivo = QString::fromUtf8(r.mNaoCadastrado).arg(c ? QString::number(*c) : QString());
    return caixas::Recusa(caixaDe(r), caixas::Linha(QLatin1String(r.tabela), linha), motivo);
}

QString Recusa_Do_Arquivo(const Referencia& r, const derivados::Campo& linha) {
    return QStringLiteral("No arquivo, %1 (tabela %2) nomeia %3, que o arquivo não traz (tabela %4).")
        .arg(quemNomeia(r, linha), QLatin1String(r.tabela), nomeado(r, linha), QLatin1String(r.referida));
}

QStringList Recusas_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, int secoes) {
    QStringList recusas;
    for (const Referencia& r : Todas()) {
        // A window off the road is judged when the road reaches it; a row no window shows that the
        // file carries always.
        if (r.oculta ? !r.exportada : !Na_Estrada(Secao_Da_Tabela(QLatin1String(r.tabela)), secoes)) continue;
        // The naming rows whose named row no row of their memorial is.
        const QString tambem = r.tambem ? QStringLiteral(" AND H.%1 = N.%1").arg(QLatin1String(r.tambem)) : QString();
        const QString sql =
            QStringLiteral("SELECT * FROM %1 N WHERE N.NMUNCP = ? AND N.NSEQNC = ? AND %2 AND NOT EXISTS "
                           "(SELECT 1 FROM %3 H WHERE H.NMUNCP = N.NMUNCP AND H.NSEQNC = N.NSEQNC AND "
                           "H.%4 = N.%5%6) ORDER BY N.rowid")
                .arg(QLatin1String(r.tabela), r.faixa.sql(QStringLiteral("N.") + QLatin1String(r.coluna)),
                     QLatin1String(r.referida), QLatin1String(r.colunaReferida), QLatin1String(r.coluna), tambem);
        dao::Recordset rs =
            banco.OpenRecordset(sql, {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
        const derivados::Campo campo = campoDe(rs);
        for (; !rs.EOF_(); rs.MoveNext())
            recusas << Recusa(r, campo);
        rs.Close();
    }
    return recusas;
}

namespace {

// The rows of the reference's table that name the row `chave` of `tabela` of memorial (nmuncp,
// nseqnc) and would be left naming what no row of the memorial holds once it is gone: the
// condition after "WHERE" and its parameters. Nothing when none can be (a code the reference does
// not ask the memorial to hold, or another row of the memorial keeps the key held).
struct Nomeadores {
    QString onde;
    dao::Params params;
};
std::optional<Nomeadores> nomeadores(dao::Database& banco, const Referencia& r, const QString& tabela,
                                     qint32 nmuncp, double nseqnc, const Chave& chave) {
    std::optional<qint64> codigo;
    std::optional<Value> tambem;
    for (const auto& [coluna, valor] : chave) {
        if (qstricmp(coluna, r.colunaReferida) == 0) codigo = codigoDe(valor);
        if (r.tambem && qstricmp(coluna, r.tambem) == 0) tambem = valor;
    }
    if (!codigo || !r.faixa.contem(double(*codigo))) return std::nullopt;
    if (r.tambem && !tambem) return std::nullopt;
    Nomeadores n{QStringLiteral("NMUNCP = ? AND NSEQNC = ? AND %1 = ?").arg(QLatin1String(r.coluna)),
                 {Value(qint64(nmuncp)), Value(nseqnc), Value(*codigo)}};
    QString mesmo = QStringLiteral("NMUNCP = ? AND NSEQNC = ? AND %1 = ?").arg(QLatin1String(r.colunaReferida));
    if (r.tambem) {
        n.onde += QStringLiteral(" AND %1 = ?").arg(QLatin1String(r.tambem));
        n.params << *tambem;
        mesmo += QStringLiteral(" AND %1 = ?").arg(QLatin1String(r.tambem));
    }
    // Another row of the memorial holding the code keeps it named.
    QStringList outra;
    dao::Params p = n.params;
    for (const auto& [coluna, valor] : chave) {
        outra << QStringLiteral("%1 = ?").arg(QLatin1String(coluna));
        p << valor;
    }
    dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND NOT (%3) LIMIT 1")
                                                .arg(tabela, mesmo, outra.join(QStringLiteral(" AND "))),
                                            p, dao::dbOpenSnapshot);
    const bool mantido = !rs.EOF_();
    rs.Close();
    if (mantido) return std::nullopt;
    return n;
}

// "1 registro de estocagem", "2 registros de estocagem".
QString quantos(const Referencia& r, long n) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? r.singular : r.plural));
}

} // namespace

std::optional<QString> Exclusao_Recusada(dao::Database& banco, const QString& tabela, qint32 nmuncp,
                                         double nseqnc, const Chave& chave) {
    QStringList partes;
    std::optional<int> secoes; // the memorial's road, read once a reference is met
    for (const Referencia& r : Todas()) {
        // Rows no window shows go with the row they name (Excluir_Nomeado).
        if (r.oculta || !mesmaTabela(r.referida, tabela)) continue;
        if (!secoes) secoes = Secoes_Da_Estrada(banco, nmuncp, nseqnc);
        if (!Na_Estrada(Secao_Da_Tabela(QLatin1String(r.tabela)), *secoes)) continue;
        const std::optional<Nomeadores> n = nomeadores(banco, r, tabela, nmuncp, nseqnc, chave);
        if (!n) continue;
        // The rows that name it.
        QStringList linhas;
        dao::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(QLatin1String(r.tabela), n->onde),
            n->params, dao::dbOpenSnapshot);
        const derivados::Campo campo = campoDe(rs);
        for (; !rs.EOF_(); rs.MoveNext())
            linhas << caixas::Linha(QLatin1String(r.tabela), campo);
        rs.Close();
        if (linhas.isEmpty()) continue;
        const QString janela = QString::fromUtf8(caixaDe(r).janela);
        const QString papel = QString::fromUtf8(r.papel);
        if (linhas.size() == 1) {
            partes << QStringLiteral("%1 como %2 do %3, na janela \"%4\". Exclua esse %5 antes.")
                          .arg(este(tabela, chave), papel, linhas.first(), janela,
                               QString::fromUtf8(r.plural).chopped(1));
        } else {
            const QString ultima = linhas.takeLast();
            partes << QStringLiteral("%1 como %2 de %3 %4, na janela \"%5\": %6 e %7. Exclua esses %4 "
                                     "antes.")
                          .arg(este(tabela, chave), papel)
                          .arg(linhas.size() + 1)
                          .arg(QString::fromUtf8(r.plural), janela, linhas.join(QStringLiteral(", ")), ultima);
        }
    }
    if (partes.isEmpty()) return std::nullopt;
    return partes.join(QLatin1Char('\n'));
}

bool Exclusao_Permitida(const QString& tabela, const Chave& chave, const QString& titulo) {
    const std::optional<QString> recusa = Exclusao_Recusada(*gBanco, tabela, gNmuncp, gNseqnc, chave);
    if (!recusa) return true;
    ui::MsgBox(*recusa, ui::vbCritical + ui::vbOKOnly, titulo);
    return false;
}

QString Excluir_Ocultos(const QString& tabela, qint32 nmuncp, double nseqnc, const Chave& chave) {
    QStringList levados;
    long total = 0;
    for (const Referencia& r : Todas()) {
        if (!r.oculta || !mesmaTabela(r.referida, tabela)) continue;
        const std::optional<Nomeadores> n = nomeadores(*gBanco, r, tabela, nmuncp, nseqnc, chave);
        if (!n) continue;
        const long linhas =
            Executar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(r.tabela), n->onde), n->params);
        if (linhas <= 0) continue;
        levados << quantos(r, linhas);
        total += linhas;
    }
    if (levados.isEmpty()) return QString();
    const QString ultimo = levados.takeLast();
    const QString lista =
        levados.isEmpty() ? ultimo : levados.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
    return total == 1 ? QStringLiteral(". Também foi excluído %1 deste item.").arg(lista)
                      : QStringLiteral(". Também foram excluídos %1 deste item.").arg(lista);
}

std::optional<QString> Excluir_Nomeado(const QString& tabela, const Chave& chave, const QString& titulo) {
    const qint32 nmuncp = gNmuncp;
    const double nseqnc = gNseqnc;
    QString levados;
    const bool gravado = Gravar_Memorial(nmuncp, nseqnc, [&] {
        // Judged on the file this transaction writes, as it is now.
        if (const std::optional<QString> recusa = Exclusao_Recusada(*gBanco, tabela, nmuncp, nseqnc, chave))
            Recusar_Gravacao(*recusa, ui::vbCritical + ui::vbOKOnly, titulo);
        levados = Excluir_Ocultos(tabela, nmuncp, nseqnc, chave);
        QStringList onde{QStringLiteral("NMUNCP = ?"), QStringLiteral("NSEQNC = ?")};
        dao::Params p{Value(qint64(nmuncp)), Value(nseqnc)};
        for (const auto& [coluna, valor] : chave) {
            onde << QStringLiteral("%1 = ?").arg(QLatin1String(coluna));
            p << valor;
        }
        Executar_Exigido(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, onde.join(QStringLiteral(" AND "))),
                         p);
    });
    if (!gravado) return std::nullopt;
    return QStringLiteral("Excluído com Sucesso") + levados;
}

Consulta Codigos_Em_Uso(const QString& tabela, const QString& coluna) {
    const auto ramo = [](const QString& t, const QString& c) {
        return QStringLiteral("SELECT %2 AS CODIGO FROM %1 WHERE %2 > ? AND %2 <= ?").arg(t, c);
    };
    Consulta q{ramo(tabela, coluna), 1};
    for (const Referencia& r : Todas())
        if (mesmaTabela(r.referida, tabela) && mesmaTabela(r.colunaReferida, coluna)) {
            q.sql += QStringLiteral(" UNION ALL ") + ramo(QLatin1String(r.tabela), QLatin1String(r.coluna));
            ++q.ramos;
        }
    return q;
}

} // namespace referencias

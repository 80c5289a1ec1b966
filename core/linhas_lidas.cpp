#include "core/linhas_lidas.h"

#include "core/errors.h"
#include "core/globals.h"
#include "platform/form.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

using Linhas = QList<QList<vtq::Value>>;

struct Guardada {
    quint64 id = 0;
    QPointer<const QObject> janela;
    QString tabela;
    Chave_Linha chave; // the memorial's key first
    QStringList colunas;
    Linhas linhas;
};

std::vector<Guardada>& guardadas() {
    static std::vector<Guardada> g;
    return g;
}

quint64 proximoId = 1;

// Whether the window that kept the rows still shows them (neither unloaded nor destroyed).
bool viva(const Guardada& g) {
    return g.janela && !ui::Form::wasUnloaded(g.janela.data());
}

void descartarMortas() {
    std::erase_if(guardadas(), [](const Guardada& g) { return !viva(g); });
}

// The rows as `banco` holds them, in an order of their own: two readings of the same rows compare
// equal whatever order the file gives them in.
Linhas ler(dao::Database& banco, const Guardada& g) {
    QStringList onde;
    dao::Params params;
    for (const auto& [coluna, valor] : g.chave) {
        onde << coluna + QStringLiteral(" = ?");
        params << valor;
    }
    // Table and column names come from the program's own code, never from the user or the file.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(g.colunas.join(QStringLiteral(", ")), g.tabela, onde.join(QStringLiteral(" AND ")));
    QList<std::pair<QString, QList<vtq::Value>>> lidas;
    banco.ForEachRow(sql, params, [&](const dao::RowReader& row) {
        QList<vtq::Value> v;
        QString ordem;
        for (int i = 0; i < g.colunas.size(); ++i) {
            v << row.Field(i);
            ordem += v.last().toString() + QChar(0x1F);
        }
        lidas.append({ordem, v});
    });
    std::sort(lidas.begin(), lidas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Linhas linhas;
    for (auto& l : lidas)
        linhas << std::move(l.second);
    return linhas;
}

} // namespace

void Guardar_Linha_Lida(const QObject* janela, const QString& tabela, const Chave_Linha& chave,
                        const QStringList& colunas) {
    descartarMortas();
    Guardada g;
    g.janela = janela;
    g.tabela = tabela;
    g.chave = Chave_Linha{{QStringLiteral("NMUNCP"), vtq::Value(qint64(gNmuncp))},
                          {QStringLiteral("NSEQNC"), vtq::Value(gNseqnc)}} +
              chave;
    g.colunas = colunas;
    auto& todas = guardadas();
    std::erase_if(todas, [&](const Guardada& o) { return o.janela == janela && o.tabela == tabela && o.chave == g.chave; });
    // A file that cannot be read now keeps nothing: the window's own read has told why.
    try {
        g.linhas = ler(*gBanco, g);
    } catch (const dao::DaoError&) {
        return;
    }
    g.id = proximoId++;
    todas.push_back(std::move(g));
}

void Conferir_Linhas_Lidas(dao::Database& banco) {
    descartarMortas();
    for (const Guardada& g : guardadas()) {
        const Linhas noArquivo = ler(banco, g);
        if (noArquivo == g.linhas) continue;
        if (noArquivo.isEmpty()) Recusar_Gravacao();
        Recusar_Gravacao(kRegistroAlterado);
    }
}

Releitura_Linhas Reler_Linhas_Lidas(dao::Database& banco) {
    descartarMortas();
    Releitura_Linhas r;
    for (const Guardada& g : guardadas())
        r.linhas.append({g.id, ler(banco, g)});
    return r;
}

void Adotar_Linhas_Lidas(const Releitura_Linhas& releitura) {
    for (const auto& [id, linhas] : releitura.linhas)
        for (Guardada& g : guardadas())
            if (g.id == id) g.linhas = linhas;
}

void Retomar_Linhas_Lidas(dao::Database& banco) {
    descartarMortas();
    for (Guardada& g : guardadas()) {
        try {
            g.linhas = ler(banco, g);
        } catch (const dao::DaoError&) {
            // Kept as read: a file that cannot be read now is told by the work that reads it.
        }
    }
}

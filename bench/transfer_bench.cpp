// Transfer files on a database of 1 000 memorials: the export list, the export of a memorial of
// 10 000 item rows (and the longest it keeps the windows without events, run as the menu runs it),
// and the import of its file (checks, clearing, inserts) next to SQLite alone
// inserting the same rows from prepared statements in one transaction.
#include "bench/pasta_memoriais.h"
#include "bench/pausas.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "transfer/exportacao.h"
#include "transfer/frmImportacao.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>

namespace {

using bench::kItens;
constexpr int kNmuncp = bench::kNmuncpGrande, kNseqnc = bench::kNseqncGrande;

// Adds the full-size memorial with `itens` items (bench::memorialGrande) to the folder's database,
// in one transaction.
void memorialGrande(const QString& pasta, int itens = kItens, int descricao = 0) {
    auto banco = dao::Database::Open(QDir(pasta).filePath(QStringLiteral("VTQ.MDB")));
    testsupport::Memoriais db(banco);
    dao::DBEngine().BeginTrans();
    bench::memorialGrande(db, itens, descricao);
    dao::DBEngine().CommitTrans();
    banco->Close();
}

// The memory the process holds now and the most it held since the last reset, in kB.
qint64 memoria(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new measure of the most memory held: the kernel's high-water mark set back to now.
bool zerarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The same rows through the SQLite library alone: one prepared insert per table, one transaction.
void inserirSqlite(const QString& caminho, const transfer::ArquivoLido& a, const transfer::Definicoes& defs) {
    sqlite3* db = nullptr;
    sqlite3_open(caminho.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const transfer::Secao& s : a.secoes) {
        const dao::TableDef& def = defs[s.tabela];
        QStringList cols, marcas;
        for (const dao::FieldDef& f : def.fields) {
            cols << f.name;
            marcas << QStringLiteral("?");
        }
        const QByteArray sql =
            (QStringLiteral("INSERT INTO ") + s.tabela + QLatin1Char('(') + cols.join(',') +
             QStringLiteral(") VALUES (") + marcas.join(',') + QLatin1Char(')'))
                .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (const QList<vtq::Value>& linha : s.linhas) {
            for (int i = 0; i < linha.size(); ++i) {
                const vtq::Value& v = linha[i];
                switch (v.kind()) {
                case vtq::Value::Kind::Integer:
                case vtq::Value::Kind::Boolean:
                    sqlite3_bind_int64(st, i + 1, v.rawInt());
                    break;
                case vtq::Value::Kind::Double:
                case vtq::Value::Kind::Currency:
                    sqlite3_bind_double(st, i + 1, v.rawDouble());
                    break;
                case vtq::Value::Kind::Text: {
                    const QByteArray t = v.rawText().toUtf8();
                    sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case vtq::Value::Kind::Date: {
                    const QByteArray t = v.rawDate().date().toString(Qt::ISODate).toUtf8();
                    sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default:
                    sqlite3_bind_null(st, i + 1);
                }
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

// "Geração do Disquete": the export list of the 1 000 memorials.
static void BM_ExportList(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    F1_TelaPrincipal* menu = bench::abrirMenu();
    for (auto _ : state) {
        menu->Label12_Click();
        state.PauseTiming();
        if (menu->fgrVTQ->Rows() != bench::kMemoriais + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(menu->fgrVTQ->Rows()));
            break;
        }
        menu->Command4_Click();
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_ExportList)->Unit(benchmark::kMillisecond);

// The large memorial in `pasta`, chosen for "Geração do Disquete" as its list chooses it.
static void memorialParaExportar(const QString& pasta) {
    memorialGrande(pasta);
    gNmuncpExp = QString::number(kNmuncp);
    gNseqncExp = QString::number(kNseqnc);
    gDrazaosocilExp = QStringLiteral("Grande Indústria S/A");
    gVersao = QStringLiteral("1.5");
}

// "Exportar" of a memorial with 10 000 item rows among the 1 000: file written, status set.
static void BM_ExportMemorial(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    QTemporaryDir destino;
    memorialParaExportar(pasta.path());
    if (!bench::memorialAceito(state, pasta.path(), kNmuncp, kNseqnc)) return;
    for (auto _ : state) {
        if (!transfer::Exportar_Dados(destino.path(), nullptr, {}) ||
            respostas.ultima != QStringLiteral("Exportação Concluída.")) {
            bench::parar(state, QStringLiteral("exportação não concluída: ") + respostas.vistas());
            break;
        }
    }
    state.counters["rows"] = double(kItens);
    resetGlobals();
}
BENCHMARK(BM_ExportMemorial)->Unit(benchmark::kMillisecond);

// The same export as "Geração do Disquete" runs it, as long work that lets the events in while it
// makes the file. "pausa_max_ms" is the longest stretch without events (the worst of the
// iterations): how long the window manager's ping may wait for its answer.
static void BM_ExportMemorialEvents(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    QTemporaryDir destino;
    memorialParaExportar(pasta.path());
    if (!bench::memorialAceito(state, pasta.path(), kNmuncp, kNseqnc)) return;
    bench::Pausas pausas;
    for (auto _ : state) {
        pausas.iniciar();
        bool exportado = false;
        {
            ui::BusyWork trabalho;
            exportado = transfer::Exportar_Dados(destino.path(), nullptr, {}, &trabalho);
        }
        pausas.terminar();
        if (!exportado || respostas.ultima != QStringLiteral("Exportação Concluída.")) {
            bench::parar(state, QStringLiteral("exportação não concluída: ") + respostas.vistas());
            break;
        }
    }
    state.counters["pausa_max_ms"] = pausas.maiorMs();
    state.counters["passagens"] = benchmark::Counter(pausas.passagens, benchmark::Counter::kAvgIterations);
    resetGlobals();
}
BENCHMARK(BM_ExportMemorialEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Importar" of that memorial's file into a database of 1 000 memorials: every check, the
// clearing and the inserts. "sqlite_ms" is SQLite alone inserting the same rows from prepared
// statements in one transaction into the same database; "ratio" the import's time over it.
static void BM_ImportMemorial(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    respostas.simNao = ui::vbYes;
    memorialGrande(pasta.path());
    if (!bench::memorialAceito(state, pasta.path(), kNmuncp, kNseqnc)) return;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB"));
    QTemporaryDir trabalho;
    const QString copia = trabalho.filePath(QStringLiteral("copia.MDB"));
    QFile::copy(base, copia);
    QTemporaryDir arquivos;
    {
        auto banco = dao::Database::Open(base);
        QFile f(QDir(arquivos.path()).filePath(QStringLiteral("VTQ_1_5_Grande_9001.TXT")));
        f.open(QIODevice::WriteOnly);
        f.write(transfer::Conteudo_Arquivo(*banco, kNmuncp, kNseqnc));
        banco->Execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP = ?"), {kNmuncp}, dao::dbFailOnError);
        banco->Close();
    }
    // The baseline's rows, read once.
    QFile f(QDir(arquivos.path()).filePath(QStringLiteral("VTQ_1_5_Grande_9001.TXT")));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    transfer::Definicoes defs;
    transfer::ArquivoLido lido;
    {
        auto banco = dao::Database::Open(base);
        defs = transfer::definicoesImportacao(*banco);
        lido = transfer::lerArquivo(bytes, defs);
        banco->Close();
    }
    QFile::remove(copia);
    QFile::copy(base, copia);

    registerAllForms();
    double importacao = 0, sqlite = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(base);
        QFile::copy(copia, base);
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        dialogo->Receber_Pasta(arquivos.path(), {QStringLiteral("VTQ_1_5_Grande_9001.TXT")});
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        dialogo->cmdImprt_Click();
        importacao += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (dialogo->txtTotalLidos->Text() != QLatin1String("1") ||
            !respostas.todas.contains(QStringLiteral("Importação Concluída"))) {
            bench::parar(state, QStringLiteral("não importado: ") + respostas.vistas());
            break;
        }
        respostas.vistas();
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        QFile::remove(base);
        QFile::copy(copia, base);
        t.start();
        inserirSqlite(base, lido, defs);
        sqlite += t.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    const double n = std::max(1.0, double(state.iterations()));
    state.counters["import_ms"] = importacao / n;
    state.counters["sqlite_ms"] = sqlite / n;
    state.counters["ratio"] = sqlite > 0 ? importacao / sqlite : 0;
    state.counters["rows"] = double(lido.linhas);
    bench::encerrar();
}
BENCHMARK(BM_ImportMemorial)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Importar" of a folder of transfer files of nearly 8 MB each (the most one may weigh), one
// memorial each under its own municipality: the run reads, checks and inserts one file at a time,
// so the memory it needs is one file's, whatever the folder holds. "pico_MB" is the most memory the
// process held during the run over what it held before it (the kernel's high-water mark, set back
// as the run begins); "arquivo_MB" the size of each file.
static void BM_ImportFolderMemory(benchmark::State& state) {
    const int arquivos = int(state.range(0));
    // The question dictionary of the memorials, and their municipalities with their postcodes.
    bench::PastaPrograma pasta([arquivos](testsupport::Memoriais& db) {
        bench::perguntas(db);
        for (int m = kNmuncp; m < kNmuncp + arquivos; ++m) {
            db.exec(QStringLiteral("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (?, ?)"),
                    {m, QStringLiteral("CIDADE %1").arg(m)});
            db.exec(QStringLiteral("INSERT INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (?, '070**', 1)"), {m});
        }
    });
    bench::Respostas respostas;
    respostas.simNao = ui::vbYes;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB"));
    QTemporaryDir trabalho;
    const QString vazio = trabalho.filePath(QStringLiteral("vazio.MDB"));
    QFile::copy(base, vazio);

    // One memorial's file of nearly 8 MB: its rows measured once, then made as many as fit.
    const auto exportar = [&](int itens) {
        QFile::remove(base);
        QFile::copy(vazio, base);
        memorialGrande(pasta.path(), itens, 90);
        auto banco = dao::Database::Open(base);
        QByteArray bytes = transfer::Conteudo_Arquivo(*banco, kNmuncp, kNseqnc);
        banco->Close();
        return bytes;
    };
    const qint64 mil = exportar(1000).size();
    // The memorial as every file carries it, but for the number of its items.
    if (!bench::memorialAceito(state, pasta.path(), kNmuncp, kNseqnc)) return;
    const qint64 tresMil = exportar(3000).size();
    const qint64 porItem = (tresMil - mil) / 2000 + 1, fixo = mil - 1000 * porItem;
    const QByteArray arquivo = exportar(int((transfer::kLimiteArquivo - 128 * 1024 - fixo) / porItem));
    if (arquivo.size() > transfer::kLimiteArquivo) {
        bench::parar(state, QStringLiteral("arquivo grande demais: %1 bytes").arg(arquivo.size()));
        return;
    }

    // The same memorial under other municipalities: each row line's first value is its municipality.
    QTemporaryDir dir;
    QStringList nomes;
    for (int i = 0; i < arquivos; ++i) {
        QByteArray bytes = arquivo;
        bytes.replace(QByteArray("\r\n") + QByteArray::number(kNmuncp) + "\xac",
                      QByteArray("\r\n") + QByteArray::number(kNmuncp + i) + "\xac");
        const QString nome = QStringLiteral("VTQ_1_5_Grande_%1.TXT").arg(i, 2, 10, QLatin1Char('0'));
        QFile f(QDir(dir.path()).filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        nomes << nome;
    }
    QFile::remove(base);
    QFile::copy(vazio, base);
    const QString copia = trabalho.filePath(QStringLiteral("copia.MDB"));
    QFile::copy(base, copia);

    registerAllForms();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(base);
        QFile::copy(copia, base);
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        dialogo->Receber_Pasta(dir.path(), nomes);
        malloc_trim(0);
        const qint64 antes = memoria("VmRSS:");
        if (!zerarPico()) {
            bench::parar(state, QStringLiteral("the high-water mark cannot be set back"));
            break;
        }
        state.ResumeTiming();
        dialogo->cmdImprt_Click();
        state.PauseTiming();
        pico = std::max(pico, double(memoria("VmHWM:") - antes) / 1024);
        if (dialogo->txtTotalLidos->Text() != QString::number(arquivos)) {
            bench::parar(state, QStringLiteral("não importado: ") + dialogo->txtTotalLidos->Text() +
                                    QStringLiteral(" de %1 | ").arg(arquivos) + respostas.vistas());
            break;
        }
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
    state.counters["arquivo_MB"] = double(arquivo.size()) / (1 << 20);
    state.counters["arquivos"] = arquivos;
    bench::encerrar();
}
BENCHMARK(BM_ImportFolderMemory)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

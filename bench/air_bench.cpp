// The air-source windows on a database of 1 000 memorials the program takes whole and
// dictionaries of 5 000 processes, sources and materials: loading the list of a memorial with 200 processes, opening
// the entry window to include a process, a keyword search, deleting a process.
#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "bench/pasta_memoriais.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
using bench::Respostas;
constexpr int kDicionario = 5000;
// Counts the process memorial 1/1 already has, so preencher adds 199 and a full list shows 201
// rows, row 0 not being a process.
constexpr int kProcessos = 200;
// Part of the memorial's key: the inserts bind it and abrirPrograma puts it in gAinfrm, so the
// windows look for the same rows that were filled in.
const QDate kData(2024, 3, 15);

// The 1 000 memorials the program takes whole, and dictionaries of 5 000 processes, sources and
// materials besides the template's; memorial 1/1 holds 200 processes under its chimney (its own,
// and 199 more), each with its control equipment.
struct Pasta : bench::Pasta {
    // preencher is static because it is handed to the base constructor, before this object's own
    // part exists.
    Pasta() : bench::Pasta(preencher) {}
    static void preencher(testsupport::Memoriais& db) {
        for (int i = 1; i <= kDicionario; ++i) {
            // Multiplying by 7919 scatters the descriptions, so their order differs from the order
            // of the codes: 1 gives 07919, 2 gives 15838 and 13 gives 02947. The factor shares no
            // divisor with 100000, so no two of the 5 000 numbers are equal.
            const QString d =
                QStringLiteral("Descrição %1 de teste").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("INSERT INTO DICNRPROCS (NPROCS, DPROCS, DPROCSRESMD) VALUES (?,?,?)"),
                    {i, QStringLiteral("Processo ") + d, d.left(40)});
            db.exec(QStringLiteral(
                        "INSERT INTO DICNRFONTE (CFONTE, DFONTE, DFONTERESMD, SFONTE) VALUES (?,?,?,'E')"),
                    {i, QStringLiteral("Fonte ") + d, d.left(40)});
            // Material codes run 11, 21, 31 and so on; the AR rows below use the same formula.
            db.exec(QStringLiteral("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA, DMATRIPRIMARESMD) "
                                   "VALUES (?,?,?)"),
                    {i * 10 + 1, QStringLiteral("Material ") + d, d.left(40)});
            // OR IGNORE keeps an equipment code that is already in the table instead of failing on
            // the duplicate.
            if (i <= 200)
                db.exec(QStringLiteral("INSERT OR IGNORE INTO DICNRECP (NECP, DECP, DECPRESMD) VALUES (?,?,?)"),
                        {i, QStringLiteral("Equipamento ") + d, d.left(40)});
        }
        // Process p takes source p and material p * 10 + 1, codes the loop above has put in the
        // dictionaries: process 7 has source 7 and material 71.
        for (int p = 1; p < kProcessos; ++p) {
            db.exec(QStringLiteral("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, "
                                   "CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, "
                                   "NCHAMNIDENT) VALUES (1,1,?,?,1,?,1.5,1001,1,8,250,?,10,2103,1)"),
                    {kData, p, p, p * 10 + 1});
            for (int e = 1; e <= 2; ++e)
                db.exec(QStringLiteral(
                            "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, "
                            "NSEQNCECP, QECP) VALUES (1,1,?,?,1,?,?,?,1)"),
                        {kData, p, p, e, e});
        }
    }
};

// Opens the program as the other benches do, then selects memorial 1/1 through the three globals
// that make up its key.
void abrirPrograma() {
    bench::abrirPrograma();
    gNmuncp = 1;
    gNseqnc = 1;
    gAinfrm = kData;
}

frmFontesPolucArConsl* abrirLista() {
    auto* w = ui::Forms::get<frmFontesPolucArConsl>(QStringLiteral("frmFontesPolucArConsl"));
    w->Show();
    return w;
}

} // namespace

static void BM_AirListLoad(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), 1, 1)) return;
    Respostas respostas;
    abrirPrograma();
    for (auto _ : state) {
        frmFontesPolucArConsl* w = abrirLista();
        benchmark::DoNotOptimize(w->fgrProces->Rows());
        // Counting the rows and unloading the window stay outside the measured time, which covers
        // getting the window, showing it and reading its row count.
        state.PauseTiming();
        if (w->fgrProces->Rows() != kProcessos + 1) {
            state.SkipWithError(
                QStringLiteral("list incomplete: %1 rows").arg(w->fgrProces->Rows()).toStdString().c_str());
            break;
        }
        bench::descarregar(QStringLiteral("frmFontesPolucArConsl"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirListLoad)->Unit(benchmark::kMillisecond);

static void BM_AirEntryOpenIncluirProcesso(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    abrirPrograma();
    for (auto _ : state) {
        // Set again in each round and before the window is got, so that a round doesn't depend on
        // what the previous one left in gModo.
        gModo = QStringLiteral("Incluir_Processo");
        auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
        e->Show();
        benchmark::DoNotOptimize(e->lstdProces->ListCount());
        state.PauseTiming();
        // A lower bound, not an exact count, because the template's own processes may be listed
        // besides the 5 000 added here.
        if (e->lstdProces->ListCount() < kDicionario) {
            state.SkipWithError("list incomplete");
            break;
        }
        bench::descarregar(QStringLiteral("frmFontesPolucAr"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirEntryOpenIncluirProcesso)->Unit(benchmark::kMillisecond);

static void BM_AirKeywordSearch(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    abrirPrograma();
    gModo = QStringLiteral("Incluir_Processo");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->Show();
    // Chosen once before the loop: the window stays open, so the rounds measure repeated searches
    // and not its opening.
    e->OptPesquisaFonte[1]->setValue(true);
    for (auto _ : state) {
        e->txtdFonteConsl->setText(QStringLiteral("01"));
        e->Pesquisar_Fonte();
        benchmark::DoNotOptimize(e->lstdFonte->ListCount());
    }
    bench::encerrar();
}
BENCHMARK(BM_AirKeywordSearch)->Unit(benchmark::kMillisecond);

static void BM_AirProcessDelete(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    abrirPrograma();
    frmFontesPolucArConsl* w = abrirLista();
    // Answers the confirmation of cmdExcluir_Click with yes; otherwise the deletion would not be
    // what is measured.
    respostas.simNao = ui::vbYes;
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing puts a deleted process back, so the list gets shorter as the rounds go on. With
        // fewer than two rows there is no process left at row 1 to select.
        if (w->fgrProces->Rows() < 2) {
            state.SkipWithError("no process left");
            break;
        }
        w->fgrProces->setRow(1);
        state.ResumeTiming();
        w->cmdExcluir_Click();
    }
    bench::encerrar();
}
// The count is fixed because the rounds use up the data: 50 deletions out of 200 processes leave
// 150. Left to choose for itself, the library could ask for more rounds than there are processes.
BENCHMARK(BM_AirProcessDelete)->Unit(benchmark::kMillisecond)->Iterations(50);

// The water-balance window on a database of 1 000 memorials with rows in every memorial table:
// opening it for one memorial, and saving an alteration of its balance.
#include "bench/pasta_memoriais.h"
#include "core/mdiform.h"
#include "tests/support/placeholder.h"
#include "water/frmBalancHidrc.h"
#include "water/register_balanco.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
constexpr int kN = 6; // the memorial whose balance is opened and altered
constexpr int kS = 1;
const QDate kData(2024, 3, 15);

// The 1 000 memorials the program takes whole: the benchmarked one, as every one, has 50 persons,
// its sanitary-sewage discharge and a balanced balance of nine lines with two complements.
using bench::Pasta;

void registrar() {
    registerCoreForms();
    registerWaterBalanceForms();
    registerPlaceholder(QStringLiteral("frmVTQ"), QStringLiteral("Dossivar"));
}

frmBalancHidrc* abrir() {
    gNmuncp = kN;
    gNseqnc = kS;
    gAinfrm = kData;
    gDrazaosocil = QStringLiteral("Empresa 500 Indústria e Comércio Ltda");
    auto* w = ui::Forms::get<frmBalancHidrc>(QStringLiteral("frmBalancHidrc"));
    w->Show();
    return w;
}

} // namespace

// Opening the window: its controls, the stored balance, the sanitary lines and the totals.
static void BM_BalancoAbrir(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), kN, kS)) return;
    registrar();
    bench::Respostas caixas;
    bench::abrirFrame();
    for (auto _ : state) {
        frmBalancHidrc* w = abrir();
        QApplication::processEvents();
        state.PauseTiming();
        if (!w->mExisteBalanco || w->txtqmedia[7]->Text() != QStringLiteral("13,5") || caixas.boxes) {
            bench::parar(state, QStringLiteral("balanço não mostrado: ") + caixas.ultima);
            break;
        }
        bench::descarregar(QStringLiteral("frmBalancHidrc"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_BalancoAbrir)->Unit(benchmark::kMillisecond);

// "&OK" of an alteration: the eight checks, the delete and the nine plus two inserts in one
// transaction, the success box.
static void BM_BalancoSalvarAlteracao(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), kN, kS)) return;
    registrar();
    bench::Respostas caixas;
    bench::abrirFrame();
    frmBalancHidrc* w = abrir();
    for (auto _ : state) {
        state.PauseTiming();
        w->cmdAltrr->click();
        caixas.boxes = 0;
        state.ResumeTiming();
        w->cmdOk->click();
        state.PauseTiming();
        if (caixas.boxes != 1 || caixas.ultima != QStringLiteral("Alterado com Sucesso")) {
            bench::parar(state, QStringLiteral("alteração não gravada: ") + caixas.ultima);
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_BalancoSalvarAlteracao)->Unit(benchmark::kMillisecond);

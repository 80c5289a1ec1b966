// The main menu's suggestion box on a database of 1 000 memorials, each with its suggestion.
#include "bench/pasta_memoriais.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"

#include <benchmark/benchmark.h>

// "Sugestões": the list of the 1 000 memorials.
static void BM_SuggestionList(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    F1_TelaPrincipal* menu = bench::abrirMenu();
    for (auto _ : state) {
        menu->Label13_Click();
        state.PauseTiming();
        // One row per memorial plus the heading row; a shorter list would make the time
        // meaningless.
        if (menu->fgrVTQ->Rows() != bench::kMemoriais + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(menu->fgrVTQ->Rows()));
            break;
        }
        menu->Command4_Click();
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_SuggestionList)->Unit(benchmark::kMillisecond);

// "OK" of the suggestion panel storing a new comment among the 1 000 stored.
static void BM_SuggestionStore(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    F1_TelaPrincipal* menu = bench::abrirMenu();
    // Shares the menu's own database, so the deletes and counts below act on the table the panel
    // writes to.
    testsupport::Memoriais db(menu->mBanco);
    menu->Label13_Click();
    menu->fgrVTQ->setRow(500);
    // Kept before the loop because every pass deletes the suggestion by this name.
    const QString razao = menu->fgrVTQ->TextMatrix(500, 1);
    menu->Command2_Click();
    for (auto _ : state) {
        state.PauseTiming();
        // Frees the chosen company's place while the clock is stopped, so each click has a new row
        // to store instead of meeting the one from the pass before.
        db.exec(QStringLiteral("DELETE FROM SUGESTOES WHERE DRAZAOSOCIL = ?"), {razao});
        menu->Text1->setText(QStringLiteral("Uma sugestão sobre o programa"));
        state.ResumeTiming();
        menu->cmdInsere_Click();
        state.PauseTiming();
        // The delete leaves 999 rows and the store brings them back to 1 000, so a click that
        // stored nothing shows up here as 999.
        if (db.campo(QStringLiteral("SELECT COUNT(*) FROM SUGESTOES"), {}).toLongLong() != bench::kMemoriais)
        {
            bench::parar(state, QStringLiteral("sugestão não gravada: ") + respostas.ultima);
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_SuggestionStore)->Unit(benchmark::kMillisecond);

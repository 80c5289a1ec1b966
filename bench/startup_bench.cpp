// Start-up: from nothing loaded to the main menu loaded (locale, help, its own connection and
// the check of its file, version) and shown, with its first paint done.
#include "app/forms.h"
#include "bench/pasta_memoriais.h"
#include "core/banco.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_MainMenuStartup(benchmark::State& state) {
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), dir.filePath("VTQ.MDB"));
    sys::setAppPath(dir.path());
    registerAllForms();
    for (auto _ : state) {
        ui::Form* menu = ui::Forms::get(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        menu->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuStartup)->Unit(benchmark::kMillisecond);

// The start-up check of the database file (SQLite's integrity check of the whole file and the
// program's tables) on a database of 1 000 memorials with rows in every memorial table.
static void BM_StartupDatabaseCheck(benchmark::State& state) {
    bench::Pasta pasta;
    auto banco = dao::Database::Open(pasta.path() + QStringLiteral("/VTQ.MDB"));
    state.counters["bytes"] = double(QFileInfo(banco->path()).size());
    for (auto _ : state) {
        const bool integro = Banco_Integro(*banco);
        if (!integro) {
            state.SkipWithError("the fresh database failed its check");
            break;
        }
        benchmark::DoNotOptimize(integro);
    }
    banco->Close();
}
BENCHMARK(BM_StartupDatabaseCheck)->Unit(benchmark::kMillisecond);

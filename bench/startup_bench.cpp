// Start-up: from nothing loaded to the main menu loaded (locale, help, its own connection,
// version) and shown, with its first paint done.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QFile>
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

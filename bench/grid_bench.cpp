// The grid as the list windows fill it: a thousand rows of six columns added one by one, then
// the pending paint.
#include "platform/flexgrid.h"
#include "platform/twips.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

// Times a grid being filled through its public setters, with the repaint that follows, inside a
// window that is really shown. Each pass starts from the heading row alone, and the check and the
// emptying run with the clock stopped.
static void BM_GridFillThousandRowsSixColumns(benchmark::State& state) {
    QWidget window;
    window.resize(600, 400);
    auto* grid = new ui::FlexGrid(&window, QStringLiteral("fgr"));
    ui::setTwipsGeometry(grid, 0, 0, 8000, 5000);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        grid->setCols(6);
        grid->setRows(1);
        for (int r = 1; r <= 1000; ++r) {
            // Growing by one row per step is part of what is measured; row 0 is the heading, so
            // data goes to rows 1 to 1000.
            grid->setRows(grid->Rows() + 1);
            for (int c = 0; c < 6; ++c)
                grid->setTextMatrix(r, c, QStringLiteral("texto %1 %2").arg(r).arg(c));
        }
        QApplication::processEvents();
        state.PauseTiming();
        if (grid->TextMatrix(1000, 5) != QLatin1String("texto 1000 5")) {
            state.SkipWithError("grid incomplete");
            break;
        }
        grid->setRows(1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFillThousandRowsSixColumns)->Unit(benchmark::kMillisecond);

// One edit handled end to end, as a user's click runs it: the command with its
// perception run, the journal record, the canvas rebuild and the mass panel.
// Goal: one frame (16 ms) at 1000 atoms, Implicit Hydrogens on or off.
#include "app/canvas_population.h"
#include "app/tab_manager.h"

#include "bench/drawing_sizes.h"
#include "bench/drawn_naphthalenes.h"
#include "core/document.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using core::AtomId;

// Arguments: atom count, and whether implicit hydrogens are shown.
void handleOneEdit(benchmark::State& state)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    ui_qt::MainWindow window;
    window.resize(1600, 1000);
    window.show();
    window.implicitHydrogensAction->setChecked(state.range(1) != 0);
    auto* manager = new app::TabManager(&window, &window);
    app::TabManager::TabSession& session = manager->currentSession();

    core::Structure& structure = session.document->structure;
    bench::drawNaphthaleneChain(structure, static_cast<int>(state.range(0)));
    structure.perceiveAromaticity();
    ui_qt::DrawingCanvas* canvas = session.canvas;
    app::populateCanvas(*session.document, *canvas, window.implicitHydrogensAction->isChecked());

    // A ring carbon turned into nitrogen and back: perception reruns on every edit.
    constexpr AtomId kEditedAtom = 1;
    bool nitrogen = false;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        nitrogen = !nitrogen;
        state.ResumeTiming();
        emit canvas->atomRetypeRequested(kEditedAtom, nitrogen ? QStringLiteral("N") : QStringLiteral("C"));
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
    state.counters["bonds"] = static_cast<double>(structure.bonds.size());
}

void drawingSizesWithHydrogensOffAndOn(benchmark::internal::Benchmark* benchmark)
{
    for (const int hydrogens : {0, 1}) {
        for (const int atoms : bench::kDrawingSizes)
            benchmark->Args({atoms, hydrogens});
    }
}

BENCHMARK(handleOneEdit)
    ->Apply(drawingSizesWithHydrogensOffAndOn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// One frame of a large drawing painted by the canvas view, without the edit before
// it: what the viewport costs when it shows a part of a drawing of 1000 or 4000
// atoms, Implicit Hydrogens off and on.
#include "app/canvas_population.h"

#include "bench/drawn_naphthalenes.h"
#include "core/document/document.h"
#include "core/perception/structure_perception.h"
#include "ui_qt/drawing_canvas.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Arguments: atom count and whether implicit hydrogens are shown.
void paintCanvasFrame(benchmark::State& state)
{
    core::Document document;
    bench::drawNaphthaleneChain(document.structure, static_cast<int>(state.range(0)));
    core::perceiveAromaticity(document.structure);
    ui_qt::DrawingCanvas canvas;
    canvas.resize(1600, 1000);
    canvas.show();
    app::populateCanvas(document, canvas, state.range(1) != 0);
    const core::AtomRecord* first = document.structure.findAtom(1);
    canvas.centerOn(first->x, first->y);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        canvas.viewport()->repaint();
    }
    state.counters["atoms"] = static_cast<double>(document.structure.atoms.size());
}

BENCHMARK(paintCanvasFrame)
    ->ArgNames({"atoms", "hydrogens"})
    ->ArgsProduct({{1000, 4000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

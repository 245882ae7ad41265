// One edit handled end to end on a drawing of 1000 atoms, as a user's click runs it:
// the command with its perception run, the journal record, the canvas rebuild and
// the mass panel. Goal: under 16 ms median, one frame.
#include "app/canvas_population.h"
#include "app/tab_manager.h"

#include "core/document.h"
#include "core/scene_units.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <tuple>

namespace {

using core::AtomId;
using core::BondType;

constexpr int kUnitsPerRow = 10;
constexpr int kRows = 10;  // 100 naphthalenes of 10 atoms: 1000 atoms, 1199 bonds
constexpr double kUnitSpacing = 280.0;
constexpr double kBond = core::kSceneBondLength;

// A naphthalene drawn Kekulé with its atoms on the grid of the drawing, linked to
// the previous one by a single bond. Returns the atom that links to the next.
AtomId addNaphthalene(core::Structure& structure, int unit, AtomId previousLink)
{
    const double x0 = (unit % kUnitsPerRow) * kUnitSpacing;
    const double y0 = (unit / kUnitsPerRow) * kUnitSpacing;
    constexpr double h = kBond * 0.8660254037844386;  // half the width of a hexagon
    const std::array<std::pair<double, double>, 10> corners{{
        {0, -kBond}, {h, -kBond / 2}, {h, kBond / 2}, {0, kBond}, {-h, kBond / 2}, {-h, -kBond / 2},
        {2 * h, -kBond}, {3 * h, -kBond / 2}, {3 * h, kBond / 2}, {2 * h, kBond},
    }};
    std::array<AtomId, 10> atoms{};
    for (std::size_t i = 0; i < corners.size(); ++i)
        atoms[i] = structure.addAtom("C", x0 + corners[i].first, y0 + corners[i].second);
    using enum BondType;
    const std::array<std::tuple<int, int, BondType>, 11> bonds{{
        {0, 1, Double}, {1, 2, Single}, {2, 3, Double}, {3, 4, Single}, {4, 5, Double}, {5, 0, Single},
        {1, 6, Single}, {6, 7, Double}, {7, 8, Single}, {8, 9, Double}, {9, 2, Single},
    }};
    for (const auto& [a, b, type] : bonds)
        structure.addBond(atoms[static_cast<std::size_t>(a)], atoms[static_cast<std::size_t>(b)], type);
    if (previousLink != 0)
        structure.addBond(previousLink, atoms[5], Single);
    return atoms[8];
}

void handleOneEdit(benchmark::State& state)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    ui_qt::MainWindow window;
    window.resize(1600, 1000);
    window.show();
    auto* manager = new app::TabManager(&window, &window);
    app::TabManager::TabSession& session = manager->currentSession();

    core::Structure& structure = session.document->structure;
    AtomId link = 0;
    for (int unit = 0; unit < kUnitsPerRow * kRows; ++unit)
        link = addNaphthalene(structure, unit, link);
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

BENCHMARK(handleOneEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// One edit handled end to end, as a user's click or drag runs it: the command with
// its perception run, the journal record, the canvas update and the mass panel,
// and, painted, until the window has painted the frame that shows it.
// Goal: one frame (16 ms) at 1000 atoms, Implicit Hydrogens on or off, for an edit
// that keeps the rings; a ring-closing bond costs about one ring search more.
// Painted, a relabel or a ring-closing bond within 10 ms at 1000 atoms and 25 ms
// at 4000.
#include "app/canvas_population.h"
#include "app/tab_manager.h"

#include "bench/drawing_sizes.h"
#include "bench/drawn_naphthalenes.h"
#include "core/document/document.h"
#include "core/perception/structure_perception.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using core::AtomId;

// The edits a user makes most, each undone by the next iteration or by an untimed
// undo. A ring bond's retype moves the bond to the end of the library's bond list:
// retyping one bond again and again gives back a layout searched before (its first
// time is made before the timing), retyping another ring bond each time gives a
// new layout each time.
enum class Edit : int {
    Relabel,
    Move,
    RingBondRetype,
    RingClosingBond,
    AnotherRingBondRetype
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// Arguments: atom count, whether implicit hydrogens are shown, the edit, and
// whether the timing runs until the frame is painted.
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
    const bench::NaphthaleneChain chain = bench::drawNaphthaleneChain(structure, static_cast<int>(state.range(0)));
    core::perceiveAromaticity(structure);
    ui_qt::DrawingCanvas* canvas = session.canvas;
    app::populateCanvas(*session.document, *canvas, window.implicitHydrogensAction->isChecked());

    // Atom 1 and bond 1 lie in the first naphthalene: every edit reruns perception.
    constexpr AtomId kEditedAtom = 1;
    constexpr core::BondId kEditedBond = 1;
    const auto edit = static_cast<Edit>(state.range(2));
    if (edit == Edit::RingClosingBond) {
        for (ui_qt::BondIconButton* tool : window.bondSidebar->findChildren<ui_qt::BondIconButton*>()) {
            if (tool->bondType() == core::BondType::Single)
                tool->click();
        }
    }
    if (edit == Edit::RingBondRetype) {
        // Moves the bond to the end of the bond list once, outside the timing.
        emit canvas->bondRetypeRequested(kEditedBond, core::BondType::Hash);
    }
    // The edit of the given iteration; odd iterations change the drawing one way,
    // even ones back.
    const auto makeEdit = [&](std::size_t iteration) {
        const bool odd = iteration % 2 == 1;
        switch (edit) {
        case Edit::Relabel:
            emit canvas->atomRetypeRequested(kEditedAtom, odd ? QStringLiteral("N") : QStringLiteral("C"));
            break;
        case Edit::Move:
            emit canvas->selectionMoveCommitted({kEditedAtom}, odd ? QPointF(4.0, 0.0) : QPointF(-4.0, 0.0));
            break;
        case Edit::RingBondRetype:
            emit canvas->bondRetypeRequested(kEditedBond, odd ? core::BondType::Wedge : core::BondType::Hash);
            break;
        case Edit::AnotherRingBondRetype: {
            const core::BondId bond = chain.ringBonds[iteration % chain.ringBonds.size()];
            const bool wedge = (iteration / chain.ringBonds.size()) % 2 == 0;
            emit canvas->bondRetypeRequested(bond, wedge ? core::BondType::Wedge : core::BondType::Hash);
            break;
        }
        case Edit::RingClosingBond: {
            const auto [begin, end] = chain.ringClosures[iteration % chain.ringClosures.size()];
            emit canvas->bondDraggedToAtom(begin, end);
            break;
        }
        }
    };
    // The first edit after a drawing is perceived finds none of its ring systems
    // remembered in the form perception left them in, and perceives them all; an
    // untimed edit and its undo make the timing that of the edits that follow.
    // It closes a ring the first timed iterations leave alone.
    makeEdit((chain.ringClosures.size() - 1) | 1);
    window.undoAction->trigger();
    QCoreApplication::processEvents();
    const bool painted = state.range(3) != 0;
    PaintCounter viewportPaints;
    canvas->viewport()->installEventFilter(&viewportPaints);
    std::size_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (edit == Edit::RingClosingBond && iteration > 0)
            window.undoAction->trigger();
        // The user edits what is in view.
        const AtomId inView = edit == Edit::RingClosingBond
                                  ? chain.ringClosures[(iteration + 1) % chain.ringClosures.size()].first
                                  : kEditedAtom;
        const core::AtomRecord* shown = structure.findAtom(inView);
        canvas->centerOn(shown->x, shown->y);
        QCoreApplication::processEvents();
        const int paintsBefore = viewportPaints.paints;
        ++iteration;
        state.ResumeTiming();
        makeEdit(iteration);
        if (painted) {
            QCoreApplication::processEvents();
            state.PauseTiming();
            if (viewportPaints.paints == paintsBefore) {
                state.SkipWithError("the edit painted no frame");
            }
            state.ResumeTiming();
        }
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
    state.counters["bonds"] = static_cast<double>(structure.bonds.size());
}

void editsAtDrawingSizesWithHydrogensOffAndOn(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"atoms", "hydrogens", "edit", "painted"});
    for (const Edit edit :
         {Edit::Relabel, Edit::Move, Edit::RingBondRetype, Edit::RingClosingBond, Edit::AnotherRingBondRetype}) {
        for (const int hydrogens : {0, 1}) {
            for (const int atoms : bench::kDrawingSizes)
                benchmark->Args({atoms, hydrogens, static_cast<int>(edit), 0});
        }
    }
    // Until the frame is painted, at the sizes the painting goal names.
    for (const Edit edit : {Edit::Relabel, Edit::RingClosingBond}) {
        for (const int hydrogens : {0, 1}) {
            for (const int atoms : {1000, 4000})
                benchmark->Args({atoms, hydrogens, static_cast<int>(edit), 1});
        }
    }
}

BENCHMARK(handleOneEdit)
    ->Apply(editsAtDrawingSizesWithHydrogensOffAndOn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

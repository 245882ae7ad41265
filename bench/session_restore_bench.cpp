// Start-up with many journals left behind: the scan of the recovery folder, and
// restoring every journal into a tab of a shown window, as the Restore answer does.
// Journals of edited tabs stay after a normal exit, so they build up; the cost per
// journal must stay flat as their number grows.
// Goal: 1,000 small journals scanned and restored within a few seconds.
#include "app/journal_store.h"
#include "app/journaled_document.h"
#include "app/session_restore.h"
#include "app/startup.h"
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "drawn_chain_journal.h"
#include "ui_qt/main_window.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Two atoms and the bond between them: three records, as a short edit leaves.
void leaveSmallJournal()
{
    app::JournaledDocument earlier = app::newDocumentWithJournal();
    core::Document& document = *earlier.document;
    document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "C", 0.0, 0.0));
    document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "O", 70.0, 0.0));
    document.execute(std::make_unique<core::PlaceBondCommand>(&document.structure, 1, 2, core::BondType::Single));
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Argument: the number of journals. Each iteration starts the way the program
// does: scan, window shown, then every journal restored.
void BM_RestoreManyJournalsAtStart(benchmark::State& state)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Tessaform"));
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        leaveSmallJournal();

    double scanSeconds = 0.0;
    double restoreSeconds = 0.0;
    int restored = 0;
    for (auto _ : state) {
        const auto scanStart = std::chrono::steady_clock::now();
        const auto journals = app::collectRecoverableJournals();
        scanSeconds = secondsSince(scanStart);

        state.PauseTiming();
        auto window = std::make_unique<ui_qt::MainWindow>();
        window->resize(1600, 1000);
        window->show();
        auto* manager = new app::TabManager(window.get(), window.get());
        state.ResumeTiming();

        const auto restoreStart = std::chrono::steady_clock::now();
        restored =
            app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Restore).restored;
        restoreSeconds = secondsSince(restoreStart);

        state.PauseTiming();
        // Tearing down a thousand tabs is not part of the start.
        window.reset();
        state.ResumeTiming();
    }
    state.counters["restored"] = restored;
    state.counters["scan_s"] = scanSeconds;
    state.counters["restore_s"] = restoreSeconds;
    state.counters["per_journal_ms"] = 1000.0 * (scanSeconds + restoreSeconds) / count;
}
BENCHMARK(BM_RestoreManyJournalsAtStart)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One journal of a chain drawn atom by atom, restored into a tab of a shown window as
// the Restore answer does: replay, then the canvas built. Argument: the chain's
// atoms. Goal: 40,000 within 10 s; the floor is BM_LibraryBuildsTheSameChain.
void BM_RestoreChainJournalAtStart(benchmark::State& state)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Tessaform"));
    bench::writeChainJournal(app::newJournalPath(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const auto journals = app::collectRecoverableJournals();
        auto window = std::make_unique<ui_qt::MainWindow>();
        window->resize(1600, 1000);
        window->show();
        auto* manager = new app::TabManager(window.get(), window.get());
        state.ResumeTiming();

        app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Restore);

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreChainJournalAtStart)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

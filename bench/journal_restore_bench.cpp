// Restoring a recovery journal of a drawing that keeps growing, so that the
// structure holds thousands of atoms by the end: the cost per record must stay
// flat as the journal grows.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "capped_journal_session.h"
#include "drawn_chain_journal.h"
#include "core/document/document.h"
#include "core/model/scene_units.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using core::AtomId;
using core::BondType;

constexpr double kBondLength = core::kSceneBondLength;
constexpr int kRingsPerRow = 40;
constexpr int kRingsPerChain = 8;  // then a new fragment starts

std::filesystem::path scratchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("tessaform-bench-" + name);
}

// Draws benzene rings in rows, each joined to the one before until a chain is
// long enough, each with a side chain that is relabelled, charged, retyped,
// nudged, undone and redone, and every other side atom deleted again. Stops at
// exactly the asked number of records.
class GrowingDrawing : private bench::CappedJournalSession {
public:
    GrowingDrawing(const std::filesystem::path& journal, std::size_t records)
        : CappedJournalSession(journal, records)
    {}

    void run()
    {
        core::Structure* s = structure();
        AtomId previousLink = 0;
        for (int ring = 0; !full(); ++ring) {
            const double cx = (ring % kRingsPerRow) * 4.0 * kBondLength;
            const double cy = (ring / kRingsPerRow) * 4.0 * kBondLength;
            auto composite = std::make_unique<core::CompositeCommand>(s);
            std::array<core::PlaceAtomCommand*, 6> atoms{};
            for (int i = 0; i < 6; ++i) {
                const double angle = i * 3.14159265358979 / 3.0;
                auto placed = std::make_unique<core::PlaceAtomCommand>(s, "C", cx + kBondLength * std::cos(angle),
                                                                       cy + kBondLength * std::sin(angle));
                atoms[static_cast<std::size_t>(i)] = placed.get();
                composite->add(std::move(placed));
            }
            for (std::size_t i = 0; i < 6; ++i) {
                composite->add(std::make_unique<core::PlaceBondCommand>(
                    s, atoms[i], atoms[(i + 1) % 6], i % 2 == 0 ? BondType::Single : BondType::Double));
            }
            execute(std::move(composite));
            if (full())
                break;
            if (previousLink != 0 && ring % kRingsPerChain != 0)
                execute(std::make_unique<core::PlaceBondCommand>(s, previousLink, atoms[3]->placedAtomId,
                                                                 BondType::Single));
            previousLink = atoms[0]->placedAtomId;

            auto grow = std::make_unique<core::CompositeCommand>(s);
            auto side = std::make_unique<core::PlaceAtomCommand>(s, "C", cx, cy - 2.0 * kBondLength);
            auto* sidePlacement = side.get();
            auto sideBond =
                std::make_unique<core::PlaceBondCommand>(s, atoms[1]->placedAtomId, side.get(), BondType::Single);
            auto* sideBondCommand = sideBond.get();
            grow->add(std::move(side));
            grow->add(std::move(sideBond));
            execute(std::move(grow));
            if (full())
                break;
            const AtomId sideAtom = sidePlacement->placedAtomId;
            execute(std::make_unique<core::MoveAtomCommand>(s, sideAtom, 3.0, -2.0));
            execute(std::make_unique<core::RelabelAtomCommand>(s, sideAtom, ring % 2 == 0 ? "N" : "O"));
            execute(
                std::make_unique<core::ChangeBondTypeCommand>(s, sideBondCommand->placedBondId, BondType::Double));
            undo();
            redo();
            execute(std::make_unique<core::SetAtomPropertiesCommand>(
                s, sideAtom, core::AtomPropertyOverrides{1, std::nullopt, std::nullopt, std::nullopt}));
            if (ring % 2 == 1)
                execute(std::make_unique<core::RemoveAtomCommand>(s, sideAtom));
        }
    }
};

// Journals are written once per size and kept for the whole run.
const std::filesystem::path& growingJournal(std::size_t records)
{
    static std::map<std::size_t, std::filesystem::path> written;
    auto found = written.find(records);
    if (found == written.end()) {
        const auto path = scratchPath("growing-" + std::to_string(records) + ".journal");
        GrowingDrawing(path, records).run();
        found = written.emplace(records, path).first;
    }
    return found->second;
}

void BM_RestoreGrowingDrawingJournal(benchmark::State& state)
{
    const auto& source = growingJournal(static_cast<std::size_t>(state.range(0)));
    const bench::RestoredJournal restored =
        bench::timeJournalRestores(state, source, scratchPath("restored.journal"));
    state.counters["atoms"] = static_cast<double>(restored.atoms);
    // Seconds per record: flat when the restore grows linearly.
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(restored.records),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RestoreGrowingDrawingJournal)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Chain journals are written once per length and kept for the whole run.
const std::filesystem::path& chainJournal(int atoms)
{
    static std::map<int, std::filesystem::path> written;
    auto found = written.find(atoms);
    if (found == written.end()) {
        const auto path = scratchPath("chain-" + std::to_string(atoms) + ".journal");
        bench::writeChainJournal(path, atoms);
        found = written.emplace(atoms, path).first;
    }
    return found->second;
}

void restoreChainJournal(benchmark::State& state, core::ReplayPerception perception)
{
    const bench::RestoredJournal restored = bench::timeJournalRestores(
        state, chainJournal(static_cast<int>(state.range(0))), scratchPath("restored.journal"), perception);
    state.counters["atoms"] = static_cast<double>(restored.atoms);
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(restored.records),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument: the chain's atoms. Goal: 40,000 within 10 s.
void BM_RestoreChainDrawnAtomByAtom(benchmark::State& state)
{
    restoreChainJournal(state, core::ReplayPerception::PutOffWhereUnchanged);
}
BENCHMARK(BM_RestoreChainDrawnAtomByAtom)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same restore with a perception run after every record, as the live session
// ran them: what putting the runs off saves.
void BM_RestoreChainDrawnAtomByAtomPerceivingEachRecord(benchmark::State& state)
{
    restoreChainJournal(state, core::ReplayPerception::AfterEveryRecord);
}
BENCHMARK(BM_RestoreChainDrawnAtomByAtomPerceivingEachRecord)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The floor: the chemistry library building the same chain with its positions.
void BM_LibraryBuildsTheSameChain(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::libraryChain(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LibraryBuildsTheSameChain)->Arg(2000)->Arg(8000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

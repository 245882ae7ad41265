// The core of one edit on drawings of 250 to 2000 atoms, next to its floor, the
// library's ring search of the same molecule. An edit that keeps the ring structure
// (relabel) should cost far less than one ring search; one that adds a ring bond at
// most about one ring search, with the queries of the canvas rebuild included.

#include "bench/drawing_sizes.h"
#include "bench/drawn_naphthalenes.h"
#include "core/atom_commands.h"
#include "core/bond_commands.h"
#include "core/document.h"
#include "core/structure_summary.h"
#include "core/valence.h"

#include <benchmark/benchmark.h>
#include <GraphMol/MolOps.h>

#include <filesystem>
#include <string>

namespace {

using core::AtomId;

struct JournalledDrawing {
    explicit JournalledDrawing(int atoms)
        : journal(std::filesystem::temp_directory_path() / ("tessaform-bench-edit-" + std::to_string(atoms)))
    {
        chain = bench::drawNaphthaleneChain(document.structure, atoms);
        document.structure.perceiveAromaticity();
        document.openJournal(journal, {});
    }
    ~JournalledDrawing()
    {
        document.journal.reset();
        std::filesystem::remove(journal);
    }
    core::Document document;
    bench::NaphthaleneChain chain;
    std::filesystem::path journal;
};

// What a canvas rebuild asks of the structure besides positions.
void askRebuildQueries(const core::Structure& structure)
{
    benchmark::DoNotOptimize(structure.displayBondTypes(structure.kekuleTypes));
    benchmark::DoNotOptimize(core::atomsWithValenceProblems(structure));
    benchmark::DoNotOptimize(core::summarizeMolecule(structure));
}

// A relabel inside a ring system: command, perception and journal flush, with the
// chemistry queries of the canvas rebuild when the second argument is 1.
void BM_Relabel(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    const bool withRebuildQueries = state.range(1) != 0;
    constexpr AtomId kEditedAtom = 1;
    bool nitrogen = false;
    for (auto _ : state) {
        nitrogen = !nitrogen;
        document.execute(
            std::make_unique<core::RelabelAtomCommand>(&document.structure, kEditedAtom, nitrogen ? "N" : "C"));
        if (withRebuildQueries)
            askRebuildQueries(document.structure);
    }
    state.counters["atoms"] = static_cast<double>(document.structure.atoms.size());
}

// Other edits that keep the ring structure, core part only: a ring bond retyped
// (wedge and hash in turn: retyping an aromatic bond to single or double changes
// nothing) and a charge set and cleared on a ring atom.
void BM_RetypeRingBond(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    constexpr core::BondId kEditedBond = 1;
    bool wedge = false;
    for (auto _ : state) {
        wedge = !wedge;
        document.execute(std::make_unique<core::ChangeBondTypeCommand>(
            &document.structure, kEditedBond, wedge ? core::BondType::Wedge : core::BondType::Hash));
    }
}

void BM_ChargeRingAtom(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    constexpr AtomId kEditedAtom = 1;
    bool charged = false;
    for (auto _ : state) {
        charged = !charged;
        core::AtomPropertyOverrides overrides;
        overrides.charge = charged ? 1 : 0;
        document.execute(
            std::make_unique<core::SetAtomPropertiesCommand>(&document.structure, kEditedAtom, overrides));
    }
}

// A bond that closes a new ring between neighbouring naphthalenes, with the
// queries of the canvas rebuild; the undo that takes it away is not timed.
void BM_RingBondWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [begin, end] = drawing.chain.ringClosures[next++ % drawing.chain.ringClosures.size()];
        document.execute(
            std::make_unique<core::PlaceBondCommand>(&document.structure, begin, end, core::BondType::Single));
        askRebuildQueries(document.structure);
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
}

// The floor: the library's ring search of the same molecule, on a copy made
// outside the timing.
void BM_FloorRingSearch(benchmark::State& state)
{
    core::Structure structure;
    bench::drawNaphthaleneChain(structure, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RDKit::RWMol copy(structure.molecule);
        state.ResumeTiming();
        benchmark::DoNotOptimize(RDKit::MolOps::symmetrizeSSSR(copy));
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
}

BENCHMARK(BM_FloorRingSearch)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relabel)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetypeRingBond)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeRingAtom)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingBondWithRebuildQueries)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

}  // namespace

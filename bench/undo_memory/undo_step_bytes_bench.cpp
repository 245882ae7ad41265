// Bytes each undo step holds, on drawings of 250, 1000 and 4000 atoms: a relabel,
// a move, a bond retype and a ring-closing bond, each built as the shell builds
// it. A step is executed through the document, taken off the history and
// destroyed; what it held is what its destruction gives back to the allocator,
// counted by this program's allocation functions (live_heap.cpp). A step should
// hold what its edit changed, not a share of the whole drawing.

#include "app/bond_retype.h"
#include "app/edit_commands.h"
#include "bench/drawn_naphthalenes.h"
#include "bench/undo_memory/live_heap.h"
#include "core/commands/atom_commands.h"
#include "core/document/document.h"
#include "core/perception/structure_perception.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::array<int, 3> kAtoms{250, 1000, 4000};
// Fewer steps than the smallest drawing has rings to close.
constexpr int kStepsPerDrawing = 16;

enum class Edit {
    Relabel,
    Move,
    BondRetype,
    RingClosingBond
};

struct Drawing {
    explicit Drawing(int atoms) : chain(bench::drawNaphthaleneChain(document.structure, atoms))
    {
        core::perceiveAromaticity(document.structure);
    }
    core::Document document;
    bench::NaphthaleneChain chain;
};

// The n-th step of the edit: a ring atom made nitrogen and carbon in turn, moved
// right and back, a ring bond made wedge and hash in turn (an aromatic bond does
// not become single or double), or the bond that closes a ring between the n-th
// pair of neighbouring naphthalenes.
std::unique_ptr<core::Command> nthStep(Drawing& drawing, Edit edit, int n)
{
    core::Structure& structure = drawing.document.structure;
    constexpr core::AtomId kRingAtom = 1;
    constexpr core::BondId kRingBond = 1;
    const bool even = n % 2 == 0;
    switch (edit) {
    case Edit::Relabel:
        return std::make_unique<core::RelabelAtomCommand>(&structure, kRingAtom, even ? "N" : "C");
    case Edit::Move:
        return app::makeMoveAtomsCommand(structure, {kRingAtom}, even ? 10.0 : -10.0, 0.0);
    case Edit::BondRetype:
        return app::makeBondRetypeCommand(structure, kRingBond,
                                          even ? core::BondType::Wedge : core::BondType::Hash);
    case Edit::RingClosingBond: {
        const auto [begin, end] = drawing.chain.ringClosures.at(static_cast<std::size_t>(n));
        return app::makeBondBetweenCommand(structure, begin, end, core::BondType::Single);
    }
    }
    throw std::invalid_argument("unknown edit");
}

// Executes the step, takes it off the history and gives the bytes its destruction
// frees.
std::size_t heldBytes(core::Document& document, std::unique_ptr<core::Command> step)
{
    if (!step)
        throw std::logic_error("the edit built no step");
    document.execute(std::move(step));
    std::unique_ptr<core::Command> held = std::move(document.undoStack.back());
    document.undoStack.pop_back();
    document.undoSequenceNumbers.pop_back();
    const std::size_t before = bench::liveHeapBytes();
    held.reset();
    return before - bench::liveHeapBytes();
}

void BM_UndoStepBytes(benchmark::State& state, Edit edit)
{
    Drawing drawing(static_cast<int>(state.range(0)));
    std::size_t total = 0;
    std::size_t most = 0;
    int steps = 0;
    for (auto _ : state) {
        const std::size_t held = heldBytes(drawing.document, nthStep(drawing, edit, steps++));
        total += held;
        most = std::max(most, held);
    }
    state.counters["held_bytes"] = static_cast<double>(total) / steps;
    state.counters["held_bytes_max"] = static_cast<double>(most);
}

void drawingSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int atoms : kAtoms)
        benchmark->Arg(atoms);
    benchmark->ArgName("atoms")->Iterations(kStepsPerDrawing)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_UndoStepBytes, relabel, Edit::Relabel)->Apply(drawingSizes);
BENCHMARK_CAPTURE(BM_UndoStepBytes, move, Edit::Move)->Apply(drawingSizes);
BENCHMARK_CAPTURE(BM_UndoStepBytes, bond_retype, Edit::BondRetype)->Apply(drawingSizes);
BENCHMARK_CAPTURE(BM_UndoStepBytes, ring_closing_bond, Edit::RingClosingBond)->Apply(drawingSizes);

}  // namespace

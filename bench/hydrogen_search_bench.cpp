// The search for the hydrogens a drawn ring system needs (the NH of pyrrole) on
// systems that need many: an indolocarbazole ladder pasted and then edited inside,
// next to the all-carbon ladder of the same shape (CH2 where the NH are), and a
// hand-drawn chain of benzimidazoles, each needing its NH, next to an all-carbon
// drawing of the same size.
// Goal: the 12-NH ladder pastes and takes an edit within 50 ms; an edit in the
// benzimidazole chain costs within 2x of one in the all-carbon drawing.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "bench/drawn_naphthalenes.h"
#include "core/commands/atom_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure_commands.h"
#include "core/layout/layout_job.h"
#include "core/model/cancellation.h"
#include "core/model/structure.h"
#include "core/perception/structure_perception.h"
#include "formats/smiles/smiles_molecule.h"
#include "tests/test_support/fused_ladders.h"

namespace {

using core::AtomId;
using core::BondType;
using core::Document;

core::ParsedStructure laidOut(const std::string& smiles)
{
    return core::runLayoutJob(*formats_smiles::layoutJobFromSmiles(smiles), core::makeCancellationFlag());
}

void place(Document& document, const core::ParsedStructure& parsed)
{
    auto composite = std::make_unique<core::CompositeCommand>(&document.structure);
    core::addParsedStructureCommands(parsed, {}, *composite);
    document.execute(std::move(composite));
}

// Arguments: the number of five-membered rings, and whether they hold NH (1) or
// CH2 (0).
std::string ladderOf(const benchmark::State& state)
{
    return test_support::ladderSmiles(static_cast<int>(state.range(0)), state.range(1) != 0 ? "[nH]" : "C");
}

// A paste as a whole: reading, layout (which settles which hydrogen counts the
// editor would find by itself) and placement with its perception.
void BM_PasteLadder(benchmark::State& state)
{
    const std::string smiles = ladderOf(state);
    for (auto _ : state) {
        Document document;
        place(document, laidOut(smiles));
        benchmark::DoNotOptimize(document.structure.automaticHydrogens.size());
    }
}

// The ring carbons with a hydrogen: an edit there changes the ring system, so its
// perception is not remembered.
std::vector<AtomId> ringCarbonsWithHydrogen(const core::Structure& structure)
{
    std::vector<AtomId> atoms;
    const std::vector<AtomId> ids = structure.atomIdsByIndex();
    for (const RDKit::Atom* atom : structure.molecule.atoms()) {
        if (atom->getAtomicNum() == 6 && atom->getIsAromatic() && atom->getDegree() == 2) {
            atoms.push_back(ids[atom->getIdx()]);
        }
    }
    return atoms;
}

// Each iteration turns another ring CH into N (an aza analogue, never remembered by
// perception), and undoes it outside the timing.
void timeRelabels(benchmark::State& state, Document& document)
{
    const std::vector<AtomId> edited = ringCarbonsWithHydrogen(document.structure);
    std::size_t iteration = 0;
    for (auto _ : state) {
        document.execute(std::make_unique<core::RelabelAtomCommand>(&document.structure,
                                                                    edited[iteration++ % edited.size()], "N"));
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
    state.counters["atoms"] = static_cast<double>(document.structure.atoms.size());
}

void BM_EditInLadder(benchmark::State& state)
{
    Document document;
    place(document, laidOut(ladderOf(state)));
    timeRelabels(state, document);
}

void laddersUpToTwelveLinks(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"links", "nh"});
    for (const int links : {8, 10, 12}) {
        benchmark->Args({links, 1});
    }
    benchmark->Args({12, 0});
}

BENCHMARK(BM_PasteLadder)->Apply(laddersUpToTwelveLinks)->Unit(benchmark::kMillisecond);

// The floor: the library reads the same SMILES, with its hydrogens written, and
// lays it out in 2D.
void BM_FloorLibraryReadsAndLaysOutLadder(benchmark::State& state)
{
    const std::string smiles = ladderOf(state);
    for (auto _ : state) {
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
        RDDepict::compute2DCoords(*molecule);
        benchmark::DoNotOptimize(molecule->getNumAtoms());
    }
}
BENCHMARK(BM_FloorLibraryReadsAndLaysOutLadder)->Apply(laddersUpToTwelveLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditInLadder)->Apply(laddersUpToTwelveLinks)->Unit(benchmark::kMillisecond);

constexpr int kBenzimidazoles = 100;

// Benzimidazoles drawn with aromatic bonds and without their NH, each linked from
// its C2 to C5 of the next, as a chemist draws an oligomer.
void drawBenzimidazoleChain(core::Structure& structure)
{
    // Benzo ring 0-5 (0 = C3a, 5 = C7a), then N1 6, C2 7, N3 8.
    constexpr std::array<std::pair<double, double>, 9> kCorners{
        {{0, 0}, {-26, 15}, {-26, 45}, {0, 60}, {26, 45}, {26, 15}, {55, 5}, {75, 30}, {55, 55}}};
    constexpr std::array<std::pair<int, int>, 10> kBonds{
        {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {5, 6}, {6, 7}, {7, 8}, {8, 0}}};
    AtomId previousC2 = 0;
    for (int unit = 0; unit < kBenzimidazoles; ++unit) {
        const double x0 = (unit % 10) * 150.0;
        const double y0 = (unit / 10) * 150.0;
        std::array<AtomId, 9> atoms{};
        for (std::size_t i = 0; i < kCorners.size(); ++i) {
            atoms[i] =
                structure.addAtom(i == 6 || i == 8 ? "N" : "C", x0 + kCorners[i].first, y0 + kCorners[i].second);
        }
        for (const auto& [a, b] : kBonds) {
            structure.addBond(atoms[static_cast<std::size_t>(a)], atoms[static_cast<std::size_t>(b)],
                              BondType::Aromatic);
        }
        if (previousC2 != 0) {
            structure.addBond(previousC2, atoms[2], BondType::Single);
        }
        previousC2 = atoms[7];
    }
}

// Argument: 1 for the benzimidazole chain, 0 for naphthalenes of the same atom count.
void BM_EditAmongManySystems(benchmark::State& state)
{
    Document document;
    if (state.range(0) != 0) {
        drawBenzimidazoleChain(document.structure);
    } else {
        bench::drawNaphthaleneChain(document.structure, kBenzimidazoles * 9);
    }
    core::perceiveAromaticity(document.structure);
    state.counters["hydrogens"] = static_cast<double>(document.structure.automaticHydrogens.size());
    timeRelabels(state, document);
}
BENCHMARK(BM_EditAmongManySystems)->ArgName("benzimidazoles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

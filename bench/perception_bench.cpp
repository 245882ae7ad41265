// Aromaticity perception on large hand-drawn structures of 250 to 2000 atoms, next
// to what the bare library needs to copy the same molecule and perceive its
// aromaticity.

#include <array>
#include <tuple>
#include <utility>

#include <benchmark/benchmark.h>
#include <GraphMol/MolOps.h>

#include "bench/drawing_sizes.h"
#include "core/model/structure.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

namespace {

using core::AtomId;
using core::BondType;
using core::Structure;

constexpr int kAtomsPerUnit = 15;  // three rings each
constexpr double kUnitSpacing = 400.0;

// One repeating unit: naphthalene drawn Kekulé, linked to a pyrrole drawn with
// aromatic bonds and no NH (so perception must place a hydrogen in every unit).
// Returns the pyrrole atom that links to the next unit.
AtomId addUnit(Structure& structure, int unit, AtomId previousLink)
{
    const double x0 = unit * kUnitSpacing;
    std::array<AtomId, 10> naphthalene{};
    for (std::size_t i = 0; i < naphthalene.size(); ++i) {
        naphthalene[i] = structure.addAtom("C", x0 + 30.0 * static_cast<double>(i), 0.0);
    }
    using enum BondType;
    const std::array<std::tuple<int, int, BondType>, 11> naphthaleneBonds{{
        {0, 1, Double},
        {1, 2, Single},
        {2, 3, Double},
        {3, 4, Single},
        {4, 5, Double},
        {5, 6, Single},
        {6, 7, Double},
        {7, 8, Single},
        {8, 3, Single},
        {8, 9, Double},
        {9, 0, Single},
    }};
    for (const auto& [a, b, type] : naphthaleneBonds) {
        structure.addBond(naphthalene[static_cast<std::size_t>(a)], naphthalene[static_cast<std::size_t>(b)],
                          type);
    }
    std::array<AtomId, 5> pyrrole{};
    for (std::size_t i = 0; i < pyrrole.size(); ++i) {
        pyrrole[i] = structure.addAtom(i == 0 ? "N" : "C", x0 + 30.0 * static_cast<double>(i), 100.0);
    }
    for (std::size_t i = 0; i < pyrrole.size(); ++i) {
        structure.addBond(pyrrole[i], pyrrole[(i + 1) % pyrrole.size()], Aromatic);
    }
    structure.addBond(naphthalene[6], pyrrole[2], Single);
    if (previousLink != 0) {
        structure.addBond(previousLink, naphthalene[1], Single);
    }
    return pyrrole[3];
}

Structure drawnStructure(const benchmark::State& state)
{
    Structure structure;
    AtomId link = 0;
    for (int unit = 0; unit < static_cast<int>(state.range(0)) / kAtomsPerUnit; ++unit) {
        link = addUnit(structure, unit, link);
    }
    return structure;
}

// The first perception after drawing: every ring changes and every pyrrole gets its
// hydrogen.
void BM_PerceiveDrawnStructure(benchmark::State& state)
{
    const Structure drawn = drawnStructure(state);
    std::size_t placedHydrogens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Structure structure = drawn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(core::perceiveAromaticity(structure));
        placedHydrogens = structure.automaticHydrogens.size();
    }
    state.counters["atoms"] = static_cast<double>(drawn.atoms.size());
    state.counters["hydrogens"] = static_cast<double>(placedHydrogens);
}
BENCHMARK(BM_PerceiveDrawnStructure)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

// Perception after an edit that changed nothing aromatic: the common case.
void BM_PerceivePerceivedStructure(benchmark::State& state)
{
    Structure structure = drawnStructure(state);
    core::perceiveAromaticity(structure);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::perceiveAromaticity(structure));
    }
}
BENCHMARK(BM_PerceivePerceivedStructure)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

// The library alone: copy the molecule, find its rings and perceive aromaticity.
void BM_LibraryCopyAndAromaticity(benchmark::State& state)
{
    const Structure drawn = drawnStructure(state);
    const RDKit::RWMol& molecule = drawn.molecule;
    for (auto _ : state) {
        RDKit::RWMol copy(molecule);
        copy.updatePropertyCache(false);
        RDKit::MolOps::symmetrizeSSSR(copy);
        benchmark::DoNotOptimize(RDKit::MolOps::setAromaticity(copy));
    }
}
BENCHMARK(BM_LibraryCopyAndAromaticity)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

}  // namespace

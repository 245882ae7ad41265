// InChI export of a wedged carbon beside a boron icosahedron, whose stereo labelling
// the chemistry library cannot finish (it raises after building its limit of
// digraph nodes), next to the floor: the library's CIP labeller on a drug molecule
// of the same size that it labels. The goal: the export costs milliseconds, as
// that of any drawing of its size, since the guard answers for the labeller.

#include "core/perception/cip_digraph_guard.h"
#include "core/perception/cip_labels.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/parsed_documents.h"

#include <CIPLabeler/CIPLabeler.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const core::Document& drawingBesideCage()
{
    static const auto drawn = test_support::documentFromParsed(test_support::carbonWedgedBetweenBoronCages(),
                                                               test_support::kAtCanvasScale);
    return *drawn;
}

void BM_InchiExportOfCentreBesideBoronCage(benchmark::State& state)
{
    const core::Document& drawn = drawingBesideCage();
    const formats_inchi::InchiFormatPlugin plugin;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plugin.exportStructure(drawn.structure));
    }
}
BENCHMARK(BM_InchiExportOfCentreBesideBoronCage)->Unit(benchmark::kMillisecond);

// The guard's own walk on the same drawing, up to the library's limit of nodes.
void BM_CipDigraphGuardBesideBoronCage(benchmark::State& state)
{
    RDKit::RWMol perceived(drawingBesideCage().structure.molecule);
    core::prepareStereoFromDrawing(perceived, core::kDefaultConformerId);
    RDKit::MolOps::assignStereochemistry(perceived, true, true, true);
    boost::dynamic_bitset<> atoms(perceived.getNumAtoms());
    boost::dynamic_bitset<> bonds(perceived.getNumBonds());
    atoms.set();
    bonds.set();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::cipDigraphNodesNeeded(perceived, atoms, bonds));
    }
}
BENCHMARK(BM_CipDigraphGuardBesideBoronCage)->Unit(benchmark::kMillisecond);

// The floor: the library's labeller on benzylpenicillin (23 atoms, three centres).
void BM_CipLabellerOnPenicillin(benchmark::State& state)
{
    std::unique_ptr<RDKit::RWMol> penicillin(
        RDKit::SmilesToMol("CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O"));
    RDKit::MolOps::assignStereochemistry(*penicillin, true, true, true);
    for (auto _ : state) {
        RDKit::RWMol copy(*penicillin);
        RDKit::CIPLabeler::assignCIPLabels(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CipLabellerOnPenicillin)->Unit(benchmark::kMillisecond);

}  // namespace

// InChI export of a wedged carbon beside a boron icosahedron, whose stereo labelling
// the chemistry library cannot finish (it raises after building its limit of
// digraph nodes, in seconds), next to the floor: the library's CIP labeller on drug
// molecules of the same size, which it labels. The goals: the export costs
// milliseconds, since the guard answers for the labeller, and the guard adds little
// to the labelling of molecules the labeller can finish.

#include "core/perception/cip_digraph_guard.h"
#include "core/perception/cip_labels.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/parsed_documents.h"

#include "drug_molecules.h"

#include <CIPLabeler/CIPLabeler.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// The drug molecules with their stereo perceived, as the labeller gets them.
const std::vector<std::unique_ptr<RDKit::RWMol>>& perceivedDrugMolecules()
{
    static const auto molecules = [] {
        std::vector<std::unique_ptr<RDKit::RWMol>> perceived;
        for (const char* smiles : bench::kDrugMolecules) {
            perceived.emplace_back(RDKit::SmilesToMol(smiles));
            RDKit::MolOps::assignStereochemistry(*perceived.back(), true, true, true);
        }
        return perceived;
    }();
    return molecules;
}

// The floor: the library's labeller on drug molecules of the cage drawing's size.
void BM_CipLabellerOnDrugMolecules(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& molecule : perceivedDrugMolecules()) {
            RDKit::RWMol copy(*molecule);
            RDKit::CIPLabeler::assignCIPLabels(copy);
            benchmark::DoNotOptimize(copy);
        }
    }
}
BENCHMARK(BM_CipLabellerOnDrugMolecules)->Unit(benchmark::kMicrosecond);

// What the guard adds to each labelling of those molecules.
void BM_CipDigraphGuardOnDrugMolecules(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& molecule : perceivedDrugMolecules()) {
            boost::dynamic_bitset<> atoms(molecule->getNumAtoms());
            boost::dynamic_bitset<> bonds(molecule->getNumBonds());
            atoms.set();
            bonds.set();
            benchmark::DoNotOptimize(core::cipDigraphNodesNeeded(*molecule, atoms, bonds));
        }
    }
}
BENCHMARK(BM_CipDigraphGuardOnDrugMolecules)->Unit(benchmark::kMicrosecond);

}  // namespace

// InChI paste, from the text to the parsed structure the shell places: the
// InChI read on the GUI thread and the layout job run, for the standard InChI of
// each drug-sized molecule; beside it the same for heterocycles and amides whose
// mobile hydrogens the InChI library puts where no chemist draws them, and for a
// peptide of twelve amides, whose tautomers outnumber any search worth its time.
// The goal: the drug-sized molecules within 2 times of what reading and laying
// out alone cost.
//
// Beside them a string whose proton layer adds 2000 atoms, which the import and
// the paste must refuse at a glance rather than after the library has built
// them: the goal is far below the library's own reading of it, the floor here.

#include "bench/drug_molecules.h"
#include "core/inchi/inchi_bridge.h"
#include "core/layout/layout_job.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/inchi_molecule.h"
#include "formats/paste/pasted_text.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> standardInchisOf(const std::vector<std::string>& smiles)
{
    std::vector<std::string> inchis;
    for (const std::string& text : smiles) {
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(text));
        inchis.push_back(core::moleculeToInchi(*molecule).inchi);
    }
    return inchis;
}

void pasteEach(benchmark::State& state, const std::vector<std::string>& inchis)
{
    for (auto _ : state) {
        for (const std::string& inchi : inchis) {
            std::optional<core::LayoutJob> job = formats_inchi::layoutJobFromInchi(inchi);
            if (!job) {
                state.SkipWithError(inchi.c_str());
                return;
            }
            benchmark::DoNotOptimize(core::runLayoutJob(std::move(*job), core::makeCancellationFlag()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inchis.size()));
}

void BM_InchiPasteOfDrugMolecules(benchmark::State& state)
{
    static const std::vector<std::string> inchis =
        standardInchisOf({bench::kDrugMolecules.begin(), bench::kDrugMolecules.end()});
    pasteEach(state, inchis);
}
BENCHMARK(BM_InchiPasteOfDrugMolecules)->Unit(benchmark::kMillisecond);

void BM_InchiPasteOfMobileHydrogenMolecules(benchmark::State& state)
{
    static const std::vector<std::string> inchis = standardInchisOf({
        "CC(=O)Nc1ccc(O)cc1",
        "CC(=O)Nc1ccccc1",
        "O=c1cc[nH]c(=O)[nH]1",
        "Cc1c[nH]c(=O)[nH]c1=O",
        "O=c1cccc[nH]1",
        "Nc1nc2[nH]cnc2c(=O)[nH]1",
        "Cc1[nH]c(=S)sc1C",
    });
    pasteEach(state, inchis);
}
BENCHMARK(BM_InchiPasteOfMobileHydrogenMolecules)->Unit(benchmark::kMillisecond);

void BM_InchiPasteOfDodecaglycine(benchmark::State& state)
{
    std::string peptide = "N";
    for (int residue = 0; residue < 12; ++residue) {
        peptide += residue == 0 ? "CC(=O)" : "NCC(=O)";
    }
    static const std::vector<std::string> inchis = standardInchisOf({peptide + "O"});
    pasteEach(state, inchis);
}
BENCHMARK(BM_InchiPasteOfDodecaglycine)->Unit(benchmark::kMillisecond);

// Methane and as many protons as the argument, each an atom of its own once read.
std::string protonFlood(const benchmark::State& state)
{
    return "InChI=1S/CH4/h1H4/p+" + std::to_string(state.range(0));
}

void BM_InchiImportOfAProtonFlood(benchmark::State& state)
{
    const formats_inchi::InchiFormatPlugin plugin;
    const std::string inchi = protonFlood(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plugin.importStructure(inchi));
    }
}
BENCHMARK(BM_InchiImportOfAProtonFlood)->Arg(2000)->Unit(benchmark::kMicrosecond);

// What a paste does on the GUI thread, where the window waits for it.
void BM_InchiPasteReadingOfAProtonFlood(benchmark::State& state)
{
    const std::string inchi = protonFlood(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(formats_paste::readPastedText(inchi));
    }
}
BENCHMARK(BM_InchiPasteReadingOfAProtonFlood)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_BareInchiReadingOfAProtonFlood(benchmark::State& state)
{
    const std::string inchi = protonFlood(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::parseInchi(inchi));
    }
}
BENCHMARK(BM_BareInchiReadingOfAProtonFlood)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// InChI export and Copy InChIKey of placed structures next to the InChI library's
// own call on the same input: GetINCHI given the atoms and parities the export
// hands it, prepared before the clock starts. The goal: the export, and the key,
// cost at most 1.2 times the library's own call.

#include "core/composite_command.h"
#include "core/document.h"
#include "core/inchi_input.h"
#include "core/layout_job.h"
#include "core/parsed_structure_commands.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/structure_inchi.h"
#include "formats/inchi/unrecorded_features.h"

#include <benchmark/benchmark.h>
#include <inchi_api.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drug-sized molecules with stereocentres, E/Z bonds, charges, salts and fused
// rings, as a paste places them.
const char* const kMolecules[] = {
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "CC(=O)Oc1ccccc1C(=O)O",
    "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
    "CC(C)(C)NC[C@H](O)c1ccc(O)c(CO)c1",
    "C[C@H](N)C(=O)N[C@@H](Cc1ccccc1)C(=O)O",
    "O=C(O)/C=C/c1ccc(O)c(O)c1",
    "C[N+](C)(C)CCOC(=O)C.[Cl-]",
    "Clc1ccc2c(c1)C(=NCC(=O)N2)c1ccccc1",
    "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "FC(F)(F)c1ccc(Oc2ccc(cc2)[C@@H](CCNC)O)cc1",
    "O=C([O-])c1ccccc1O.[Na+]",
    "CCCC[N+](CCCC)(CCCC)CCCC.F[P-](F)(F)(F)(F)F",
    "CC(=O)N[C@@H]1[C@@H](O)C=C(O[C@H]1[C@H](O)[C@H](O)CO)C(=O)O",
    "COc1cc2c(cc1OC)[C@@H](Cc1ccc(OC)c(OC)c1)N(C)CC2",
    "C/C(=C\\CC[C@@H](C)CCO)C",
};

struct PlacedMolecules {
    std::vector<std::unique_ptr<core::Document>> documents;
    std::vector<core::InchiLibraryInput> libraryInputs;
};

// The library reads its input through non-const pointers, so the inputs stay
// mutable; it changes none of them.
PlacedMolecules& placedMolecules()
{
    static PlacedMolecules placed = [] {
        PlacedMolecules result;
        for (const char* smiles : kMolecules) {
            auto job = core::layoutJobFromSmiles(smiles);
            const core::ParsedStructure parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
            auto document = std::make_unique<core::Document>();
            auto composite = std::make_unique<core::CompositeCommand>(&document->structure);
            core::addParsedStructureCommands(parsed, {}, *composite);
            document->execute(std::move(composite));
            result.libraryInputs.push_back(core::inchiLibraryInput(document->structure.molecule));
            result.documents.push_back(std::move(document));
        }
        return result;
    }();
    return placed;
}

void reportPerMolecule(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kMolecules)));
}

// The InChI library alone: GetINCHI on the prepared input, its output freed.
std::string libraryInchi(core::InchiLibraryInput& input)
{
    inchi_Input library;
    char options[] = "";
    library.atom = input.atoms.data();
    library.stereo0D = input.parities.empty() ? nullptr : input.parities.data();
    library.szOptions = options;
    library.num_atoms = static_cast<AT_NUM>(input.atoms.size());
    library.num_stereo0D = static_cast<AT_NUM>(input.parities.size());
    inchi_Output output;
    std::memset(&output, 0, sizeof output);
    GetINCHI(&library, &output);
    std::string inchi = output.szInChI ? output.szInChI : "";
    FreeINCHI(&output);
    return inchi;
}

void BM_InchiLibraryGetInchi(benchmark::State& state)
{
    PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (core::InchiLibraryInput& input : placed.libraryInputs) {
            benchmark::DoNotOptimize(libraryInchi(input));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiLibraryGetInchi)->Unit(benchmark::kMicrosecond);

void BM_InchiExportOfPlacedStructures(benchmark::State& state)
{
    const PlacedMolecules& placed = placedMolecules();
    const formats_inchi::InchiFormatPlugin plugin;
    for (auto _ : state) {
        for (const auto& document : placed.documents) {
            const core::ExportResult result = plugin.exportStructure(document->structure);
            if (!core::succeeded(result.status)) {
                state.SkipWithError(result.message.c_str());
                return;
            }
            benchmark::DoNotOptimize(result);
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiExportOfPlacedStructures)->Unit(benchmark::kMicrosecond);

void BM_InchiLibraryGetInchiAndKey(benchmark::State& state)
{
    PlacedMolecules& placed = placedMolecules();
    char key[64];
    char extension1[80];
    char extension2[80];
    for (auto _ : state) {
        for (core::InchiLibraryInput& input : placed.libraryInputs) {
            const std::string inchi = libraryInchi(input);
            benchmark::DoNotOptimize(GetINCHIKeyFromINCHI(inchi.c_str(), 0, 0, key, extension1, extension2));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiLibraryGetInchiAndKey)->Unit(benchmark::kMicrosecond);

// What Copy InChIKey asks of the plug-in: the key, then what it leaves out.
void BM_CopyInchiKeyOfPlacedStructures(benchmark::State& state)
{
    const PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (const auto& document : placed.documents) {
            const std::string key = formats_inchi::inchiKeyForStructure(document->structure);
            if (key.empty()) {
                state.SkipWithError("no key");
                return;
            }
            benchmark::DoNotOptimize(formats_inchi::describeUnrecordedFeatures(
                formats_inchi::countUnrecordedFeatures(document->structure)));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_CopyInchiKeyOfPlacedStructures)->Unit(benchmark::kMicrosecond);

}  // namespace

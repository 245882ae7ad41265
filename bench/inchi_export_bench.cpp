// InChI export and Copy InChIKey of placed structures next to the InChI library's
// own call on the same input: GetStdINCHI with the option string the export gives
// it (none), on the atoms and parities the export hands it, prepared before the
// clock starts. Our side counts everything the export does around that call:
// the checks of what an InChI cannot record, building the library's input from
// the molecule, and reading the library's output. The goal: the export, and the
// key, cost at most 1.2 times the library's own call.

#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure_commands.h"
#include "core/inchi/inchi_input.h"
#include "core/layout/layout_job.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/inchi_of_structure.h"
#include "formats/inchi/inchi_unrecorded_features.h"
#include "formats/smiles/smiles_molecule.h"

#include "drug_molecules.h"

#include <benchmark/benchmark.h>
#include <inchi_api.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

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
        for (const char* smiles : bench::kDrugMolecules) {
            auto job = formats_smiles::layoutJobFromSmiles(smiles);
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
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench::kDrugMolecules.size()));
}

// The InChI library alone: the export's call on the prepared input, its output freed.
std::string libraryInchi(core::InchiLibraryInput& input)
{
    char options[] = "";
    inchi_Input library = input.callInput(options);
    inchi_Output output;
    std::memset(&output, 0, sizeof output);
    GetStdINCHI(&library, &output);
    std::string inchi = output.szInChI ? output.szInChI : "";
    FreeStdINCHI(&output);
    return inchi;
}

void BM_InchiLibraryGetStdInchi(benchmark::State& state)
{
    PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (core::InchiLibraryInput& input : placed.libraryInputs) {
            benchmark::DoNotOptimize(libraryInchi(input));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiLibraryGetStdInchi)->Unit(benchmark::kMicrosecond);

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

void BM_InchiLibraryGetStdInchiAndKey(benchmark::State& state)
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
BENCHMARK(BM_InchiLibraryGetStdInchiAndKey)->Unit(benchmark::kMicrosecond);

// What Copy InChIKey asks of the plug-in: the key with the check of what it
// leaves out, then the words for that.
void BM_CopyInchiKeyOfPlacedStructures(benchmark::State& state)
{
    const PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (const auto& document : placed.documents) {
            const formats_inchi::CheckedInchiKey checked = formats_inchi::checkedInchiKeyOf(document->structure);
            if (checked.key.empty()) {
                state.SkipWithError("no key");
                return;
            }
            benchmark::DoNotOptimize(formats_inchi::describeUnrecordedFeatures(checked.check.leftOut));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_CopyInchiKeyOfPlacedStructures)->Unit(benchmark::kMicrosecond);

// The two parts of our side that do library work of their own, timed alone: the
// check for what an InChI cannot record (its R/S labelling) and the build of the
// library's input. Together with the library's call they show where the export's
// time goes; what they leave of it is spent between the calls.
void BM_InchiUnrecordedFeatureCheckOfPlacedStructures(benchmark::State& state)
{
    const PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (const auto& document : placed.documents) {
            benchmark::DoNotOptimize(formats_inchi::countUnrecordedFeatures(document->structure));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiUnrecordedFeatureCheckOfPlacedStructures)->Unit(benchmark::kMicrosecond);

void BM_InchiLibraryInputOfPlacedStructures(benchmark::State& state)
{
    const PlacedMolecules& placed = placedMolecules();
    for (auto _ : state) {
        for (const auto& document : placed.documents) {
            benchmark::DoNotOptimize(core::inchiLibraryInput(document->structure.molecule));
        }
    }
    reportPerMolecule(state);
}
BENCHMARK(BM_InchiLibraryInputOfPlacedStructures)->Unit(benchmark::kMicrosecond);

}  // namespace

// Import of 1000 SD records next to the library's bare reading of the same text,
// and Open Babel turning the same records into SMILES as a whole process. The
// import refuses a file of more than 1000 atoms, so the records come in files of
// as many whole records as fit within that limit, each imported as a file is.
// The goal: the import takes at most 1.3 times the bare reading.

#include "drug_molecules.h"
#include "formats/common/import_limits.h"
#include "formats/mol/mol_format_plugin.h"
#include "whole_process.h"

#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/FileParsers/MolWriters.h>
#include <GraphMol/RWMol.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 1000;

const std::vector<std::string>& sdFilesWithinTheAtomLimit()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> texts(1);
        std::size_t atoms = 0;
        for (int i = 0; i < kRecords; ++i) {
            const std::unique_ptr<RDKit::RWMol> molecule = bench::drugMoleculeIn2d(i);
            if (atoms + molecule->getNumAtoms() > formats_common::kMostImportedAtoms) {
                texts.emplace_back();
                atoms = 0;
            }
            texts.back() += RDKit::SDWriter::getText(*molecule);
            atoms += molecule->getNumAtoms();
        }
        return texts;
    }();
    return files;
}

const std::string& sdFileText()
{
    static const std::string text = [] {
        std::string records;
        for (const std::string& file : sdFilesWithinTheAtomLimit()) {
            records += file;
        }
        return records;
    }();
    return text;
}

void BM_SdImport1000Records(benchmark::State& state)
{
    const formats_mol::MolFormatPlugin plugin(formats_mol::MolFormatPlugin::Sd);
    std::size_t records = 0;
    for (auto _ : state) {
        records = 0;
        for (const std::string& file : sdFilesWithinTheAtomLimit()) {
            const core::ImportResult result = plugin.importStructure(file);
            if (!core::succeeded(result.status)) {
                state.SkipWithError(result.message.c_str());
                return;
            }
            records += result.structures.size();
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["files"] = static_cast<double>(sdFilesWithinTheAtomLimit().size());
}
BENCHMARK(BM_SdImport1000Records)->Unit(benchmark::kMillisecond);

// The library's own SD reading of the same files with its defaults (sanitised,
// hydrogens removed).
void BM_BareRdkitSdReading1000Records(benchmark::State& state)
{
    std::size_t molecules = 0;
    for (auto _ : state) {
        molecules = 0;
        for (const std::string& file : sdFilesWithinTheAtomLimit()) {
            RDKit::SDMolSupplier supplier(new std::istringstream(file), true);
            while (!supplier.atEnd()) {
                std::unique_ptr<RDKit::ROMol> molecule(supplier.next());
                molecules += molecule ? 1 : 0;
            }
        }
    }
    state.counters["records"] = static_cast<double>(molecules);
}
BENCHMARK(BM_BareRdkitSdReading1000Records)->Unit(benchmark::kMillisecond);

// One whole obabel process from start to exit, timed once around the subprocess.
void BM_OpenBabelSdToSmilesProcess(benchmark::State& state)
{
    bench::timeOpenBabelToSmiles(state, sdFileText(), "sdf");
}
BENCHMARK(BM_OpenBabelSdToSmilesProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

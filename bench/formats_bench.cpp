// Import of an SD file of 1000 records next to the library's bare reading of the
// same text, and Open Babel turning the same file into SMILES as a whole process.
// The goal: the import takes at most 1.3 times the bare reading.

#include "drug_molecules.h"
#include "formats/mol/mol_format_plugin.h"
#include "whole_process.h"

#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/FileParsers/MolWriters.h>
#include <GraphMol/RWMol.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kRecords = 1000;

const std::string& sdFileText()
{
    static const std::string text = [] {
        std::string records;
        for (int i = 0; i < kRecords; ++i) {
            records += RDKit::SDWriter::getText(*bench::drugMoleculeIn2d(i));
        }
        return records;
    }();
    return text;
}

void BM_SdImport1000Records(benchmark::State& state)
{
    const formats_mol::MolFormatPlugin plugin(formats_mol::MolFormatPlugin::Sd);
    std::size_t structures = 0;
    for (auto _ : state) {
        const core::ImportResult result = plugin.importStructure(sdFileText());
        structures = result.structures.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["records"] = static_cast<double>(structures);
}
BENCHMARK(BM_SdImport1000Records)->Unit(benchmark::kMillisecond);

// The library's own SD reading with its defaults (sanitised, hydrogens removed).
void BM_BareRdkitSdReading1000Records(benchmark::State& state)
{
    std::size_t molecules = 0;
    for (auto _ : state) {
        RDKit::SDMolSupplier supplier(new std::istringstream(sdFileText()), true);
        molecules = 0;
        while (!supplier.atEnd()) {
            std::unique_ptr<RDKit::ROMol> molecule(supplier.next());
            molecules += molecule ? 1 : 0;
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

// Import of an SD file of 1000 records next to the library's bare reading of the
// same text, and Open Babel turning the same file into SMILES as a whole process.
// The goal: the import takes at most 1.3 times the bare reading.

#include "formats/mol/mol_format_plugin.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/FileParsers/MolWriters.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Drug-sized molecules with stereocentres, E/Z bonds, charges and fused rings.
const char* const kMolecules[] = {
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "CC(=O)Oc1ccccc1C(=O)O",
    "CC(=O)Nc1ccc(O)cc1",
    "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
    "CC(C)(C)NC[C@H](O)c1ccc(O)c(CO)c1",
    "C[C@H](N)C(=O)N[C@@H](Cc1ccccc1)C(=O)O",
    "O=C(O)/C=C/c1ccc(O)c(O)c1",
    "C[N+](C)(C)CCOC(=O)C.[Cl-]",
    "Clc1ccc2c(c1)C(=NCC(=O)N2)c1ccccc1",
    "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O",
    "COc1ccc2[nH]cc(CCN(C)C)c2c1",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "CCN(CC)C(=O)[C@H]1CN(C)[C@@H]2Cc3c[nH]c4cccc(C2=C1)c34",
    "FC(F)(F)c1ccc(Oc2ccc(cc2)[C@@H](CCNC)O)cc1",
    "O=C([O-])c1ccccc1O.[Na+]",
};

constexpr int kRecords = 1000;

const std::string& sdFileText()
{
    static const std::string text = [] {
        std::string records;
        for (int i = 0; i < kRecords; ++i) {
            std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(kMolecules[i % std::size(kMolecules)]));
            RDDepict::compute2DCoords(*molecule);
            records += RDKit::SDWriter::getText(*molecule);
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
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessaform-formats-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "records.sdf", std::ios::binary) << sdFileText();
    const std::string command = "obabel -isdf '" + (folder / "records.sdf").string() + "' -osmi -O '" +
                                (folder / "records.smi").string() + "' 2> /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("obabel did not run");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenBabelSdToSmilesProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

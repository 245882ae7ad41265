// The CML plug-in against real files and a real client: the CML files Debian ships
// in chemical-structures-data, and Open Babel reading what the writer writes.

#include "formats/cml/cml_format_plugin.h"

#include "core/perception/structure_summary.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const formats_cml::CmlFormatPlugin kPlugin;

// Where the shipped files are looked for. The tests that need them are skipped when this folder is
// absent.
const fs::path kChemicalStructures = "/usr/share/chemical-structures";

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened yields an empty string.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The temporary stream is destroyed, closing the file, at the end of this statement, so the
    // file is complete before obabel reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command and returns what it printed; absent when it failed.
std::optional<std::string> commandOutput(const std::string& command)
{
    // popen runs the command through the shell and reads its standard output.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // Reads in 4096-byte blocks until fread returns 0 at the end of the output.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    // A nonzero exit status discards the output, even what was already read.
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

std::vector<std::string> canonicalSmilesLines(const std::string& output)
{
    // One entry per output line, in order. A line without a tab is kept whole, because find
    // returns npos and substr then takes the rest.
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        // Open Babel writes the title after a tab.
        lines.push_back(line.substr(0, line.find('\t')));
    }
    return lines;
}

struct TemporaryFolder {
    // The folder name ends in the process id, so separate test processes get separate folders. The
    // destructor removes the folder and everything in it.
    TemporaryFolder() : path(fs::temp_directory_path() / ("tessaform-cml-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    fs::path path;
};

TEST(CmlRealData, EveryShippedFileIsReadWholeOrRefusedWithASentence)
{
    if (!fs::is_directory(kChemicalStructures)) {
        GTEST_SKIP() << "chemical-structures-data is not installed";
    }
    std::size_t files = 0;
    std::size_t read = 0;
    std::map<std::string, std::size_t> refusals;
    // Walks the whole tree, subfolders included, counting only .cml files.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kChemicalStructures)) {
        if (entry.path().extension() != ".cml") {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().string());
        const core::ImportResult result = kPlugin.importStructure(readFile(entry.path()));
        // A read must give at least one structure, and every structure must have at least one
        // atom.
        if (core::succeeded(result.status)) {
            ++read;
            EXPECT_FALSE(result.structures.empty());
            for (const core::ParsedStructure& structure : result.structures) {
                EXPECT_FALSE(structure.atoms.empty());
            }
        } else {
            // A refusal must be an import refusal with a sentence and no partial structures.
            // Identical sentences are counted together.
            EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
            EXPECT_FALSE(result.message.empty());
            EXPECT_TRUE(result.structures.empty());
            ++refusals[result.message];
        }
    }
    EXPECT_GT(files, 100u);
    // Nearly all of them are ordinary molecules the editor must read.
    EXPECT_GT(read * 10, files * 9) << read << " of " << files << " read";
    for (const auto& [message, count] : refusals) {
        // Prints each refusal sentence with its count in the test output.
        std::printf("%zu refused: %s\n", count, message.c_str());
    }
}

TEST(CmlRealData, NitrogensWrittenNeutralWithFourBondsAreReadCharged)
{
    if (!fs::is_directory(kChemicalStructures)) {
        GTEST_SKIP() << "chemical-structures-data is not installed";
    }
    // Each file writes its nitro group N(=O)O, or its iminium nitrogen, uncharged.
    struct Case {
        const char* file;
        const char* formula;
    };
    // The nitro formulas carry no net charge, so a charge given to nitrogen must be balanced on an
    // oxygen. The iminium file reads as the cation C23H26N3+.
    const Case cases[] = {
        {"aromatics/nitrobenzene.cml", "C6H5NO2"},
        {"nitroalkanes/nitromethane.cml", "CH3NO2"},
        {"nitroalkanes/nitroethane.cml", "C2H5NO2"},
        {"aromatics/2-chloro-4-nitroaniline.cml", "C6H5ClN2O2"},
        {"aromatics/4_bis_4-dimethylaminophenyl_methylene-2_5-cyclohexadien-1-iminium.cml", "C23H26N3+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const core::ImportResult result = kPlugin.importStructure(readFile(kChemicalStructures / c.file));
        ASSERT_TRUE(core::succeeded(result.status)) << result.message;
        ASSERT_EQ(result.structures.size(), 1u);
        const auto document = test_support::documentFromParsed(result.structures.front());
        EXPECT_EQ(core::summarizeMolecule(document->structure).formula, c.formula);
    }
}

TEST(CmlRealData, OpenBabelReadsOurExportAsTheSameMolecule)
{
    // The exit status of obabel -V tells whether it is installed.
    if (std::system("obabel -V > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Open Babel is not installed";
    }
    // Covers stereocentres, double-bond geometry, charges, an isotope, a radical, fused aromatic
    // rings and an aromatic NH.
    const std::vector<std::string> table = {
        "CCO",
        "c1ccccc1O",
        "C[C@H](N)C(=O)O",
        "C[C@@H](O)CC",
        "F[C@](Cl)(Br)I",
        "C/C=C/C",
        "C/C=C\\Cl",
        "[NH4+]",
        "CC(=O)[O-]",
        "[13CH4]",
        "[CH3]",
        "C#N",
        "c1ccc2ccccc2c1",
        "O=C1CC[C@@H](C(=O)O)N1",
        "C1CC[C@H]2CCCC[C@@H]2C1",
        "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O",
        "c1cc[nH]c1",
    };
    TemporaryFolder folder;
    std::string cmlFiles;
    std::string smiles;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Each SMILES becomes a drawn document, which is exported as CML and saved as m<i>.cml.
        const std::unique_ptr<core::Document> drawn = test_support::documentFromPastedSmiles(table[i]);
        const core::ExportResult exported = kPlugin.exportStructure(drawn->structure);
        ASSERT_EQ(exported.status, core::ResultStatus::Ok) << table[i];
        const fs::path file = folder.path / ("m" + std::to_string(i) + ".cml");
        writeFile(file, exported.text);
        // Each path is single-quoted for the shell and appended in table order.
        cmlFiles += " '" + file.string() + "'";
        smiles += table[i] + "\n";
    }
    writeFile(folder.path / "table.smi", smiles);

    // obabel turns the CML files and the SMILES table into canonical SMILES. The two outputs are
    // paired line by line, so both must keep table order.
    const std::optional<std::string> fromCml = commandOutput("obabel -icml" + cmlFiles + " -ocan 2>/dev/null");
    const std::optional<std::string> fromSmiles =
        commandOutput("obabel -ismi '" + (folder.path / "table.smi").string() + "' -ocan 2>/dev/null");
    ASSERT_TRUE(fromCml.has_value());
    ASSERT_TRUE(fromSmiles.has_value());
    const std::vector<std::string> ours = canonicalSmilesLines(*fromCml);
    const std::vector<std::string> expected = canonicalSmilesLines(*fromSmiles);
    // Each output must have exactly one line per molecule, or the pairing below would be wrong.
    ASSERT_EQ(ours.size(), table.size());
    ASSERT_EQ(expected.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(ours[i], expected[i]) << table[i];
    }
}

}  // namespace

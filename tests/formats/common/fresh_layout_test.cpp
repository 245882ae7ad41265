// Records given in 3D, as Open Babel's conformer generator writes them, laid out
// afresh in 2D by every reader that meets them: the wedges of the new drawing must
// name the stereocentres the geometry has, and no others.

#include "formats/cml/cml_format_plugin.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"
#include "tests/test_support/open_babel_runner.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/MolTransforms/MolTransforms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using formats_test::readFile;
using formats_test::runOpenBabel;
using formats_test::TemporaryFolder;

// One record per molecule, the same 3D geometry in each format.
struct ThreeDFiles {
    std::vector<std::string> sdRecords;  // the whole SD file, once per molecule
    std::vector<std::string> cml;
    std::vector<std::string> pdb;
    std::vector<std::string> openBabelInchis;
};

// Whether some four-bonded atom of the SD record has two bonds nearly in line: the
// conformer search sometimes leaves a ring-fusion centre flattened that way, and
// its configuration is then a guess that readers make differently.
bool hasFlattenedCentre(const std::string& sdRecord)
{
    constexpr double kMostBondAngle = 150.0;
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::MolBlockToMol(sdRecord, false, false));
    const RDKit::Conformer& conformer = molecule->getConformer();
    for (const RDKit::Atom* atom : molecule->atoms()) {
        if (atom->getDegree() != 4) {
            continue;
        }
        std::vector<unsigned> neighbours;
        for (const RDKit::Atom* neighbour : molecule->atomNeighbors(atom)) {
            neighbours.push_back(neighbour->getIdx());
        }
        for (std::size_t a = 0; a < neighbours.size(); ++a) {
            for (std::size_t b = a + 1; b < neighbours.size(); ++b) {
                if (MolTransforms::getAngleDeg(conformer, neighbours[a], atom->getIdx(), neighbours[b]) >
                    kMostBondAngle) {
                    return true;
                }
            }
        }
    }
    return false;
}

ThreeDFiles threeDFiles(const TemporaryFolder& folder, const std::vector<std::string>& smiles)
{
    constexpr int kMostConformerSearches = 5;
    ThreeDFiles files;
    for (std::size_t i = 1; i <= smiles.size(); ++i) {
        const std::string name = "molecule" + std::to_string(i);
        formats_test::writeFile(folder.path() / (name + ".smi"), smiles[i - 1] + "\n");
        // Every centre of these molecules is given, so a geometry in which Open Babel
        // itself finds one undefined is as much a guess as a flattened one.
        for (int search = 0; search < kMostConformerSearches; ++search) {
            runOpenBabel(folder, "-ismi " + name + ".smi -osdf --gen3d -O " + name + ".sdf");
            runOpenBabel(folder, "-isdf " + name + ".sdf -oinchi -O " + name + ".inchi");
            const bool undefinedCentre =
                readFile(folder.path() / (name + ".inchi")).find('?') != std::string::npos;
            if (!undefinedCentre && !hasFlattenedCentre(readFile(folder.path() / (name + ".sdf")))) {
                break;
            }
        }
        runOpenBabel(folder, "-isdf " + name + ".sdf -ocml -O " + name + ".cml");
        runOpenBabel(folder, "-isdf " + name + ".sdf -opdb -O " + name + ".pdb");
        files.sdRecords.push_back(readFile(folder.path() / (name + ".sdf")));
        files.cml.push_back(readFile(folder.path() / (name + ".cml")));
        files.pdb.push_back(readFile(folder.path() / (name + ".pdb")));
        files.openBabelInchis.push_back(formats_test::linesOf(readFile(folder.path() / (name + ".inchi"))).at(0));
    }
    return files;
}

struct Reader {
    const char* name;
    const core::IFormatPlugin& plugin;
    std::vector<std::string> ThreeDFiles::*texts;
};

const formats_mol::MolFormatPlugin kSdPlugin(formats_mol::MolFormatPlugin::Sd);
const formats_cml::CmlFormatPlugin kCmlPlugin;
const formats_pdb::PdbFormatPlugin kPdbPlugin;
const Reader kReaders[] = {
    {"SD", kSdPlugin, &ThreeDFiles::sdRecords},
    {"CML", kCmlPlugin, &ThreeDFiles::cml},
    {"PDB", kPdbPlugin, &ThreeDFiles::pdb},
};

// The imported structure on a canvas, as the shell places an import.
std::unique_ptr<core::Document> imported(const Reader& reader, const std::string& text)
{
    const core::ImportResult result = reader.plugin.importStructure(text);
    EXPECT_TRUE(core::succeeded(result.status)) << result.message << " / " << result.details;
    EXPECT_NE(result.message.find("laid out afresh in 2D"), std::string::npos) << result.message;
    if (result.structures.size() != 1) {
        ADD_FAILURE() << "expected one structure, got " << result.structures.size();
        return std::make_unique<core::Document>();
    }
    return test_support::documentFromParsed(result.structures.front());
}

std::size_t wedgeAndHashBonds(const core::Structure& structure)
{
    return static_cast<std::size_t>(
        std::count_if(structure.bonds.begin(), structure.bonds.end(), [](const auto& bond) {
            return bond.second.type == core::BondType::Wedge || bond.second.type == core::BondType::Hash;
        }));
}

// The tetrahedral layers of an InChI: /t, /m and /s, in order.
std::string tetrahedralLayers(const std::string& inchi)
{
    std::string layers;
    std::size_t at = inchi.find('/');
    while (at != std::string::npos) {
        const std::size_t next = inchi.find('/', at + 1);
        const std::string layer = inchi.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (layer.starts_with("/t") || layer.starts_with("/m") || layer.starts_with("/s")) {
            layers += layer;
        }
        at = next;
    }
    while (!layers.empty() && (layers.back() == '\n' || layers.back() == '\r')) {
        layers.pop_back();
    }
    return layers;
}

TEST(FreshLayout, ThreeDCagesArriveWithoutWedgesAndExportWithoutRefusal)
{
    if (!formats_test::openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    const std::vector<std::string> cages = {"C12C3C4C1C5C2C3C45", "C1C2CC3CC1CC(C2)C3"};
    const ThreeDFiles files = threeDFiles(folder, cages);
    for (const Reader& reader : kReaders) {
        for (std::size_t i = 0; i < cages.size(); ++i) {
            SCOPED_TRACE(std::string(reader.name) + " " + cages[i]);
            const auto document = imported(reader, (files.*reader.texts)[i]);
            EXPECT_EQ(wedgeAndHashBonds(document->structure), 0u);
            const core::ExportResult inchi =
                formats_inchi::InchiFormatPlugin().exportStructure(document->structure);
            // Open Babel's InChI of these files holds a /t layer for the cage atoms:
            // the InChI library reads any four-way geometry as a configuration.
            EXPECT_TRUE(core::succeeded(inchi.status)) << inchi.message;
            EXPECT_EQ(tetrahedralLayers(inchi.text), "") << inchi.text;
            const core::ExportResult pdb = kPdbPlugin.exportStructure(document->structure);
            EXPECT_TRUE(core::succeeded(pdb.status)) << pdb.message;
        }
    }
}

TEST(FreshLayout, ThreeDStereocentresKeepTheLayersOpenBabelReadsFromTheSameFile)
{
    if (!formats_test::openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    const std::vector<std::string> molecules = {
        "C[C@@H](O)CC",
        // testosterone and cholesterol
        "C[C@]12CC[C@H]3[C@H]([C@@H]1CC[C@@H]2O)CCC4=CC(=O)CC[C@]34C",
        "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C",
        // beta-D-glucopyranose
        "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
        // cis and trans 1,4-dimethylcyclohexane, whose centres are named r and s
        "C[C@H]1CC[C@H](C)CC1",
        "C[C@H]1CC[C@@H](C)CC1",
    };
    const ThreeDFiles files = threeDFiles(folder, molecules);
    for (const Reader& reader : kReaders) {
        for (std::size_t i = 0; i < molecules.size(); ++i) {
            SCOPED_TRACE(std::string(reader.name) + " " + molecules[i]);
            const std::string expected = tetrahedralLayers(files.openBabelInchis[i]);
            ASSERT_NE(expected.find("/t"), std::string::npos) << files.openBabelInchis[i];
            const auto document = imported(reader, (files.*reader.texts)[i]);
            EXPECT_GT(wedgeAndHashBonds(document->structure), 0u);
            const core::ExportResult inchi =
                formats_inchi::InchiFormatPlugin().exportStructure(document->structure);
            EXPECT_EQ(tetrahedralLayers(inchi.text), expected) << inchi.text << inchi.message;
        }
    }
}

}  // namespace

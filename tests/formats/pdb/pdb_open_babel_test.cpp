// PDB files as Open Babel writes them from a conformer generator: every hydrogen,
// double bonds as repeated CONECT entries, the configuration only in the geometry.

#include "formats/pdb/pdb_format_plugin.h"

#include "formats/inchi/inchi_format_plugin.h"
#include "tests/test_support/document_fixtures.h"
#include "tests/test_support/open_babel_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formats_test::readFile;
using formats_test::runOpenBabel;
using formats_test::TemporaryFolder;

const char* const kStereoMolecules[] = {
    "C[C@H](N)C(=O)O",
    "C[C@@H](O)CC",
    "O[C@@H]1CCCC[C@H]1N",
    "CN1CCC[C@H]1c1cccnc1",
    "C[C@@H]1CC[C@@H](C(C)C)[C@H](O)C1",
    "OC(=O)/C=C\\C(=O)O",
    "C/C=C/[C@H](N)C(=O)O",
};

// One PDB file per molecule, so that none is read as a model of another.
std::vector<std::string> threeDFiles(const TemporaryFolder& folder, const std::vector<std::string>& smiles)
{
    std::string list;
    for (const std::string& line : smiles) {
        list += line + "\n";
    }
    formats_test::writeFile(folder.path() / "list.smi", list);
    runOpenBabel(folder, "-ismi list.smi -opdb --gen3d -m -O molecule.pdb");
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= smiles.size(); ++i) {
        names.push_back("molecule" + std::to_string(i) + ".pdb");
    }
    return names;
}

std::string freshLayoutNote()
{
    return "Record 1 of this file gives 3D coordinates, so it was laid out afresh in 2D with the stereochemistry "
           "its geometry shows.";
}

TEST(PdbOpenBabel, ThreeDRecordsImportDrawnAfreshWithTheStereoOfTheGeometry)
{
    if (!formats_test::openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    const std::vector<std::string> files =
        threeDFiles(folder, std::vector<std::string>(std::begin(kStereoMolecules), std::end(kStereoMolecules)));
    std::string fileList;
    for (const std::string& name : files) {
        fileList += " " + name;
    }
    runOpenBabel(folder, "-ipdb" + fileList + " -oinchi -O list.inchi");
    const std::vector<std::string> openBabelInchis = formats_test::linesOf(readFile(folder.path() / "list.inchi"));
    ASSERT_EQ(openBabelInchis.size(), files.size());

    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(kStereoMolecules[i]);
        const core::ImportResult imported =
            formats_pdb::PdbFormatPlugin().importStructure(readFile(folder.path() / files[i]));
        ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message << " / " << imported.details;
        ASSERT_EQ(imported.structures.size(), 1u);
        EXPECT_NE(imported.message.find(freshLayoutNote()), std::string::npos) << imported.message;
        const core::ParsedStructure& parsed = imported.structures.front();
        const double bondLength = 1.5;
        EXPECT_GE(formats_test::closestAtomDistance(parsed), bondLength / 2);
        const auto document = test_support::documentFromParsed(parsed);
        const core::ExportResult inchi = formats_inchi::InchiFormatPlugin().exportStructure(document->structure);
        EXPECT_EQ(inchi.text, openBabelInchis[i] + "\n") << inchi.message;
    }
}

// A ligand as HETATM lines alone, as many files give one: no CONECT records, so
// neither bonds nor bond orders.
TEST(PdbOpenBabel, LigandWithoutConectIsBondedFromPositionsAndReportedAllSingle)
{
    if (!formats_test::openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    const std::vector<std::string> files = threeDFiles(folder, {"NC(=O)c1ccc(F)cc1"});
    std::string hetatmOnly;
    for (const std::string& line : formats_test::linesOf(readFile(folder.path() / files.front()))) {
        if (line.rfind("HETATM", 0) == 0 || line.rfind("ATOM  ", 0) == 0) {
            hetatmOnly += "HETATM" + line.substr(6) + "\n";
        }
    }
    hetatmOnly += "END\n";

    const core::ImportResult imported = formats_pdb::PdbFormatPlugin().importStructure(hetatmOnly);
    ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message << " / " << imported.details;
    EXPECT_EQ(
        imported.message,
        "Record 1 of this file gives its HETATM atoms no CONECT records, so the bonds shown were worked out "
        "from the atom positions. Record 1 of this file gives no double or aromatic bonds, so every bond was "
        "drawn single. " +
            freshLayoutNote());
    ASSERT_EQ(imported.structures.size(), 1u);
    const core::ParsedStructure& parsed = imported.structures.front();
    // The heavy atoms of 4-fluorobenzamide and every bond between them.
    EXPECT_EQ(parsed.atoms.size(), 10u);
    EXPECT_EQ(parsed.bonds.size(), 10u);
    for (const core::ParsedBond& bond : parsed.bonds) {
        EXPECT_EQ(bond.kind, core::BondType::Single);
    }
}

}  // namespace

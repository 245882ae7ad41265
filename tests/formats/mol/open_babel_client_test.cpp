// Open Babel as an independent reader and writer of MDL files: what we write must
// mean the same molecule to it, and what it writes must mean the same to us.

#include "formats/mol/mol_format_plugin.h"

#include "formats/inchi/inchi_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/document_fixtures.h"
#include "tests/test_support/open_babel_runner.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using formats_mol::MolFormatPlugin;

// Stereocentres, E/Z bonds, charges, isotopes, radicals, aromatic rings and
// structures of several fragments.
const char* const kMolecules[] = {
    "C[C@H](N)C(=O)O",
    "N[C@@H](CC(C)C)C(=O)N[C@@H](C)C(=O)O",
    "C[C@@H]1CCCC[C@H]1O",
    "F/C=C/F",
    "F/C=C\\Cl",
    "C/C=C/C=C\\C(=O)O",
    "[NH4+].[Cl-]",
    "C[N+](C)(C)CC(=O)[O-]",
    "O=C([O-])c1ccccc1.[Na+]",
    "[13CH3]O",
    "[2H]C([2H])([2H])C(=O)O",
    "[CH2]C",
    "C[CH]C",
    "c1ccc2[nH]ccc2c1",
    "Oc1ccc(cc1)-c1ccncc1",
    "CC.O.[Na+]",
};

using formats_test::openBabelAvailable;
using formats_test::readFile;
using formats_test::runOpenBabel;
using formats_test::TemporaryFolder;
using formats_test::writeFile;

// The first field of every line: obabel writes "SMILES<tab>title".
std::vector<std::string> smilesLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string smiles;
        // The stream operator skips leading whitespace and stops at the first space or tab, so a
        // line "CCO\t3.mol" gives "CCO". A blank line leaves the token empty and is dropped below.
        fields >> smiles;
        if (!smiles.empty()) {
            lines.push_back(smiles);
        }
    }
    return lines;
}

// Our own SMILES writer supplies the form every comparison is made in. The second test compares
// its text with canonicalSmiles of the input directly, so that test expects this output to already
// be canonical.
std::string ourSmiles(const core::Structure& structure)
{
    return formats_smiles::SmilesFormatPlugin().exportStructure(structure).text;
}

TEST(OpenBabelClient, ReadsOurMolAndSdExportsAsTheSameMolecules)
{
    // Skipping rather than failing lets the suite pass on machines without the tool.
    if (!openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    std::vector<std::string> expected;
    std::vector<std::size_t> sdRecordCounts;
    std::string molFiles;
    std::string allRecords;
    for (std::size_t i = 0; i < std::size(kMolecules); ++i) {
        // The expected form comes from the structure we hold after parsing, not from the input
        // string, so both exports are judged against what we would write ourselves.
        const auto document = test_support::documentFromParsed(formats_test::parsedFromSmiles(kMolecules[i]));
        expected.push_back(formats_test::canonicalSmiles(ourSmiles(document->structure)));
        const std::string name = std::to_string(i) + ".mol";
        writeFile(folder.path() / name,
                  MolFormatPlugin(MolFormatPlugin::Mol).exportStructure(document->structure).text);
        // Collects " 0.mol 1.mol …" so a single obabel call reads every file in index order, and
        // output line i belongs to molecule i.
        molFiles += " " + name;
        const std::string records = MolFormatPlugin(MolFormatPlugin::Sd).exportStructure(document->structure).text;
        std::size_t count = 0;
        // Each SD record ends in "$$$$", so this counts the records one structure was exported as.
        // The search resumes four characters past each match, so no terminator is counted twice.
        for (std::size_t at = records.find("$$$$"); at != std::string::npos; at = records.find("$$$$", at + 4)) {
            ++count;
        }
        sdRecordCounts.push_back(count);
        allRecords += records;
    }
    writeFile(folder.path() / "all.sdf", allRecords);
    runOpenBabel(folder, "-imol" + molFiles + " -osmi -O mol.smi");
    runOpenBabel(folder, "-isdf all.sdf -osmi -O sd.smi");

    const std::vector<std::string> fromMol = smilesLines(readFile(folder.path() / "mol.smi"));
    // This is an ASSERT rather than an EXPECT because fromMol[i] is indexed below and would run
    // past the end if obabel wrote fewer lines.
    ASSERT_EQ(fromMol.size(), std::size(kMolecules));
    const std::vector<std::string> fromSd = smilesLines(readFile(folder.path() / "sd.smi"));
    // A single cursor walks through all of sd.smi, taking sdRecordCounts[i] consecutive lines for
    // molecule i.
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kMolecules); ++i) {
        SCOPED_TRACE(kMolecules[i]);
        EXPECT_EQ(formats_test::canonicalSmiles(fromMol[i]), expected[i]);
        std::string joined;
        // Joins one structure's records with "." into a single multi-fragment SMILES. For example,
        // two lines "O=C([O-])c1ccccc1" and "[Na+]" become "O=C([O-])c1ccccc1.[Na+]" before
        // canonicalising. The next < size bound stops at the file's end if lines are missing.
        for (std::size_t k = 0; k < sdRecordCounts[i] && next < fromSd.size(); ++k, ++next) {
            joined += (joined.empty() ? "" : ".") + fromSd[next];
        }
        EXPECT_EQ(formats_test::canonicalSmiles(joined), expected[i]);
    }
    // Every line was consumed, so obabel wrote exactly as many molecules as we wrote records.
    EXPECT_EQ(next, fromSd.size());
}

TEST(OpenBabelClient, ItsSdRecordsImportWithTheSameAtomsBondsChargesAndStereo)
{
    if (!openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    std::string list;
    for (const char* smiles : kMolecules) {
        list += std::string(smiles) + "\n";
    }
    writeFile(folder.path() / "list.smi", list);
    // --gen2d gives each record 2D coordinates from obabel's own layout, so our reader is tested
    // on a drawing it did not make.
    runOpenBabel(folder, "-ismi list.smi -osdf --gen2d -O list.sdf");

    const core::ImportResult imported =
        MolFormatPlugin(MolFormatPlugin::Sd).importStructure(readFile(folder.path() / "list.sdf"));
    ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message << " / " << imported.details;
    // An empty message means these 2D records produced no notes at import.
    EXPECT_TRUE(imported.message.empty());
    ASSERT_EQ(imported.structures.size(), std::size(kMolecules));
    for (std::size_t i = 0; i < std::size(kMolecules); ++i) {
        SCOPED_TRACE(kMolecules[i]);
        const core::ParsedStructure& parsed = imported.structures[i];
        // RDKit's parse of the same SMILES is the reference for atom, bond and charge counts.
        std::unique_ptr<RDKit::RWMol> reference(RDKit::SmilesToMol(kMolecules[i]));
        EXPECT_EQ(parsed.atoms.size(), reference->getNumAtoms());
        EXPECT_EQ(parsed.bonds.size(), reference->getNumBonds());
        std::vector<int> charges;
        for (const core::ParsedAtom& atom : parsed.atoms) {
            // An atom with no charge override counts as neutral, matching RDKit's default formal
            // charge of 0.
            charges.push_back(atom.overrides.charge.value_or(0));
        }
        std::vector<int> referenceCharges;
        for (const RDKit::Atom* atom : reference->atoms()) {
            referenceCharges.push_back(atom->getFormalCharge());
        }
        // Sorting removes the dependence on atom order, which obabel's output need not share with
        // RDKit.
        std::sort(charges.begin(), charges.end());
        std::sort(referenceCharges.begin(), referenceCharges.end());
        EXPECT_EQ(charges, referenceCharges);
        // Stereo, isotopes and radicals all show in the canonical isomeric SMILES.
        const auto document = test_support::documentFromParsed(parsed);
        EXPECT_EQ(ourSmiles(document->structure), formats_test::canonicalSmiles(kMolecules[i]));
    }
}

// Stereocentres and E/Z bonds as a conformer generator writes them: every hydrogen,
// no wedges, the configuration only in the geometry.
const char* const kStereoMolecules[] = {
    "C[C@H](N)C(=O)O",
    "N[C@@H](CS)C(=O)O",
    "C[C@@H](O)CC",
    "C[C@H](N)c1ccccc1",
    "OC(=O)[C@@H]1CCCN1",
    "CN1CCC[C@H]1c1cccnc1",
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "O[C@@H]1CCCC[C@H]1N",
    "C[C@@H]1CC[C@@H](C(C)C)[C@H](O)C1",
    "CC(=O)O[C@H]1C[C@@H]2CC[C@H]1C2",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C",
    "F/C=C\\Cl",
    "OC(=O)/C=C\\C(=O)O",
    "C/C=C/C=C\\C(=O)O",
    "C/C(=C\\c1ccccc1)C(=O)O",
    "CC/C(=C(\\c1ccccc1)c1ccc(OCCN(C)C)cc1)c1ccccc1",
    "C/C=C/[C@H](N)C(=O)O",
};

TEST(OpenBabelClient, ItsThreeDRecordsImportDrawnAfreshWithTheStereoOfTheGeometry)
{
    if (!openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    std::string list;
    for (const char* smiles : kStereoMolecules) {
        list += std::string(smiles) + "\n";
    }
    writeFile(folder.path() / "list.smi", list);
    // --gen3d writes a geometry with all hydrogens and no wedges, so stereo can only be recovered
    // from the coordinates.
    runOpenBabel(folder, "-ismi list.smi -osdf --gen3d -O list.sdf");
    // obabel's InChI of the very same records is the reference, since it reads stereo from the
    // same geometry.
    runOpenBabel(folder, "-isdf list.sdf -oinchi -O list.inchi");
    const std::vector<std::string> openBabelInchis = formats_test::linesOf(readFile(folder.path() / "list.inchi"));
    ASSERT_EQ(openBabelInchis.size(), std::size(kStereoMolecules));

    const core::ImportResult imported =
        MolFormatPlugin(MolFormatPlugin::Sd).importStructure(readFile(folder.path() / "list.sdf"));
    ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message << " / " << imported.details;
    ASSERT_EQ(imported.structures.size(), std::size(kStereoMolecules));
    for (std::size_t i = 0; i < std::size(kStereoMolecules); ++i) {
        SCOPED_TRACE(kStereoMolecules[i]);
        // Record numbers in the message are 1-based, so i = 0 looks for "Record 1 of this file".
        const std::string record = "Record " + std::to_string(i + 1) + " of this file";
        EXPECT_NE(imported.message.find(record + " gives 3D coordinates, so it was laid out afresh in 2D with the "
                                                 "stereochemistry its geometry shows."),
                  std::string::npos);
        const core::ParsedStructure& parsed = imported.structures[i];
        const double bondLength = 1.5;
        // With a bond length of 1.5, no two atoms of the fresh 2D layout may be closer than 0.75,
        // which would mean overlapping atoms.
        EXPECT_GE(formats_test::closestAtomDistance(parsed), bondLength / 2);
        const auto document = test_support::documentFromParsed(parsed);
        const core::ExportResult inchi = formats_inchi::InchiFormatPlugin().exportStructure(document->structure);
        // Our InChI export ends in a line break, so one is appended to obabel's line before
        // comparing.
        EXPECT_EQ(inchi.text, openBabelInchis[i] + "\n") << inchi.message;
    }
}

}  // namespace

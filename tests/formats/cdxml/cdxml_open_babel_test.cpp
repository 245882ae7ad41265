// Open Babel, a program that reads CDXML independently of Tessaform, must find in
// every file the writer makes the same heavy-atom skeleton the structure has.

#include "formats/cdxml/cdxml_writer.h"

#include "tests/test_support/test_files.h"
#include "tests/test_support/cdxml_table_smiles.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Elements and connectivity only: no hydrogens, charges, isotopes, radicals, bond
// orders or stereo, in the library's canonical order.
std::string skeletonSmiles(const RDKit::ROMol& molecule)
{
    RDKit::RWMol skeleton(molecule);
    for (int i = static_cast<int>(skeleton.getNumAtoms()) - 1; i >= 0; --i) {
        if (skeleton.getAtomWithIdx(i)->getAtomicNum() == 1) {
            skeleton.removeAtom(static_cast<unsigned int>(i));
        }
    }
    for (RDKit::Atom* atom : skeleton.atoms()) {
        atom->setIsAromatic(false);
        atom->setFormalCharge(0);
        atom->setIsotope(0);
        atom->setNumRadicalElectrons(0);
        atom->setNumExplicitHs(0);
        atom->setNoImplicit(true);
        atom->setChiralTag(RDKit::Atom::CHI_UNSPECIFIED);
    }
    for (RDKit::Bond* bond : skeleton.bonds()) {
        bond->setBondType(RDKit::Bond::SINGLE);
        bond->setIsAromatic(false);
        bond->setBondDir(RDKit::Bond::NONE);
        bond->setStereo(RDKit::Bond::STEREONONE);
    }
    skeleton.updatePropertyCache(false);
    return RDKit::MolToSmiles(skeleton, false);
}

// Open Babel's SMILES for one file: one line per fragment, each titled with the
// fragment's id. Every file the writer makes starts with fragment 2, which is how
// the lines of one call over several files are told apart.
std::vector<std::string> skeletonsPerFile(const std::string& output)
{
    std::vector<std::string> joinedPerFile;
    std::istringstream lines(output);
    std::string smiles;
    std::string title;
    while (lines >> smiles >> title) {
        if (title == "2") {
            joinedPerFile.emplace_back();
        } else if (joinedPerFile.empty()) {
            return {};
        } else {
            joinedPerFile.back() += '.';
        }
        joinedPerFile.back() += smiles;
    }
    std::vector<std::string> skeletons;
    for (const std::string& joined : joinedPerFile) {
        std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(joined, 0, false));
        skeletons.push_back(molecule ? skeletonSmiles(*molecule) : "unreadable: " + joined);
    }
    return skeletons;
}

TEST(CdxmlOpenBabel, ReadsTheSameSkeletonFromEveryWrittenFile)
{
    if (std::system("command -v obabel > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Open Babel is not installed";
    }
    const test_support::TempDir folder;
    std::vector<std::string> expected;
    std::string command = "obabel -icdxml";
    for (const char* smiles : formats_test::kCdxmlTableSmiles) {
        const auto document = test_support::documentFromPastedSmiles(smiles, test_support::kAtCanvasScale);
        const core::ExportResult written = formats_cdxml::writeCdxml(document->structure);
        ASSERT_EQ(written.status, core::ResultStatus::Ok) << smiles << ": " << written.message;
        const auto path = folder.file("molecule" + std::to_string(expected.size()) + ".cdxml");
        test_support::writeFile(path, written.text);
        command += " '" + path.string() + "'";
        expected.push_back(skeletonSmiles(document->structure.molecule));
    }
    const auto output = folder.file("read.smi");
    command += " -osmi -O '" + output.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<std::string> read = skeletonsPerFile(test_support::readFile(output));
    ASSERT_EQ(read.size(), expected.size()) << test_support::readFile(output);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read[i], expected[i]) << formats_test::kCdxmlTableSmiles[i];
    }
}

}  // namespace

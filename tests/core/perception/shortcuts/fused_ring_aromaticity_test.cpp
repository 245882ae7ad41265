// The mirrored aromaticity perception against the library's own, on real molecules
// in their Kekulé form and on random changes of them that are rarely aromatic:
// the forms the hydrogen search asks about.

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "core/model/structure.h"
#include "core/perception/shortcuts/fused_ring_aromaticity.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/fused_ladders.h"
#include "tests/test_support/honeycomb_sheets.h"
#include "tests/test_support/mirrored_library_series.h"
#include "tests/test_support/random_molecules.h"

namespace {

std::unique_ptr<RDKit::RWMol> kekuleForm(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    if (molecule) {
        RDKit::MolOps::Kekulize(*molecule, true);
    }
    return molecule;
}

// Every mark the library's perception leaves: atom and bond flags, bond types and
// the aromatic-ring count.
std::string marksOf(const RDKit::ROMol& molecule)
{
    std::ostringstream marks;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        marks << atom->getIsAromatic();
    }
    marks << '|';
    for (const RDKit::Bond* bond : molecule.bonds()) {
        marks << bond->getIsAromatic() << static_cast<int>(bond->getBondType()) << ' ';
    }
    int rings = -1;
    molecule.getPropIfPresent(RDKit::common_properties::numArom, rings);
    marks << "| " << rings;
    return marks.str();
}

// Expects the mirror to answer for the molecule and to mark it as the library does.
void expectMarksOfLibrary(const RDKit::RWMol& molecule, const std::string& name)
{
    SCOPED_TRACE(name);
    RDKit::RWMol byLibrary(molecule);
    byLibrary.updatePropertyCache(false);
    RDKit::MolOps::setAromaticity(byLibrary);
    RDKit::RWMol mirrored(molecule);
    mirrored.updatePropertyCache(false);
    ASSERT_TRUE(core::setAromaticityAsLibrary(mirrored));
    EXPECT_EQ(marksOf(mirrored), marksOf(byLibrary));
}

// A random change of ring bonds, charges and hydrogens, as a trial of the hydrogen
// search or a hand-drawn ring makes them; most leave the rings not aromatic.
void changeRingsAtRandom(RDKit::RWMol& molecule, std::mt19937& random)
{
    const auto pick = [&](unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    };
    const RDKit::RingInfo& rings = *molecule.getRingInfo();
    for (RDKit::Bond* bond : molecule.bonds()) {
        if (rings.numBondRings(bond->getIdx()) != 0 && pick(4) == 0) {
            bond->setBondType(bond->getBondType() == RDKit::Bond::SINGLE ? RDKit::Bond::DOUBLE
                                                                         : RDKit::Bond::SINGLE);
        }
    }
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (rings.numAtomRings(atom->getIdx()) == 0) {
            continue;
        }
        switch (pick(12)) {
        case 0:
            atom->setFormalCharge(static_cast<int>(pick(3)) - 1);
            break;
        case 1:
            atom->setNumExplicitHs(pick(2));
            atom->setNoImplicit(true);
            break;
        default:
            break;
        }
    }
}

TEST(FusedRingAromaticity, MarksRealMoleculesAndTheirChangedFormsAsTheLibraryDoes)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    std::mt19937 random(20261214);
    int compared = 0;
    test_support::forEachRealSmiles([&](const std::string& smiles) {
        std::unique_ptr<RDKit::RWMol> molecule;
        try {
            molecule = kekuleForm(smiles);
        } catch (const std::exception&) {
            return;
        }
        if (!molecule || molecule->getRingInfo()->numRings() == 0) {
            return;
        }
        bool inDomain = true;
        for (const RDKit::Atom* atom : molecule->atoms()) {
            inDomain = inDomain && atom->getAtomicNum() <= 18 && atom->getNumRadicalElectrons() == 0;
        }
        if (!inDomain) {
            return;
        }
        expectMarksOfLibrary(*molecule, smiles);
        for (int change = 0; change < 3; ++change) {
            RDKit::RWMol changed(*molecule);
            changeRingsAtRandom(changed, random);
            expectMarksOfLibrary(changed, smiles + " changed");
        }
        // Marks already there stay, as where one ring system of a drawing is
        // tried while the others keep theirs.
        std::unique_ptr<RDKit::RWMol> marked(RDKit::SmilesToMol(smiles));
        expectMarksOfLibrary(*marked, smiles + " as read");
        RDKit::MolOps::Kekulize(*marked, false);
        changeRingsAtRandom(*marked, random);
        expectMarksOfLibrary(*marked, smiles + " as read, changed");
        ++compared;
    });
    EXPECT_GT(compared, 3000);
}

// Systems where the library's limits decide: more than six fused rings, rings too
// large to fuse, two fused systems in one molecule, charged rings, and the
// indolocarbazole ladder with and without its NH.
TEST(FusedRingAromaticity, MarksSystemsAtTheLibrarysLimitsAsTheLibraryDoes)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    const std::vector<std::string> cases{
        "c1ccc2cc3ccccc3cc2c1",
        "c1cc2ccc3ccc4ccc5ccc6ccc1c7c2c3c4c5c67",
        "C1=CC=C2C=CC=CC=C12",
        "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3",
        "C1=CC2=CC3=CC=C(N3)C=C4C=CC(=N4)C=C5C=CC(=N5)C=C1N2",
        "C1CCCCCCCCCCCc2ccc(cc2)CCCCCCCCCCCc2ccc1cc2",
        "C1=CC=CC=CC=CC=CC=CC=CC=CC=CC=CC=CC=CC=C1",
        "[cH-]1cccc1.c1cc[cH+]ccc1",
        "O=c1cc[nH]c(=O)[nH]1",
        "C12=C3C4=C5C6=C1C7=C8C9=C1C%10=C%11C(=C29)C3=C2C3=C4C4=C5C5=C9C6=C7C6=C7C8=C1C1=C8C%10=C%10C%11=C2C2=C3"
        "C3=C4C4=C5C5=C%11C%12=C(C6=C95)C7=C1C1=C%12C5=C%11C4=C3C3=C5C(=C81)C%10=C23",
        test_support::ladderSmiles(12, "[nH]"),
        test_support::ladderSmiles(12, "C"),
        "c1ccc2c(c1)[nH]c1ccc3c4ccccc4[nH]c3c12.c1ccc2ccccc2c1",
    };
    for (const std::string& smiles : cases) {
        std::unique_ptr<RDKit::RWMol> molecule = kekuleForm(smiles);
        ASSERT_TRUE(molecule) << smiles;
        expectMarksOfLibrary(*molecule, smiles);
        // Without the hydrogens of its ring atoms, the forms the search starts from.
        RDKit::RWMol stripped(*molecule);
        for (RDKit::Atom* atom : stripped.atoms()) {
            if (atom->getAtomicNum() == 7 && stripped.getRingInfo()->numAtomRings(atom->getIdx()) != 0) {
                atom->setNumExplicitHs(0);
                atom->setNoImplicit(true);
            }
        }
        expectMarksOfLibrary(stripped, smiles + " without NH");
    }
}

// Random fused, bridged and caged drawings (rings that share more than one bond),
// with random single and double bonds and ring nitrogens.
TEST(FusedRingAromaticity, MarksRandomRingDrawingsAsTheLibraryDoes)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    test_support::RandomMolecules drawings(7);
    std::mt19937 random(41);
    for (int drawing = 0; drawing < 400; ++drawing) {
        RDKit::RWMol molecule = drawings.start();
        // A fifth of the drawings keep some aromatic marks of an earlier perception.
        const bool marked = drawing % 5 == 0;
        for (RDKit::Bond* bond : molecule.bonds()) {
            const bool aromatic = marked && random() % 3 == 0;
            bond->setBondType(aromatic            ? RDKit::Bond::AROMATIC
                              : random() % 3 == 0 ? RDKit::Bond::DOUBLE
                                                  : RDKit::Bond::SINGLE);
            bond->setIsAromatic(aromatic);
        }
        for (RDKit::Atom* atom : molecule.atoms()) {
            atom->setAtomicNum(random() % 5 == 0 ? 7 : 6);
            atom->setIsAromatic(marked && random() % 2 == 0);
        }
        RDKit::MolOps::symmetrizeSSSR(molecule);
        expectMarksOfLibrary(molecule, "drawing " + std::to_string(drawing));
    }
}

// A sheet of some 480 fused rings, where the library combines no more than two
// rings: its Kekulé form, the same with aromatic bonds and an inner nitrogen (a
// sheet without a Kekulé form, as perception meets it, whose rings at the nitrogen
// pass only with others), and a nitrogen beside a saturated carbon.
TEST(FusedRingAromaticity, MarksGrapheneLikeSheetsAsTheLibraryDoes)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    core::Structure structure;
    const test_support::HoneycombSheet sheet = test_support::drawHoneycombSheet(structure, 1000);
    const unsigned inner = structure.atomIndexById.at(sheet.innerAtom);
    RDKit::RWMol kekule(structure.molecule);
    RDKit::MolOps::symmetrizeSSSR(kekule);
    ASSERT_GT(kekule.getRingInfo()->numRings(), 300U);
    expectMarksOfLibrary(kekule, "Kekulé sheet");

    RDKit::RWMol doped(kekule);
    for (RDKit::Bond* bond : doped.bonds()) {
        bond->setBondType(RDKit::Bond::AROMATIC);
        bond->setIsAromatic(true);
    }
    for (RDKit::Atom* atom : doped.atoms()) {
        atom->setIsAromatic(true);
    }
    doped.getAtomWithIdx(inner)->setAtomicNum(7);
    expectMarksOfLibrary(doped, "aromatic sheet with an inner nitrogen");

    RDKit::RWMol saturated(kekule);
    for (RDKit::Bond* bond : saturated.atomBonds(saturated.getAtomWithIdx(inner))) {
        if (bond->getBondType() == RDKit::Bond::DOUBLE) {
            bond->setBondType(RDKit::Bond::SINGLE);
            RDKit::Atom* partner = bond->getOtherAtom(saturated.getAtomWithIdx(inner));
            partner->setNumExplicitHs(1);
            partner->setNoImplicit(true);
        }
    }
    saturated.getAtomWithIdx(inner)->setAtomicNum(7);
    expectMarksOfLibrary(saturated, "Kekulé sheet with a nitrogen beside a saturated carbon");

    // Some 30 rings, where the library combines up to six: those at the nitrogen
    // pass three at a time.
    core::Structure small;
    const test_support::HoneycombSheet smallSheet = test_support::drawHoneycombSheet(small, 80);
    RDKit::RWMol smallDoped(small.molecule);
    RDKit::MolOps::symmetrizeSSSR(smallDoped);
    for (RDKit::Bond* bond : smallDoped.bonds()) {
        bond->setBondType(RDKit::Bond::AROMATIC);
        bond->setIsAromatic(true);
    }
    smallDoped.getAtomWithIdx(small.atomIndexById.at(smallSheet.innerAtom))->setAtomicNum(7);
    expectMarksOfLibrary(smallDoped, "small aromatic sheet with an inner nitrogen");
}

TEST(FusedRingAromaticity, LeavesToTheLibraryWhatItWasNotCheckedAgainst)
{
    for (const char* smiles : {"c1cc[se]c1", "[CH]1C=CC=C1", "*1ccccc1", "C1CCC1->[B]"}) {
        SCOPED_TRACE(smiles);
        std::unique_ptr<RDKit::RWMol> molecule = kekuleForm(smiles);
        ASSERT_TRUE(molecule);
        const std::string before = marksOf(*molecule);
        EXPECT_FALSE(core::setAromaticityAsLibrary(*molecule));
        EXPECT_EQ(marksOf(*molecule), before);
    }
    RDKit::RWMol withoutRings(*std::unique_ptr<RDKit::RWMol>(kekuleForm("C1=CC=CC=C1")));
    withoutRings.getRingInfo()->reset();
    EXPECT_FALSE(core::setAromaticityAsLibrary(withoutRings));
}

}  // namespace

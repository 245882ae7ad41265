// The smallest-set ring search done here must find what the library's own search
// finds, ring for ring and atom for atom, on every molecule it answers for, and
// answer for the molecules a chemist draws.

#include <gtest/gtest.h>

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/chemistry_versions.h"
#include "core/perception/shortcuts/smallest_ring_set.h"
#include "tests/test_support/mirrored_library_series.h"
#include "tests/test_support/random_molecules.h"

namespace core {
namespace {

using test_support::RandomMolecules;

// Whether the search answered, and where its answer differs from the library's.
struct Comparison {
    bool answered = false;
    std::string differences;
};

Comparison compareWithLibrary(const RDKit::ROMol& molecule)
{
    const std::optional<SmallestRingSet> answer = smallestRingSet(molecule);
    if (!answer) {
        return {};
    }
    RDKit::RWMol copy(molecule);
    RDKit::MolOps::findSSSR(copy);
    const RDKit::RingInfo& library = *copy.getRingInfo();
    std::string differences;
    if (answer->atomRings != library.atomRings()) {
        differences += "atom rings; ";
    }
    if (answer->bondRings != library.bondRings()) {
        differences += "bond rings; ";
    }
    std::optional<std::vector<std::vector<int>>> extraRings;
    if (std::vector<std::vector<int>> noted; copy.getPropIfPresent(RDKit::common_properties::extraRings, noted)) {
        extraRings = noted;
    }
    if (answer->extraRings != extraRings) {
        differences += "extra rings; ";
    }
    return {true, differences};
}

bool holdsZeroOrderBond(const RDKit::ROMol& molecule)
{
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getBondType() == RDKit::Bond::ZERO) {
            return true;
        }
    }
    return false;
}

// Molecules compared so far, and how many of them the search answered for.
struct Tally {
    int states = 0;
    int answered = 0;
};

void compareState(const RDKit::ROMol& molecule, Tally& tally, const std::string& where)
{
    const Comparison comparison = compareWithLibrary(molecule);
    ++tally.states;
    tally.answered += comparison.answered ? 1 : 0;
    ASSERT_EQ(comparison.differences, "") << where;
}

// The molecule without the hydrogens and sanitisation that the search does not read.
std::unique_ptr<RDKit::RWMol> parsed(const std::string& smiles)
{
    RDKit::SmilesParserParams params;
    params.sanitize = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, params));
    // The parser leaves rings of its own, which the library's search would keep.
    if (molecule) {
        molecule->getRingInfo()->reset();
    }
    return molecule;
}

TEST(SmallestRingSet, FindsTheLibrarysRingsOfDrawnMolecules)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    struct Case {
        const char* what;
        const char* smiles;
        bool answered;
    };
    const std::vector<Case> cases{
        {"benzene", "c1ccccc1", true},
        {"naphthalene", "c1ccc2ccccc2c1", true},
        {"anthracene: two starts meet its middle ring", "c1ccc2cc3ccccc3cc2c1", true},
        {"phenanthrene", "c1ccc2c(c1)ccc1ccccc12", true},
        {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34", true},
        {"coronene: no start of degree two inside", "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61", true},
        {"biphenyl with a chain between", "c1ccccc1CCCc1ccccc1", true},
        {"spiro rings", "C1CCC2(CC1)CCCC2", true},
        {"norbornane", "C1CC2CCC1C2", true},
        {"adamantane", "C1C2CC3CC1CC(C2)C3", true},
        {"a steroid core", "CC12CCC3C(CCC4CC(O)CCC34C)C1CCC2O", true},
        {"a cyclophane", "c1cc2ccc1CCc1ccc(cc1)CC2", true},
        {"an eighteen-membered ring", "C1CCCCCCCCCCCCCCCCC1", true},
        {"a bridged isoxazole", "C12=CON=C1C(C4)CC3CC2CC4C3", true},
        {"rings a first start hides", "SC(C3C1CC(C3)CC(C2S)(O)C1)2S", true},
        {"a sugar acetal", "CC1=CC=C(C=C1)S(=O)(=O)O[CH]2[CH]3CO[CH](O3)[CH]4OC(C)(C)O[CH]24", true},
        {"a triangular prism: no atom with two bonds, rings found around one with three", "C12C3C1C1C2C31", true},
        {"cubane: extra rings", "C12C3C4C1C5C2C3C45", true},
        {"norbornane beside cubane: each fragment notes extra rings", "C1CC2CCC1C2.C12C3C4C1C5C2C3C45", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<RDKit::RWMol> molecule = parsed(c.smiles);
        ASSERT_TRUE(molecule);
        const Comparison comparison = compareWithLibrary(*molecule);
        EXPECT_EQ(comparison.answered, c.answered);
        EXPECT_EQ(comparison.differences, "");
    }
}

// Where the library leaves its main pass or leaves bonds out of rings, its own
// search must answer.
TEST(SmallestRingSet, LeavesToTheLibraryWhatItsMainPassDoesNotFind)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    struct Case {
        const char* what;
        std::function<void(RDKit::RWMol&)> draw;
    };
    const std::vector<Case> cases{
        {"a five-atom cage: the main pass finds no ring", [](RDKit::RWMol& m) { RandomMolecules::addCage(m, 5); }},
        {"a zero-order ring bond",
         [](RDKit::RWMol& m) {
             m = *parsed("C1CCCCC1");
             m.getBondWithIdx(2)->setBondType(RDKit::Bond::ZERO);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDKit::RWMol molecule;
        c.draw(molecule);
        EXPECT_FALSE(smallestRingSet(molecule));
    }
}

// The library leaves only zero-order bonds out of rings: bonds of every other type
// close rings as single bonds do.
TEST(SmallestRingSet, RingsCloseThroughBondsOfEveryOtherType)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    for (const RDKit::Bond::BondType type : {RDKit::Bond::DATIVE, RDKit::Bond::DATIVEONE, RDKit::Bond::HYDROGEN,
                                             RDKit::Bond::IONIC, RDKit::Bond::OTHER, RDKit::Bond::UNSPECIFIED}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::unique_ptr<RDKit::RWMol> molecule = parsed("C1CCCCC1C1CCCCC1");
        molecule->getBondWithIdx(2)->setBondType(type);
        const Comparison comparison = compareWithLibrary(*molecule);
        EXPECT_TRUE(comparison.answered);
        EXPECT_EQ(comparison.differences, "");
    }
}

// Random molecules of several fragments through the editor's edits, and ring-rich
// fragments with trees on them whose bonds are retyped, which moves each retyped
// bond to the end of the bond list and so changes the order of the walks.
TEST(SmallestRingSet, FindsTheLibrarysRingsThroughRandomEdits)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    Tally tally;
    for (std::uint32_t sequence = 0; sequence < 600; ++sequence) {
        RandomMolecules random(sequence * 2654435761u + 5u);
        RDKit::RWMol molecule = sequence % 2 == 0 ? random.start() : random.startConnected();
        for (int step = 0; step < 30; ++step) {
            if (sequence % 2 == 0) {
                random.edit(molecule);
            } else {
                random.retype(molecule);
            }
            if (holdsZeroOrderBond(molecule)) {
                continue;
            }
            compareState(molecule, tally,
                         "sequence " + std::to_string(sequence) + ", step " + std::to_string(step));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // Only cages the main pass cannot untangle are left to the library.
    EXPECT_GT(tally.answered, tally.states * 9 / 10);
}

// Cubes bonded in a chain, corner to corner, in one fragment: each finds a ring more
// than its cycle count, so the fragment's rings are sorted by size, more than the
// sort handles by insertion, and its extra rings set aside.
TEST(SmallestRingSet, SetsAsideTheLibrarysExtraRingsOfAChainOfCubes)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    RDKit::RWMol chain;
    for (unsigned cube = 0; cube < 12; ++cube) {
        const unsigned first = chain.getNumAtoms();
        RandomMolecules::addCube(chain);
        if (cube > 0) {
            chain.addBond(first - 2, first, RDKit::Bond::SINGLE);
        }
    }
    const Comparison comparison = compareWithLibrary(chain);
    EXPECT_TRUE(comparison.answered);
    EXPECT_EQ(comparison.differences, "");
}

// Fragments of 300 atoms and more, rings fused, bridged and spiro-joined, their
// bonds retyped to the types the editor draws and rings added.
TEST(SmallestRingSet, FindsTheLibrarysRingsOfLargeFragments)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    Tally tally;
    for (std::uint32_t sequence = 0; sequence < 12; ++sequence) {
        RandomMolecules random(sequence * 40503u + 11u);
        RDKit::RWMol molecule = random.startConnected();
        while (molecule.getNumAtoms() < 300) {
            random.grow(molecule);
        }
        for (int step = 0; step < 10; ++step) {
            if (random.pick(4) == 0) {
                random.grow(molecule);
            } else {
                random.retype(molecule, true);
            }
            compareState(molecule, tally,
                         "sequence " + std::to_string(sequence) + ", step " + std::to_string(step));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(tally.answered, tally.states * 4 / 5);
}

}  // namespace
}  // namespace core

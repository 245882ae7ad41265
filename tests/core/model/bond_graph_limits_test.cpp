#include "core/model/bond_graph_limits.h"

#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::optional<core::BondGraphFinding> findingOf(std::size_t atoms, const std::vector<std::pair<int, int>>& bonds)
{
    core::BondGraphTally tally(atoms);
    for (const auto& [a, b] : bonds) {
        if (!tally.addBond(a, b))
            break;
    }
    return tally.finding();
}

std::vector<std::pair<int, int>> star(int neighbours)
{
    std::vector<std::pair<int, int>> bonds;
    for (int i = 1; i <= neighbours; ++i)
        bonds.emplace_back(0, i);
    return bonds;
}

std::vector<std::pair<int, int>> everyPair(int atoms)
{
    std::vector<std::pair<int, int>> bonds;
    for (int i = 0; i < atoms; ++i) {
        for (int j = i + 1; j < atoms; ++j)
            bonds.emplace_back(i, j);
    }
    return bonds;
}

TEST(BondGraphLimits, TwentyNeighboursPassAndTheTwentyFirstCrowdsTheAtom)
{
    EXPECT_FALSE(findingOf(21, star(20)));
    const auto crowded = findingOf(22, star(21));
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->atomIndex, 0u);
    // The tally says so at the bond that crowds the atom, so a reader stops there.
    core::BondGraphTally tally(22);
    for (int i = 1; i <= 20; ++i)
        EXPECT_TRUE(tally.addBond(i, 0));
    EXPECT_FALSE(tally.addBond(21, 0));
}

// Each atom of a ring bonded to the next `reach`: with five, 5n bonds and 3n + 1
// rings beyond the n atoms; with two, one ring beyond them.
std::vector<std::pair<int, int>> denseBand(int atoms, int offset = 0, int reach = 5)
{
    std::vector<std::pair<int, int>> bonds;
    for (int i = 0; i < atoms; ++i) {
        for (int step = 1; step <= reach; ++step)
            bonds.emplace_back(offset + i, offset + (i + step) % atoms);
    }
    return bonds;
}

// Cages with more rings than atoms (boranes, clusters) pass up to a hundred atoms
// and two hundred rings beyond them; a denser or larger part is found, whatever
// lies beside it.
TEST(BondGraphLimits, SmallDenseCagesPassAndLargerOnesAreFound)
{
    EXPECT_FALSE(findingOf(5, everyPair(5)));
    EXPECT_FALSE(findingOf(21, everyPair(21)));
    EXPECT_FALSE(findingOf(66, denseBand(66)));
    EXPECT_FALSE(findingOf(100, denseBand(100, 0, 2)));
    EXPECT_TRUE(findingOf(101, denseBand(101, 0, 2)));
    std::vector<std::pair<int, int>> beside = everyPair(5);
    for (const auto& bond : denseBand(67, 5))
        beside.push_back(bond);
    const auto dense = findingOf(5 + 67 + 300, beside);
    ASSERT_TRUE(dense);
    EXPECT_EQ(dense->excess, core::BondGraphExcess::DenseCage);
    EXPECT_EQ(dense->atomIndex, 5u);

    const auto crowded = findingOf(22, everyPair(22));
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->excess, core::BondGraphExcess::CrowdedAtom);
    EXPECT_EQ(crowded->atomIndex, 0u);
}

// Real molecules, ring-rich and crowded ones among them, are all accepted.
TEST(BondGraphLimits, RealMoleculesPass)
{
    const std::vector<std::string> molecules = {
        "CC(=O)Oc1ccccc1C(=O)O",                                   // aspirin
        "C12C3C4C1C5C2C3C45",                                      // cubane
        "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61",                  // coronene
        "C1(C2CC3)C3CC2C1",                                        // a bridged bicycle
        "[NH4+].[Cl-]",                                            // a salt
        "F[S](F)(F)(F)(F)F",                                       // sulfur hexafluoride
        "C1=CC2=C3C4=C1C=CC5=C4C6=C(C=C5)C=CC7=C6C3=C(C=C2)C=C7",  // coronene, Kekulé
        "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41",  // C60
    };
    for (const std::string& smiles : molecules) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::ROMol> molecule(RDKit::SmilesToMol(smiles));
        ASSERT_TRUE(molecule);
        EXPECT_FALSE(core::findBondGraphExcess(*molecule));
    }
}

TEST(BondGraphLimits, ALibraryMoleculeWithEveryPairBondedIsFound)
{
    RDKit::RWMol molecule;
    for (int i = 0; i < 22; ++i)
        molecule.addAtom(new RDKit::Atom(6), true, true);
    for (const auto& [a, b] : everyPair(22))
        molecule.addBond(a, b, RDKit::Bond::SINGLE);
    const auto finding = core::findBondGraphExcess(molecule);
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->atomIndex, 0u);
}

}  // namespace

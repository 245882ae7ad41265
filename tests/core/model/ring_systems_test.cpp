/*
 * Tests how ring systems are grouped. Rings that share atoms form one system, and a bond alone
 * does not join them. Some cases use a parsed SMILES string. Others use a hand-built molecule
 * whose ring list is set explicitly, so the order in which rings are met is fixed, and each
 * system's atom order can then be checked exactly.
 */
#include "core/model/ring_systems.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <GraphMol/SmilesParse/SmilesParse.h>
#include <gtest/gtest.h>

namespace core {
namespace {

TEST(RingSystems, FusedAndSpiroRingsFormOneSystemAndLinkedRingsTwo)
{
    struct Case {
        const char* smiles;
        std::vector<std::size_t> systemSizes;
    };
    // Naphthalene joined by a single bond to benzene gives systems of 10 and 6 atoms. The spiro
    // pair shares one atom and gives a single system of 8. Ethanol has no rings and gives no
    // systems.
    const Case cases[] = {
        {"c1ccc2ccccc2c1-c1ccccc1", {10, 6}},
        {"C1CCC2(C1)CCC2", {8}},
        {"CCO", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(c.smiles));
        std::vector<std::size_t> sizes;
        for (const auto& system : ringSystems(*molecule)) {
            sizes.push_back(system.size());
        }
        // Sorting largest first makes the check independent of the order in which systems are
        // returned.
        std::sort(sizes.begin(), sizes.end(), std::greater<>());
        EXPECT_EQ(sizes, c.systemSizes);
    }
}

// A molecule of single-bonded carbons whose ring information lists exactly the
// given rings (atom indexes with the bond indexes between them), in that order.
struct ListedRing {
    // Atom indexes of the ring, in order around it.
    std::vector<int> atoms;
    // Bond indexes of the ring, which are the positions of those bonds in the edge list.
    std::vector<int> bonds;
};

// Rings are listed by hand rather than perceived, so a test controls which rings exist and the
// order in which they are met.
std::unique_ptr<RDKit::RWMol> moleculeWithRings(int atomCount, const std::vector<std::pair<int, int>>& edges,
                                                const std::vector<ListedRing>& listed)
{
    auto bare = std::make_unique<RDKit::RWMol>();
    for (int i = 0; i < atomCount; ++i) {
        bare->addAtom(new RDKit::Atom(6), true, true);
    }
    for (const auto& [a, b] : edges) {
        bare->addBond(a, b, RDKit::Bond::SINGLE);
    }
    RDKit::RingInfo* rings = bare->getRingInfo();
    // Resetting and re-initialising leaves the ring information set but empty, so only the rings
    // added below are known.
    rings->reset();
    rings->initialize();
    for (const ListedRing& ring : listed) {
        rings->addRing(ring.atoms, ring.bonds);
    }
    return bare;
}

TEST(RingSystems, ALaterRingJoiningTwoSystemsMergesThemInRingOrder)
{
    // Rings {0,1,2} and {5,6,7} start apart; ring {2,3,4,5} joins them.
    const auto bare =
        moleculeWithRings(8, {{0, 1}, {1, 2}, {2, 0}, {5, 6}, {6, 7}, {7, 5}, {2, 3}, {3, 4}, {4, 5}},
                          {{{0, 1, 2}, {0, 1, 2}}, {{5, 6, 7}, {3, 4, 5}}, {{2, 3, 4, 5}, {6, 7, 8, 3}}});

    // Atoms come in the order rings first bring them in. Ring 0 adds 0, 1 and 2, ring 1 adds 5, 6
    // and 7, and the joining ring adds only 3 and 4.
    EXPECT_EQ(ringSystems(*bare), (std::vector<std::vector<unsigned>>{{0, 1, 2, 5, 6, 7, 3, 4}}));
}

TEST(RingSystems, AMergeRelabelsEveryRingOfTheAbsorbedSystem)
{
    // Rings 0 and 4 share atom 1 and start system A; rings 1 and 2 start system B;
    // ring 3 (already in A through atom 2) meets ring 2 at atom 7, so all of A,
    // ring 4 included, joins B.
    const auto bare = moleculeWithRings(11,
                                        {{0, 1},
                                         {1, 2},
                                         {2, 0},
                                         {3, 4},
                                         {4, 5},
                                         {5, 3},
                                         {5, 6},
                                         {6, 7},
                                         {7, 5},
                                         {7, 2},
                                         {2, 8},
                                         {8, 7},
                                         {1, 9},
                                         {9, 10},
                                         {10, 1}},
                                        {{{0, 1, 2}, {0, 1, 2}},
                                         {{3, 4, 5}, {3, 4, 5}},
                                         {{5, 6, 7}, {6, 7, 8}},
                                         {{7, 2, 8}, {9, 10, 11}},
                                         {{1, 9, 10}, {12, 13, 14}}});

    // Read in ring order, ring 0 adds 0, 1 and 2, ring 1 adds 3, 4 and 5, ring 2 adds 6 and 7,
    // ring 3 adds 8, and ring 4 adds 9 and 10. That gives all eleven atoms in one system.
    EXPECT_EQ(ringSystems(*bare), (std::vector<std::vector<unsigned>>{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));
}

}  // namespace
}  // namespace core

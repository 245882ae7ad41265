// Which retypes leave the library's ring search as it was, bonds renumbered: only
// the move of one bond that holds a tree, in one connected graph without
// zero-order bonds. Everything else must be searched again.

#include <gtest/gtest.h>

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/moved_pendant_bond.h"
#include "core/ring_search.h"

namespace core {
namespace {

// Takes the bond between the two atoms out and adds it again last, as a retype
// does; `swapEnds` adds it the other way round.
void retype(RDKit::RWMol& molecule, unsigned a, unsigned b, bool swapEnds = false)
{
    const RDKit::Bond* bond = molecule.getBondBetweenAtoms(a, b);
    ASSERT_NE(bond, nullptr);
    const unsigned begin = bond->getBeginAtomIdx();
    const unsigned end = bond->getEndAtomIdx();
    molecule.removeBond(begin, end);
    if (swapEnds) {
        molecule.addBond(end, begin, RDKit::Bond::SINGLE);
    } else {
        molecule.addBond(begin, end, RDKit::Bond::SINGLE);
    }
}

std::optional<std::uint32_t> movedBetween(const RDKit::ROMol& before, const RDKit::ROMol& after)
{
    const std::vector<std::uint32_t> old = ringSearchInput(before);
    const std::vector<std::uint32_t> now = ringSearchInput(after);
    return movedPendantBond({old, true}, {now, true});
}

TEST(MovedPendantBond, OnlyATreeMovedAloneInOneFragmentIsRecognised)
{
    struct Case {
        const char* what;
        const char* smiles;
        unsigned begin, end;  // the retyped bond's atoms
        bool recognised;
        std::function<void(RDKit::RWMol&)> alsoBefore = [](RDKit::RWMol&) {};
        std::function<void(RDKit::RWMol&)> alsoAfter = [](RDKit::RWMol&) {};
    };
    const std::vector<Case> cases{
        {"a methyl on a ring", "CC1CCCCC1", 0, 1, true},
        {"a bond holding a branched chain", "C1CCCCC1C(C)CC", 5, 6, true},
        {"a branched chain holding a ring", "CCC(C)C1CCCCC1", 2, 4, true},
        {"a bond of a molecule without rings", "CCCC", 1, 2, true},
        {"a ring bond", "CC1CCCCC1", 1, 2, false},
        {"a bond between two rings", "C1CCCCC1C1CCCCC1", 5, 6, false},
        {"a chain bond with rings on both sides", "C1CCCCC1CCC1CCCCC1", 6, 7, false},
        {"a methyl in a drawing of two fragments", "CC1CCCCC1.C1CC1", 0, 1, false},
        {"a methyl beside a zero-order bond", "CC1CCCCC1", 0, 1, false,
         [](RDKit::RWMol& m) { m.getBondBetweenAtoms(2, 3)->setBondType(RDKit::Bond::ZERO); },
         [](RDKit::RWMol& m) { m.getBondBetweenAtoms(2, 3)->setBondType(RDKit::Bond::ZERO); }},
        {"a methyl added back with its ends swapped", "CC1CCCCC1", 0, 1, false, [](RDKit::RWMol&) {},
         [](RDKit::RWMol& m) { retype(m, 0, 1, true); }},
        {"a second methyl moved as well", "CC1CCCCC1C", 0, 1, false, [](RDKit::RWMol&) {},
         [](RDKit::RWMol& m) { retype(m, 6, 7); }},
        {"the last bond, which stays where it was", "CC1CCCCC1", 0, 1, false,
         [](RDKit::RWMol& m) { retype(m, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<RDKit::RWMol> parsed(RDKit::SmilesToMol(c.smiles));
        ASSERT_NE(parsed, nullptr);
        RDKit::RWMol before(*parsed);
        c.alsoBefore(before);
        RDKit::RWMol after(before);
        retype(after, c.begin, c.end);
        c.alsoAfter(after);
        const std::optional<std::uint32_t> expected =
            c.recognised ? std::optional(before.getBondBetweenAtoms(c.begin, c.end)->getIdx()) : std::nullopt;
        EXPECT_EQ(movedBetween(before, after), expected);
    }
}

TEST(MovedPendantBond, BondRingsFollowTheMove)
{
    // Bond 1 of five moves to the end: 0 stays, 2 to 4 step back, 1 comes last.
    const std::vector<std::vector<int>> before{{0, 2, 4}, {3, 2}};
    const std::vector<std::vector<int>> after{{0, 1, 3}, {2, 1}};
    EXPECT_EQ(bondRingsAfterMove(before, 1, 5), after);
    EXPECT_EQ(bondRingsAfterMove({{1}}, 1, 5), (std::vector<std::vector<int>>{{4}}));
}

}  // namespace
}  // namespace core

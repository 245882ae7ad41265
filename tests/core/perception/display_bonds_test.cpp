/*
 * Tests displayBondTypes, which maps each bond id to the type to draw, given the structure and its
 * remembered kekuleTypes. ringDisplay reads a ring's drawn types in ring order, and
 * alternatesSingleAndDouble checks that they form a Kekulé pattern. The cases cover plain bonds
 * keeping their type, perceived aromatic rings keeping the types the user drew, and remembered
 * stereo marks on aromatic bonds shown as single. They also cover bonds with no remembered type
 * following a pattern that survives atom reindexing, and ring systems without a Kekulé form shown
 * aromatic. The last test compares the output with shortcuts on and off over real molecules.
 */
#include "core/model/structure.h"
#include "core/perception/display_bonds.h"
#include "core/perception/perception_delta.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"

#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using core::BondType;
using test_support::DrawnRing;

// Types come back in ring.bonds order; display.at throws if the map lacks any ring bond, so a
// missing bond fails the test instead of reading a default.
std::vector<BondType> ringDisplay(const DrawnRing& ring)
{
    const auto display = core::displayBondTypes(ring.structure, ring.structure.kekuleTypes);
    std::vector<BondType> types;
    for (const core::BondId id : ring.bonds) {
        types.push_back(display.at(id));
    }
    return types;
}

// The comparison wraps with the modulo, so the last bond is checked against the first. Single,
// Double, Single, Double, Single, Double passes, while any aromatic or triple bond, or two equal
// neighbours, fails. An empty vector returns true.
bool alternatesSingleAndDouble(const std::vector<BondType>& types)
{
    for (std::size_t i = 0; i < types.size(); ++i) {
        const BondType next = types[(i + 1) % types.size()];
        if ((types[i] != BondType::Single && types[i] != BondType::Double) || next == types[i]) {
            return false;
        }
    }
    return true;
}

TEST(DisplayBondTypes, WithoutAromaticRecordsEveryRecordKeepsItsType)
{
    using enum BondType;
    // The star has stereo marks and a double bond but nothing aromatic, so the display must equal
    // bondTypesById exactly.
    const auto star = test_support::drawStar("C", {"C", "C", "O", "N"}, {Wedge, Hash, Double, Single});
    const auto display = core::displayBondTypes(star.structure, star.structure.kekuleTypes);
    EXPECT_EQ(display, star.structure.bondTypesById());
}

TEST(DisplayBondTypes, PerceivedRingsAreDrawnAsTheUserDrewThem)
{
    using enum BondType;
    std::vector<DrawnRing> rings;
    rings.push_back(test_support::kekuleBenzene());
    // This cyclohexatriene starts with Double, the opposite phase to a ring that starts with
    // Single, so the test catches a display that always picks one phase.
    rings.push_back(
        test_support::drawRing({"C", "C", "C", "C", "C", "C"}, {Double, Single, Double, Single, Double, Single}));
    rings.push_back(test_support::kekulePyrroleWithoutHydrogen());
    for (DrawnRing& ring : rings) {
        SCOPED_TRACE(ring.structure.atoms.size());
        // The display is recorded before perception; after perception turns the bonds aromatic,
        // the display must still be the same.
        const std::vector<BondType> drawn = ringDisplay(ring);
        ASSERT_TRUE(core::perceiveAromaticity(ring.structure).valid);
        // This confirms that perception really retyped the ring; otherwise the later comparison
        // would pass trivially.
        ASSERT_EQ(ring.structure.bonds.at(ring.bonds[0]).type, Aromatic);
        EXPECT_EQ(ringDisplay(ring), drawn);
    }
}

TEST(DisplayBondTypes, StereoMarksRememberedOnAromaticBondsAreDrawnSingle)
{
    DrawnRing ring = test_support::aromaticBenzene();
    using enum BondType;
    // Hash and Wedge at positions 0 and 2 must show as Single, giving Single, Double, Single,
    // Double, Single, Double.
    const BondType remembered[] = {Hash, Double, Wedge, Double, Single, Double};
    for (std::size_t i = 0; i < ring.bonds.size(); ++i) {
        ring.structure.kekuleTypes[ring.bonds[i]] = remembered[i];
    }
    EXPECT_EQ(ringDisplay(ring), (std::vector<BondType>{Single, Double, Single, Double, Single, Double}));
}

TEST(DisplayBondTypes, BondsWithoutDrawnTypeFollowTheLibraryPatternByAtomId)
{
    const DrawnRing ring = test_support::aromaticBenzene();
    // aromaticBenzene remembers no drawn types, so only an alternating pattern is required here,
    // not a particular phase.
    const std::vector<BondType> pattern = ringDisplay(ring);
    EXPECT_TRUE(alternatesSingleAndDouble(pattern));

    // Removing an atom and bringing it back (as undo does) moves it to the last
    // library index; the drawn pattern must not change with it.
    DrawnRing shuffled = test_support::aromaticBenzene();
    core::Structure& structure = shuffled.structure;
    // The record is copied so its id, symbol and position are still at hand after removeAtom.
    const core::AtomRecord first = structure.atoms.at(shuffled.atoms[0]);
    structure.removeAtom(first.id);
    structure.reinsertAtom(first.id, first.symbol, first.x, first.y);
    // The atom's two ring bonds are re-added with their old ids, so shuffled.bonds still names
    // every ring bond.
    structure.addBondWithId(shuffled.bonds[0], shuffled.atoms[0], shuffled.atoms[1], BondType::Aromatic);
    structure.addBondWithId(shuffled.bonds[5], shuffled.atoms[5], shuffled.atoms[0], BondType::Aromatic);
    // The reinserted atom now has library index 5, the last of six, while its AtomId is unchanged.
    ASSERT_EQ(structure.atomIndexById.at(first.id), 5u);
    // Matching the earlier pattern shows the display is chosen by atom id, not by library index.
    EXPECT_EQ(ringDisplay(shuffled), pattern);
}

// An aromatic benzene ring with zinc in place of one carbon, beside an aromatic
// naphthalene drawn in the same structure.
struct ZincRingBesideNaphthalene {
    core::Structure structure;
    // Ids of the six-membered ring that has Zn in place of one carbon.
    test_support::RingIds zincRing;
    // Six bonds of the first ring plus five of the second, eleven in all.
    std::vector<core::BondId> naphthaleneBonds;
};

ZincRingBesideNaphthalene zincRingBesideNaphthalene(bool shortcuts)
{
    using enum BondType;
    ZincRingBesideNaphthalene drawn;
    core::Structure& structure = drawn.structure;
    // Set before any atom is added, so drawing and perception both run in the chosen mode.
    structure.memory->shortcuts = shortcuts;
    drawn.zincRing =
        test_support::addRing(structure, {"Zn", "C", "C", "C", "C", "C"}, std::vector<BondType>(6, Aromatic));
    const test_support::RingIds first = test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"},
                                                              std::vector<BondType>(6, Aromatic), 400.0);
    drawn.naphthaleneBonds = first.bonds;
    // The second ring shares the bond from first.atoms[5] to first.atoms[0].
    std::vector<core::AtomId> second{first.atoms[0]};
    for (int i = 0; i < 4; ++i) {
        // i = 0 places a carbon at (540, -60) and i = 3 places one at (600, -150).
        second.push_back(structure.addAtom("C", 540.0 + 20.0 * i, -60.0 - 30.0 * i));
    }
    second.push_back(first.atoms[5]);
    for (std::size_t i = 0; i + 1 < second.size(); ++i) {
        drawn.naphthaleneBonds.push_back(structure.addBond(second[i], second[i + 1], Aromatic));
    }
    core::perceiveAromaticity(structure);
    return drawn;
}

// One ring system without a Kekulé form is drawn aromatic; every other system keeps
// its Kekulé drawing, with and without the structure's shortcuts, and again once
// the shortcuts remember the systems.
TEST(DisplayBondTypes, ARingSystemWithoutKekuleFormIsDrawnAromaticAndOnlyIt)
{
    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts);
        const ZincRingBesideNaphthalene drawn = zincRingBesideNaphthalene(shortcuts);
        const core::Structure& structure = drawn.structure;
        for (const core::BondId id : drawn.zincRing.bonds) {
            ASSERT_EQ(structure.bonds.at(id).type, BondType::Aromatic);
        }
        // Two calls on the same structure: the second must give what the first gave, after the
        // first call has run.
        for (int call = 0; call < 2; ++call) {
            SCOPED_TRACE(call);
            const auto display = core::displayBondTypes(structure, structure.kekuleTypes);
            for (const core::BondId id : drawn.zincRing.bonds) {
                EXPECT_EQ(display.at(id), BondType::Aromatic);
            }
            int doubles = 0;
            for (const core::BondId id : drawn.naphthaleneBonds) {
                const BondType type = display.at(id);
                EXPECT_TRUE(type == BondType::Single || type == BondType::Double);
                doubles += type == BondType::Double ? 1 : 0;
            }
            // Naphthalene has ten atoms and eleven bonds; a Kekulé form pairs the ten atoms into
            // five double bonds.
            EXPECT_EQ(doubles, 5);
        }
    }
}

TEST(DisplayBondTypes, ARingSystemWithoutKekuleFormIgnoresItsDrawnTypesAndLeavesOthersTheirs)
{
    // Benzene beside an all-carbon aromatic five-ring, which has no Kekulé form.
    DrawnRing ring = test_support::aromaticBenzene();
    core::Structure& structure = ring.structure;
    std::vector<BondType> benzeneDrawn;
    for (std::size_t i = 0; i < ring.bonds.size(); ++i) {
        // Even positions are Single and odd ones Double, and each is stored as the bond's
        // remembered type.
        benzeneDrawn.push_back(i % 2 == 0 ? BondType::Single : BondType::Double);
        structure.kekuleTypes[ring.bonds[i]] = benzeneDrawn.back();
    }
    const test_support::RingIds five = test_support::addRing(structure, {"C", "C", "C", "C", "C"},
                                                             std::vector<BondType>(5, BondType::Aromatic), 300.0);
    // A remembered Double on the five-ring must be ignored, because that system has no Kekulé
    // form.
    structure.kekuleTypes[five.bonds[0]] = BondType::Double;

    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts);
        // Both modes run on the same structure and must give the same answer.
        structure.memory->shortcuts = shortcuts;
        EXPECT_EQ(ringDisplay(ring), benzeneDrawn);
        const auto display = core::displayBondTypes(structure, structure.kekuleTypes);
        for (const core::BondId id : five.bonds) {
            EXPECT_EQ(display.at(id), BondType::Aromatic);
        }
    }
}

// Empty when the drawn bond types with the structure's shortcuts are those of the
// plain way (a renumbered copy, the whole molecule kekulized); otherwise each bond
// where they differ.
std::string drawnTypesDisagreement(core::Structure& structure)
{
    // Each mode is run in turn, and shortcuts are left on at the end.
    structure.memory->shortcuts = true;
    const auto fast = core::displayBondTypes(structure, structure.kekuleTypes);
    structure.memory->shortcuts = false;
    const auto plain = core::displayBondTypes(structure, structure.kekuleTypes);
    structure.memory->shortcuts = true;
    std::ostringstream out;
    // Copying into std::map lists the report in bond id order.
    for (const auto& [id, type] : std::map(plain.begin(), plain.end())) {
        const auto found = fast.find(id);
        if (found == fast.end() || found->second != type) {
            // -1 marks a bond that the shortcut run left out.
            out << "bond " << id << " plain " << static_cast<int>(type) << " with shortcuts "
                << (found == fast.end() ? -1 : static_cast<int>(found->second)) << "\n";
        }
    }
    // The loop only walks the plain map, so a size mismatch is what catches bonds present only
    // with shortcuts.
    if (fast.size() != plain.size()) {
        out << fast.size() << " bonds with shortcuts, " << plain.size() << " plain\n";
    }
    return out.str();
}

TEST(DisplayBondTypes, RealMoleculesAsPastedAndChangedAreDrawnAsThePlainWayDrawsThem)
{
    // drawnTypesDisagreement is passed to the shared helper; a non-empty string from it lists each
    // bond whose type differs between the two modes.
    test_support::expectAgreementAsPastedAndChanged(drawnTypesDisagreement, 20261213);
}

}  // namespace

/*
 * Tests how displayBondTypes decides the type to draw for each bond from the stored bond types and
 * the remembered Kekulé types. Bonds that are not aromatic keep their own type. An aromatic bond
 * is drawn with the type the user drew when one is remembered, with stereo marks shown as single.
 * Without a remembered type it follows an alternating single and double pattern that does not
 * change when atom order changes in the library's molecule. If any ring system has no Kekulé form,
 * every aromatic bond stays aromatic.
 */
#include "core/structure.h"

#include "tests/core/structure_fixtures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using test_support::DrawnRing;

// Reads the display types in the ring's bond order. at throws if a ring bond is missing from the
// display map.
std::vector<BondType> ringDisplay(const DrawnRing& ring)
{
    const auto display = ring.structure.displayBondTypes(ring.structure.kekuleTypes);
    std::vector<BondType> types;
    for (const core::BondId id : ring.bonds) {
        types.push_back(display.at(id));
    }
    return types;
}

// Walks the types as a cycle, wrapping from the last back to the first. Each type must be Single
// or Double and differ from the next one, so Single, Double, Single, Double, Single, Double passes
// and Single, Single fails. An empty list passes.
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
    const auto star = test_support::drawStar("C", {"C", "C", "O", "N"}, {Wedge, Hash, Double, Single});
    const auto display = star.structure.displayBondTypes(star.structure.kekuleTypes);
    // None of the star's bonds is aromatic, so the display equals the stored types.
    EXPECT_EQ(display, star.structure.bondTypesById());
}

TEST(DisplayBondTypes, PerceivedRingsAreDrawnAsTheUserDrewThem)
{
    using enum BondType;
    std::vector<DrawnRing> rings;
    rings.push_back(test_support::kekuleBenzene());
    rings.push_back(
        test_support::drawRing({"C", "C", "C", "C", "C", "C"}, {Double, Single, Double, Single, Double, Single}));
    rings.push_back(test_support::kekulePyrroleWithoutHydrogen());
    for (DrawnRing& ring : rings) {
        // The trace shows the atom count, which tells the five-atom pyrrole apart from the
        // benzenes.
        SCOPED_TRACE(ring.structure.atoms.size());
        // The drawn types are read before perception makes the bonds aromatic, and the display
        // afterwards must match them.
        const std::vector<BondType> drawn = ringDisplay(ring);
        ASSERT_TRUE(ring.structure.perceiveAromaticity().valid);
        ASSERT_EQ(ring.structure.bonds.at(ring.bonds[0]).type, Aromatic);
        EXPECT_EQ(ringDisplay(ring), drawn);
    }
}

TEST(DisplayBondTypes, StereoMarksRememberedOnAromaticBondsAreDrawnSingle)
{
    DrawnRing ring = test_support::aromaticBenzene();
    using enum BondType;
    const BondType remembered[] = {Hash, Double, Wedge, Double, Single, Double};
    for (std::size_t i = 0; i < ring.bonds.size(); ++i) {
        ring.structure.kekuleTypes[ring.bonds[i]] = remembered[i];
    }
    // Hash and Wedge become Single, and the remembered Single and Double stay as they are.
    EXPECT_EQ(ringDisplay(ring), (std::vector<BondType>{Single, Double, Single, Double, Single, Double}));
}

TEST(DisplayBondTypes, BondsWithoutDrawnTypeFollowTheLibraryPatternByAtomId)
{
    const DrawnRing ring = test_support::aromaticBenzene();
    const std::vector<BondType> pattern = ringDisplay(ring);
    EXPECT_TRUE(alternatesSingleAndDouble(pattern));

    // Removing an atom and bringing it back (as undo does) moves it to the last
    // library index; the drawn pattern must not change with it.
    DrawnRing shuffled = test_support::aromaticBenzene();
    core::Structure& structure = shuffled.structure;
    const core::AtomRecord first = structure.atoms.at(shuffled.atoms[0]);
    // The atom comes back under its old id and its two bonds under theirs, the way undo restores
    // them.
    structure.removeAtom(first.id);
    structure.reinsertAtom(first.id, first.symbol, first.x, first.y);
    structure.addBondWithId(shuffled.bonds[0], shuffled.atoms[0], shuffled.atoms[1], BondType::Aromatic);
    structure.addBondWithId(shuffled.bonds[5], shuffled.atoms[5], shuffled.atoms[0], BondType::Aromatic);
    // The reinserted atom now sits last among the six library indices.
    ASSERT_EQ(structure.atomIndexById.at(first.id), 5u);
    EXPECT_EQ(ringDisplay(shuffled), pattern);
}

TEST(DisplayBondTypes, AnyRingSystemWithoutKekuleFormLeavesEveryAromaticBondAromatic)
{
    // Benzene beside an all-carbon aromatic five-ring, which has no Kekulé form.
    DrawnRing ring = test_support::aromaticBenzene();
    core::Structure& structure = ring.structure;
    for (std::size_t i = 0; i < ring.bonds.size(); ++i) {
        // These remembered types give the benzene a drawn form of its own, so only the five-ring
        // can force the aromatic display.
        structure.kekuleTypes[ring.bonds[i]] = i % 2 == 0 ? BondType::Single : BondType::Double;
    }
    std::vector<core::AtomId> five;
    for (int i = 0; i < 5; ++i) {
        // Five carbons are placed on a circle of radius 60 about (300, 0).
        five.push_back(structure.addAtom("C", 300.0 + 60.0 * std::cos(i * 1.2566), 60.0 * std::sin(i * 1.2566)));
    }
    for (int i = 0; i < 5; ++i) {
        structure.addBond(five[i], five[(i + 1) % 5], BondType::Aromatic);
    }

    const auto display = structure.displayBondTypes(structure.kekuleTypes);
    // Because the five-ring cannot be kekulised, the benzene's remembered types are ignored as
    // well, and every aromatic bond is shown as aromatic.
    EXPECT_EQ(display, structure.bondTypesById());
}

}  // namespace

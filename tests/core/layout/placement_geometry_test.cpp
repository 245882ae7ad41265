/*
 * Tests the placement geometry helpers. They suggest directions for a new bond around an atom,
 * find a path that avoids a given atom, give the corners of a hexagon fused onto a bond, choose
 * the side for that ring and test whether its space is free, and compute bounding boxes. Angles
 * are in degrees with y pointing down, and atoms sit kBondLength apart. Each case builds a small
 * Structure by hand, through Hub or the benzene and cyclohexane fixtures, and compares the results
 * with expected values.
 */
#include "core/layout/placement_geometry.h"

#include "core/document/parsed_structure.h"
#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using core::BondType;
using test_support::kBondLength;

// Absolute tolerance for values that come out of trigonometry; it is tight enough that any
// one-degree or one-unit slip fails.
constexpr double kTolerance = 1e-9;

// The comparison is element by element, so the order in which directions are listed is checked as
// well as their values.
void expectDirections(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << "direction " << i;
    }
}

// An atom at the origin with a neighbour in each of the given directions (degrees, y down).
struct Hub {
    core::Structure structure;
    core::AtomId centre = 0;
    // Neighbour ids, in the same order as the angles given to hubWithNeighboursAt.
    std::vector<core::AtomId> neighbours;
};

// Puts each neighbour kBondLength from the origin at its angle, so 90 degrees lies straight below
// the centre because y points down. Every bond gets the same type.
Hub hubWithNeighboursAt(const std::vector<double>& degrees, BondType type = BondType::Single)
{
    Hub hub;
    hub.centre = hub.structure.addAtom("C", 0.0, 0.0);
    for (const double angle : degrees) {
        const double radians = angle * std::numbers::pi / 180.0;
        hub.neighbours.push_back(
            hub.structure.addAtom("C", kBondLength * std::cos(radians), kBondLength * std::sin(radians)));
        hub.structure.addBond(hub.centre, hub.neighbours.back(), type);
    }
    return hub;
}

TEST(PlacementGeometry, SuggestedDirectionsAroundSimpleAtoms)
{
    struct Case {
        const char* name;
        std::vector<double> neighbours;
        BondType existing;
        BondType added;
        std::vector<double> expected;
    };
    // How the expected lists arise. An isolated atom gets six directions 60 degrees apart,
    // starting at 15. A triple bond on either side leaves only the straight-on 180. With
    // neighbours at 0 and 120, the middle of the large 240-degree gap, 240, comes first and 60
    // follows. With neighbours at 0, 90 and 180, the 180-degree gap gives 270, then 45 and 135.
    const Case cases[] = {
        {"isolated atom", {}, BondType::Single, BondType::Single, {15, 75, 135, 195, 255, 315}},
        {"one neighbour", {0}, BondType::Single, BondType::Single, {120, 240}},
        {"one neighbour, new triple bond", {0}, BondType::Single, BondType::Triple, {180}},
        {"one neighbour over a triple bond", {0}, BondType::Triple, BondType::Single, {180}},
        {"neighbour below", {90}, BondType::Double, BondType::Double, {210, 330}},
        {"two neighbours", {0, 120}, BondType::Single, BondType::Single, {240, 60}},
        {"three neighbours", {0, 90, 180}, BondType::Single, BondType::Single, {270, 45, 135}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Hub hub = hubWithNeighboursAt(c.neighbours, c.existing);
        expectDirections(core::suggestedBondDirections(hub.structure, hub.centre, c.added), c.expected);
    }
}

TEST(PlacementGeometry, GapsEqualToTheMillionthOfADegreeGoByStartAngle)
{
    // Gaps of 90.0000001 (from 0) and 90.0000004 (from 90.0000001) count as equal.
    const Hub hub = hubWithNeighboursAt({0.0, 90.0000001, 180.0000005});
    const auto directions = core::suggestedBondDirections(hub.structure, hub.centre, BondType::Single);
    ASSERT_EQ(directions.size(), 3u);
    // The largest gap, from 180.0000005 round to 360, comes first with its midpoint. The two
    // near-90 gaps follow in start-angle order, the one from 0 first, even though the other is
    // larger by 0.0000003.
    EXPECT_NEAR(directions[0], 270.00000025, 1e-6);
    EXPECT_NEAR(directions[1], 45.00000005, 1e-6);
    EXPECT_NEAR(directions[2], 135.0000003, 1e-6);
}

TEST(PlacementGeometry, RingAtomsOfferOnlyDirectionsOutOfTheRing)
{
    // Ring atom 0 sits on the right of the ring, its neighbours at 120 and 240 degrees.
    auto ring = test_support::kekuleBenzene();
    // The neighbours at 120 and 240 leave one outside gap, running from 240 through 0 to 120, and
    // its midpoint is 0.
    expectDirections(core::suggestedBondDirections(ring.structure, ring.atoms[0], BondType::Single), {0});

    // A substituent at 20 degrees leaves gaps of 100 and 140 degrees outside the ring.
    const core::AtomRecord& atom = ring.structure.atoms.at(ring.atoms[0]);
    const double radians = 20.0 * std::numbers::pi / 180.0;
    const core::AtomId substituent = ring.structure.addAtom("O", atom.x + kBondLength * std::cos(radians),
                                                            atom.y + kBondLength * std::sin(radians));
    ring.structure.addBond(ring.atoms[0], substituent, BondType::Single);
    // The midpoints of the gaps are 310 (between 240 and 20) and 70 (between 20 and 120); the
    // wider gap is listed first.
    expectDirections(core::suggestedBondDirections(ring.structure, ring.atoms[0], BondType::Single), {310, 70});
}

TEST(PlacementGeometry, NeighboursOnTopOfTheAtom)
{
    core::Structure structure;
    const core::AtomId atom = structure.addAtom("C", 5.0, 5.0);
    const core::AtomId onTop = structure.addAtom("C", 5.0, 5.0);
    structure.addBond(atom, onTop, BondType::Single);
    // A neighbour at the same point has no angle. It still counts in neighbourCount while angles
    // stays empty, and the suggestions fall back to the defaults. firstSuggestedBondDirection
    // returns nullopt here but 15 for a lone atom, so it tells the two cases apart.
    expectDirections(core::suggestedBondDirections(structure, atom, BondType::Single),
                     core::defaultBondDirections());
    EXPECT_EQ(core::firstSuggestedBondDirection(structure, atom), std::nullopt);

    const core::NeighbourAngles angles = core::neighbourAngles(structure, structure.atoms.at(atom));
    EXPECT_EQ(angles.neighbourCount, 1);
    EXPECT_TRUE(angles.angles.empty());

    // Id 999 is not in the structure, and both helpers return nothing rather than throw.
    EXPECT_EQ(core::firstSuggestedBondDirection(structure, 999), std::nullopt);
    EXPECT_TRUE(core::suggestedBondDirections(structure, 999, BondType::Single).empty());
    const Hub lone = hubWithNeighboursAt({});
    EXPECT_EQ(core::firstSuggestedBondDirection(lone.structure, lone.centre), 15.0);
}

TEST(PlacementGeometry, ShortestPathAvoidingListsAvoidedAtomThenEndBackToStart)
{
    const auto ring = test_support::cyclohexane();
    const auto& a = ring.atoms;
    // For arguments (x, y, z) the list is x followed by a shortest path from z to y that never
    // enters x. Avoiding a0, the path from a5 to a1 must go round through a4, a3 and a2; avoiding
    // a3, a5 reaches a1 through a0.
    EXPECT_EQ(core::shortestPathAvoiding(ring.structure, a[0], a[1], a[5]),
              (std::vector<core::AtomId>{a[0], a[5], a[4], a[3], a[2], a[1]}));
    EXPECT_EQ(core::shortestPathAvoiding(ring.structure, a[3], a[1], a[5]),
              (std::vector<core::AtomId>{a[3], a[5], a[0], a[1]}));
    // The result is empty when y and z are the same atom, and also when the avoided atom is y.
    EXPECT_TRUE(core::shortestPathAvoiding(ring.structure, a[0], a[1], a[1]).empty());
    EXPECT_TRUE(core::shortestPathAvoiding(ring.structure, a[1], a[1], a[5]).empty());

    const Hub hub = hubWithNeighboursAt({0, 180});
    // The only way between the hub's two neighbours passes through the avoided centre, so there is
    // no path.
    EXPECT_TRUE(
        core::shortestPathAvoiding(hub.structure, hub.centre, hub.neighbours[0], hub.neighbours[1]).empty());
}

TEST(PlacementGeometry, FusionCornersCompleteAHexagonOnEitherSide)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", kBondLength, 0.0);
    // h is the height of an equilateral triangle built on a bond, so the hexagon's corners lie at
    // 0, h or 2h from the bond line.
    const double h = kBondLength * std::sqrt(3.0) / 2.0;
    const std::vector<core::ScenePoint> positive = core::ringFusionPoints(structure, a, b, 1);
    // Side +1 places the hexagon at positive y, and the corners run from beside b round to beside
    // a.
    const std::vector<core::ScenePoint> expected = {
        {1.5 * kBondLength, h}, {kBondLength, 2 * h}, {0.0, 2 * h}, {-0.5 * kBondLength, h}};
    ASSERT_EQ(positive.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(positive[i].x, expected[i].x, kTolerance);
        EXPECT_NEAR(positive[i].y, expected[i].y, kTolerance);
    }
    // A negative side such as -7 mirrors the hexagon, as the second corner at y = -2h shows.
    const std::vector<core::ScenePoint> negative = core::ringFusionPoints(structure, a, b, -7);
    ASSERT_EQ(negative.size(), 4u);
    EXPECT_NEAR(negative[1].y, -2 * h, kTolerance);

    const core::AtomId onTopOfA = structure.addAtom("C", 0.0, 0.0);
    // Coincident atoms give the bond no direction, and an unknown id gives no bond at all; both
    // calls return an empty list.
    EXPECT_TRUE(core::ringFusionPoints(structure, a, onTopOfA, 1).empty());
    EXPECT_TRUE(core::ringFusionPoints(structure, a, 999, 1).empty());
}

TEST(PlacementGeometry, FusedRingGoesToTheSideWithFewerNeighboursOrMoreRoom)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", kBondLength, 0.0);
    structure.addBond(a, b, BondType::Single);
    // A bond with no other neighbours gets side +1.
    EXPECT_EQ(core::chooseRingSide(structure, a, b), 1);

    // Two neighbours below the bond (y down, the +1 side): the ring goes above.
    structure.addBond(a, structure.addAtom("C", -35.0, 60.0), BondType::Single);
    structure.addBond(b, structure.addAtom("C", 105.0, 60.0), BondType::Single);
    EXPECT_EQ(core::chooseRingSide(structure, a, b), -1);

    // One neighbour on each side, but an unbonded atom in the way on the +1 side.
    core::Structure crowded;
    const core::AtomId c = crowded.addAtom("C", 0.0, 0.0);
    const core::AtomId d = crowded.addAtom("C", kBondLength, 0.0);
    crowded.addBond(c, d, BondType::Single);
    crowded.addBond(c, crowded.addAtom("C", -35.0, 60.0), BondType::Single);
    crowded.addBond(d, crowded.addAtom("C", 140.0, -10.0), BondType::Single);
    // This unbonded atom sits at (kBondLength, 2h), exactly the second fusion corner on the +1
    // side. Neighbour counts tie at one per side, so the blocked +1 space decides for -1.
    crowded.addAtom("O", kBondLength, 2 * kBondLength * std::sqrt(3.0) / 2.0);
    EXPECT_FALSE(core::isRingSpaceFree(crowded, c, d, 1));
    EXPECT_EQ(core::chooseRingSide(crowded, c, d), -1);
}

TEST(PlacementGeometry, RingSpaceIsTakenOnlyStrictlyInsideAQuarterBondLength)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", kBondLength, 0.0);
    const core::ScenePoint corner = core::ringFusionPoints(structure, a, b, 1).front();
    const core::AtomId visitor = structure.addAtom("O", corner.x + 0.25 * kBondLength, corner.y);
    // An atom exactly a quarter bond length from a corner does not block the space; moved to 0.24
    // it does. The -1 side stays free, and an unknown atom id counts as free.
    EXPECT_TRUE(core::isRingSpaceFree(structure, a, b, 1));
    structure.moveAtom(visitor, corner.x + 0.24 * kBondLength, corner.y);
    EXPECT_FALSE(core::isRingSpaceFree(structure, a, b, 1));
    EXPECT_TRUE(core::isRingSpaceFree(structure, a, b, -1));
    EXPECT_TRUE(core::isRingSpaceFree(structure, a, 999, 1));
}

TEST(PlacementGeometry, BoundingBoxesSkipNonFinitePositions)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    core::ParsedStructure parsed;
    parsed.atoms = {{"C", nan, 1.0, {}}, {"C", 2.0, -inf, {}}};
    // An atom with any non-finite coordinate is skipped entirely: the finite x = 2.0 adds nothing,
    // so the box stays default and invalid. Once the two finite atoms are added, the box spans x
    // from -2 to 3 and y from -1 to 4.
    EXPECT_EQ(core::parsedStructureBoundingBox(parsed), core::BoundingBox{});
    parsed.atoms.push_back({"N", 3.0, -1.0, {}});
    parsed.atoms.push_back({"O", -2.0, 4.0, {}});
    EXPECT_EQ(core::parsedStructureBoundingBox(parsed), (core::BoundingBox{-2.0, -1.0, 3.0, 4.0, true}));

    const auto ring = test_support::cyclohexane();
    const core::BoundingBox box = core::structureBoundingBox(ring.structure);
    EXPECT_TRUE(box.valid);
    // The ring's width must equal two bond lengths, and an empty Structure gives the default,
    // invalid box.
    EXPECT_NEAR(box.maxX - box.minX, 2 * kBondLength, kTolerance);
    EXPECT_EQ(core::structureBoundingBox(core::Structure{}), core::BoundingBox{});
}

}  // namespace

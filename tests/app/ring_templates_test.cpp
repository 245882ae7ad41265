/*
 * Tests the ring template builders: a free-standing six-carbon ring at a point, a ring hung off an
 * existing atom, and a ring fused onto an existing bond. Each builder returns a composite command
 * whose atom placements come first and whose bond placements follow. The helpers here pull those
 * children out by index, so the tests depend on that order. A plan holds either a command or a
 * refusal reason. Executing a command through a Document makes one undo step, and drawnTypeBetween
 * reads the remembered Kekulé types to check where the double bonds ended up after the ring turns
 * aromatic.
 */
#include "app/ring_templates.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/document/document.h"
#include "core/perception/structure_perception.h"

#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using core::BondType;
using enum core::BondType;

// Expected corners are recomputed here with the same trigonometry, so only rounding differences
// need to be absorbed.
constexpr double kTolerance = 1e-9;

double radians(double degrees)
{
    // For example, 60 degrees gives pi/3; every expected angle below goes through this.
    return degrees * std::numbers::pi / 180.0;
}

const core::PlaceAtomCommand& placementAt(const core::CompositeCommand& ring, std::size_t index)
{
    // at() throws on an index past the end, and a reference dynamic_cast throws std::bad_cast on
    // the wrong command type, so a wrong child count or order fails the test with an exception.
    return dynamic_cast<const core::PlaceAtomCommand&>(*ring.children.at(index));
}

const core::PlaceBondCommand& bondAt(const core::CompositeCommand& ring, std::size_t index)
{
    return dynamic_cast<const core::PlaceBondCommand&>(*ring.children.at(index));
}

// The drawn type of the bond between two atoms: the Kekulé type perception
// remembered for an aromatic bond, else the record's own type.
BondType drawnTypeBetween(const core::Structure& structure, core::AtomId a, core::AtomId b)
{
    // Linear search over every bond, matching either orientation, since the builders may store a
    // ring bond in either direction.
    for (const auto& [id, bond] : structure.bonds) {
        if ((bond.begin == a && bond.end == b) || (bond.begin == b && bond.end == a)) {
            const auto kekule = structure.kekuleTypes.find(id);
            // A remembered Kekulé type takes precedence over the stored type, which becomes
            // Aromatic once perception runs.
            return kekule != structure.kekuleTypes.end() ? kekule->second : bond.type;
        }
    }
    // Records a non-fatal failure and returns Single so the calling test can go on checking the
    // other bonds.
    ADD_FAILURE() << "no bond between " << a << " and " << b;
    return Single;
}

void expectAt(const core::PlaceAtomCommand& placement, double x, double y)
{
    // Every template corner is a carbon.
    EXPECT_EQ(placement.symbol, "C");
    EXPECT_NEAR(placement.x, x, kTolerance);
    EXPECT_NEAR(placement.y, y, kTolerance);
}

TEST(RingTemplates, RingAtPointIsOneStepWithItsFirstCornerAboveThePoint)
{
    core::Document document;
    auto ring = app::makeRingAtPointCommand(document.structure, 100.0, 200.0);
    // Six atom placements followed by six bond placements.
    ASSERT_EQ(ring->children.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Corner i sits at i*60-90 degrees on a radius of 70. Corner 0 is at -90 degrees, which
        // gives (100, 130): scene y grows downward, so that corner is above the point.
        const double angle = radians(i * 60.0 - 90.0);
        expectAt(placementAt(*ring, i), 100.0 + 70.0 * std::cos(angle), 200.0 + 70.0 * std::sin(angle));
    }
    // A raw pointer is kept before ownership moves into the document, so the placed ids can be
    // read after execution.
    const core::CompositeCommand* pending = ring.get();
    document.execute(std::move(ring));

    // The whole composite is a single undo entry.
    ASSERT_EQ(document.undoStack.size(), 1u);
    ASSERT_EQ(document.structure.atoms.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Bond children occupy indices 6 to 11. Bond i joins corner i to corner i+1, and bond 5
        // wraps back to corner 0 to close the ring.
        const core::PlaceBondCommand& bond = bondAt(*pending, 6 + i);
        EXPECT_EQ(bond.resolvedBeginAtomId(), placementAt(*pending, i).placedAtomId);
        EXPECT_EQ(bond.resolvedEndAtomId(), placementAt(*pending, (i + 1) % 6).placedAtomId);
        // The commands carry an alternating Kekulé pattern starting with Double, yet the stored
        // record reads Aromatic after execution.
        EXPECT_EQ(bond.type, i % 2 == 0 ? Double : Single) << "bond " << i;
        EXPECT_EQ(document.structure.findBond(bond.placedBondId)->type, Aromatic);
    }

    // One undo removes all six atoms.
    document.undo();
    EXPECT_TRUE(document.structure.atoms.empty());
}

TEST(RingTemplates, RingOnALoneCarbonHangsInTheFirstDefaultDirection)
{
    core::Document document;
    const core::AtomId anchor = document.structure.addAtom("C", 10.0, 20.0);
    app::RingTemplatePlan plan = app::makeRingOnAtomCommand(document.structure, anchor);
    ASSERT_NE(plan.command, nullptr);
    EXPECT_EQ(plan.refusal, app::RingRefusal::None);
    // Six corners, six ring bonds, and a final link bond from the anchor at index 12.
    ASSERT_EQ(plan.command->children.size(), 13u);

    // With no neighbours to avoid, the ring hangs off at 15 degrees.
    const double theta = radians(15.0);
    // The centre lies 140 from the anchor: 70 to the nearest corner plus the ring radius of 70.
    const double centreX = 10.0 + 140.0 * std::cos(theta);
    const double centreY = 20.0 + 140.0 * std::sin(theta);
    // Corner 0 is the one nearest the anchor, one bond length away along theta.
    expectAt(placementAt(*plan.command, 0), 10.0 + 70.0 * std::cos(theta), 20.0 + 70.0 * std::sin(theta));
    for (std::size_t i = 0; i < 6; ++i) {
        // Corners start at theta+180 degrees from the centre. For i = 0 this is the centre minus
        // 70 along theta, which is the same point as the check above.
        const double angle = theta + radians(180.0 + i * 60.0);
        expectAt(placementAt(*plan.command, i), centreX + 70.0 * std::cos(angle),
                 centreY + 70.0 * std::sin(angle));
    }
    const core::PlaceBondCommand& link = bondAt(*plan.command, 12);
    EXPECT_EQ(link.beginAtomId, anchor);
    // The link's end is the placement command itself, not an atom id, because that atom has no id
    // until the command runs.
    EXPECT_EQ(link.endPlacement, &placementAt(*plan.command, 0));
    EXPECT_EQ(link.type, Single);

    document.execute(std::move(plan.command));
    EXPECT_EQ(document.undoStack.size(), 1u);
    // One anchor plus six corners; six ring bonds plus the link.
    EXPECT_EQ(document.structure.atoms.size(), 7u);
    EXPECT_EQ(document.structure.bonds.size(), 7u);
}

TEST(RingTemplates, RingOnAnAtomWhoseNeighbourSitsOnItHangsStraightUp)
{
    core::Structure structure;
    const core::AtomId anchor = structure.addAtom("C", 0.0, 0.0);
    // The neighbour sits exactly on the anchor, so there is no direction away from it to hang the
    // ring along.
    structure.addBond(anchor, structure.addAtom("C", 0.0, 0.0), Single);

    app::RingTemplatePlan plan = app::makeRingOnAtomCommand(structure, anchor);
    ASSERT_NE(plan.command, nullptr);
    // The fallback direction is straight up. Corner 0 is at y = -70, and corner 3, across the
    // ring, is at -70 - 140 = -210.
    expectAt(placementAt(*plan.command, 0), 0.0, -70.0);
    expectAt(placementAt(*plan.command, 3), 0.0, -210.0);
}

TEST(RingTemplates, FullAtomsRefuseTheRingAndMissingOnesAreIgnored)
{
    test_support::DrawnStar methane =
        test_support::drawStar("C", {"C", "C", "C", "C"}, {Single, Single, Single, Single});
    core::Structure& structure = methane.structure;

    // Hanging a ring needs a fifth bond on the centre, so it is refused with AtomIsFull.
    const app::RingTemplatePlan onAtom = app::makeRingOnAtomCommand(structure, methane.centre);
    EXPECT_EQ(onAtom.command, nullptr);
    EXPECT_EQ(onAtom.refusal, app::RingRefusal::AtomIsFull);

    // Fusing onto one of the star's bonds would also give the centre more bonds, which is reported
    // as BondAtomIsFull.
    const app::RingTemplatePlan onBond = app::makeFusedRingCommand(structure, methane.bonds[0]);
    EXPECT_EQ(onBond.command, nullptr);
    EXPECT_EQ(onBond.refusal, app::RingRefusal::BondAtomIsFull);

    for (const app::RingTemplatePlan& missing :
         {app::makeRingOnAtomCommand(structure, 999), app::makeFusedRingCommand(structure, 999)}) {
        EXPECT_EQ(missing.command, nullptr);
        EXPECT_EQ(missing.refusal, app::RingRefusal::None);
    }
}

TEST(RingTemplates, NoRingIsFusedOntoABondWhoseAtomsCoincide)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 5.0, 5.0);
    const core::BondId bond = structure.addBond(a, structure.addAtom("C", 5.0, 5.0), Single);
    // Two atoms at one point give a zero-length bond with no direction, so nothing is built and no
    // reason is given.
    const app::RingTemplatePlan plan = app::makeFusedRingCommand(structure, bond);
    EXPECT_EQ(plan.command, nullptr);
    EXPECT_EQ(plan.refusal, app::RingRefusal::None);
}

// A bond A-B, each end optionally carrying a double bond to an extra carbon drawn
// above the bond, so the fused ring goes below it.
TEST(RingTemplates, FusedRingKeepsNewDoubleBondsAwayFromEndsWithMultipleBonds)
{
    struct Case {
        bool beginDouble;
        bool endDouble;
        std::array<BondType, 5> newBonds;  // B-N0, N0-N1, N1-N2, N2-N3, A-N3
    };
    // Each case traces as follows. With no neighbouring doubles, the pattern alternates from
    // Double. With A double, A-N3 must be Single. With B double, B-N0 must be Single. With both
    // ends double, both end bonds are Single and the doubles move to N0-N1 and N2-N3.
    const Case cases[] = {
        {false, false, {Double, Single, Double, Single, Double}},
        {true, false, {Double, Single, Double, Single, Single}},
        {false, true, {Single, Single, Double, Single, Double}},
        {true, true, {Single, Double, Single, Double, Single}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begin double " << c.beginDouble << ", end double " << c.endDouble);
        core::Structure structure;
        const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
        const core::AtomId b = structure.addAtom("C", 70.0, 0.0);
        const core::BondId shared = structure.addBond(a, b, Single);
        // The extra carbons sit at y = -60, above the bond, which leaves y > 0 as the free side
        // for the new ring.
        if (c.beginDouble)
            structure.addBond(a, structure.addAtom("C", -35.0, -60.0), Double);
        if (c.endDouble)
            structure.addBond(b, structure.addAtom("C", 105.0, -60.0), Double);

        app::RingTemplatePlan plan = app::makeFusedRingCommand(structure, shared);
        ASSERT_NE(plan.command, nullptr);
        // Four new corners followed by five new bonds; the shared bond is reused.
        ASSERT_EQ(plan.command->children.size(), 9u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_GT(placementAt(*plan.command, i).y, 0.0) << "corner " << i << " on the free side";
        // The new bonds walk B, N0, N1, N2, N3 and back to A, which fixes the meaning of each slot
        // in newBonds.
        EXPECT_EQ(bondAt(*plan.command, 4).beginAtomId, b);
        EXPECT_EQ(bondAt(*plan.command, 8).beginAtomId, a);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(bondAt(*plan.command, 4 + i).type, c.newBonds[i]) << "new bond " << i;
    }
}

TEST(RingTemplates, FusingOntoASingleBondGivesAKekuleBenzeneAroundIt)
{
    core::Document document;
    core::Structure& structure = document.structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", 70.0, 0.0);
    const core::BondId shared = structure.addBond(a, b, Single);

    app::RingTemplatePlan plan = app::makeFusedRingCommand(structure, shared);
    ASSERT_NE(plan.command, nullptr);
    // No neighbours and room on both sides: side +1, which lies below a bond drawn
    // left to right.
    const double step = radians(60.0);
    // Corner 0 is one bond from B at +60 degrees, giving (105, about 60.6), which is below the
    // bond in scene coordinates.
    expectAt(placementAt(*plan.command, 0), 70.0 + 70.0 * std::cos(step), 70.0 * std::sin(step));
    document.execute(std::move(plan.command));

    EXPECT_EQ(structure.atoms.size(), 6u);
    // Execution makes the shared bond Aromatic, but its remembered type is still the Single it was
    // drawn as.
    EXPECT_EQ(structure.findBond(shared)->type, Aromatic);
    EXPECT_EQ(drawnTypeBetween(structure, a, b), Single);
    int doubles = 0;
    // Only ring bonds exist here, so this counts the doubles around all six ring bonds; three
    // means a full Kekulé benzene.
    for (const auto& [id, bond] : structure.bonds)
        doubles += drawnTypeBetween(structure, bond.begin, bond.end) == Double ? 1 : 0;
    EXPECT_EQ(doubles, 3);
}

TEST(RingTemplates, FusingOntoABenzeneBondAddsTwoDoubleBondsAwayFromIt)
{
    core::Document document;
    test_support::RingIds benzene = test_support::addRing(document.structure, {"C", "C", "C", "C", "C", "C"},
                                                          {Single, Double, Single, Double, Single, Double});
    // After perception every ring bond reads Aromatic, and the Kekulé types are remembered
    // separately.
    core::perceiveAromaticity(document.structure);
    const core::BondRecord shared = *document.structure.findBond(benzene.bonds[0]);
    ASSERT_EQ(shared.type, Aromatic);
    // Both ends of the shared bond have a remembered double bond, so the new ring is planned as in
    // the both-ends case above.
    EXPECT_TRUE(app::atomHasMultipleBond(document.structure, shared.begin));
    EXPECT_TRUE(app::atomHasMultipleBond(document.structure, shared.end));

    app::RingTemplatePlan plan = app::makeFusedRingCommand(document.structure, shared.id);
    ASSERT_NE(plan.command, nullptr);
    const core::CompositeCommand* ring = plan.command.get();
    document.execute(std::move(plan.command));

    // Six benzene atoms plus four new corners.
    EXPECT_EQ(document.structure.atoms.size(), 10u);
    EXPECT_EQ(drawnTypeBetween(document.structure, shared.begin, shared.end), Single);
    const core::AtomId n0 = placementAt(*ring, 0).placedAtomId;
    const core::AtomId n1 = placementAt(*ring, 1).placedAtomId;
    const core::AtomId n2 = placementAt(*ring, 2).placedAtomId;
    const core::AtomId n3 = placementAt(*ring, 3).placedAtomId;
    // This is the Single, Double, Single, Double, Single pattern expected when both ends already
    // carry a double bond, giving a naphthalene Kekulé form.
    EXPECT_EQ(drawnTypeBetween(document.structure, shared.end, n0), Single);
    EXPECT_EQ(drawnTypeBetween(document.structure, n0, n1), Double);
    EXPECT_EQ(drawnTypeBetween(document.structure, n1, n2), Single);
    EXPECT_EQ(drawnTypeBetween(document.structure, n2, n3), Double);
    EXPECT_EQ(drawnTypeBetween(document.structure, shared.begin, n3), Single);
}

TEST(RingTemplates, AtomHasMultipleBondReadsRecordsAndRememberedKekuleTypes)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", 70.0, 0.0);
    const core::AtomId c = structure.addAtom("C", 140.0, 0.0);
    const core::AtomId lone = structure.addAtom("C", 0.0, 70.0);
    structure.addBond(a, b, Single);
    const core::BondId triple = structure.addBond(b, c, Triple);

    // A single bond alone does not count as multiple.
    EXPECT_FALSE(app::atomHasMultipleBond(structure, a));
    EXPECT_TRUE(app::atomHasMultipleBond(structure, b));
    // A triple bond counts as multiple for both of its ends.
    EXPECT_TRUE(app::atomHasMultipleBond(structure, c));
    EXPECT_FALSE(app::atomHasMultipleBond(structure, lone));

    // A remembered single Kekulé type outweighs the record's own type.
    structure.kekuleTypes[triple] = Single;
    EXPECT_FALSE(app::atomHasMultipleBond(structure, c));
}

}  // namespace

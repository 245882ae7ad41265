/*
 * Tests the app's edit-command factories against bare structures. Each factory reads the structure
 * to choose a command, or returns nothing when there is nothing to do. A Document executes the
 * result as a single undo step, and the step's journal record shows how a compound command is made
 * up. The move, removal and duplicate cases include ids that are not in the structure.
 */
#include "app/edit_commands.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/document/document.h"

#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using enum core::BondType;

TEST(EditCommands, DragBetweenAtomsBondsThemOrRetypesTheirBond)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", 70.0, 0.0);
    const core::AtomId c = structure.addAtom("C", 140.0, 0.0);
    const core::BondId bond = structure.addBond(a, b, Wedge);

    // c and b have no bond yet, so a new bond is placed with c as its begin atom.
    const auto placed = app::makeBondBetweenCommand(structure, c, b, Hash);
    const auto* place = dynamic_cast<const core::PlaceBondCommand*>(placed.get());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->beginAtomId, c);
    EXPECT_EQ(place->endAtomId, b);

    // The existing a–b wedge is found from (b, a) as well; asking for the type it already has
    // gives no command.
    EXPECT_EQ(app::makeBondBetweenCommand(structure, b, a, Wedge), nullptr) << "same type: nothing";
    const auto retyped = app::makeBondBetweenCommand(structure, b, a, Double);
    const auto* retype = dynamic_cast<const core::ChangeBondTypeCommand*>(retyped.get());
    ASSERT_NE(retype, nullptr);
    EXPECT_EQ(retype->bondId, bond);
    EXPECT_EQ(retype->newType, Double);
}

TEST(EditCommands, GrowingABondPlacesTheAtomThenBondsItInOneStep)
{
    core::Document document;
    const core::AtomId from = document.structure.addAtom("C", 0.0, 0.0);
    // Atom 99 does not exist, so nothing is built.
    EXPECT_EQ(app::makeGrowBondCommand(document.structure, 99, "O", {70.0, 0.0}, Double), nullptr);

    document.execute(app::makeGrowBondCommand(document.structure, from, "O", {70.0, 0.0}, Double));
    ASSERT_EQ(document.undoStack.size(), 1u);
    const core::JournalRecord record = document.undoStack.back()->journalRecord();
    // Two children: the new atom first, then the bond from the start atom to it.
    ASSERT_EQ(record.children.size(), 2u);
    EXPECT_EQ(record.children[0].kind, core::JournalRecordKind::PlaceAtom);
    EXPECT_EQ(record.children[1].bondBegin, from);
    EXPECT_EQ(record.children[1].bondEnd, record.children[0].placedAtomId);
    EXPECT_EQ(record.children[1].bondType, Double);
}

TEST(EditCommands, DuplicateCopiesAtomsOverridesAndInnerBondsOnly)
{
    core::Document document;
    core::Structure& structure = document.structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("N", 70.0, 0.0);
    const core::AtomId outside = structure.addAtom("O", 140.0, 0.0);
    structure.addBond(b, a, Wedge);
    structure.addBond(b, outside, Single);
    core::AtomPropertyOverrides charged;
    charged.charge = 1;
    structure.applyAtomPropertyOverrides(b, charged);

    // 999 is missing and skipped.
    document.execute(app::makeDuplicateCommand(structure, {b, 999, a}));

    ASSERT_EQ(structure.atoms.size(), 5u);
    // b is listed first, yet a's copy takes outside + 1, so copies are numbered in the order of
    // the source atoms' ids.
    const core::AtomId copyA = outside + 1;
    const core::AtomId copyB = outside + 2;
    // Copies are shifted by (20, 20): a at (0, 0) goes to (20, 20) and b at (70, 0) to (90, 20),
    // and b's copy keeps its charge override.
    EXPECT_EQ(*structure.findAtom(copyA), (core::AtomRecord{copyA, "C", 20.0, 20.0, {}}));
    EXPECT_EQ(*structure.findAtom(copyB), (core::AtomRecord{copyB, "N", 90.0, 20.0, charged}));
    // The two original bonds plus the copied wedge; the b–outside bond is left out because outside
    // was not selected.
    ASSERT_EQ(structure.bonds.size(), 3u);
    bool copiedWedge = false;
    for (const auto& [id, bond] : structure.bonds)
        copiedWedge |= bond == core::BondRecord{id, copyB, copyA, Wedge};
    EXPECT_TRUE(copiedWedge) << "the wedge keeps its direction";
    EXPECT_EQ(document.undoStack.size(), 1u);
}

TEST(EditCommands, MovesAndRemovalsLeaveOutMissingAtoms)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    // The missing 999 adds no child, which leaves one.
    EXPECT_EQ(app::makeMoveAtomsCommand(structure, {999, a}, 1.0, 2.0)->children.size(), 1u);
    EXPECT_EQ(app::makeRemoveAtomsCommand(structure, {a, 999})->children.size(), 1u);
    // A list of only missing ids gives a command that does nothing.
    EXPECT_TRUE(app::makeRemoveAtomsCommand(structure, {999})->isNoOp());
}

TEST(EditCommands, GhostCandidatesFollowTheSuggestedDirectionsWhereABondFits)
{
    test_support::DrawnStar full =
        test_support::drawStar("C", {"C", "C", "C", "C"}, {Single, Single, Single, Single});
    // A carbon already holding four single bonds gets no spot for another.
    EXPECT_TRUE(app::ghostCandidatePoints(full.structure, full.centre, Single).empty());
    EXPECT_TRUE(app::ghostCandidatePoints(full.structure, 999, Single).empty());

    core::Structure structure;
    const core::AtomId lone = structure.addAtom("C", 10.0, 20.0);
    const std::vector<core::ScenePoint> points = app::ghostCandidatePoints(structure, lone, Single);
    // A lone atom gets six directions. The first is 15° from the x axis at 70 units, about (77.61,
    // 38.12) for this atom.
    ASSERT_EQ(points.size(), 6u);
    const double first = 15.0 * std::numbers::pi / 180.0;
    EXPECT_NEAR(points[0].x, 10.0 + 70.0 * std::cos(first), 1e-9);
    EXPECT_NEAR(points[0].y, 20.0 + 70.0 * std::sin(first), 1e-9);
}

}  // namespace

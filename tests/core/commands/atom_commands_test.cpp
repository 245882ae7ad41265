/*
 * Tests the atom commands against a Structure: place, move, relabel, remove and set-properties.
 * Each must execute, undo and execute again to the same ids and records, say when it would be a
 * no-op, and fill the journal record that describes it. Removal keeps the atom's incident bonds so
 * that undo can restore them with their ids and order. Refused commands must raise the expected
 * texts without using up an atom id.
 */
#include "core/commands/atom_commands.h"

#include "core/commands/bond_commands.h"
#include "tests/test_support/misuse_expectation.h"
#include "core/model/structure.h"

#include <gtest/gtest.h>

namespace {

using core::AtomPropertyOverrides;
using core::BondType;
using test_support::expectMisuse;

TEST(PlaceAtomCommand, KeepsItsIdAcrossUndoAndRedo)
{
    core::Structure structure;
    core::PlaceAtomCommand place(&structure, "N", 10, -20);
    place.execute();
    // Atom ids start at 1.
    EXPECT_EQ(place.placedAtomId, 1u);
    place.undo();
    EXPECT_EQ(structure.findAtom(1), nullptr);
    // Redo reuses the id from the first execute, so nextAtomId stays at 2 instead of advancing.
    place.execute();
    ASSERT_NE(structure.findAtom(1), nullptr);
    EXPECT_EQ(*structure.findAtom(1), (core::AtomRecord{1, "N", 10, -20, {}}));
    EXPECT_EQ(structure.nextAtomId, 2u);

    const auto record = place.journalRecord();
    EXPECT_EQ(record.kind, core::JournalRecordKind::PlaceAtom);
    EXPECT_EQ(record.symbol, "N");
    EXPECT_EQ(record.placedAtomId, 1u);
    // A command that has never executed reports placedAtomId 0 in its record.
    EXPECT_EQ(core::PlaceAtomCommand(&structure, "C", 0, 0).journalRecord().placedAtomId, 0u);
}

TEST(PlaceAtomCommand, UndoRemovesBondsStillAttached)
{
    core::Structure structure;
    const auto carbon = structure.addAtom("C", 0, 0);
    core::PlaceAtomCommand place(&structure, "O", 70, 0);
    place.execute();
    // This bond is added directly, outside the command, yet undoing the placement must remove it
    // together with the atom.
    structure.addBond(carbon, place.placedAtomId, BondType::Single);
    place.undo();
    EXPECT_TRUE(structure.bonds.empty());
}

TEST(MoveAtomCommand, MovesByAnOffsetFromTheFirstOrigin)
{
    core::Structure structure;
    const auto atom = structure.addAtom("C", 1, 2);
    core::MoveAtomCommand first(&structure, atom, 5, -3);
    core::MoveAtomCommand second(&structure, atom, 5, -3);
    // Two moves of (5, -3) starting from (1, 2) leave the atom at (11, -4).
    first.execute();
    second.execute();
    EXPECT_EQ(structure.findAtom(atom)->x, 11);
    EXPECT_EQ(structure.findAtom(atom)->y, -4);
    // Undoing the second move returns the atom to (6, -1), where that move began.
    second.undo();
    EXPECT_EQ(structure.findAtom(atom)->x, 6);
    EXPECT_EQ(structure.findAtom(atom)->y, -1);
    second.execute();
    EXPECT_EQ(structure.findAtom(atom)->x, 11);
    EXPECT_EQ(structure.findAtom(atom)->y, -4);

    const auto record = second.journalRecord();
    EXPECT_EQ(record.atomId, atom);
    EXPECT_EQ(record.dx, 5);
    EXPECT_EQ(record.dy, -3);
    // A zero offset is still not reported as a no-op.
    EXPECT_FALSE(core::MoveAtomCommand(&structure, atom, 0, 0).isNoOp());
}

TEST(RelabelAtomCommand, UndoGivesBackTheIsotopeTheNewElementDropped)
{
    core::Structure structure;
    const auto atom = structure.addAtom("C", 0, 0);
    // A carbon with charge 1 and isotope 13 becomes nitrogen. The relabel drops the isotope but
    // keeps the charge.
    structure.applyAtomPropertyOverrides(atom, {1, std::nullopt, std::nullopt, 13u});
    core::RelabelAtomCommand relabel(&structure, atom, "N");
    ASSERT_FALSE(relabel.isNoOp());
    relabel.execute();
    EXPECT_EQ(structure.findAtom(atom)->symbol, "N");
    EXPECT_EQ(structure.findAtom(atom)->overrides,
              (AtomPropertyOverrides{1, std::nullopt, std::nullopt, std::nullopt}));
    relabel.undo();
    EXPECT_EQ(structure.findAtom(atom)->symbol, "C");
    EXPECT_EQ(structure.findAtom(atom)->overrides, (AtomPropertyOverrides{1, std::nullopt, std::nullopt, 13u}));
    // Undo puts the isotope back both in the overrides and on the molecule's atom at index 0.
    EXPECT_EQ(structure.molecule.getAtomWithIdx(0)->getIsotope(), 13u);
    relabel.execute();
    EXPECT_EQ(structure.findAtom(atom)->symbol, "N");

    const auto record = relabel.journalRecord();
    EXPECT_EQ(record.atomId, atom);
    EXPECT_EQ(record.newSymbol, "N");
}

TEST(RelabelAtomCommand, IsANoOpForAMissingAtomOrTheSameSymbol)
{
    core::Structure structure;
    const auto atom = structure.addAtom("C", 0, 0);
    EXPECT_TRUE(core::RelabelAtomCommand(&structure, atom, "C").isNoOp());
    EXPECT_TRUE(core::RelabelAtomCommand(&structure, 99, "N").isNoOp());
    // Symbol comparison is case-sensitive, so "c" is a real change. An unknown id such as 99 is a
    // no-op.
    EXPECT_FALSE(core::RelabelAtomCommand(&structure, atom, "c").isNoOp());
}

TEST(RemoveAtomCommand, UndoBringsBackTheAtomItsOverridesAndItsBondsByAscendingId)
{
    core::Structure structure;
    const auto centre = structure.addAtom("C", 0, 0);
    const auto a = structure.addAtom("O", 70, 0);
    const auto b = structure.addAtom("N", 0, 70);
    const auto c = structure.addAtom("C", -70, 0);
    const auto other = structure.addBond(a, b, BondType::Single);
    const auto third = structure.addBond(c, centre, BondType::Hash);
    const auto first = structure.addBond(centre, a, BondType::Double);
    const auto second = structure.addBond(b, centre, BondType::Single);
    // Retyped as the bond command does it: the lowest id is now last in the library.
    structure.removeBond(third);
    structure.addBondWithId(third, c, centre, BondType::Hash);
    const AtomPropertyOverrides overrides{-1, 2, 1u, 14u};
    structure.applyAtomPropertyOverrides(centre, overrides);

    core::RemoveAtomCommand remove(&structure, centre);
    remove.execute();
    EXPECT_EQ(structure.findAtom(centre), nullptr);
    EXPECT_EQ(structure.bonds.size(), 1u);
    // incidentBonds lists the three removed bonds in ascending id order: third, first, second.
    // This holds even though third sat last in the library after being added again.
    ASSERT_EQ(remove.incidentBonds.size(), 3u);
    EXPECT_EQ(remove.incidentBonds[0].id, third);
    EXPECT_EQ(remove.incidentBonds[1].id, first);
    EXPECT_EQ(remove.incidentBonds[2].id, second);

    remove.undo();
    EXPECT_EQ(*structure.findAtom(centre), (core::AtomRecord{centre, "C", 0, 0, overrides}));
    EXPECT_EQ(*structure.findBond(third), (core::BondRecord{third, c, centre, BondType::Hash}));
    EXPECT_EQ(*structure.findBond(first), (core::BondRecord{first, centre, a, BondType::Double}));
    EXPECT_EQ(*structure.findBond(second), (core::BondRecord{second, b, centre, BondType::Single}));
    // Re-added in ascending id order, after the bond that never left.
    EXPECT_EQ(structure.bondIdsByIndex(), (std::vector<core::BondId>{other, third, first, second}));

    // Executing again removes the atom once more, and the record names it by its id.
    remove.execute();
    EXPECT_EQ(structure.findAtom(centre), nullptr);
    EXPECT_EQ(remove.journalRecord().atomId, centre);
}

TEST(SetAtomPropertiesCommand, ReplacesOverridesWholeAndUndoPutsBackTheEarlierOnes)
{
    core::Structure structure;
    const auto atom = structure.addAtom("N", 0, 0);
    const AtomPropertyOverrides earlier{1, std::nullopt, 2u, 15u};
    structure.applyAtomPropertyOverrides(atom, earlier);
    // An empty overrides value replaces the earlier ones entirely instead of being merged with
    // them.
    core::SetAtomPropertiesCommand clear(&structure, atom, AtomPropertyOverrides{});
    clear.execute();
    EXPECT_EQ(structure.atomPropertyOverrides(atom), AtomPropertyOverrides{});
    clear.undo();
    EXPECT_EQ(structure.atomPropertyOverrides(atom), earlier);

    const auto record = clear.journalRecord();
    EXPECT_EQ(record.kind, core::JournalRecordKind::SetAtomProperties);
    EXPECT_EQ(record.atomId, atom);
    EXPECT_EQ(record.overrides, AtomPropertyOverrides{});
}

TEST(SetAtomPropertiesCommand, TargetsAPlacementByTheIdItReceived)
{
    core::Structure structure;
    structure.addAtom("C", 0, 0);
    core::PlaceAtomCommand place(&structure, "O", 1, 1);
    // This command is built from the placement command rather than an id. It reports atom 0 until
    // place runs, then 2, because atom 1 already exists.
    core::SetAtomPropertiesCommand charge(&structure, &place, {-1, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(charge.journalRecord().atomId, 0u);
    place.execute();
    charge.execute();
    EXPECT_EQ(structure.atomPropertyOverrides(2).charge, -1);
    EXPECT_EQ(charge.journalRecord().atomId, 2u);
}

TEST(AtomCommands, RaiseTheirOwnTextsForMissingAtoms)
{
    core::Structure structure;
    expectMisuse([&] { core::MoveAtomCommand(&structure, 7, 1, 1).execute(); },
                 "MoveAtomCommand::execute: unknown atom id");
    expectMisuse([&] { core::RemoveAtomCommand(&structure, 7).execute(); },
                 "RemoveAtomCommand::execute: unknown atom id");
    expectMisuse([&] { core::PlaceAtomCommand(&structure, "Xx", 1, 1).execute(); },
                 "Structure::addAtom: unknown element symbol 'Xx'");
    expectMisuse([&] { core::SetAtomPropertiesCommand(&structure, 7, {}).execute(); },
                 "Structure::applyAtomPropertyOverrides: unknown atom id");
    // Every refused command raises its own text, or Structure's text when Structure refuses.
    // nextAtomId stays at 1, so the refused "Xx" placement used up no id.
    EXPECT_EQ(structure.nextAtomId, 1u);
}

}  // namespace

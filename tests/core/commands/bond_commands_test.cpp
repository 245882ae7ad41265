/*
 * Tests the bond commands on a small structure. Placing and retyping must keep their bond ids
 * across undo and redo, and refused bonds must pass on the structure's own text. No-ops are
 * decided by bond type, with aromatic bonds as a special case. Retyping a double bond to a wedge
 * may turn the bond round so that it begins at the atom that can become a stereocentre, and undo
 * must restore both the direction and the type.
 */
#include "core/commands/bond_commands.h"

#include "core/commands/atom_commands.h"
#include "tests/test_support/misuse_expectation.h"
#include "core/model/structure.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using test_support::expectMisuse;

// Members are initialised in order, so the structure exists before the two atoms are added to it.
struct TwoAtoms {
    core::Structure structure;
    core::AtomId a = structure.addAtom("C", 0, 0);
    core::AtomId b = structure.addAtom("O", 70, 0);
};

TEST(PlaceBondCommand, KeepsItsIdAcrossUndoAndRedo)
{
    TwoAtoms s;
    core::PlaceBondCommand bond(&s.structure, s.a, s.b, BondType::Wedge);
    bond.execute();
    EXPECT_EQ(bond.placedBondId, 1u);
    bond.undo();
    EXPECT_TRUE(s.structure.bonds.empty());
    // Redo reuses bond id 1, so nextBondId stops at 2.
    bond.execute();
    EXPECT_EQ(*s.structure.findBond(1), (core::BondRecord{1, s.a, s.b, BondType::Wedge}));
    EXPECT_EQ(s.structure.nextBondId, 2u);

    const auto record = bond.journalRecord();
    EXPECT_EQ(record.kind, core::JournalRecordKind::PlaceBond);
    EXPECT_EQ(record.bondBegin, s.a);
    EXPECT_EQ(record.bondEnd, s.b);
    EXPECT_EQ(record.bondType, BondType::Wedge);
    // The placement record describes the bond by its ends and type, and its bondId stays 0.
    EXPECT_EQ(record.bondId, 0u);
}

TEST(PlaceBondCommand, RefusedBondsPassTheStructureTextOn)
{
    TwoAtoms s;
    s.structure.addBond(s.a, s.b, BondType::Single);
    expectMisuse([&] { core::PlaceBondCommand(&s.structure, s.a, s.b, BondType::Double).execute(); },
                 "Structure::addBond: a bond already exists between these atoms");
    expectMisuse([&] { core::PlaceBondCommand(&s.structure, s.a, s.a, BondType::Double).execute(); },
                 "Structure::addBond: cannot bond an atom to itself");
    // The directly added bond took id 1, and both refusals leave nextBondId at 2, so a refused
    // placement uses up no id.
    EXPECT_EQ(s.structure.nextBondId, 2u);
}

TEST(ChangeBondTypeCommand, KeepsIdAndDirectionAndUndoesToTheFirstType)
{
    TwoAtoms s;
    const auto other = s.structure.addAtom("N", 0, 70);
    const auto bond = s.structure.addBond(s.b, s.a, BondType::Double);
    const auto later = s.structure.addBond(s.a, other, BondType::Single);
    core::ChangeBondTypeCommand retype(&s.structure, bond, BondType::Triple);
    ASSERT_FALSE(retype.isNoOp());
    retype.execute();
    // The bond keeps the direction it was drawn in, b to a.
    EXPECT_EQ(*s.structure.findBond(bond), (core::BondRecord{bond, s.b, s.a, BondType::Triple}));
    // The retyped bond moves to the end of the library's bond order.
    EXPECT_EQ(s.structure.bondIdsByIndex(), (std::vector<core::BondId>{later, bond}));
    // Undo restores the double type and keeps the direction.
    retype.undo();
    EXPECT_EQ(*s.structure.findBond(bond), (core::BondRecord{bond, s.b, s.a, BondType::Double}));
    retype.execute();
    EXPECT_EQ(s.structure.findBond(bond)->type, BondType::Triple);

    const auto record = retype.journalRecord();
    EXPECT_EQ(record.bondId, bond);
    EXPECT_EQ(record.bondType, BondType::Triple);
}

TEST(ChangeBondTypeCommand, NoOpRules)
{
    TwoAtoms s;
    const auto other = s.structure.addAtom("N", 0, 70);
    const auto plain = s.structure.addBond(s.a, s.b, BondType::Double);
    const auto aromatic = s.structure.addBond(s.a, other, BondType::Aromatic);
    struct Case {
        const char* name;
        core::BondId bond;
        BondType type;
        bool noOp;
    };
    // For an aromatic bond, single and double count as no change, while triple and wedge are real
    // changes. A missing bond is a no-op.
    const Case cases[] = {
        {"double to double", plain, BondType::Double, true},
        {"double to hash", plain, BondType::Hash, false},
        {"missing bond", 99, BondType::Single, true},
        {"aromatic to single", aromatic, BondType::Single, true},
        {"aromatic to double", aromatic, BondType::Double, true},
        {"aromatic to aromatic", aromatic, BondType::Aromatic, true},
        {"aromatic to triple", aromatic, BondType::Triple, false},
        {"aromatic to wedge", aromatic, BondType::Wedge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ChangeBondTypeCommand(&s.structure, c.bond, c.type).isNoOp(), c.noOp);
    }
}

TEST(ChangeBondTypeCommand, AromaticMadeTripleComesBackAromaticOnUndo)
{
    TwoAtoms s;
    const auto bond = s.structure.addBond(s.a, s.b, BondType::Aromatic);
    core::ChangeBondTypeCommand retype(&s.structure, bond, BondType::Triple);
    // Undo must restore Aromatic, the bond's type before the retype.
    retype.execute();
    EXPECT_EQ(s.structure.findBond(bond)->type, BondType::Triple);
    retype.undo();
    EXPECT_EQ(*s.structure.findBond(bond), (core::BondRecord{bond, s.a, s.b, BondType::Aromatic}));
}

TEST(ChangeBondTypeCommand, MissingBondRaisesItsText)
{
    TwoAtoms s;
    // The command's own text is raised because it looks up the bond before Structure is involved.
    expectMisuse([&] { core::ChangeBondTypeCommand(&s.structure, 5, BondType::Double).execute(); },
                 "ChangeBondTypeCommand::execute: unknown bond id");
}

TEST(ChangeBondTypeCommand, AWedgeOnADoubleBondIsJudgedAsTheSingleBondItBecomes)
{
    // But-2-en-2-ol with its double bond drawn from C3 to C2: made single, C2 holds a
    // methyl, an ethyl, a hydroxy and a hydrogen and can be a stereocentre; C3 cannot.
    core::Structure structure;
    const core::AtomId c1 = structure.addAtom("C", 0, 0);
    const core::AtomId c2 = structure.addAtom("C", 70, 0);
    const core::AtomId c3 = structure.addAtom("C", 140, 0);
    const core::AtomId c4 = structure.addAtom("C", 210, 0);
    const core::AtomId o = structure.addAtom("O", 70, 70);
    structure.addBond(c1, c2, BondType::Single);
    const core::BondId doubleBond = structure.addBond(c3, c2, BondType::Double);
    structure.addBond(c3, c4, BondType::Single);
    structure.addBond(c2, o, BondType::Single);

    core::ChangeBondTypeCommand retype(&structure, doubleBond, BondType::Wedge);
    retype.execute();
    // The wedge is turned round to run from C2 to C3, so it starts at the atom that can be a
    // stereocentre, and turnedRound records this.
    EXPECT_TRUE(retype.turnedRound);
    EXPECT_EQ(*structure.findBond(doubleBond), (core::BondRecord{doubleBond, c2, c3, BondType::Wedge}));
    const core::JournalRecord record = retype.journalRecord();
    EXPECT_EQ(record.bondId, doubleBond);
    EXPECT_EQ(record.bondType, BondType::Wedge);
    // The record names the bond by its id and new type, and bondBegin stays 0.
    EXPECT_EQ(record.bondBegin, 0u);
    retype.undo();
    // Undo restores the original direction, C3 to C2, and the double type.
    EXPECT_EQ(*structure.findBond(doubleBond), (core::BondRecord{doubleBond, c3, c2, BondType::Double}));
}

}  // namespace

/*
 * Tests how single and composite commands keep aromaticity perception undoable. When a command
 * executes, it records a PerceptionSnapshot of what perception changed, and undo must restore the
 * perceived state exactly as stateOf reports it. OpenBenzene leaves a Kekulé benzene one bond
 * short, so that placing the last bond closes the ring and triggers perception. The composite test
 * checks that only the parent captures, once, after all of its children have run.
 */
#include "core/command.h"

#include "core/atom_commands.h"
#include "core/bond_commands.h"
#include "core/composite_command.h"
#include "core/structure.h"
#include "tests/core/perceived_state.h"
#include "tests/core/structure_fixtures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using test_support::stateOf;

// A Kekulé benzene drawn but for its last bond; closing the ring makes it aromatic.
struct OpenBenzene {
    test_support::DrawnRing ring = test_support::kekuleBenzene();
    // Members are initialised in order, so the last bond is copied out of the full ring before the
    // constructor removes it. Tests then use its ends to place it again.
    core::BondRecord lastBond = *ring.structure.findBond(ring.bonds.back());

    OpenBenzene()
    {
        ring.structure.removeBond(lastBond.id);
        // Perception runs again after the removal, so the open chain starts from the bond types it
        // has without the closing bond.
        ring.structure.perceiveAromaticity();
    }
    core::Structure& structure() { return ring.structure; }
};

TEST(PerceptionSnapshot, UndoPutsBackExactlyWhatPerceptionChanged)
{
    OpenBenzene benzene;
    const auto before = stateOf(benzene.structure());
    core::PlaceBondCommand close(&benzene.structure(), benzene.lastBond.begin, benzene.lastBond.end,
                                 BondType::Double);
    close.execute();
    // Closing the ring records a snapshot, and the first ring bond now reads aromatic.
    ASSERT_TRUE(close.snapshot.captured);
    EXPECT_EQ(benzene.structure().findBond(benzene.ring.bonds[0])->type, BondType::Aromatic);
    const auto aromatic = stateOf(benzene.structure());

    close.undo();
    EXPECT_EQ(stateOf(benzene.structure()), before);
    // Redo must reach the same aromatic state, and a second undo must bring back the open state,
    // so the snapshot holds up over a full round trip.
    close.execute();
    EXPECT_EQ(stateOf(benzene.structure()), aromatic);
    close.undo();
    EXPECT_EQ(stateOf(benzene.structure()), before);
}

TEST(PerceptionSnapshot, KeepsOnlyTheFirstValidDelta)
{
    OpenBenzene benzene;
    core::PerceptionSnapshot snapshot;
    core::BatchGuard guard(&benzene.structure());
    // Capturing while the BatchGuard is held records nothing.
    snapshot.capture(benzene.structure());
    EXPECT_FALSE(snapshot.captured);  // perception is suspended inside a batch
    guard.release();

    benzene.structure().addBond(benzene.lastBond.begin, benzene.lastBond.end, BondType::Double);
    // After the guard is released and the ring is closed, the capture records six previous bond
    // types, one per ring bond.
    snapshot.capture(benzene.structure());
    ASSERT_TRUE(snapshot.captured);
    const auto firstPreviousTypes = snapshot.delta.previousBondTypes;
    EXPECT_EQ(firstPreviousTypes.size(), 6u);
    // A second capture must not overwrite the first delta.
    snapshot.capture(benzene.structure());
    EXPECT_EQ(snapshot.delta.previousBondTypes, firstPreviousTypes);
}

TEST(PerceptionSnapshot, ARemovedRingAtomComesBackWithTheAromaticRing)
{
    test_support::DrawnRing ring = test_support::kekuleBenzene();
    ring.structure.perceiveAromaticity();
    const auto before = stateOf(ring.structure);
    core::RemoveAtomCommand remove(&ring.structure, ring.atoms[2]);
    // Removing a ring atom breaks the ring. Undo must restore the atom and also the aromatic types
    // of the surviving ring bonds.
    remove.execute();
    // Without the atom, the remaining chain is no longer aromatic.
    EXPECT_NE(ring.structure.findBond(ring.bonds[4])->type, BondType::Aromatic);
    remove.undo();
    EXPECT_EQ(stateOf(ring.structure), before);
}

TEST(PerceptionSnapshot, OverridesOnAPyrroleNitrogenUndoExactly)
{
    test_support::DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    ring.structure.perceiveAromaticity();
    const auto nitrogen = ring.atoms[0];
    ASSERT_TRUE(ring.structure.automaticHydrogens.contains(nitrogen));
    const auto before = stateOf(ring.structure);
    // Only the third override field is set, to 0. That takes the nitrogen out of
    // automaticHydrogens, and undo must put it back.
    core::SetAtomPropertiesCommand pin(&ring.structure, nitrogen,
                                       core::AtomPropertyOverrides{std::nullopt, std::nullopt, 0u, std::nullopt});
    pin.execute();
    EXPECT_FALSE(ring.structure.automaticHydrogens.contains(nitrogen));
    pin.undo();
    EXPECT_EQ(stateOf(ring.structure), before);
}

TEST(CompositeCommand, PerceivesOnceAfterItsChildrenAndUndoesThatFirst)
{
    OpenBenzene benzene;
    core::Structure& structure = benzene.structure();
    const auto before = stateOf(structure);
    core::CompositeCommand composite(&structure);
    auto close = std::make_unique<core::PlaceBondCommand>(&structure, benzene.lastBond.begin, benzene.lastBond.end,
                                                          BondType::Double);
    const core::PlaceBondCommand* closeChild = close.get();
    // The composite owns both children once they are added, and closeChild is kept only to inspect
    // its snapshot afterwards.
    composite.add(std::move(close));
    composite.add(std::make_unique<core::MoveAtomCommand>(&structure, benzene.ring.atoms[0], 3, 4));
    composite.execute();
    // Inside the composite, the child captures nothing. The composite captures once, after both
    // children have run.
    EXPECT_FALSE(closeChild->snapshot.captured);
    EXPECT_TRUE(composite.snapshot.captured);
    EXPECT_EQ(structure.findBond(benzene.ring.bonds[0])->type, BondType::Aromatic);

    composite.undo();
    EXPECT_EQ(stateOf(structure), before);
    // A batchDepth of 0 shows that every batch the composite opened was closed again through the
    // undo.
    EXPECT_EQ(structure.batchDepth, 0);
}

}  // namespace

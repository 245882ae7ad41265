/*
 * Checks that each command keeps in a snapshot what aromaticity perception changed after its edit,
 * so that undo restores exactly the perceived state from before the edit and a second execute
 * rebuilds the state from after it. The tests build rings from the structure fixtures, compare
 * whole perceived states with stateOf, and run execute and undo in turn. They also check three
 * rules: a snapshot records nothing inside a batch, and once filled it is not overwritten; it
 * holds only the entries its own edit changed; and a composite command perceives once after all
 * its children instead of each child perceiving.
 */
#include "core/commands/command.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/model/structure.h"
#include "core/perception/structure_perception.h"
#include "tests/test_support/perceived_state.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::BondType;
using test_support::stateOf;

// A Kekulé benzene drawn but for its last bond; closing the ring makes it aromatic.
struct OpenBenzene {
    // ring is declared first so that lastBond is initialised from the complete ring.
    test_support::DrawnRing ring = test_support::kekuleBenzene();
    // lastBond holds a copy of the record, so its id and ends stay usable after the constructor
    // removes the bond from the structure.
    core::BondRecord lastBond = *ring.structure.findBond(ring.bonds.back());

    OpenBenzene()
    {
        ring.structure.removeBond(lastBond.id);
        // Perceiving the open chain now makes its perceived state the baseline that each test's
        // "before" is taken from.
        core::perceiveAromaticity(ring.structure);
    }
    core::Structure& structure() { return ring.structure; }
};

TEST(PerceptionSnapshot, UndoPutsBackExactlyWhatPerceptionChanged)
{
    OpenBenzene benzene;
    const auto before = stateOf(benzene.structure());
    core::PlaceBondCommand close(&benzene.structure(), benzene.lastBond.begin, benzene.lastBond.end,
                                 BondType::Double);
    // Closing the ring outside any batch lets the command's snapshot record the retyping to
    // aromatic.
    close.execute();
    ASSERT_TRUE(close.snapshot.captured);
    EXPECT_EQ(benzene.structure().findBond(benzene.ring.bonds[0])->type, BondType::Aromatic);
    const auto aromatic = stateOf(benzene.structure());

    // Undo and execute run twice each, to show the same kept delta restores both states more than
    // once.
    close.undo();
    EXPECT_EQ(stateOf(benzene.structure()), before);
    close.execute();
    EXPECT_EQ(stateOf(benzene.structure()), aromatic);
    close.undo();
    EXPECT_EQ(stateOf(benzene.structure()), before);
}

TEST(PerceptionSnapshot, KeepsOnlyTheFirstValidDelta)
{
    OpenBenzene benzene;
    core::PerceptionSnapshot snapshot;
    // The guard raises the structure's batch depth until it is released.
    core::BatchGuard guard(&benzene.structure());
    snapshot.capture(benzene.structure());
    EXPECT_FALSE(snapshot.captured);  // perception is suspended inside a batch
    // With the depth back at zero, the next capture can record.
    guard.release();

    // The bond is added straight to the structure, so only the capture below records what
    // perception then changes.
    benzene.structure().addBond(benzene.lastBond.begin, benzene.lastBond.end, BondType::Double);
    snapshot.capture(benzene.structure());
    ASSERT_TRUE(snapshot.captured);
    const auto firstPreviousTypes = snapshot.changes.previousBondTypes;
    // There is one previous type for each of the six ring bonds that became aromatic.
    EXPECT_EQ(firstPreviousTypes.size(), 6u);
    // A second capture finds nothing new to perceive, and it must leave the first delta in place
    // rather than replace it.
    snapshot.capture(benzene.structure());
    EXPECT_EQ(snapshot.changes.previousBondTypes, firstPreviousTypes);
}

TEST(PerceptionSnapshot, ARemovedRingAtomComesBackWithTheAromaticRing)
{
    test_support::DrawnRing ring = test_support::kekuleBenzene();
    core::perceiveAromaticity(ring.structure);
    const auto before = stateOf(ring.structure);
    core::RemoveAtomCommand remove(&ring.structure, ring.atoms[2]);
    remove.execute();
    // Without the atom, the remaining chain is no longer aromatic.
    EXPECT_NE(ring.structure.findBond(ring.bonds[4])->type, BondType::Aromatic);
    remove.undo();
    EXPECT_EQ(stateOf(ring.structure), before);
}

TEST(PerceptionSnapshot, OverridesOnAPyrroleNitrogenUndoExactly)
{
    test_support::DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    core::perceiveAromaticity(ring.structure);
    const auto nitrogen = ring.atoms[0];
    // Perception has put the nitrogen's hydrogen under automatic control.
    ASSERT_TRUE(ring.structure.automaticHydrogens.contains(nitrogen));
    const auto before = stateOf(ring.structure);
    core::SetAtomPropertiesCommand pin(&ring.structure, nitrogen,
                                       core::AtomPropertyOverrides{std::nullopt, std::nullopt, 0u, std::nullopt});
    pin.execute();
    EXPECT_FALSE(ring.structure.automaticHydrogens.contains(nitrogen));
    pin.undo();
    EXPECT_EQ(stateOf(ring.structure), before);
}

// Adds up every entry a delta holds: the previous bond types plus, for each of the three maps, its
// previous entries and its added keys. One count then shows how much a step keeps.
std::size_t heldEntries(const core::PerceptionChanges& changes)
{
    const core::PerceptionMapChanges& maps = changes.maps;
    return changes.previousBondTypes.size() + maps.kekuleTypes.previousEntries.size() +
           maps.kekuleTypes.addedKeys.size() + maps.automaticHydrogens.previousEntries.size() +
           maps.automaticHydrogens.addedKeys.size() + maps.overriddenAutomaticHydrogens.previousEntries.size() +
           maps.overriddenAutomaticHydrogens.addedKeys.size();
}

// Twenty aromatic benzenes and a pyrrole beside the benzene that the edits touch:
// a step keeps what perception changed in that ring, nothing of the others.
TEST(PerceptionSnapshot, KeepsOnlyTheEntriesItsEditChanged)
{
    OpenBenzene benzene;
    core::Structure& structure = benzene.structure();
    const std::vector<std::string> carbons(6, "C");
    for (int ring = 1; ring <= 20; ++ring) {
        // Each extra ring is drawn already aromatic and sits 300 units further along x, so that it
        // stays apart from the others.
        test_support::addRing(structure, carbons, std::vector<BondType>(6, BondType::Aromatic), 300.0 * ring, 0);
    }
    test_support::addRing(structure, {"N", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Aromatic), 0,
                          300);
    core::perceiveAromaticity(structure);
    // The 20 benzenes give 120 Kekulé types and the pyrrole gives 5, which makes 125. The open
    // benzene adds none, because its chain is not aromatic.
    ASSERT_EQ(structure.kekuleTypes.size(), 125u);
    ASSERT_EQ(structure.automaticHydrogens.size(), 1u);
    const auto before = stateOf(structure);

    core::PlaceBondCommand close(&structure, benzene.lastBond.begin, benzene.lastBond.end, BondType::Double);
    close.execute();
    const core::PerceptionChanges& closed = close.snapshot.changes;
    EXPECT_EQ(closed.previousBondTypes.size(), 6u);
    EXPECT_EQ(closed.maps.kekuleTypes.addedKeys.size(), 6u);
    // Twelve is the six previous bond types plus the six added Kekulé keys, with nothing from the
    // other 21 rings.
    EXPECT_EQ(heldEntries(closed), 12u);
    const auto aromatic = stateOf(structure);

    core::RelabelAtomCommand relabel(&structure, benzene.ring.atoms[3], "N");
    relabel.execute();
    // Perception changes nothing here, so the relabel step keeps no entries at all.
    EXPECT_EQ(heldEntries(relabel.snapshot.changes), 0u);
    relabel.undo();
    EXPECT_EQ(stateOf(structure), aromatic);

    // The relabel has already been undone, so undoing the closure returns all the way to the
    // baseline.
    close.undo();
    EXPECT_EQ(stateOf(structure), before);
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
    composite.add(std::move(close));
    // A second child gives the composite more than one edit to batch.
    composite.add(std::make_unique<core::MoveAtomCommand>(&structure, benzene.ring.atoms[0], 3, 4));
    composite.execute();
    // The child ran inside the composite's batch, so its own snapshot stayed empty. Perception ran
    // once, for the composite.
    EXPECT_FALSE(closeChild->snapshot.captured);
    EXPECT_TRUE(composite.snapshot.captured);
    EXPECT_EQ(structure.findBond(benzene.ring.bonds[0])->type, BondType::Aromatic);

    // The composite undoes its own snapshot before undoing its children, and it leaves no batch
    // open.
    composite.undo();
    EXPECT_EQ(stateOf(structure), before);
    EXPECT_EQ(structure.batchDepth, 0);
}

}  // namespace

#include "core/perception/shortcuts/perception_memory.h"

#include "core/model/structure.h"
#include "core/perception/display_bonds.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using core::BondType;
using core::Structure;

// A copy of a structure takes the memory and the switch with it, and from then on
// each structure remembers on its own: a copy edited apart answers as a structure
// drawn that way from the start.
TEST(PerceptionMemory, CopyRemembersApartFromTheOriginal)
{
    test_support::DrawnRing drawn = test_support::kekuleBenzene();
    core::perceiveAromaticity(drawn.structure);
    const auto drawnTypes = core::displayBondTypes(drawn.structure, drawn.structure.kekuleTypes);

    Structure copy = drawn.structure;
    EXPECT_NE(&*copy.memory, &*drawn.structure.memory);
    EXPECT_EQ(core::displayBondTypes(copy, copy.kekuleTypes), drawnTypes);

    copy.memory->shortcuts = false;
    EXPECT_TRUE(drawn.structure.memory->shortcuts);
    copy.removeBond(drawn.bonds[0]);
    core::perceiveAromaticity(copy);
    EXPECT_EQ(core::displayBondTypes(drawn.structure, drawn.structure.kekuleTypes), drawnTypes);

    test_support::DrawnRing opened = test_support::kekuleBenzene();
    opened.structure.removeBond(opened.bonds[0]);
    core::perceiveAromaticity(opened.structure);
    EXPECT_EQ(core::displayBondTypes(copy, copy.kekuleTypes),
              core::displayBondTypes(opened.structure, opened.structure.kekuleTypes));
}

// Moves keep the switch on both sides, and the structure moved from still has a
// memory to answer with once it is given a structure again.
TEST(PerceptionMemory, MovesKeepTheSwitch)
{
    test_support::DrawnRing drawn = test_support::aromaticBenzene();
    drawn.structure.memory->shortcuts = false;

    Structure moved = std::move(drawn.structure);
    EXPECT_FALSE(moved.memory->shortcuts);
    EXPECT_FALSE(drawn.structure.memory->shortcuts);

    Structure assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(assigned.memory->shortcuts);

    drawn.structure = test_support::kekuleBenzene().structure;
    EXPECT_TRUE(drawn.structure.memory->shortcuts);
    EXPECT_TRUE(core::perceiveAromaticity(drawn.structure).valid);
}

}  // namespace

#include "app/bond_retype.h"

#include "core/commands/composite_command.h"
#include "core/document/document.h"

#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enum core::BondType;

// A benzene drawn with the aromatic bond tool, perceived as a command would leave it.
test_support::RingIds perceivedAromaticBenzene(core::Structure& structure)
{
    test_support::RingIds ring =
        test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"}, std::vector(6, Aromatic));
    structure.perceiveAromaticity();
    return ring;
}

core::BondId firstBondDrawn(const core::Structure& structure, const std::vector<core::BondId>& bonds,
                            core::BondType type)
{
    const auto drawn = structure.displayBondTypes(structure.kekuleTypes);
    for (const core::BondId bond : bonds) {
        if (drawn.at(bond) == type)
            return bond;
    }
    ADD_FAILURE() << "no bond drawn with the type";
    return 0;
}

TEST(BondRetype, PlainRetypesAndNoOps)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::BondId bond = structure.addBond(a, structure.addAtom("C", 70.0, 0.0), Double);

    EXPECT_EQ(app::makeBondRetypeCommand(structure, bond, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, 99, Single), nullptr);
    EXPECT_EQ(app::makeBondTypeCommand(structure, bond, Double), nullptr);

    const auto wedge = app::makeBondRetypeCommand(structure, bond, Wedge);
    const auto* retype = dynamic_cast<const core::ChangeBondTypeCommand*>(wedge.get());
    ASSERT_NE(retype, nullptr);
    EXPECT_EQ(retype->bondId, bond);
    EXPECT_EQ(retype->newType, Wedge);
}

TEST(BondRetype, AromaticBondAskedForItsKekuleTypesMostlyDoesNothing)
{
    core::Structure structure;
    const test_support::RingIds ring = perceivedAromaticBenzene(structure);
    const core::BondId drawnDouble = firstBondDrawn(structure, ring.bonds, Double);
    const core::BondId drawnSingle = firstBondDrawn(structure, ring.bonds, Single);

    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnDouble, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnSingle, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnSingle, Single), nullptr);
    // Other types still retype the one bond.
    EXPECT_NE(dynamic_cast<core::ChangeBondTypeCommand*>(
                  app::makeBondRetypeCommand(structure, drawnSingle, Triple).get()),
              nullptr);
}

TEST(BondRetype, SingleOnABondDrawnDoubleMakesTheRingExplicitInOneStep)
{
    core::Document document;
    const test_support::RingIds ring = perceivedAromaticBenzene(document.structure);
    const auto drawnBefore = document.structure.displayBondTypes(document.structure.kekuleTypes);
    const core::BondId clicked = firstBondDrawn(document.structure, ring.bonds, Double);

    auto command = app::makeBondRetypeCommand(document.structure, clicked, Single);
    const auto* composite = dynamic_cast<const core::CompositeCommand*>(command.get());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->children.size(), 6u);
    std::vector<core::BondId> order;
    for (const auto& child : composite->children)
        order.push_back(dynamic_cast<const core::ChangeBondTypeCommand&>(*child).bondId);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    document.execute(std::move(command));
    EXPECT_EQ(document.undoStack.size(), 1u);
    for (const core::BondId bond : ring.bonds) {
        SCOPED_TRACE(bond);
        const core::BondType expected = bond == clicked ? Single : drawnBefore.at(bond);
        EXPECT_EQ(document.structure.findBond(bond)->type, expected);
    }

    document.undo();
    for (const core::BondId bond : ring.bonds)
        EXPECT_EQ(document.structure.findBond(bond)->type, Aromatic);
}

TEST(BondRetype, MakingARingExplicitBringsBackADrawnWedgeAndLeavesOtherFragments)
{
    core::Structure structure;
    const test_support::RingIds ring = perceivedAromaticBenzene(structure);
    test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"}, std::vector(6, Aromatic), 500.0);
    structure.perceiveAromaticity();
    const core::BondId clicked = firstBondDrawn(structure, ring.bonds, Double);
    const core::BondId remembered = clicked == ring.bonds[0] ? ring.bonds[1] : ring.bonds[0];
    structure.kekuleTypes[remembered] = Hash;

    const auto command = app::makeBondRetypeCommand(structure, clicked, Single);
    const auto* composite = dynamic_cast<const core::CompositeCommand*>(command.get());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->children.size(), 6u);
    for (const auto& child : composite->children) {
        const auto& retype = dynamic_cast<const core::ChangeBondTypeCommand&>(*child);
        EXPECT_NE(std::find(ring.bonds.begin(), ring.bonds.end(), retype.bondId), ring.bonds.end());
        if (retype.bondId == remembered) {
            EXPECT_EQ(retype.newType, Hash);
        }
        if (retype.bondId == clicked) {
            EXPECT_EQ(retype.newType, Single);
        }
    }
}

}  // namespace

/*
 * Checks automatic hydrogen counts: how many hydrogens an atom gets when any hydrogen-count
 * override is ignored. They are worked out on a copy, so the structure keeps its overrides. Values
 * already in the perception maps are used as they are, unknown ids give no count, and
 * pinnedHydrogenAtoms lists atoms whose override differs from their automatic count.
 */
#include "core/perception/automatic_hydrogen_counts.h"

#include <gtest/gtest.h>

#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

namespace core {
namespace {

constexpr auto none = std::nullopt;

TEST(AutomaticHydrogenCounts, IgnoreTheOverride)
{
    Structure structure;
    const AtomId methyl = structure.addAtom("C", 0, 0);
    const AtomId ammonium = structure.addAtom("N", 70, 0);
    const AtomId lone = structure.addAtom("C", 0, 140);
    structure.addBond(methyl, ammonium, BondType::Single);
    structure.applyAtomPropertyOverrides(methyl, {none, none, 2, none});
    structure.applyAtomPropertyOverrides(ammonium, {1, none, 3, none});

    // A carbon with one bond gets 3, the charged nitrogen with one bond gets 3, and a lone carbon
    // gets 4. Only the carbon's override of 2 differs, so only it is pinned.
    EXPECT_EQ(automaticHydrogenCount(structure, methyl), 3);
    EXPECT_EQ(automaticHydrogenCount(structure, ammonium), 3);
    EXPECT_EQ(automaticHydrogenCount(structure, lone), 4);
    EXPECT_EQ(automaticHydrogenCount(structure, 99), std::nullopt);
    // The batch form skips the unknown id 99 instead of mapping it.
    EXPECT_EQ(automaticHydrogenCounts(structure, {methyl, ammonium, lone, 99}),
              (std::unordered_map<AtomId, std::int32_t>{{methyl, 3}, {ammonium, 3}, {lone, 4}}));
    EXPECT_EQ(pinnedHydrogenAtoms(structure), (std::vector<AtomId>{methyl}));
    // The query worked on a copy: the override is still in force.
    EXPECT_EQ(structure.molecule.getAtomWithIdx(0)->getNumExplicitHs(), 2u);
}

TEST(AutomaticHydrogenCounts, PreferThePerceptionMaps)
{
    test_support::DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    Structure& structure = ring.structure;
    // Counts put in automaticHydrogens or overriddenAutomaticHydrogens come back unchanged, and an
    // override equal to its automatic count pins nothing.
    structure.automaticHydrogens[ring.atoms[0]] = 1;
    structure.overriddenAutomaticHydrogens[ring.atoms[1]] = 1;
    structure.applyAtomPropertyOverrides(ring.atoms[1], {none, none, 1, none});

    EXPECT_EQ(automaticHydrogenCount(structure, ring.atoms[0]), 1);
    EXPECT_EQ(automaticHydrogenCounts(structure, {ring.atoms[1]}).at(ring.atoms[1]), 1);
    EXPECT_TRUE(pinnedHydrogenAtoms(structure).empty());
}

TEST(AutomaticHydrogenCounts, NoPinnedHydrogensWithoutOverrides)
{
    const test_support::DrawnRing ring = test_support::kekuleBenzene();
    EXPECT_TRUE(pinnedHydrogenAtoms(ring.structure).empty());
}

}  // namespace
}  // namespace core

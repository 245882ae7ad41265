/*
 * Tests implicitHydrogenLabelCount, which decides what hydrogen count, if any, to draw beside an
 * atom, and implicitHydrogenLabelCounts, which gives those answers for every atom at once as a
 * map. Structures are built with core::Structure, and counts are pinned through
 * applyAtomPropertyOverrides. With no override, or an override equal to the computed count, the
 * label follows the view flag. An override that differs is shown even when the flag hides
 * hydrogens. Hydrogen atoms and ids that are not in the structure get no label.
 */
#include "ui_qt/implicit_hydrogen_label.h"

#include <gtest/gtest.h>

#include "core/model/structure.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

#include <vector>

namespace {

using ui_qt::implicitHydrogenLabelCount;

// A lone carbon (4 automatic hydrogens) with an optional implicitHCount override.
struct Methane {
    // The override is applied even when pinned is nullopt, so every case goes through the same
    // call.
    explicit Methane(std::optional<std::uint32_t> pinned)
    {
        carbon = structure.addAtom("C", 0.0, 0.0);
        core::AtomPropertyOverrides overrides;
        overrides.implicitHCount = pinned;
        structure.applyAtomPropertyOverrides(carbon, overrides);
    }

    core::Structure structure;
    core::AtomId carbon = 0;
};

TEST(ImplicitHydrogenLabelCount, FollowsTheViewFlagUnlessAnOverrideDiffers)
{
    struct Case {
        const char* name;
        std::optional<std::uint32_t> pinned;
        bool shown;
        std::optional<int> expected;
    };
    // A lone carbon computes 4, so 4 is the equal override and 2 and 0 are differing ones.
    const Case cases[] = {
        {"computed, shown", std::nullopt, true, 4},
        {"computed, hidden", std::nullopt, false, std::nullopt},
        {"override equal to computed, shown", 4u, true, 4},
        {"override equal to computed, hidden", 4u, false, std::nullopt},
        {"override differs, shown", 2u, true, 2},
        {"override differs, hidden", 2u, false, 2},
        {"override 0 differs, shown", 0u, true, 0},
        {"override 0 differs, hidden", 0u, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Methane methane(c.pinned);
        EXPECT_EQ(implicitHydrogenLabelCount(methane.structure, methane.carbon, c.shown), c.expected);
    }
}

TEST(ImplicitHydrogenLabelCount, ZeroIsShownOnlyAsAnOverrideThatDiffers)
{
    // Helium computes no hydrogens: neither the computed 0 nor an equal override of
    // 0 is worth a label.
    core::Structure structure;
    // Helium computes 0 hydrogens.
    const core::AtomId helium = structure.addAtom("He", 0.0, 0.0);
    EXPECT_EQ(implicitHydrogenLabelCount(structure, helium, true), std::nullopt);

    core::AtomPropertyOverrides overrides;
    overrides.implicitHCount = 0u;
    structure.applyAtomPropertyOverrides(helium, overrides);
    // The pinned 0 equals the computed 0, so there is no label even with the flag on.
    EXPECT_EQ(implicitHydrogenLabelCount(structure, helium, true), std::nullopt);
}

TEST(ImplicitHydrogenLabelCount, HydrogenAtomsAndUnknownAtomsGetNone)
{
    core::Structure structure;
    const core::AtomId hydrogen = structure.addAtom("H", 0.0, 0.0);
    core::AtomPropertyOverrides overrides;
    // An override of 3 on a hydrogen atom still yields no label.
    overrides.implicitHCount = 3u;
    structure.applyAtomPropertyOverrides(hydrogen, overrides);

    EXPECT_EQ(implicitHydrogenLabelCount(structure, hydrogen, true), std::nullopt);
    // Id 99 names no atom in this one-atom structure; the answer is nullopt.
    EXPECT_EQ(implicitHydrogenLabelCount(structure, 99, true), std::nullopt);
}

TEST(ImplicitHydrogenLabelCounts, EveryAtomInOnePassGetsItsOwnLabel)
{
    // A pyrrole drawn without its hydrogen (an automatic one), overrides that equal
    // and differ from the computed counts, a charge, a hydrogen atom and helium.
    core::Structure structure;
    // A five-membered ring of one nitrogen and four carbons, joined by aromatic bonds.
    std::vector<core::AtomId> ring;
    for (int i = 0; i < 5; ++i)
        ring.push_back(structure.addAtom(i == 0 ? "N" : "C", 60.0 * i, 0.0));
    for (std::size_t i = 0; i < ring.size(); ++i)
        structure.addBond(ring[i], ring[(i + 1) % ring.size()], core::BondType::Aromatic);
    // Perception is what adds the ring's automatic hydrogen, which the assertion below requires.
    core::perceiveAromaticity(structure);
    const core::AtomId pinnedEqual = structure.addAtom("C", 0.0, 100.0);
    const core::AtomId pinnedOther = structure.addAtom("O", 60.0, 100.0);
    const core::AtomId charged = structure.addAtom("N", 120.0, 100.0);
    structure.addBond(pinnedEqual, pinnedOther, core::BondType::Single);
    structure.addAtom("H", 180.0, 100.0);
    structure.addAtom("He", 240.0, 100.0);
    core::AtomPropertyOverrides overrides;
    // The carbon bonded to one oxygen is pinned to 3 and the oxygen to 0, matching the names
    // pinnedEqual and pinnedOther.
    overrides.implicitHCount = 3u;
    structure.applyAtomPropertyOverrides(pinnedEqual, overrides);
    overrides.implicitHCount = 0u;
    structure.applyAtomPropertyOverrides(pinnedOther, overrides);
    core::AtomPropertyOverrides charge;
    charge.charge = 1;
    structure.applyAtomPropertyOverrides(charged, charge);
    // Without an automatic hydrogen the loop below would not cover that path.
    ASSERT_FALSE(structure.automaticHydrogens.empty());

    // Both flag values are checked against the single-atom function for every atom.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        const auto counts = ui_qt::implicitHydrogenLabelCounts(structure, shown);
        for (const auto& [id, record] : structure.atoms) {
            SCOPED_TRACE(id);
            const auto found = counts.find(id);
            // A missing map entry stands for no label, so the map must hold exactly the atoms for
            // which the single-atom function returns a value.
            const std::optional<int> label =
                found == counts.end() ? std::nullopt : std::optional<int>(found->second);
            EXPECT_EQ(label, implicitHydrogenLabelCount(structure, id, shown));
        }
    }
}

}  // namespace

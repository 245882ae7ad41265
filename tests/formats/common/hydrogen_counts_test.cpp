#include "formats/common/hydrogen_counts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using formats_common::FileHydrogenCount;

// Ethanol's heavy atoms, 1.5 apart, with no overrides.
core::ParsedStructure ethanol()
{
    core::ParsedStructure parsed;
    parsed.atoms = {{"C", 0.0, 0.0, {}}, {"C", 1.5, 0.0, {}}, {"O", 3.0, 0.0, {}}};
    parsed.bonds = {{0, 1, core::BondType::Single}, {1, 2, core::BondType::Single}};
    return parsed;
}

TEST(HydrogenReconciliation, KeepsOnlyCountsTheEditorWouldNotReach)
{
    core::ParsedStructure parsed = ethanol();
    parsed.atoms[0].overrides.implicitHCount = 3;  // as a reader may already have pinned it
    parsed.atoms[1].overrides.charge = 0;
    formats_common::reconcileHydrogenCounts(parsed, {{3, true}, {1, true}, {0, false}});

    EXPECT_FALSE(parsed.atoms[0].overrides.implicitHCount.has_value());  // 3 is what the editor gives
    EXPECT_EQ(parsed.atoms[1].overrides.implicitHCount, 1u);             // the editor gives 2
    EXPECT_EQ(parsed.atoms[1].overrides.charge, 0);                      // other overrides stay
    EXPECT_FALSE(parsed.atoms[2].overrides.implicitHCount.has_value());
}

TEST(HydrogenReconciliation, NothingGivenChangesNothing)
{
    core::ParsedStructure parsed = ethanol();
    parsed.atoms[2].overrides.implicitHCount = 0;
    const core::ParsedStructure before = parsed;
    formats_common::reconcileHydrogenCounts(parsed, {{5, false}, {5, false}, {5, false}});
    EXPECT_EQ(parsed, before);
    formats_common::reconcileHydrogenCounts(parsed, {});
    EXPECT_EQ(parsed, before);
}

TEST(HydrogenReconciliation, UnknownElementPassesTheModelsRefusalOn)
{
    core::ParsedStructure parsed = ethanol();
    parsed.atoms[2].symbol = "Qq";
    EXPECT_THROW(formats_common::reconcileHydrogenCounts(parsed, {{3, true}, {2, true}, {1, true}}),
                 std::invalid_argument);
}

}  // namespace

#include "formats/common/parsed_conversion.h"

#include "tests/test_support/molecule_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using formats_test::moleculeAt;

TEST(ParsedConversion, DirectionWinsOverBondOrder)
{
    auto molecule = moleculeAt("C=CC#N", {{0, 0}, {1.5, 0}, {3, 0}, {4.5, 0}});
    const auto kinds = [&] {
        std::vector<core::BondType> found;
        for (const core::ParsedBond& bond : formats_common::toParsedStructure(*molecule).bonds) {
            found.push_back(bond.kind);
        }
        return found;
    };
    EXPECT_EQ(kinds(), (std::vector{core::BondType::Double, core::BondType::Single, core::BondType::Triple}));
    molecule->getBondWithIdx(0)->setBondDir(RDKit::Bond::BEGINWEDGE);
    molecule->getBondWithIdx(1)->setBondDir(RDKit::Bond::BEGINDASH);
    EXPECT_EQ(kinds(), (std::vector{core::BondType::Wedge, core::BondType::Hash, core::BondType::Triple}));
}

TEST(ParsedConversion, FlipsYAndPinsOnlyHydrogenCountsTheEditorWouldNotReach)
{
    // The first carbon's two explicit hydrogens plus one implicit make the three it
    // has anyway, and the carbanion pins the two its charge gives it: neither is an
    // override. The middle carbon fixed at one hydrogen is.
    auto molecule = moleculeAt("CC[13CH2-]", {{0, 1}, {1.5, -1}, {3, 0}});
    molecule->getAtomWithIdx(0)->setNumExplicitHs(2);
    molecule->getAtomWithIdx(1)->setNumExplicitHs(1);
    molecule->getAtomWithIdx(1)->setNoImplicit(true);
    molecule->updatePropertyCache(false);
    const core::ParsedStructure parsed = formats_common::toParsedStructure(*molecule);

    ASSERT_EQ(parsed.atoms.size(), 3u);
    EXPECT_DOUBLE_EQ(parsed.atoms[0].y, -1.0);
    EXPECT_FALSE(parsed.atoms[0].overrides.implicitHCount.has_value());
    EXPECT_EQ(parsed.atoms[1].overrides.implicitHCount, 1u);
    EXPECT_EQ(parsed.atoms[2].overrides.charge, -1);
    EXPECT_EQ(parsed.atoms[2].overrides.isotope, 13u);
    EXPECT_FALSE(parsed.atoms[2].overrides.implicitHCount.has_value());
    ASSERT_EQ(parsed.bonds.size(), 2u);
    EXPECT_EQ(parsed.bonds[1].begin, 1u);
    EXPECT_EQ(parsed.bonds[1].end, 2u);
}

}  // namespace

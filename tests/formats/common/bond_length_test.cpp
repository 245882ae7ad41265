/*
 * Tests the bond-length helpers that rescale a layout. They cover the finite-only median, the
 * target length of 1.5, and scaling by the median bond or, when there are no bonds, by
 * nearest-neighbour distance. They also check that positions are left alone when the length is
 * degenerate or an atom has no finite position, and that positions too large to draw are caught.
 * Each molecule is built by moleculeAt from SMILES and explicit 2D positions.
 */
#include "formats/common/bond_length.h"

#include "tests/test_support/molecule_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using formats_test::moleculeAt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MedianOfFinite, SkipsNonFiniteValuesAndAveragesTheMiddlePair)
{
    struct Case {
        std::vector<double> values;
        double median;
    };
    // Empty or all non-finite input gives 0. An even count averages the middle pair, so 2 and 4 of
    // {1, 2, 4, 100} give 3, and NaN and -inf are dropped before 5 and 7 give 6.
    const Case cases[] = {
        {{}, 0.0},
        {{kNaN, kInf}, 0.0},
        {{100.0, 1.0, 2.0}, 2.0},
        {{1.0, 2.0, 100.0, 4.0}, 3.0},
        {{kNaN, 5.0, -kInf, 7.0}, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_DOUBLE_EQ(formats_common::medianOfFinite(c.values), c.median);
    }
}

TEST(BondLength, LayoutLengthIsTheLibrarysOwn)
{
    EXPECT_DOUBLE_EQ(formats_common::layoutBondLength(), 1.5);
}

TEST(BondLength, MedianBondSetsTheScale)
{
    // Bonds of 1, 2 and 100: median 2, factor 0.75.
    auto chain = moleculeAt("CCCC", {{0, 0}, {1, 0}, {3, 0}, {103, 0}});
    EXPECT_DOUBLE_EQ(formats_common::medianBondLength(*chain), 2.0);
    formats_common::normaliseBondLength(*chain);
    EXPECT_DOUBLE_EQ(chain->getConformer().getAtomPos(3).x, 103 * 0.75);

    // A fourth bond of 4 makes the median 3 and the factor 0.5.
    auto longer = moleculeAt("CCCCC", {{0, 0}, {1, 0}, {3, 0}, {103, 0}, {107, 0}});
    formats_common::normaliseBondLength(*longer);
    EXPECT_DOUBLE_EQ(longer->getConformer().getAtomPos(4).x, 107 * 0.5);
}

TEST(BondLength, UnbondedAtomsScaleByNearestNeighbours)
{
    auto pair = moleculeAt("C.C", {{0, 0}, {3, 0}});
    // With no bonds the median is 0, so the scale comes from the nearest-neighbour distance: 3
    // becomes 1.5, which halves the positions.
    EXPECT_DOUBLE_EQ(formats_common::medianBondLength(*pair), 0.0);
    formats_common::normaliseBondLength(*pair);
    EXPECT_DOUBLE_EQ(pair->getConformer().getAtomPos(1).x, 1.5);

    // A lone atom has no neighbour to measure, so its position stays at (4, 5).
    auto single = moleculeAt("C", {{4, 5}});
    formats_common::normaliseBondLength(*single);
    EXPECT_DOUBLE_EQ(single->getConformer().getAtomPos(0).x, 4.0);
    EXPECT_DOUBLE_EQ(single->getConformer().getAtomPos(0).y, 5.0);
}

TEST(BondLength, DegenerateLengthLeavesPositionsAlone)
{
    // A bond of 1e-7 is too short to scale from, so the positions stay as given.
    auto tiny = moleculeAt("CC", {{0, 0}, {1e-7, 0}});
    formats_common::normaliseBondLength(*tiny);
    EXPECT_DOUBLE_EQ(tiny->getConformer().getAtomPos(1).x, 1e-7);
}

TEST(BondLength, AtomWithoutFinitePositionKeepsItWhileOthersFlatten)
{
    auto chain = moleculeAt("CCCC", {{0, 0}, {3, 0}, {6, 0}, {9, 0}});
    RDKit::Conformer& conformer = chain->getConformer();
    // Atom 0's x is not finite, so its bond cannot be measured. The remaining bonds of 3 give the
    // factor 0.5, which holds only if lengths are taken in x and y, since atom 1's z of 5 would
    // change them otherwise.
    conformer.setAtomPos(0, RDGeom::Point3D(kNaN, 2.0, 7.0));
    conformer.setAtomPos(1, RDGeom::Point3D(3.0, 0.0, 5.0));
    formats_common::normaliseBondLength(*chain);
    // The atom without a finite position keeps all three coordinates, z 7 included, while atom 1
    // is scaled to x 1.5 and flattened to z 0.
    EXPECT_TRUE(std::isnan(conformer.getAtomPos(0).x));
    EXPECT_DOUBLE_EQ(conformer.getAtomPos(0).z, 7.0);
    EXPECT_DOUBLE_EQ(conformer.getAtomPos(1).x, 1.5);
    EXPECT_DOUBLE_EQ(conformer.getAtomPos(1).z, 0.0);
}

TEST(BondLength, PositionsBeyondAnyDrawingAreNotUsable)
{
    struct Case {
        const char* name;
        double x;
        double y;
        std::optional<unsigned int> firstUnusable;
    };
    // 1e90 still counts as usable, while 1e150, infinity and NaN do not. The result is the index
    // of the first bad atom, here atom 1.
    const Case cases[] = {
        {"ordinary", 3.0, -4.5, std::nullopt},  {"far but drawable", -1e90, 1e90, std::nullopt},
        {"beyond any drawing", 0.0, 1e150, 1u}, {"infinite", kInf, 0.0, 1u},
        {"not a number", 0.0, kNaN, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ethane = moleculeAt("CC", {{0, 0}, {c.x, c.y}});
        EXPECT_EQ(formats_common::firstUnusablePosition(*ethane), c.firstUnusable);
    }
}

}  // namespace

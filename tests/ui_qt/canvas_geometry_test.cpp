#include "ui_qt/canvas_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using ui_qt::labelExitDistance;
using ui_qt::trimSegment;

// A label 10 wide and 16 high centred on the atom.
const QRectF kLabel(-5.0, -8.0, 10.0, 16.0);

TEST(LabelExitDistance, AddsTheGapToWhereTheRayLeavesTheLabel)
{
    struct Case {
        const char* name;
        QPointF direction;
        qreal offset;
        qreal expected;
    };
    const qreal diagonal = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {"right", {1.0, 0.0}, 0.0, 5.0 + 4.0},
        {"left", {-1.0, 0.0}, 0.0, 5.0 + 4.0},
        {"down", {0.0, 1.0}, 0.0, 8.0 + 4.0},
        {"up", {0.0, -1.0}, 0.0, 8.0 + 4.0},
        {"diagonal leaves by the nearer side", {diagonal, diagonal}, 0.0, 5.0 / diagonal + 4.0},
        // Shifted sideways by 3 along (-u.y, u.x) = (0, 1): still leaves by the right side.
        {"sideways offset", {1.0, 0.0}, 3.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(labelExitDistance(kLabel, c.direction, c.offset), c.expected, 1e-9);
    }
}

TEST(LabelExitDistance, IsCappedAt21AndZeroWithoutALabelOrDirection)
{
    const QRectF wide(-40.0, -8.0, 80.0, 16.0);
    EXPECT_DOUBLE_EQ(labelExitDistance(wide, {1.0, 0.0}, 0.0), 21.0);
    EXPECT_DOUBLE_EQ(labelExitDistance(QRectF(), {1.0, 0.0}, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(labelExitDistance(kLabel, {0.0, 0.0}, 0.0), 0.0);
}

TEST(LabelExitDistance, ARayStartingBeyondASideStillGetsTheGap)
{
    // Shifted 20 sideways from a diagonal ray, the start lies below the bottom
    // side's line, so the nearer side is behind it: the distance is raised to 0.
    const qreal diagonal = 1.0 / std::sqrt(2.0);
    EXPECT_DOUBLE_EQ(labelExitDistance(kLabel, {diagonal, diagonal}, 20.0), 4.0);
}

TEST(TrimSegment, CutsEachEndByItsTrim)
{
    const QLineF trimmed = trimSegment({0.0, 0.0}, {70.0, 0.0}, 9.0, 12.0);
    EXPECT_DOUBLE_EQ(trimmed.p1().x(), 9.0);
    EXPECT_DOUBLE_EQ(trimmed.p2().x(), 58.0);
}

TEST(TrimSegment, KeepsEightOfAShortBond)
{
    struct Case {
        const char* name;
        qreal length;
        qreal trimP;
        qreal trimQ;
        qreal expectedP;
        qreal expectedQ;
    };
    const Case cases[] = {
        {"length 10, equal trims keep 8 and lose 1 at each end", 10.0, 9.0, 9.0, 1.0, 9.0},
        {"unequal trims scale in proportion", 12.0, 3.0, 9.0, 1.0, 9.0},
        {"shorter than 8 keeps its whole length", 6.0, 9.0, 9.0, 0.0, 6.0},
        {"enough length needs no scaling", 30.0, 9.0, 9.0, 9.0, 21.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QLineF trimmed = trimSegment({0.0, 0.0}, {c.length, 0.0}, c.trimP, c.trimQ);
        EXPECT_NEAR(trimmed.p1().x(), c.expectedP, 1e-9);
        EXPECT_NEAR(trimmed.p2().x(), c.expectedQ, 1e-9);
    }
}

TEST(TrimSegment, LeavesADegenerateSegmentAlone)
{
    const QPointF at(5.0, 5.0);
    EXPECT_EQ(trimSegment(at, at, 9.0, 9.0), QLineF(at, at));
    const QPointF far(std::numeric_limits<qreal>::infinity(), 0.0);
    EXPECT_EQ(trimSegment(at, far, 9.0, 9.0).p1(), at);
}

// Where a bond of length 70 on the x axis starts and ends between two labels given
// by their symbol and whole-label trims.
TEST(TrimBondSegment, GivesUpClearanceOfTheSmallTextsBeforeTheBondVanishes)
{
    constexpr qreal kMinimum = ui_qt::kMinimumVisibleBondLength;
    static_assert(kMinimum > 8.0 && kMinimum < 70.0 - 2.0 * 21.0,
                  "a standard bond between two symbols must leave the minimum stroke");
    struct Case {
        const char* what;
        ui_qt::LabelTrim atBegin;
        ui_qt::LabelTrim atEnd;
        qreal expectedBegin;
        qreal expectedEnd;
    };
    const Case cases[] = {
        {"room to clear both whole labels", {9.0, 20.0}, {9.0, 20.0}, 20.0, 50.0},
        {"exactly the minimum left", {9.0, 25.0}, {9.0, 70.0 - kMinimum - 25.0}, 25.0, 25.0 + kMinimum},
        // 30 + 30 leave 10: what is missing comes back in equal parts from the 20 and 20 over the symbols.
        {"equal texts share the shortfall",
         {10.0, 30.0},
         {10.0, 30.0},
         30.0 - (kMinimum - 10.0) / 2.0,
         40.0 + (kMinimum - 10.0) / 2.0},
        // 40 + 20 leave 10: only the begin trim reaches past its symbol, so only it gives way.
        {"only the crowded end gives way", {10.0, 40.0}, {20.0, 20.0}, 40.0 - (kMinimum - 10.0), 50.0},
        {"symbols alone leave too little: their trims", {30.0, 40.0}, {30.0, 40.0}, 30.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QLineF drawn = ui_qt::trimBondSegment({0.0, 0.0}, {70.0, 0.0}, c.atBegin, c.atEnd);
        EXPECT_NEAR(drawn.p1().x(), c.expectedBegin, 1e-9);
        EXPECT_NEAR(drawn.p2().x(), c.expectedEnd, 1e-9);
        EXPECT_GE(drawn.length(), std::min(kMinimum, 70.0 - c.atBegin.symbol - c.atEnd.symbol) - 1e-9);
    }
}

TEST(TrimBondSegment, AShortBondBetweenSymbolsStillKeepsEight)
{
    const QLineF drawn = ui_qt::trimBondSegment({0.0, 0.0}, {10.0, 0.0}, {9.0, 15.0}, {9.0, 9.0});
    EXPECT_NEAR(drawn.p1().x(), 1.0, 1e-9);
    EXPECT_NEAR(drawn.p2().x(), 9.0, 1e-9);
}

}  // namespace

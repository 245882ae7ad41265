/*
 * Geometry for drawing bonds on the canvas: half-widths per bond type, exact comparison of points
 * and lines, whole-unit cells for positions, and the distances by which a bond is cut back at atom
 * labels. labelExitDistance and labelPieceClearance cast a ray from an atom centre, shifted
 * sideways by an offset, through a rectangle given relative to that centre. trimBondSegment takes
 * a LabelTrim for each end and settles the drawn segment through trimSegment. No state is shared:
 * every function depends only on its arguments and the constants below.
 */
#include "ui_qt/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui_qt {
namespace {

// Added beyond a label's edge by labelExitDistance, and the margin by which labelPieceClearance
// widens a piece's rectangle on every side.
constexpr qreal kLabelGap = 4.0;
// Upper bound on labelExitDistance with the gap included, so a large label cannot cut more than 21
// from a bond end.
constexpr qreal kMaximumLabelTrim = 21.0;
// trimSegment scales its trims down rather than leave less than this much of a segment.
constexpr qreal kMinimumTrimmedLength = 8.0;
// A direction component this small counts as zero, which means the ray runs parallel to that axis.
constexpr qreal kDirectionEpsilon = 1e-9;

constexpr qreal kDoubleHalfWidth = 2.0;
constexpr qreal kTripleHalfWidth = 4.0;
constexpr qreal kStereoWideHalfWidth = 4.0;
constexpr qreal kHashNarrowHalfWidth = 0.6;

// Distance along one axis from `start` to the side the ray heads for.
qreal distanceToSide(qreal start, qreal direction, qreal low, qreal high)
{
    // A ray parallel to this axis never reaches either side; infinity lets std::min in the caller
    // pick the other axis.
    if (std::abs(direction) <= kDirectionEpsilon) {
        return std::numeric_limits<qreal>::infinity();
    }
    // A ray heading in the positive direction meets the high side first. For example, start 0,
    // direction 0.6 and sides -10 and 20 give (20 - 0) / 0.6 ≈ 33.3.
    const qreal side = direction > 0.0 ? high : low;
    return (side - start) / direction;
}

}  // namespace

// Single, Aromatic and any other type fall to the default case, which gives zero half-widths at
// both ends.
BondHalfWidths bondHalfWidths(core::BondType type)
{
    switch (type) {
    case core::BondType::Double:
        return {kDoubleHalfWidth, kDoubleHalfWidth};
    case core::BondType::Triple:
        return {kTripleHalfWidth, kTripleHalfWidth};
    case core::BondType::Wedge:
        return {0.0, kStereoWideHalfWidth};
    case core::BondType::Hash:
        return {kHashNarrowHalfWidth, kStereoWideHalfWidth};
    default:
        return {};
    }
}

std::optional<QPoint> positionCell(const QPointF& position)
{
    constexpr qreal kIndexLimit = 1e9;
    // The comparison is negated so that NaN fails it as well. The 1e9 bound keeps the floored
    // values inside the range of int.
    if (!(std::abs(position.x()) < kIndexLimit && std::abs(position.y()) < kIndexLimit)) {
        return std::nullopt;
    }
    // Floor rather than truncation, so -0.5 falls in cell -1 and every cell is one unit wide,
    // including the cells on either side of zero.
    return QPoint(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
}

bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool sameLine(const QLineF& a, const QLineF& b)
{
    return samePoint(a.p1(), b.p1()) && samePoint(a.p2(), b.p2());
}

QPointF unitVector(const QPointF& from, const QPointF& to)
{
    const QPointF delta = to - from;
    const qreal length = std::hypot(delta.x(), delta.y());
    // A zero-length delta would divide by zero, so coinciding points give the zero vector.
    return length > 0.0 ? delta / length : QPointF();
}

qreal labelExitDistance(const QRectF& labelRect, const QPointF& direction, qreal offset)
{
    if (labelRect.isEmpty()) {
        return 0.0;
    }
    // The start is offset times the direction turned a quarter turn, so the ray runs parallel to
    // the axis through the centre, at that sideways distance from it.
    const QPointF start = offset * QPointF(-direction.y(), direction.x());
    const qreal alongX = distanceToSide(start.x(), direction.x(), labelRect.left(), labelRect.right());
    const qreal alongY = distanceToSide(start.y(), direction.y(), labelRect.top(), labelRect.bottom());
    // The ray leaves the rectangle at whichever side it reaches first, the smaller of the two axis
    // distances.
    const qreal distance = std::min(alongX, alongY);
    if (!std::isfinite(distance)) {
        return 0.0;
    }
    // A start already beyond the side gives a negative distance, which clamps to 0, so the result
    // is at least the gap. Example: rectangle x from -5 to 5, direction (1,0), offset 0: alongX =
    // 5, alongY is infinite, so the result is 5 + 4 = 9, below the cap of 21.
    return std::min(std::max(distance, 0.0) + kLabelGap, kMaximumLabelTrim);
}

qreal labelPieceClearance(const QRectF& pieceRect, const QPointF& direction, qreal offset)
{
    if (pieceRect.isEmpty()) {
        return 0.0;
    }
    // Growing the box by the gap on every side means that leaving the grown box already keeps the
    // gap to the text.
    const QRectF kept = pieceRect.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
    const QPointF start = offset * QPointF(-direction.y(), direction.x());
    // The stretch of the ray inside the kept box, one axis at a time.
    qreal enter = -std::numeric_limits<qreal>::infinity();
    qreal leave = std::numeric_limits<qreal>::infinity();
    // Slab clipping: each axis narrows the ray's [enter, leave] interval to where it lies between
    // that axis's two sides.
    const auto clip = [&](qreal from, qreal along, qreal low, qreal high) {
        if (std::abs(along) <= kDirectionEpsilon) {
            // A ray parallel to this axis and outside its slab never enters the box; leave =
            // -infinity forces the 0 result below.
            if (from < low || from > high) {
                leave = -std::numeric_limits<qreal>::infinity();
            }
            return;
        }
        const qreal atLow = (low - from) / along;
        const qreal atHigh = (high - from) / along;
        enter = std::max(enter, std::min(atLow, atHigh));
        leave = std::min(leave, std::max(atLow, atHigh));
    };
    clip(start.x(), direction.x(), kept.left(), kept.right());
    clip(start.y(), direction.y(), kept.top(), kept.bottom());
    // If leave is not positive, the box lies behind the start (NaN also fails this test); if leave
    // < enter, the two slabs never overlap along the ray. Either way the ray misses the text.
    if (!(leave > 0.0) || leave < enter) {
        return 0.0;
    }
    // Example: a piece with x from 6 to 12 and y from -3 to 3 grows to x from 2 to 16 and y from
    // -7 to 7. Direction (1,0) at offset 0 gives enter 2 and leave 16, so the result is 16. A
    // start inside the box still returns leave.
    return leave;
}

QLineF trimSegment(const QPointF& p, const QPointF& q, qreal trimP, qreal trimQ)
{
    const QPointF delta = q - p;
    const qreal length = std::hypot(delta.x(), delta.y());
    // A zero-length or non-finite segment has no direction to cut along, so it comes back
    // unchanged.
    if (!std::isfinite(length) || length <= 0.0) {
        return QLineF(p, q);
    }
    const qreal totalTrim = trimP + trimQ;
    // Example: length 20 with trims 9 and 9 would leave 2. The scale is (20 - 8) / 18 = 2/3,
    // giving trims of 6 and 6, which leave 8. A segment shorter than 8 gets scale 0 and is left
    // whole.
    if (totalTrim > 0.0 && length - totalTrim < kMinimumTrimmedLength) {
        const qreal scale = std::max(length - kMinimumTrimmedLength, 0.0) / totalTrim;
        trimP *= scale;
        trimQ *= scale;
    }
    const QPointF unit = delta / length;
    return QLineF(p + trimP * unit, q - trimQ * unit);
}

QLineF trimBondSegment(const QPointF& p, const QPointF& q, const LabelTrim& atP, const LabelTrim& atQ)
{
    const qreal length = std::hypot(q.x() - p.x(), q.y() - p.y());
    const qreal wholeTrim = atP.whole + atQ.whole;
    // How much less than kMinimumVisibleBondLength remains once both whole labels are cut away; 0
    // or less means the whole trims fit.
    const qreal shortfall = kMinimumVisibleBondLength - (length - wholeTrim);
    if (!(shortfall > 0.0)) {
        return trimSegment(p, q, atP.whole, atQ.whole);
    }
    const qreal overSymbolsAtP = atP.whole - atP.symbol;
    const qreal overSymbolsAtQ = atQ.whole - atQ.symbol;
    const qreal overSymbols = overSymbolsAtP + overSymbolsAtQ;
    // If giving up every small-text margin still cannot cover the shortfall, only the symbol trims
    // are used, and trimSegment keeps its minimum of 8 if even those are too long.
    if (!(overSymbols > shortfall)) {
        return trimSegment(p, q, atP.symbol, atQ.symbol);
    }
    // Example: length 36, atP {8, 14}, atQ {8, 10}. The shortfall is 16 - (36 - 24) = 4 and the
    // margins over the symbols total 6 + 2 = 8, so kept = 0.5. The trims become 8 + 3 = 11 and 8 +
    // 1 = 9, which leaves exactly 16.
    const qreal kept = 1.0 - shortfall / overSymbols;
    return trimSegment(p, q, atP.symbol + kept * overSymbolsAtP, atQ.symbol + kept * overSymbolsAtQ);
}

}  // namespace ui_qt

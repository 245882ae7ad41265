#pragma once

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <optional>

#include "core/model/structure_types.h"

namespace ui_qt {

// Half-widths of a bond's drawing at its begin and end atom; a bond is trimmed at a
// label so that its widest stroke clears the label's rectangle.
struct BondHalfWidths {
    qreal atBegin = 0.0;
    qreal atEnd = 0.0;
};

BondHalfWidths bondHalfWidths(core::BondType type);

// Exact equality, where the toolkit's own comparison of points is fuzzy: an item
// kept because its point looked equal would stand slightly off its fresh twin.
bool samePoint(const QPointF& a, const QPointF& b);
bool sameLine(const QLineF& a, const QLineF& b);

// Whole-unit cell of a position, absent for positions too far out to index. Points
// equal under the toolkit's fuzzy comparison lie in the same or neighbouring cells.
std::optional<QPoint> positionCell(const QPointF& position);

// Unit vector from `from` to `to`; the zero vector when they coincide.
QPointF unitVector(const QPointF& from, const QPointF& to);

// How far from the atom centre a ray leaves a label rectangle given relative to
// that centre. The ray runs along the unit vector `direction` from the centre
// shifted sideways by `offset`. Includes a gap of 4 and is capped at 21; 0 for an
// empty rectangle or a ray that never meets a side.
qreal labelExitDistance(const QRectF& labelRect, const QPointF& direction, qreal offset);

// How far from the atom centre a ray must run to have passed one of the small
// texts beside an atom's symbol (a rectangle relative to the centre) with the same
// gap of 4 kept to it. The ray starts as for labelExitDistance; 0 when it passes
// clear of the text. Not capped: a bond never runs under a charge or a count.
qreal labelPieceClearance(const QRectF& pieceRect, const QPointF& direction, qreal offset);

// The segment from p to q with trimP cut at p and trimQ cut at q. Trims that would
// leave less than 8 of the segment are scaled down so that 8 remains (or the whole
// segment when it is shorter).
QLineF trimSegment(const QPointF& p, const QPointF& q, qreal trimP, qreal trimQ);

// How far a bond end keeps from an atom's label: clear of the symbol alone, and
// clear of the whole label with the small texts beside the symbol (never less).
struct LabelTrim {
    qreal symbol = 0.0;
    qreal whole = 0.0;
};

// The shortest stroke a bond between two labels is left with when the small texts
// beside the symbols are what crowds it; a shorter stub reads as no bond at all.
inline constexpr qreal kMinimumVisibleBondLength = 16.0;

// The drawn segment of a bond from p to q between the labels at its ends. It keeps
// clear of both whole labels when that leaves kMinimumVisibleBondLength; otherwise
// it reaches in over the small texts, at each end in proportion to how far they
// push it, just far enough to keep that length, but never past a symbol's own trim.
// When the symbols alone leave less, trimSegment shares out what remains.
QLineF trimBondSegment(const QPointF& p, const QPointF& q, const LabelTrim& atP, const LabelTrim& atQ);

}  // namespace ui_qt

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

}  // namespace ui_qt

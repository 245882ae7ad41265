/*
 * Builds and updates the scene items of the drawing: atom texts, bond strokes, selection and
 * valence rings, the rubber band and the ghost bond. bondPieces turns a bond's trimmed segment
 * into plain geometry values. addBondPiece creates a matching item, fitsBondPiece tells whether an
 * existing item can take a piece, and moveBondPiece writes new geometry into it. Geometry writes
 * go through the setExact helpers, which compare coordinates exactly. When a change is too small
 * for the toolkit's fuzzy comparison to notice, they first move the item somewhere clearly
 * different, so that the toolkit applies the update. The two fonts are built once and shared.
 */
#include "ui_qt/canvas_items.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ui_qt/canvas_geometry.h"
#include "ui_qt/shaped_text_item.h"
#include "ui_qt/theme.h"

namespace ui_qt {
namespace {

const QColor kInk(QStringLiteral("#1A1D21"));
const QColor kAccent(QStringLiteral("#2F6FED"));
const QColor kAlert(QStringLiteral("#D6321E"));

constexpr int kLabelPointSize = 14;
constexpr int kSubLabelPointSize = 9;
constexpr int kLabelWeight = 600;
constexpr int kSubLabelWeight = 400;

constexpr qreal kBondPenWidth = 2.0;
constexpr qreal kAromaticCirclePenWidth = 1.0;
// These offsets equal the half-widths that canvas_geometry.cpp uses to trim bonds at labels.
constexpr qreal kDoubleOffset = 2.0;
constexpr qreal kTripleOffset = 4.0;
constexpr qreal kWedgeHalfWidth = 4.0;
constexpr qreal kHashHalfWidth = 4.0;
constexpr qreal kHashNarrowFraction = 0.15;
constexpr std::array<qreal, 5> kHashStrokePositions{0.0, 0.25, 0.5, 0.75, 1.0};
// The circle radius is min(6, length / 6): a 24-long segment gets radius 4, and any segment of 36
// or more gets 6.
constexpr qreal kAromaticCircleMaximumRadius = 6.0;
constexpr qreal kAromaticCircleLengthFraction = 1.0 / 6.0;

constexpr qreal kRingDiameter = 52.0;
constexpr qreal kRingPenWidth = 2.0;
constexpr qreal kValenceRingDiameter = 64.0;
constexpr qreal kValenceRingPenWidth = 2.0;
constexpr qreal kRubberBandPenWidth = 1.0;
constexpr qreal kRubberBandFillAlpha = 0.1;
constexpr qreal kGhostAlpha = 0.35;
constexpr qreal kGhostLineWidth = 2.0;
constexpr qreal kGhostCircleDiameter = 20.0;
constexpr qreal kGhostCirclePenWidth = 1.0;

QFont interFont(int pointSize, int weight)
{
    QFont font(QStringLiteral("Inter"), pointSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QRectF squareAround(const QPointF& centre, qreal side)
{
    return QRectF(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
}

// A point that the toolkit's fuzzy comparison never takes for `point`.
QPointF farFrom(const QPointF& point)
{
    // The result's x differs from x by at least |x| + 1, far beyond any relative tolerance, so the
    // following real set is always seen as a change.
    return QPointF(2.0 * std::abs(point.x()) + 1.0, point.y());
}

void setExactLine(QGraphicsLineItem& item, const QLineF& line)
{
    if (sameLine(item.line(), line)) {
        return;
    }
    // The lines differ in some coordinate yet compare equal under the toolkit's fuzzy comparison,
    // so setLine would keep the old line. Jumping far away first makes the second setLine take
    // effect.
    if (item.line() == line) {
        item.setLine(QLineF(farFrom(line.p1()), line.p2()));
    }
    item.setLine(line);
}

void setExactRect(QGraphicsEllipseItem& item, const QRectF& rect)
{
    if (samePoint(item.rect().topLeft(), rect.topLeft()) &&
        samePoint(item.rect().bottomRight(), rect.bottomRight())) {
        return;
    }
    // Same two-step set as setExactLine, for an ellipse's rectangle.
    if (item.rect() == rect) {
        item.setRect(QRectF(farFrom(rect.topLeft()), rect.size()));
    }
    item.setRect(rect);
}

void setExactPolygon(QGraphicsPolygonItem& item, const QPolygonF& polygon)
{
    // Polygon equality is fuzzy as well, so an equal-looking polygon is first replaced by an empty
    // one.
    if (item.polygon() == polygon) {
        item.setPolygon(QPolygonF());
    }
    item.setPolygon(polygon);
}

// The rectangle around a straight stroke with square caps: the caps carry the
// outline half the pen's width past either end, and the sides half the width to
// either side. The toolkit gets the same rectangle by stroking the line into a path.
QRectF squareCappedStrokeBounds(const QLineF& line, qreal penWidth)
{
    // along is half the pen width in the line's direction, and across is the same vector turned a
    // quarter turn. Example: (0,0)-(10,0) with pen 2 gives corners at x -1 and 11, y -1 and 1, a
    // rectangle of 12 × 2. The caller ensures the length is positive.
    const QPointF along = (line.p2() - line.p1()) * (penWidth / 2.0 / line.length());
    const QPointF across(-along.y(), along.x());
    const QPointF start = line.p1() - along;
    const QPointF end = line.p2() + along;
    return QPolygonF{start + across, start - across, end - across, end + across}.boundingRect();
}

// A bond stroke that keeps its bounding rectangle. The toolkit works out a wide
// line's rectangle by stroking it into a path every time it is asked, and painting
// asks for every item of the drawing on every frame; an item new since the last
// frame would pay for the path on the frame after every rebuild.
class BondLineItem : public QGraphicsLineItem {
public:
    using QGraphicsLineItem::QGraphicsLineItem;

    QRectF boundingRect() const override
    {
        const QLineF shown = line();
        const QPen stroke = pen();
        // Bounds are recomputed only when the line (compared exactly) or the pen's width, cap or
        // style changed; a change of colour leaves them as they are.
        const bool stale = !bounds || !sameCoordinates(shown, boundsLine) ||
                           stroke.widthF() != boundsPen.widthF() || stroke.capStyle() != boundsPen.capStyle() ||
                           stroke.style() != boundsPen.style();
        if (stale) {
            const bool squareCapped = stroke.capStyle() == Qt::SquareCap && stroke.style() != Qt::NoPen &&
                                      stroke.widthF() > 0.0 && shown.length() > 0.0;
            // Square caps with a visible, positive-width pen on a non-empty line use the direct
            // formula; anything else falls back to the toolkit's stroked-path rectangle.
            bounds = squareCapped ? squareCappedStrokeBounds(shown, stroke.widthF())
                                  : QGraphicsLineItem::boundingRect();
            boundsLine = shown;
            boundsPen = stroke;
        }
        return *bounds;
    }

private:
    // Exact, unlike the toolkit's fuzzy comparison of points.
    static bool sameCoordinates(const QLineF& a, const QLineF& b)
    {
        return a.x1() == b.x1() && a.y1() == b.y1() && a.x2() == b.x2() && a.y2() == b.y2();
    }

    // Mutable because boundingRect is const; each item caches its own rectangle.
    mutable std::optional<QRectF> bounds;
    mutable QLineF boundsLine;
    mutable QPen boundsPen;
};

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

void discardItem(QGraphicsItem* item)
{
    // The item leaves its scene before deletion. A null item passes through, since deleting null
    // does nothing.
    if (item && item->scene()) {
        item->scene()->removeItem(item);
    }
    delete item;
}

const QFont& atomLabelFont()
{
    // A function-local static, built on the first call and shared afterwards.
    static const QFont font = interFont(kLabelPointSize, kLabelWeight);
    return font;
}

const QFont& subLabelFont()
{
    static const QFont font = interFont(kSubLabelPointSize, kSubLabelWeight);
    return font;
}

QPen canvasPen(const QColor& color, qreal width, Qt::PenStyle style)
{
    // Square caps are what BondLineItem's fast bounds assume.
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

void setExactPos(QGraphicsItem& item, const QPointF& pos)
{
    if (samePoint(item.pos(), pos)) {
        return;
    }
    // Same two-step set as setExactLine, for an item's position.
    if (item.pos() == pos) {
        item.setPos(farFrom(pos));
    }
    item.setPos(pos);
}

QGraphicsSimpleTextItem* makeElementText(const QString& text, const QString& symbol, const QFont& font)
{
    auto* item = new ShapedTextItem;
    item->setFont(font);
    setElementText(*item, text, symbol);
    return item;
}

void setElementText(QGraphicsSimpleTextItem& item, const QString& text, const QString& symbol)
{
    // Pen and brush each lay the text out again: set them while the item is empty.
    item.setText(QString());
    item.setBrush(QBrush(elementColor(symbol)));
    item.setPen(elementOutlinePen(symbol));
    item.setText(text);
}

QString radicalText(int electrons)
{
    const QChar dot(0x00B7);
    if (electrons == 1 || electrons == 2) {
        // One or two electrons are drawn as that many middle dots; any other count as its number
        // followed by one dot, so 3 gives "3·" and 0 gives "0·".
        return QString(electrons, dot);
    }
    return QString::number(electrons) + dot;
}

QList<BondPiece> bondPieces(const QLineF& segment, core::BondType type)
{
    const qreal length = segment.length();
    // The left-hand unit normal of the segment, or zero for a zero-length segment, which makes
    // every offset collapse onto the segment.
    const QPointF normal = length > 0.0 ? QPointF(-segment.dy(), segment.dx()) / length : QPointF();
    const auto line = [](const QLineF& along) { return BondPiece{BondPiece::Kind::Line, along, {}, {}}; };

    QList<BondPiece> pieces;
    switch (type) {
    case core::BondType::Single:
        pieces.append(line(segment));
        break;
    case core::BondType::Double:
        pieces.append(line(segment.translated(kDoubleOffset * normal)));
        pieces.append(line(segment.translated(-kDoubleOffset * normal)));
        break;
    case core::BondType::Triple:
        pieces.append(line(segment.translated(kTripleOffset * normal)));
        pieces.append(line(segment));
        pieces.append(line(segment.translated(-kTripleOffset * normal)));
        break;
    case core::BondType::Aromatic: {
        pieces.append(line(segment));
        const qreal radius = std::min(kAromaticCircleMaximumRadius, length * kAromaticCircleLengthFraction);
        if (radius > 0.0) {
            pieces.append({BondPiece::Kind::Circle, {}, squareAround(segment.center(), 2.0 * radius), {}});
        }
        break;
    }
    case core::BondType::Wedge:
        // The wedge's tip is at the begin point and its base, 8 wide, at the end point.
        pieces.append({BondPiece::Kind::Triangle,
                       {},
                       {},
                       QPolygonF{segment.p1(), segment.p2() + kWedgeHalfWidth * normal,
                                 segment.p2() - kWedgeHalfWidth * normal}});
        break;
    case core::BondType::Hash:
        // Strokes widen from the stereocentre at the begin atom towards the end.
        for (const qreal t : kHashStrokePositions) {
            const QPointF at = segment.pointAt(t);
            const qreal halfLength = (kHashNarrowFraction + (1.0 - kHashNarrowFraction) * t) * kHashHalfWidth;
            pieces.append(line(QLineF(at - halfLength * normal, at + halfLength * normal)));
        }
        break;
    }
    return pieces;
}

QGraphicsItem* addBondPiece(QGraphicsScene& scene, const BondPiece& piece)
{
    // Geometry goes in through moveBondPiece, so that a new item and a moved one end
    // up exactly alike.
    QGraphicsItem* item = nullptr;
    switch (piece.kind) {
    case BondPiece::Kind::Line: {
        // Only line pieces use BondLineItem, so only they get the cached square-cap bounds.
        auto* line = new BondLineItem;
        line->setPen(canvasPen(kInk, kBondPenWidth));
        scene.addItem(line);
        item = line;
        break;
    }
    case BondPiece::Kind::Circle:
        item = scene.addEllipse(QRectF(), canvasPen(kInk, kAromaticCirclePenWidth), Qt::NoBrush);
        break;
    case BondPiece::Kind::Triangle:
        item = scene.addPolygon(QPolygonF(), Qt::NoPen, QBrush(kInk));
        break;
    }
    // A Circle or Triangle item starts empty and receives its shape here, so a new item and a
    // moved one get the same geometry.
    moveBondPiece(*item, piece);
    return item;
}

bool fitsBondPiece(const QGraphicsItem& item, const BondPiece& piece)
{
    switch (piece.kind) {
    case BondPiece::Kind::Line:
        // BondLineItem does not override type(), so it reports QGraphicsLineItem::Type and fits
        // Line pieces. moveBondPiece's static_casts depend on this check, or on the item having
        // come from addBondPiece.
        return item.type() == QGraphicsLineItem::Type;
    case BondPiece::Kind::Circle:
        return item.type() == QGraphicsEllipseItem::Type;
    case BondPiece::Kind::Triangle:
        return item.type() == QGraphicsPolygonItem::Type;
    }
    return false;
}

void moveBondPiece(QGraphicsItem& item, const BondPiece& piece)
{
    switch (piece.kind) {
    case BondPiece::Kind::Line:
        setExactLine(static_cast<QGraphicsLineItem&>(item), piece.line);
        break;
    case BondPiece::Kind::Circle:
        setExactRect(static_cast<QGraphicsEllipseItem&>(item), piece.circle);
        break;
    case BondPiece::Kind::Triangle:
        setExactPolygon(static_cast<QGraphicsPolygonItem&>(item), piece.triangle);
        break;
    }
}

QGraphicsEllipseItem* addSelectionRing(QGraphicsScene& scene, const QPointF& centre)
{
    // The selection ring is a plain accent circle 52 across, centred on the atom.
    return scene.addEllipse(squareAround(centre, kRingDiameter), canvasPen(kAccent, kRingPenWidth), Qt::NoBrush);
}

QGraphicsEllipseItem* addValenceProblemRing(QGraphicsScene& scene, const QPointF& centre)
{
    QGraphicsEllipseItem* ring =
        scene.addEllipse(QRectF(), canvasPen(kAlert, kValenceRingPenWidth, Qt::DashLine), Qt::NoBrush);
    moveValenceProblemRing(*ring, centre);
    // The data tag marks the ring as a valence-problem ring, so that it can be told apart from
    // other ellipses in the scene.
    ring->setZValue(kValenceRingZ);
    ring->setData(ValenceProblemTag, true);
    return ring;
}

void moveValenceProblemRing(QGraphicsEllipseItem& ring, const QPointF& centre)
{
    setExactRect(ring, squareAround(centre, kValenceRingDiameter));
}

QGraphicsRectItem* addRubberBand(QGraphicsScene& scene, const QPointF& corner)
{
    // The band starts as a zero-size rectangle at the press corner; moveWithoutPan widens it on
    // each move.
    return scene.addRect(QRectF(corner, corner), canvasPen(kAccent, kRubberBandPenWidth, Qt::DashLine),
                         QBrush(withAlpha(kAccent, kRubberBandFillAlpha)));
}

QGraphicsItemGroup* addGhostBond(QGraphicsScene& scene, const QLineF& line, const QPointF& candidate,
                                 const QString& element)
{
    const QColor faded = withAlpha(elementColor(element), kGhostAlpha);
    // A light element's fill would vanish on white, so its circle keeps an ink rim.
    const bool outlined = elementOutlinePen(element).style() != Qt::NoPen;
    const QColor rim = outlined ? withAlpha(kInk, kGhostAlpha) : faded;

    auto* lineItem = new QGraphicsLineItem(line);
    lineItem->setPen(canvasPen(faded, kGhostLineWidth, Qt::DashLine));
    auto* circle = new QGraphicsEllipseItem(squareAround(candidate, kGhostCircleDiameter));
    circle->setPen(canvasPen(rim, kGhostCirclePenWidth, Qt::DashLine));
    circle->setBrush(QBrush(faded));
    auto* group = new QGraphicsItemGroup;
    // The group is in the scene before its children join, so they enter the scene through the
    // group. The group becomes their parent, and deleting it also deletes them.
    scene.addItem(group);
    group->addToGroup(lineItem);
    group->addToGroup(circle);
    return group;
}

}  // namespace ui_qt

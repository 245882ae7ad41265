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
constexpr qreal kDoubleOffset = 2.0;
constexpr qreal kTripleOffset = 4.0;
constexpr qreal kWedgeHalfWidth = 4.0;
constexpr qreal kHashHalfWidth = 4.0;
constexpr qreal kHashNarrowFraction = 0.15;
constexpr std::array<qreal, 5> kHashStrokePositions{0.0, 0.25, 0.5, 0.75, 1.0};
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

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

const QFont& atomLabelFont()
{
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
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

QGraphicsSimpleTextItem* makeElementText(const QString& text, const QString& symbol, const QFont& font)
{
    // Font, pen and brush each lay the text out again: set them while it is empty.
    auto* item = new QGraphicsSimpleTextItem;
    item->setFont(font);
    item->setBrush(QBrush(elementColor(symbol)));
    item->setPen(elementOutlinePen(symbol));
    item->setText(text);
    return item;
}

QString radicalText(int electrons)
{
    const QChar dot(0x00B7);
    if (electrons == 1 || electrons == 2) {
        return QString(electrons, dot);
    }
    return QString::number(electrons) + dot;
}

void addBondDrawing(QGraphicsScene& scene, const QLineF& segment, core::BondType type)
{
    const QPen pen = canvasPen(kInk, kBondPenWidth);
    const qreal length = segment.length();
    const QPointF normal = length > 0.0 ? QPointF(-segment.dy(), segment.dx()) / length : QPointF();

    switch (type) {
    case core::BondType::Single:
        scene.addLine(segment, pen);
        break;
    case core::BondType::Double:
        scene.addLine(segment.translated(kDoubleOffset * normal), pen);
        scene.addLine(segment.translated(-kDoubleOffset * normal), pen);
        break;
    case core::BondType::Triple:
        scene.addLine(segment.translated(kTripleOffset * normal), pen);
        scene.addLine(segment, pen);
        scene.addLine(segment.translated(-kTripleOffset * normal), pen);
        break;
    case core::BondType::Aromatic: {
        scene.addLine(segment, pen);
        const qreal radius = std::min(kAromaticCircleMaximumRadius, length * kAromaticCircleLengthFraction);
        if (radius > 0.0) {
            scene.addEllipse(squareAround(segment.center(), 2.0 * radius),
                             canvasPen(kInk, kAromaticCirclePenWidth), Qt::NoBrush);
        }
        break;
    }
    case core::BondType::Wedge: {
        const QPolygonF triangle{segment.p1(), segment.p2() + kWedgeHalfWidth * normal,
                                 segment.p2() - kWedgeHalfWidth * normal};
        scene.addPolygon(triangle, Qt::NoPen, QBrush(kInk));
        break;
    }
    case core::BondType::Hash:
        // Strokes widen from the stereocentre at the begin atom towards the end.
        for (const qreal t : kHashStrokePositions) {
            const QPointF at = segment.pointAt(t);
            const qreal halfLength = (kHashNarrowFraction + (1.0 - kHashNarrowFraction) * t) * kHashHalfWidth;
            scene.addLine(QLineF(at - halfLength * normal, at + halfLength * normal), pen);
        }
        break;
    }
}

QGraphicsEllipseItem* addSelectionRing(QGraphicsScene& scene, const QPointF& centre)
{
    return scene.addEllipse(squareAround(centre, kRingDiameter), canvasPen(kAccent, kRingPenWidth), Qt::NoBrush);
}

QGraphicsEllipseItem* addValenceProblemRing(QGraphicsScene& scene, const QPointF& centre)
{
    QGraphicsEllipseItem* ring =
        scene.addEllipse(squareAround(centre, kValenceRingDiameter),
                         canvasPen(kAlert, kValenceRingPenWidth, Qt::DashLine), Qt::NoBrush);
    ring->setZValue(kValenceRingZ);
    ring->setData(ValenceProblemTag, true);
    return ring;
}

QGraphicsRectItem* addRubberBand(QGraphicsScene& scene, const QPointF& corner)
{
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
    scene.addItem(group);
    group->addToGroup(lineItem);
    group->addToGroup(circle);
    return group;
}

}  // namespace ui_qt

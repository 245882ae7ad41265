#pragma once

// Item-by-item comparison of two canvas scenes: what the user sees, in the order it
// stacks.

#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsItem>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <optional>
#include <sstream>
#include <string>

namespace test_support {

namespace scene_comparison_detail {

inline std::string describe(const QGraphicsItem& item)
{
    std::ostringstream text;
    text << "item of type " << item.type() << " at z " << item.zValue();
    if (const auto* label = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(&item)) {
        text << " \"" << label->text().toStdString() << "\"";
    }
    return text.str();
}

// Exact equality of doubles inside Qt's geometry types, whose own operators are fuzzy.
inline bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

inline bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

inline bool sameLine(const QLineF& a, const QLineF& b)
{
    return samePoint(a.p1(), b.p1()) && samePoint(a.p2(), b.p2());
}

inline bool samePolygon(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!samePoint(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

template <typename T>
bool sameShape(const QGraphicsItem& a, const QGraphicsItem& b)
{
    const auto& x = static_cast<const T&>(a);
    const auto& y = static_cast<const T&>(b);
    return x.pen() == y.pen() && x.brush() == y.brush();
}

// The first way in which two items differ, none when they look the same.
inline std::optional<std::string> itemDifference(const QGraphicsItem& a, const QGraphicsItem& b)
{
    if (a.type() != b.type() || a.zValue() != b.zValue()) {
        return "kind or stacking value";
    }
    if (!samePoint(a.pos(), b.pos()) || a.isVisible() != b.isVisible() || a.opacity() != b.opacity() ||
        a.transform() != b.transform()) {
        return "position, visibility or transform";
    }
    for (const int key : {1, 2, 3}) {
        if (a.data(key) != b.data(key)) {
            return "tag " + std::to_string(key);
        }
    }
    if (!sameRect(a.boundingRect(), b.boundingRect())) {
        return "bounding rectangle";
    }
    switch (a.type()) {
    case QGraphicsSimpleTextItem::Type: {
        const auto& x = static_cast<const QGraphicsSimpleTextItem&>(a);
        const auto& y = static_cast<const QGraphicsSimpleTextItem&>(b);
        if (x.text() != y.text() || x.font() != y.font() || x.pen() != y.pen() || x.brush() != y.brush()) {
            return "text, font, pen or brush";
        }
        break;
    }
    case QGraphicsLineItem::Type: {
        const auto& x = static_cast<const QGraphicsLineItem&>(a);
        const auto& y = static_cast<const QGraphicsLineItem&>(b);
        if (!sameLine(x.line(), y.line()) || x.pen() != y.pen()) {
            return "line or pen";
        }
        break;
    }
    case QGraphicsEllipseItem::Type: {
        const auto& x = static_cast<const QGraphicsEllipseItem&>(a);
        const auto& y = static_cast<const QGraphicsEllipseItem&>(b);
        if (!sameRect(x.rect(), y.rect()) || !sameShape<QGraphicsEllipseItem>(a, b) ||
            x.startAngle() != y.startAngle() || x.spanAngle() != y.spanAngle()) {
            return "ellipse, pen or brush";
        }
        break;
    }
    case QGraphicsPolygonItem::Type: {
        const auto& x = static_cast<const QGraphicsPolygonItem&>(a);
        const auto& y = static_cast<const QGraphicsPolygonItem&>(b);
        if (!samePolygon(x.polygon(), y.polygon()) || !sameShape<QGraphicsPolygonItem>(a, b) ||
            x.fillRule() != y.fillRule()) {
            return "polygon, pen or brush";
        }
        break;
    }
    case QGraphicsRectItem::Type: {
        const auto& x = static_cast<const QGraphicsRectItem&>(a);
        const auto& y = static_cast<const QGraphicsRectItem&>(b);
        if (!sameRect(x.rect(), y.rect()) || !sameShape<QGraphicsRectItem>(a, b)) {
            return "rectangle, pen or brush";
        }
        break;
    }
    case QGraphicsItemGroup::Type:
        break;  // its children are compared as items of the scene
    default:
        return "an item of a kind the canvas never draws";
    }
    return std::nullopt;
}

}  // namespace scene_comparison_detail

// Every item of the scene in the order it is drawn, bottom first. The scene's own
// list of all items keeps the order items were added in; the order of items in an
// area is the drawing order.
inline QList<QGraphicsItem*> itemsInDrawingOrder(const QGraphicsScene& scene)
{
    constexpr qreal kFar = 1e9;
    return scene.items(QRectF(-kFar, -kFar, 2.0 * kFar, 2.0 * kFar), Qt::IntersectsItemBoundingRect,
                       Qt::AscendingOrder);
}

// The first difference between two scenes, comparing their items in drawing order
// (bottom first) by kind, stacking value, place, geometry, text, pen and brush;
// none when they show the same.
inline std::optional<std::string> sceneDifference(const QGraphicsScene& actual, const QGraphicsScene& expected)
{
    if (actual.items().size() != expected.items().size()) {
        return "item count " + std::to_string(actual.items().size()) + " instead of " +
               std::to_string(expected.items().size());
    }
    const QList<QGraphicsItem*> shown = itemsInDrawingOrder(actual);
    const QList<QGraphicsItem*> wanted = itemsInDrawingOrder(expected);
    if (shown.size() != wanted.size()) {
        return "drawn item count " + std::to_string(shown.size()) + " instead of " + std::to_string(wanted.size());
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool grouped = shown[i]->group() != nullptr;
        if (grouped != (wanted[i]->group() != nullptr)) {
            return "grouping of item " + std::to_string(i);
        }
        if (const auto difference = scene_comparison_detail::itemDifference(*shown[i], *wanted[i])) {
            return "item " + std::to_string(i) + " (" + scene_comparison_detail::describe(*shown[i]) + " vs " +
                   scene_comparison_detail::describe(*wanted[i]) + "): " + *difference;
        }
    }
    return std::nullopt;
}

// The first pixel at which two scenes, painted as the canvas paints them at `zoom`,
// differ; none when every pixel of the area their items cover is the same.
inline std::optional<std::string> paintedDifference(QGraphicsScene& actual, QGraphicsScene& expected,
                                                    qreal zoom = 1.0)
{
    constexpr qreal kMargin = 8.0;
    const QRectF area = actual.itemsBoundingRect()
                            .united(expected.itemsBoundingRect())
                            .adjusted(-kMargin, -kMargin, kMargin, kMargin)
                            .toAlignedRect();
    const auto paint = [&](QGraphicsScene& scene) {
        QImage image((area.size() * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), area);
        return image;
    };
    // The toolkit draws a glyph it has not cached yet a shade differently from one it
    // has: both scenes are painted once before the frames that count.
    paint(actual);
    paint(expected);
    const QImage shown = paint(actual);
    const QImage wanted = paint(expected);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != wanted.pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of the area at (" +
                       std::to_string(area.x()) + ", " + std::to_string(area.y()) + ")";
            }
        }
    }
    return std::nullopt;
}

}  // namespace test_support

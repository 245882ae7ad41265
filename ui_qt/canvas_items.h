#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "core/model/structure_types.h"

class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

namespace ui_qt {

// Data keys set on canvas items so that tests and tools can tell them apart.
enum CanvasItemData : int {
    SubLabelTag = 1,        // true on every sub-label
    SubLabelKindTag = 2,    // the sub-label's SubLabelKind as an int
    ValenceProblemTag = 3,  // true on the valence-problem ring
};

// The small texts around an atom's symbol, in the order of their slots.
enum class SubLabelKind : int {
    Isotope = 0,
    ImplicitHydrogens = 1,
    Radical = 2,
    Charge = 3,
};

constexpr qreal kMainLabelZ = 1.0;
constexpr qreal kValenceRingZ = 0.5;
constexpr qreal kRelabelPreviewZ = 2.0;

// Takes an item (null is ignored) out of its scene and deletes it. The scene keeps
// an index of its items; an item deleted while still in it makes the index sweep
// every one of its cells on its next use, where a removal finds the item's own.
void discardItem(QGraphicsItem* item);

template <typename Items>
void discardItems(const Items& items)
{
    for (QGraphicsItem* item : items) {
        discardItem(item);
    }
}

// Fonts of an atom's symbol and of its sub-labels.
const QFont& atomLabelFont();
const QFont& subLabelFont();

// A pen with the square cap and bevel join every canvas stroke uses.
QPen canvasPen(const QColor& color, qreal width, Qt::PenStyle style = Qt::SolidLine);

// Places an item exactly at `pos`. The toolkit skips a move to a point it deems
// equal to the current one under its fuzzy comparison, and an item kept across a
// rebuild must stand exactly where a new one would; the same holds for the
// geometry that moveBondPiece and moveValenceProblemRing set.
void setExactPos(QGraphicsItem& item, const QPointF& pos);

// A text item (not yet in a scene) in the colours of the element `symbol`.
QGraphicsSimpleTextItem* makeElementText(const QString& text, const QString& symbol, const QFont& font);

// Gives a text item of makeElementText another text and element, leaving it as a
// new one would be.
void setElementText(QGraphicsSimpleTextItem& item, const QString& text, const QString& symbol);

// Radical electrons as shown beside a symbol: one or two dots, otherwise the count
// followed by one dot.
QString radicalText(int electrons);

// One stroke of a drawn bond: a line, the aromatic circle or the wedge triangle.
struct BondPiece {
    enum class Kind {
        Line,
        Circle,
        Triangle
    };
    Kind kind = Kind::Line;
    QLineF line;         // Line
    QRectF circle;       // Circle
    QPolygonF triangle;  // Triangle
};

// The strokes of one bond along its already trimmed segment, in drawing order;
// none for a type the canvas does not know.
QList<BondPiece> bondPieces(const QLineF& segment, core::BondType type);

// Adds one stroke to the scene, with the pen and brush of its kind.
QGraphicsItem* addBondPiece(QGraphicsScene& scene, const BondPiece& piece);

// Whether an item made by addBondPiece is of the kind of `piece`, and so can be
// moved onto it.
bool fitsBondPiece(const QGraphicsItem& item, const BondPiece& piece);

// Moves an item made by addBondPiece to the geometry of a stroke of the same kind.
void moveBondPiece(QGraphicsItem& item, const BondPiece& piece);

// The ring drawn around a selected atom or the relabel target.
QGraphicsEllipseItem* addSelectionRing(QGraphicsScene& scene, const QPointF& centre);

// The dashed ring that flags an atom whose valence looks wrong.
QGraphicsEllipseItem* addValenceProblemRing(QGraphicsScene& scene, const QPointF& centre);
void moveValenceProblemRing(QGraphicsEllipseItem& ring, const QPointF& centre);

// The rubber band as an empty rectangle at `corner`.
QGraphicsRectItem* addRubberBand(QGraphicsScene& scene, const QPointF& corner);

// The faded line and circle that preview a new bond towards a candidate position.
QGraphicsItemGroup* addGhostBond(QGraphicsScene& scene, const QLineF& line, const QPointF& candidate,
                                 const QString& element);

}  // namespace ui_qt

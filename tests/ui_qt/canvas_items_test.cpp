// The canvas's own items must paint exactly the pixels the toolkit's plain items
// paint with the same text, geometry, pen and brush.
#include "ui_qt/canvas_items.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/model/scene_units.h"
#include "tests/test_support/scene_comparison.h"
#include "ui_qt/drawing_canvas.h"

namespace {

using core::BondType;
using ui_qt::AtomDrawing;
using ui_qt::BondDrawing;

constexpr qreal kBond = core::kSceneBondLength;

// A drawing with every kind of label and stroke: light and dark elements, charges,
// isotopes, radicals, hydrogen counts of one and two digits, a flagged valence, an
// aromatic ring and every bond type.
struct RichDrawing {
    QList<AtomDrawing> atoms;
    QList<BondDrawing> bonds;

    RichDrawing()
    {
        const QStringList symbols{"C", "N", "O", "S", "Cl", "H", "Br", "F", "P", "Na", "Se", "I"};
        for (qsizetype i = 0; i < symbols.size(); ++i) {
            core::AtomPropertyOverrides overrides;
            if (i % 3 == 1) {
                overrides.charge = i % 2 == 0 ? 2 : -1;
            }
            if (i % 4 == 2) {
                overrides.isotope = 13 + static_cast<std::uint32_t>(i);
            }
            if (i % 5 == 3) {
                overrides.radicalElectrons = static_cast<std::int32_t>(i % 3 + 1);
            }
            const std::optional<int> hydrogens =
                i % 4 == 0 ? std::nullopt : std::optional<int>(static_cast<int>(i) * 2 % 13);
            atoms.append({static_cast<core::AtomId>(i + 1), symbols[i],
                          QPointF((i % 4) * 1.5 * kBond, (i / 4) * 1.3 * kBond + 0.37), overrides, hydrogens,
                          i == 7});
        }
        const std::array<BondType, 6> types{BondType::Single, BondType::Double, BondType::Triple,
                                            BondType::Wedge,  BondType::Hash,   BondType::Aromatic};
        core::BondId next = 1;
        for (qsizetype i = 0; i + 1 < atoms.size(); ++i) {
            bonds.append({next, atoms[i].position, atoms[i + 1].position,
                          types[static_cast<std::size_t>(next) % types.size()]});
            ++next;
        }
        // An aromatic hexagon of carbons beside the labelled atoms.
        const QPointF centre(7.0 * kBond, kBond);
        QList<QPointF> corners;
        for (int k = 0; k < 6; ++k) {
            const qreal angle = M_PI / 3.0 * k + M_PI / 6.0;
            corners.append(centre + kBond * QPointF(std::cos(angle), std::sin(angle)));
            atoms.append({static_cast<core::AtomId>(100 + k), "C", corners.last(), {}, 1, false});
        }
        for (int k = 0; k < 6; ++k) {
            bonds.append({next++, corners[k], corners[(k + 1) % 6], BondType::Aromatic});
        }
    }
};

// A copy of `item` made of the toolkit's own item of its kind.
std::unique_ptr<QGraphicsItem> toolkitTwin(const QGraphicsItem& item)
{
    std::unique_ptr<QGraphicsItem> twin;
    switch (item.type()) {
    case QGraphicsSimpleTextItem::Type: {
        const auto& text = static_cast<const QGraphicsSimpleTextItem&>(item);
        auto plain = std::make_unique<QGraphicsSimpleTextItem>(text.text());
        plain->setFont(text.font());
        plain->setPen(text.pen());
        plain->setBrush(text.brush());
        twin = std::move(plain);
        break;
    }
    case QGraphicsLineItem::Type: {
        const auto& line = static_cast<const QGraphicsLineItem&>(item);
        twin = std::make_unique<QGraphicsLineItem>(line.line());
        static_cast<QGraphicsLineItem&>(*twin).setPen(line.pen());
        break;
    }
    case QGraphicsEllipseItem::Type: {
        const auto& ellipse = static_cast<const QGraphicsEllipseItem&>(item);
        auto plain = std::make_unique<QGraphicsEllipseItem>(ellipse.rect());
        plain->setPen(ellipse.pen());
        plain->setBrush(ellipse.brush());
        twin = std::move(plain);
        break;
    }
    case QGraphicsPolygonItem::Type: {
        const auto& polygon = static_cast<const QGraphicsPolygonItem&>(item);
        auto plain = std::make_unique<QGraphicsPolygonItem>(polygon.polygon());
        plain->setPen(polygon.pen());
        plain->setBrush(polygon.brush());
        twin = std::move(plain);
        break;
    }
    default:
        ADD_FAILURE() << "the drawing holds an item of type " << item.type();
        return nullptr;
    }
    twin->setPos(item.pos());
    twin->setZValue(item.zValue());
    for (const int tag : {ui_qt::SubLabelTag, ui_qt::SubLabelKindTag, ui_qt::ValenceProblemTag}) {
        twin->setData(tag, item.data(tag));
    }
    return twin;
}

// The scene again, item by item in drawing order, of the toolkit's own items.
void fillWithToolkitTwins(const QGraphicsScene& scene, QGraphicsScene& twins)
{
    for (const QGraphicsItem* item : test_support::itemsInDrawingOrder(scene)) {
        if (std::unique_ptr<QGraphicsItem> twin = toolkitTwin(*item)) {
            twins.addItem(twin.release());
        }
    }
}

class CanvasItemsPaint : public ::testing::Test {
protected:
    CanvasItemsPaint()
    {
        canvas.updateScene(drawing.atoms, drawing.bonds);
        fillWithToolkitTwins(*canvas.scene(), twins);
    }

    // Every zoom the canvas offers paints text and strokes at other sizes.
    void expectSamePixels()
    {
        for (const qreal zoom : {1.0, 0.25, std::pow(1.15, 3), 8.0}) {
            SCOPED_TRACE(zoom);
            const std::optional<std::string> difference =
                test_support::paintedDifference(*canvas.scene(), twins, zoom);
            EXPECT_FALSE(difference) << *difference;
        }
    }

    QGraphicsSimpleTextItem* firstLabel(QGraphicsScene& scene, const QString& text) const
    {
        for (QGraphicsItem* item : test_support::itemsInDrawingOrder(scene)) {
            auto* label = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
            if (label && label->text() == text) {
                return label;
            }
        }
        return nullptr;
    }

    RichDrawing drawing;
    ui_qt::DrawingCanvas canvas;
    QGraphicsScene twins;
};

TEST_F(CanvasItemsPaint, DrawingPaintsAsTheToolkitsOwnItems)
{
    ASSERT_EQ(twins.items().size(), canvas.scene()->items().size());
    expectSamePixels();
}

// A label given another text, colour or font through the toolkit's setters after
// it was painted paints what it now holds, not what it kept from before, and the
// other carbons, which looked the same, keep their look.
TEST_F(CanvasItemsPaint, LabelChangedAfterPaintingPaintsItsNewLook)
{
    struct Change {
        const char* name;
        std::function<void(QGraphicsSimpleTextItem&)> apply;
    };
    const Change changes[] = {
        {"text", [](QGraphicsSimpleTextItem& label) { label.setText("Xe"); }},
        {"fill", [](QGraphicsSimpleTextItem& label) { label.setBrush(Qt::red); }},
        {"outline", [](QGraphicsSimpleTextItem& label) { label.setPen(QPen(Qt::blue, 0.5)); }},
        {"font", [](QGraphicsSimpleTextItem& label) { label.setFont(ui_qt::subLabelFont()); }},
        {"two lines", [](QGraphicsSimpleTextItem& label) { label.setText("C\nH"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Painted once, so that the label holds a layout of its old look.
        ASSERT_FALSE(test_support::paintedDifference(*canvas.scene(), twins, 1.0));
        QGraphicsSimpleTextItem* label = firstLabel(*canvas.scene(), "C");
        QGraphicsSimpleTextItem* twin = firstLabel(twins, "C");
        ASSERT_TRUE(label && twin);
        change.apply(*label);
        change.apply(*twin);
        expectSamePixels();
        canvas.clearScene();
        twins.clear();
        canvas.updateScene(drawing.atoms, drawing.bonds);
        fillWithToolkitTwins(*canvas.scene(), twins);
    }
}

// A bond line works out its own bounding rectangle instead of stroking itself into
// a path; it must match the toolkit's to rounding, so that painting culls alike.
TEST(BondLineBounds, MatchTheToolkitsStrokedOutline)
{
    const QLineF lines[] = {
        {0.0, 0.0, 70.0, 0.0},   {12.5, -3.0, 12.5, 60.25},
        {0.0, 0.0, 60.62, 35.0}, {-1400.0, 933.3, -1460.62, 898.3},
        {3.0, 4.0, 3.3, 4.4},    {1e4, -1e4, 1e4 + 0.001, -1e4 - 70.0},
        {5.0, 5.0, 5.0, 5.0},
    };
    QGraphicsScene scene;
    for (const QLineF& line : lines) {
        SCOPED_TRACE(testing::Message()
                     << line.p1().x() << "," << line.p1().y() << " - " << line.p2().x() << "," << line.p2().y());
        QGraphicsItem* bond = ui_qt::addBondPiece(scene, {ui_qt::BondPiece::Kind::Line, line, {}, {}});
        QGraphicsLineItem plain(line);
        plain.setPen(static_cast<QGraphicsLineItem*>(bond)->pen());
        const QRectF own = bond->boundingRect();
        const QRectF toolkit = plain.boundingRect();
        constexpr double kRounding = 1e-9;
        EXPECT_NEAR(own.left(), toolkit.left(), kRounding);
        EXPECT_NEAR(own.top(), toolkit.top(), kRounding);
        EXPECT_NEAR(own.right(), toolkit.right(), kRounding);
        EXPECT_NEAR(own.bottom(), toolkit.bottom(), kRounding);
    }
}

}  // namespace

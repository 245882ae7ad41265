/*
 * Scene-level tests for DrawingCanvas that add atoms, bonds and previews through its public calls,
 * then inspect the scene's text, line, polygon, ellipse and group items for position, style and
 * z-order. Bond tests place atoms 70 apart and check how each bond type is drawn and trimmed back
 * from the labels. A sweep over angles, zooms and label decorations checks that no stroke meets
 * any text box. Further tests cover clearing and its signals, the zoom limits, scrolling to reveal
 * a rect, the fixed placement area, the ghost bond preview with Tab cycling, and the focus frame
 * repaint.
 */
#include "ui_qt/drawing_canvas.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tests/test_support/canvas_test_support.h"
#include "ui_qt/canvas_geometry.h"
#include "ui_qt/canvas_items.h"
#include "ui_qt/formula_runs.h"
#include "ui_qt/theme.h"

namespace {

using test_support::CanvasFixture;
using ui_qt::SubLabelKind;

using DrawingCanvasScene = CanvasFixture;

// These builders set one override field each, so a case can state a charge, radical count or
// isotope inline.
core::AtomPropertyOverrides charged(int charge)
{
    core::AtomPropertyOverrides overrides;
    overrides.charge = charge;
    return overrides;
}

core::AtomPropertyOverrides radical(int electrons)
{
    core::AtomPropertyOverrides overrides;
    overrides.radicalElectrons = electrons;
    return overrides;
}

core::AtomPropertyOverrides isotope(unsigned massNumber)
{
    core::AtomPropertyOverrides overrides;
    overrides.isotope = massNumber;
    return overrides;
}

// Only items tagged as sub-labels of the asked kind match; the plain symbol carries no SubLabelTag
// and is skipped. Returns null when nothing matches, which callers assert against.
QGraphicsSimpleTextItem* subLabel(const QList<QGraphicsSimpleTextItem*>& items, SubLabelKind kind)
{
    for (QGraphicsSimpleTextItem* item : items) {
        if (item->data(ui_qt::SubLabelTag).toBool() &&
            item->data(ui_qt::SubLabelKindTag).toInt() == static_cast<int>(kind)) {
            return item;
        }
    }
    return nullptr;
}

TEST_F(DrawingCanvasScene, EveryAtomShowsItsSymbolCentredOnIt)
{
    addAtom(1, "C", {100.0, 50.0});

    const auto labels = textItems("C");
    ASSERT_EQ(labels.size(), 1);
    // The main symbol has no SubLabelTag at all, so data() returns an invalid variant rather than
    // false.
    EXPECT_FALSE(labels[0]->data(ui_qt::SubLabelTag).isValid());
    // Labels sit at z 1.0, above the valence ring that is expected at z 0.5.
    EXPECT_EQ(labels[0]->zValue(), 1.0);
    const QRectF shown = labels[0]->sceneBoundingRect();
    EXPECT_NEAR(shown.center().x(), 100.0, 1e-9);
    EXPECT_NEAR(shown.center().y(), 50.0, 1e-9);
    EXPECT_EQ(labels[0]->font().family(), "Inter");
    EXPECT_EQ(labels[0]->font().weight(), 600);
}

TEST_F(DrawingCanvasScene, SubLabelsShowOverridesAndHydrogens)
{
    struct Case {
        const char* name;
        core::AtomPropertyOverrides overrides;
        std::optional<int> hydrogens;
        SubLabelKind kind;
        QString text;
    };
    // Zero hydrogens still show "H0". One radical electron shows one dot and two show two, while 0
    // and 3 show the digit before a single dot. A charge of -1 shows a lone minus sign with no
    // digit, and 2 shows "2+".
    const Case cases[] = {
        {"one hydrogen keeps its number", {}, 1, SubLabelKind::ImplicitHydrogens, "H1"},
        {"zero hydrogens", {}, 0, SubLabelKind::ImplicitHydrogens, "H0"},
        {"isotope", isotope(13u), std::nullopt, SubLabelKind::Isotope, "13"},
        {"radical 0", radical(0), std::nullopt, SubLabelKind::Radical, QString::fromUtf8("0\u00B7")},
        {"radical 1", radical(1), std::nullopt, SubLabelKind::Radical, QString::fromUtf8("\u00B7")},
        {"radical 2", radical(2), std::nullopt, SubLabelKind::Radical, QString::fromUtf8("\u00B7\u00B7")},
        {"radical 3", radical(3), std::nullopt, SubLabelKind::Radical, QString::fromUtf8("3\u00B7")},
        {"charge 0", charged(0), std::nullopt, SubLabelKind::Charge, "0"},
        {"charge -1", charged(-1), std::nullopt, SubLabelKind::Charge, QString::fromUtf8("\u2212")},
        {"charge 2", charged(2), std::nullopt, SubLabelKind::Charge, "2+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps textItems from finding labels left over from the previous
        // case.
        canvas.clearScene();
        addAtom(1, "N", {0.0, 0.0}, c.overrides, c.hydrogens);
        const auto items = textItems(c.text);
        QGraphicsSimpleTextItem* item = subLabel(items, c.kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->zValue(), 1.0);
        // Every sub-label uses a 9-point font and the colour of its atom's element, here nitrogen.
        EXPECT_EQ(item->font().pointSize(), 9);
        EXPECT_EQ(item->brush().color(), ui_qt::elementColor("N"));
    }
}

TEST_F(DrawingCanvasScene, SubLabelsSitAroundTheSymbolInTheirOrder)
{
    core::AtomPropertyOverrides overrides = charged(-1);
    overrides.radicalElectrons = 1;
    overrides.isotope = 18u;
    addAtom(1, "O", {0.0, 0.0}, overrides, 1);
    // The symbol's scene box is the anchor. The isotope must end 1 unit left of it; the hydrogens,
    // radical and charge must follow rightwards, each starting 1 unit after the previous box.
    const QRectF symbol = textItems("O").front()->sceneBoundingRect();
    QGraphicsSimpleTextItem* isotope = subLabel(textItems("18"), SubLabelKind::Isotope);
    QGraphicsSimpleTextItem* hydrogens = subLabel(textItems("H1"), SubLabelKind::ImplicitHydrogens);
    QGraphicsSimpleTextItem* radical = subLabel(textItems(QString::fromUtf8("\u00B7")), SubLabelKind::Radical);
    QGraphicsSimpleTextItem* charge = subLabel(textItems(ui_qt::chargeText(-1)), SubLabelKind::Charge);
    ASSERT_TRUE(isotope && hydrogens && radical && charge);

    EXPECT_NEAR(isotope->sceneBoundingRect().right(), symbol.left() - 1.0, 1e-9);
    EXPECT_NEAR(hydrogens->x(), symbol.right() + 1.0, 1e-9);
    EXPECT_NEAR(radical->x(), hydrogens->sceneBoundingRect().right() + 1.0, 1e-9);
    EXPECT_NEAR(charge->x(), radical->sceneBoundingRect().right() + 1.0, 1e-9);

    // Isotope, radical and charge are raised; the hydrogens are lowered below them.
    EXPECT_EQ(isotope->y(), charge->y());
    EXPECT_EQ(radical->y(), charge->y());
    // The offset is measured in cap heights of the atom label font, not of the smaller sub-label
    // font.
    const qreal capHeight = QFontMetricsF(ui_qt::atomLabelFont()).capHeight();
    EXPECT_NEAR(hydrogens->y() - charge->y(), 0.7 * capHeight, 1e-9);
}

TEST_F(DrawingCanvasScene, AValenceProblemIsRingedInAlertColour)
{
    // Only atom 1 is flagged as having a valence problem, so exactly one ring is expected.
    canvas.addAtom(1, "C", {10.0, 20.0}, {}, std::nullopt, true);
    canvas.addAtom(2, "C", {200.0, 20.0}, {}, std::nullopt, false);

    QList<QGraphicsEllipseItem*> rings;
    for (QGraphicsEllipseItem* ring : topLevelItems<QGraphicsEllipseItem>()) {
        if (ring->data(ui_qt::ValenceProblemTag).toBool()) {
            rings.append(ring);
        }
    }
    ASSERT_EQ(rings.size(), 1);
    // A 64-unit circle centred on atom 1: 10 - 32 = -22 and 20 - 32 = -12.
    EXPECT_EQ(rings[0]->rect(), QRectF(-22.0, -12.0, 64.0, 64.0));
    EXPECT_EQ(rings[0]->zValue(), 0.5);
    EXPECT_EQ(rings[0]->pen().color(), QColor("#D6321E"));
    EXPECT_EQ(rings[0]->pen().style(), Qt::DashLine);
}

// Bond tests share one fixture that records how far a bond is trimmed from a carbon label.
class BondDrawing : public CanvasFixture {
protected:
    // Two carbons 70 apart on the x axis and the bond's trimmed ends.
    void addCarbonPair()
    {
        addAtom(1, "C", {0.0, 0.0});
        addAtom(2, "C", {70.0, 0.0});
        // Trim is half the label width plus 4, capped at 21; a label 12 wide would give min(6 + 4,
        // 21) = 10.
        const qreal halfWidth = textItems("C").front()->boundingRect().width() / 2.0;
        trim = std::min(halfWidth + 4.0, 21.0);
    }

    // Sorting by the first end's y lists parallel strokes from the lowest offset up, the order the
    // offset tables use.
    QList<QLineF> lines() const
    {
        QList<QLineF> found;
        for (QGraphicsLineItem* item : topLevelItems<QGraphicsLineItem>()) {
            found.append(item->line());
        }
        std::sort(found.begin(), found.end(),
                  [](const QLineF& a, const QLineF& b) { return a.p1().y() < b.p1().y(); });
        return found;
    }

    // At several zoom levels, no bond stroke (its outline as drawn, pen included)
    // meets the box of any text item, or of any symbol when `symbolsOnly`.
    void expectStrokesOffLabels(bool symbolsOnly = false)
    {
        // Every non-text item counts as a stroke, ellipses and polygons included. Its shape() is
        // mapped through the scene and view transforms so the check sees the outline as drawn.
        QList<QGraphicsItem*> strokes;
        QList<QGraphicsSimpleTextItem*> labels;
        for (QGraphicsItem* item : canvas.scene()->items()) {
            if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
                // With symbolsOnly the sub-labels are skipped, so only element symbols must stay
                // clear.
                if (!symbolsOnly || !text->data(ui_qt::SubLabelTag).toBool()) {
                    labels.append(text);
                }
            } else {
                strokes.append(item);
            }
        }
        ASSERT_FALSE(strokes.isEmpty());
        for (const double zoom : {0.5, 1.0, 2.0, 8.0}) {
            // Resetting before scaling makes each zoom absolute rather than compounding the
            // previous one.
            canvas.resetTransform();
            canvas.scale(zoom, zoom);
            for (const QGraphicsItem* stroke : strokes) {
                const QPainterPath drawn =
                    canvas.viewportTransform().map(stroke->sceneTransform().map(stroke->shape()));
                for (const QGraphicsSimpleTextItem* label : labels) {
                    const QRectF box = canvas.viewportTransform().mapRect(label->sceneBoundingRect());
                    EXPECT_FALSE(drawn.intersects(box))
                        << "zoom " << zoom << ": a stroke meets \"" << label->text().toStdString() << "\"";
                }
            }
        }
        // Restores the unit transform so later checks in the same test start unscaled.
        canvas.resetTransform();
    }

    qreal trim = 0.0;
};

TEST_F(BondDrawing, ASingleBondStopsShortOfBothLabels)
{
    addCarbonPair();
    // Atoms sit at both end points, so the bond is expected to be cut back by trim at each end.
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Single);

    const QList<QLineF> drawn = lines();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_NEAR(drawn[0].p1().x(), trim, 1e-9);
    EXPECT_NEAR(drawn[0].p2().x(), 70.0 - trim, 1e-9);
    EXPECT_EQ(topLevelItems<QGraphicsLineItem>().front()->pen().color(), QColor("#1A1D21"));
}

TEST_F(BondDrawing, MultipleBondsDrawParallelLines)
{
    struct Case {
        core::BondType type;
        QList<qreal> offsets;
    };
    const Case cases[] = {
        {core::BondType::Double, {-2.0, 2.0}},
        {core::BondType::Triple, {-4.0, 0.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        canvas.clearScene();
        addCarbonPair();
        canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, c.type);
        const QList<QLineF> drawn = lines();
        ASSERT_EQ(drawn.size(), c.offsets.size());
        for (int i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].p1().y(), c.offsets[i], 1e-9);
            EXPECT_NEAR(drawn[i].p2().y(), c.offsets[i], 1e-9);
            EXPECT_GT(drawn[i].p1().x(), trim - 1e-9);  // wide bonds are trimmed at least as much
        }
    }
}

TEST_F(BondDrawing, AnAromaticBondCarriesACircleAtItsMiddle)
{
    addCarbonPair();
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Aromatic);

    ASSERT_EQ(lines().size(), 1);
    const auto circles = topLevelItems<QGraphicsEllipseItem>();
    ASSERT_EQ(circles.size(), 1);
    // A 6-radius circle centred on the bond midpoint (35, 0), drawn alongside the single line.
    EXPECT_EQ(circles[0]->rect(), QRectF(35.0 - 6.0, -6.0, 12.0, 12.0));
    EXPECT_EQ(circles[0]->pen().widthF(), 1.0);
}

TEST_F(BondDrawing, AWedgeWidensFromItsBeginAtom)
{
    addCarbonPair();
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Wedge);

    const auto wedges = topLevelItems<QGraphicsPolygonItem>();
    ASSERT_EQ(wedges.size(), 1);
    const QPolygonF corners = wedges[0]->polygon();
    ASSERT_EQ(corners.size(), 3);
    // The tip lies on the axis at the begin atom. The two broad corners are 8 apart and further
    // along x, the triangle is filled with no outline, and no line is drawn.
    EXPECT_EQ(corners[0].y(), 0.0);
    EXPECT_NEAR(std::abs(corners[1].y() - corners[2].y()), 8.0, 1e-9);
    EXPECT_GT(corners[1].x(), corners[0].x());
    EXPECT_EQ(wedges[0]->pen().style(), Qt::NoPen);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(BondDrawing, AHashIsFiveStrokesGrowingTowardsItsEnd)
{
    addCarbonPair();
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Hash);

    QList<QLineF> strokes = lines();
    ASSERT_EQ(strokes.size(), 5);
    std::sort(strokes.begin(), strokes.end(),
              [](const QLineF& a, const QLineF& b) { return a.p1().x() < b.p1().x(); });
    // Lengths rise by 1.7 per stroke: 1.2 + 4 × 1.7 = 8.0, matching the wedge's broad end.
    const qreal expected[] = {1.2, 2.9, 4.6, 6.3, 8.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(strokes[i].length(), expected[i], 1e-9);
        EXPECT_NEAR(strokes[i].dx(), 0.0, 1e-9);  // across the bond
    }
}

TEST_F(BondDrawing, AnUnknownBondTypeDrawsNothingButCanStillBeHit)
{
    addCarbonPair();
    const int itemsBefore = canvas.scene()->items().size();
    // 42 is not one of the named bond types, so no item is added. The bond is still expected to
    // respond to clicks: one 3 units off its midpoint must request a retype of bond 7.
    canvas.addBond(7, {0.0, 0.0}, {70.0, 0.0}, static_cast<core::BondType>(42));
    EXPECT_EQ(canvas.scene()->items().size(), itemsBefore);

    canvas.setActiveBondType(core::BondType::Double);
    QSignalSpy retype(&canvas, &ui_qt::DrawingCanvas::bondRetypeRequested);
    click({35.0, 3.0});
    ASSERT_EQ(retype.size(), 1);
    EXPECT_EQ(retype[0][0].value<core::BondId>(), 7u);
}

TEST_F(BondDrawing, BondsBetweenCoincidentAtomsAreNotTrimmed)
{
    addAtom(1, "C", {5.0, 5.0});
    addAtom(2, "C", {5.0, 5.0});
    // With both ends on one point the line stays zero-length at (5, 5), and the aromatic bond gets
    // no circle.
    canvas.addBond(1, {5.0, 5.0}, {5.0, 5.0}, core::BondType::Single);
    canvas.addBond(2, {5.0, 5.0}, {5.0, 5.0}, core::BondType::Aromatic);

    const QList<QLineF> drawn = lines();
    ASSERT_EQ(drawn.size(), 2);
    for (const QLineF& line : drawn) {
        EXPECT_EQ(line, QLineF(5.0, 5.0, 5.0, 5.0));
    }
    EXPECT_TRUE(topLevelItems<QGraphicsEllipseItem>().isEmpty());
}

TEST_F(BondDrawing, AShortBondBetweenLabelsKeepsEight)
{
    addAtom(1, "N", {0.0, 0.0});
    // Labels this close would swallow the whole bond, so 8 units are kept centred between them:
    // from 1 to 9.
    addAtom(2, "N", {10.0, 0.0});
    canvas.addBond(1, {0.0, 0.0}, {10.0, 0.0}, core::BondType::Single);

    const QList<QLineF> drawn = lines();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_NEAR(drawn[0].p1().x(), 1.0, 1e-9);
    EXPECT_NEAR(drawn[0].p2().x(), 9.0, 1e-9);
}

TEST_F(BondDrawing, ABondEndWithoutAnAtomIsNotTrimmed)
{
    addAtom(1, "C", {0.0, 0.0});
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Single);
    ASSERT_EQ(lines().size(), 1);
    // Atom 2 was never added, so the far end stays at (70, 0).
    EXPECT_EQ(lines()[0].p2(), QPointF(70.0, 0.0));
}

// Atoms whose labels carry more than the symbol: a pyridinium nitrogen, an 18O, and
// hydrogen counts as "Implicit Hydrogens" shows them, charged and not.
struct LabelledAtom {
    const char* what;
    QString symbol;
    core::AtomPropertyOverrides overrides;
    std::optional<int> hydrogens;
};

// Cases cover a charge alone, an isotope alone, hydrogens with and without a charge, everything
// combined, and a radical.
std::vector<LabelledAtom> labelledAtoms()
{
    core::AtomPropertyOverrides ammonium = charged(1);
    core::AtomPropertyOverrides carbanion13 = charged(-1);
    carbanion13.isotope = 13;
    return {
        {"N+", "N", charged(1), std::nullopt},
        {"18O", "O", isotope(18), std::nullopt},
        {"CH1", "C", {}, 1},
        {"OH1", "O", {}, 1},
        {"NH1+", "N", ammonium, 1},
        {"13CH2-", "C", carbanion13, 2},
        {"C radical", "C", radical(1), std::nullopt},
    };
}

// Every stroke of every bond, in view coordinates, stays off every piece of every
// label (symbol, isotope, hydrogens, radical, charge), whichever way the bond
// leaves the atom and at every zoom.
TEST_F(BondDrawing, EveryStrokeStaysOffEveryPieceOfTheLabels)
{
    using enum core::BondType;
    const core::BondType types[] = {Single, Double, Triple, Aromatic, Wedge, Hash};
    for (const LabelledAtom& atom : labelledAtoms()) {
        SCOPED_TRACE(atom.what);
        for (const core::BondType type : types) {
            for (const bool fromLabelled : {true, false}) {
                // The sweep uses 24 directions in 15-degree steps. Each type is drawn both from
                // and to the labelled atom, because wedges and hashes look different at their
                // begin and end.
                for (int degrees = 0; degrees < 360; degrees += 15) {
                    SCOPED_TRACE(QStringLiteral("type %1, %2 the labelled atom, at %3 degrees")
                                     .arg(static_cast<int>(type))
                                     .arg(fromLabelled ? "from" : "to")
                                     .arg(degrees)
                                     .toStdString());
                    const qreal angle = qDegreesToRadians(static_cast<qreal>(degrees));
                    const QPointF centre(0.0, 0.0);
                    // The partner carbon sits 70 units from the labelled atom in the current
                    // direction.
                    const QPointF far(70.0 * std::cos(angle), 70.0 * std::sin(angle));
                    canvas.clearScene();
                    addAtom(1, atom.symbol, centre, atom.overrides, atom.hydrogens);
                    addAtom(2, "C", far);
                    if (fromLabelled) {
                        canvas.addBond(1, centre, far, type);
                    } else {
                        canvas.addBond(1, far, centre, type);
                    }
                    expectStrokesOffLabels();
                }
            }
        }
    }
}

// How far along `direction` the drawn strokes of a bond reach, end to end.
qreal visibleLength(const QList<QGraphicsItem*>& strokes, const QPointF& direction)
{
    std::vector<qreal> along;
    // Every endpoint and polygon corner is projected onto the unit direction; ellipses contribute
    // nothing.
    const auto project = [&](const QPointF& point) { along.push_back(QPointF::dotProduct(point, direction)); };
    for (const QGraphicsItem* stroke : strokes) {
        if (const auto* line = qgraphicsitem_cast<const QGraphicsLineItem*>(stroke)) {
            project(line->line().p1());
            project(line->line().p2());
        } else if (const auto* triangle = qgraphicsitem_cast<const QGraphicsPolygonItem*>(stroke)) {
            for (const QPointF& corner : triangle->polygon()) {
                project(corner);
            }
        }
    }
    if (along.empty()) {
        return 0.0;
    }
    // The span between the extreme projections is the length on show; a line from 21 to 49 along
    // (1, 0) gives 28.
    const auto [shortest, longest] = std::minmax_element(along.cbegin(), along.cend());
    return *longest - *shortest;
}

// A bond of the standard length between two atoms whose labels carry isotopes,
// charges and hydrogen counts stays a clear stroke, however the small texts crowd
// it, and still keeps off both symbols.
TEST_F(BondDrawing, ABondBetweenTwoWideLabelsStaysVisible)
{
    struct Atom {
        QString symbol;
        std::optional<unsigned> isotope;
        std::optional<int> charge;
        std::optional<int> hydrogens;
    };
    struct Case {
        const char* what;
        Atom begin;
        Atom end;
    };
    const Case cases[] = {
        {"CH2 to 18OH1 (ethanol-18O)", {"C", {}, {}, 2}, {"O", 18, {}, 1}},
        {"13CH3 to 18OH1", {"C", 13, {}, 3}, {"O", 18, {}, 1}},
        {"NH3+ to 18O-", {"N", {}, 1, 3}, {"O", 18, -1, {}}},
        {"15NH2+ to 13CH2-", {"N", 15, 1, 2}, {"C", 13, -1, 2}},
        {"SH1 to 37Cl", {"S", {}, {}, 1}, {"Cl", 37, {}, {}}},
        {"29SiH3 to 2H", {"Si", 29, {}, 3}, {"H", 2, {}, {}}},
        {"PH4+ to 18OH2+", {"P", {}, 1, 4}, {"O", 18, 1, 2}},
        {"two-digit counts: 13CH12 2- to 235UH10 3+", {"C", 13, -2, 12}, {"U", 235, 3, 10}},
    };
    // Hydrogen counts go to addAtom separately, so only isotope and charge are copied here.
    const auto overridesOf = [](const Atom& atom) {
        core::AtomPropertyOverrides overrides;
        overrides.isotope = atom.isotope;
        overrides.charge = atom.charge;
        return overrides;
    };
    using enum core::BondType;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const core::BondType type : {Single, Double, Triple, Wedge, Hash}) {
            for (int degrees = 0; degrees < 360; degrees += 15) {
                SCOPED_TRACE(QStringLiteral("type %1 at %2 degrees")
                                 .arg(static_cast<int>(type))
                                 .arg(degrees)
                                 .toStdString());
                const qreal angle = qDegreesToRadians(static_cast<qreal>(degrees));
                const QPointF direction(std::cos(angle), std::sin(angle));
                const QPointF far = 70.0 * direction;
                canvas.clearScene();
                addAtom(1, c.begin.symbol, {0.0, 0.0}, overridesOf(c.begin), c.begin.hydrogens);
                addAtom(2, c.end.symbol, far, overridesOf(c.end), c.end.hydrogens);
                canvas.addBond(1, {0.0, 0.0}, far, type);

                QList<QGraphicsItem*> strokes;
                for (QGraphicsItem* item : canvas.scene()->items()) {
                    // Text items are skipped; every other item counts as a stroke.
                    if (!qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
                        strokes.append(item);
                    }
                }
                // Each bond must show at least kMinimumVisibleBondLength along its direction,
                // allowing 1e-9 for rounding. Only symbols are then checked for overlap, so small
                // texts may crowd the stroke.
                EXPECT_GE(visibleLength(strokes, direction), ui_qt::kMinimumVisibleBondLength - 1e-9);
                expectStrokesOffLabels(true);
            }
        }
    }
}

TEST_F(DrawingCanvasScene, ClearingEmptiesTheSceneAndReportsWhatWasLost)
{
    QSignalSpy changed(&canvas, &ui_qt::DrawingCanvas::selectionChanged);
    QSignalSpy left(&canvas, &ui_qt::DrawingCanvas::atomHoverLeft);
    canvas.clearScene();
    // Clearing an already empty scene emits neither signal.
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(left.size(), 0);

    addAtom(1, "C", {0.0, 0.0});
    addAtom(2, "C", {70.0, 0.0});
    canvas.addBond(1, {0.0, 0.0}, {70.0, 0.0}, core::BondType::Double);
    // Atom 1 is selected and the pointer hovers atom 2, so clearing has both a selection and a
    // hover to lose. The spy is emptied afterwards so only clearScene's emission is counted.
    canvas.restoreSelection(std::nullopt, {1});
    hoverTo({70.0, 0.0});
    changed.clear();

    canvas.clearScene();
    EXPECT_TRUE(canvas.scene()->items().isEmpty());
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(left.size(), 1);
}

TEST_F(DrawingCanvasScene, ZoomStaysWithinItsLimits)
{
    for (int i = 0; i < 30; ++i) {
        canvas.zoomIn();
    }
    // m11 is the x scale; 30 steps would pass 8 by far, so the value must clamp to exactly 8.
    EXPECT_DOUBLE_EQ(canvas.transform().m11(), 8.0);
    canvas.zoomOut();
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.transform().m11(), 8.0);  // not 8 / 1.15 * 1.15 overshooting

    for (int i = 0; i < 60; ++i) {
        canvas.zoomOut();
    }
    // Sixty steps out must clamp at the lower limit of 0.25.
    EXPECT_NEAR(canvas.transform().m11(), 0.25, 1e-12);
}

TEST_F(DrawingCanvasScene, ZoomInJustBelowTheLimitStopsAtTheLimit)
{
    // 1.15^14 is about 7.08; one more step would be about 8.14.
    for (int i = 0; i < 14; ++i) {
        canvas.zoomIn();
    }
    ASSERT_LT(canvas.transform().m11(), 8.0);
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.transform().m11(), 8.0);
}

TEST_F(DrawingCanvasScene, RevealScrollsOnlyWhenTheRectIsOutOfView)
{
    const QRectF before = canvas.visibleSceneRect();
    // A 10-unit rect at the view's centre is already visible, so the view must not move.
    canvas.revealRect(QRectF(before.center(), QSizeF(10.0, 10.0)));
    EXPECT_EQ(canvas.visibleSceneRect(), before);

    const QRectF farAway(1500.0, 1500.0, 20.0, 20.0);
    canvas.revealRect(farAway);
    // The far rect must come into view with at least 40 units of margin on every side.
    EXPECT_TRUE(canvas.visibleSceneRect().contains(farAway.adjusted(-40.0, -40.0, 40.0, 40.0)));
}

TEST_F(DrawingCanvasScene, ShownAgainKeepsItsViewWhereverThePointerLastMoved)
{
    // A popup that held the pointer leaves the view believing the pointer is still
    // over it; its tab chosen again, the view must show what it showed before.
    const QRectF before = canvas.visibleSceneRect();
    moveTo(QPointF(300.0, 200.0), Qt::NoButton);
    // The under-mouse flag is forced on while the real cursor is moved well outside the viewport,
    // giving the stale state described above.
    canvas.setAttribute(Qt::WA_UnderMouse, true);
    QCursor::setPos(canvas.viewport()->mapToGlobal(QPoint(-300, -300)));

    canvas.hide();
    canvas.show();

    EXPECT_EQ(canvas.visibleSceneRect(), before);
}

TEST_F(DrawingCanvasScene, FixedGeometryOfThePlacementArea)
{
    // The placement rect is the scene rect inset by 40 on each side: -2000 + 40 = -1960 and 4000 -
    // 80 = 3920.
    EXPECT_EQ(canvas.placementRect(), QRectF(-1960.0, -1960.0, 3920.0, 3920.0));
    EXPECT_EQ(canvas.atomMargin(), 26.0);
    EXPECT_EQ(canvas.scene()->sceneRect(), QRectF(-2000.0, -2000.0, 4000.0, 4000.0));
}

class GhostPreview : public CanvasFixture {
protected:
    QGraphicsItemGroup* ghost() const
    {
        // The ghost preview is the only item group in the scene; there is none when no preview is
        // shown.
        const auto groups = topLevelItems<QGraphicsItemGroup>();
        return groups.isEmpty() ? nullptr : groups.front();
    }

    // Centre of the ghost's candidate circle.
    QPointF ghostCandidate() const
    {
        // The first ellipse child marks the candidate; a default point comes back if none is
        // found.
        for (QGraphicsItem* child : ghost()->childItems()) {
            if (auto* circle = qgraphicsitem_cast<QGraphicsEllipseItem*>(child)) {
                return circle->rect().center();
            }
        }
        return {};
    }
};

TEST_F(GhostPreview, ShowsAFadedBondToTheCandidate)
{
    addAtom(1, "C", {0.0, 0.0});
    // The preview is anchored on atom 1, and the first of the listed candidate positions is shown
    // first.
    canvas.setGhostPreview(1, {{70.0, 0.0}, {0.0, 70.0}}, "O");

    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(ghostCandidate(), QPointF(70.0, 0.0));
    for (QGraphicsItem* child : ghost()->childItems()) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(child)) {
            EXPECT_EQ(line->pen().style(), Qt::DashLine);
            // The ghost bond is dashed at about 35% opacity, and is trimmed at both ends like a
            // real bond.
            EXPECT_NEAR(line->pen().color().alphaF(), 0.35, 0.01);
            EXPECT_GT(line->line().p1().x(), 0.0);   // leaves the carbon's label
            EXPECT_LT(line->line().p2().x(), 70.0);  // stops before the oxygen's
        }
    }

    canvas.clearGhostPreview();
    EXPECT_EQ(ghost(), nullptr);
}

TEST_F(GhostPreview, TabCyclesThroughTheCandidates)
{
    addAtom(1, "C", {0.0, 0.0});
    const QList<QPointF> candidates{{70.0, 0.0}, {0.0, 70.0}, {-70.0, 0.0}};
    canvas.setGhostPreview(1, candidates, "C");

    // Tab moves to the next candidate and wraps from the last back to the first.
    for (const int expected : {0, 1, 2, 0}) {
        EXPECT_EQ(ghostCandidate(), candidates[expected]);
        key(Qt::Key_Tab);
    }
}

TEST_F(GhostPreview, NeedsARecordedAtom)
{
    // Atom 9 was never added, so no ghost group is created.
    canvas.setGhostPreview(9, {{70.0, 0.0}}, "C");
    EXPECT_EQ(ghost(), nullptr);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Reset by the test before each focus change, then read to see whether a repaint followed.
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // The base filter returns false, so the paint still reaches the viewport after it is
        // counted.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(DrawingCanvasScene, KeyboardFocusIsFramedAndRepaintedAtOnce)
{
    // The accent is derived for a white background; the corner pixel at (1, 1) must take it only
    // while the canvas has focus.
    const QColor accent = ui_qt::accentColorFor(QColor("#FFFFFF"));
    const QPoint corner(1, 1);
    EXPECT_NE(canvas.viewport()->grab().toImage().pixelColor(corner), accent);

    canvas.activateWindow();
    // The window must be active before setFocus can give the canvas keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
    PaintCounter counter;
    canvas.viewport()->installEventFilter(&counter);
    for (const bool focused : {false, true, false}) {
        SCOPED_TRACE(focused);
        counter.paints = 0;
        if (focused) {
            canvas.setFocus();
        } else {
            canvas.clearFocus();
        }
        ASSERT_EQ(canvas.hasFocus(), focused);
        // Waiting up to a second for a paint checks that the focus change itself schedules a
        // repaint.
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));
        EXPECT_EQ(canvas.viewport()->grab().toImage().pixelColor(corner) == accent, focused);
    }
}

}  // namespace

/*
 * Builds and keeps the scene of one drawing: each atom gets a centred symbol label, optional
 * sub-labels and a valence-problem ring, and each bond gets pieces trimmed back from the labels at
 * its ends. Per-id records of positions, label rectangles, sub-labels and shown items mirror what
 * is on screen. A cell index over atom positions lets a bond end find its atom's label without
 * scanning every atom. Bonds look up atoms while they are drawn, so an atom must be added before
 * the bonds that should clear its label. clearScene drops all items and records together, and
 * zoom, reveal and the focus frame act only on the view.
 */
#include "ui_qt/drawing_canvas.h"

#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui_qt/canvas_geometry.h"
#include "ui_qt/canvas_items.h"
#include "ui_qt/formula_runs.h"
#include "ui_qt/theme.h"

namespace ui_qt {
namespace {

// The fixed scene area is 4000 units square and centred on the origin; placementRect shrinks it by
// kPlacementInset on every side.
const QRectF kSceneRect(-2000.0, -2000.0, 4000.0, 4000.0);
constexpr qreal kPlacementInset = 40.0;
constexpr double kAtomMargin = 26.0;
constexpr qreal kRevealMargin = 40.0;
constexpr int kRelabelCommitMs = 900;

constexpr double kZoomStep = 1.15;
// This is 1 / 1.15 to the digits shown, so one zoomOut undoes one zoomIn unless the clamp in
// zoomBy cut a step short.
constexpr double kZoomStepInverse = 0.8695652173913044;
constexpr double kMinimumZoom = 0.25;
constexpr double kMaximumZoom = 8.0;

constexpr qreal kSubLabelGap = 1.0;
constexpr qreal kRaisedBaseline = -0.45;  // of the symbol's cap height
constexpr qreal kLoweredBaseline = 0.25;  // of the symbol's cap height
constexpr qreal kFocusFrameWidth = 2.0;

// True when a span lies within the visible span on one axis, or covers it.
bool spanNeedsNoScroll(qreal low, qreal high, qreal visibleLow, qreal visibleHigh)
{
    // With visible 0..100, the span 10..90 is inside, the span -20..120 covers it, and the span
    // 50..150 is neither, so only that last one needs a scroll.
    const bool inside = low >= visibleLow && high <= visibleHigh;
    const bool covers = low <= visibleLow && high >= visibleHigh;
    return inside || covers;
}

}  // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QGraphicsView(parent)
{
    registerCoreMetaTypes();

    auto* canvasScene = new QGraphicsScene(this);
    canvasScene->setSceneRect(kSceneRect);
    // Painting asks the index for the items in view, so that a frame of a large
    // drawing costs what it shows instead of a walk over every item; an edit that
    // keeps the items of unchanged atoms and bonds re-indexes only the few it
    // changes.
    canvasScene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setScene(canvasScene);

    setRenderHint(QPainter::Antialiasing, true);
    // A rebuild touches the whole drawing; tracking each item's dirty rectangle
    // would cost more than repainting the viewport once.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(QColor(QStringLiteral("#FFFFFF")));
    // The opaque background brush covers every pixel the view paints, so the
    // window, the tab page and the frames beneath need no repaint with it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking on both the view and its viewport delivers move events with no button held, which
    // hover tracking needs.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Zooming through scale keeps the scene point under the pointer fixed, while resizing keeps
    // the view's centre fixed.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setFocusPolicy(Qt::StrongFocus);

    // Single shot: after kRelabelCommitMs of no restart, commitRelabel runs once.
    relabelTimer = new QTimer(this);
    relabelTimer->setSingleShot(true);
    relabelTimer->setInterval(kRelabelCommitMs);
    connect(relabelTimer, &QTimer::timeout, this, &DrawingCanvas::commitRelabel);
}

DrawingCanvas::~DrawingCanvas() = default;

void DrawingCanvas::addAtom(core::AtomId id, const QString& symbol, const QPointF& position,
                            const core::AtomPropertyOverrides& overrides, std::optional<int> implicitHydrogens,
                            bool valenceProblem)
{
    // Labels near both the old and the new place count as changed, so bonds ending at either place
    // get trimmed again.
    if (atomPositions.contains(id)) {
        markLabelsChangedAround(atomPositions.value(id));
    }
    markLabelsChangedAround(position);
    // forgetAtom erases the atom's entry, so the ShownAtom created next is empty and drawAtom
    // builds every item afresh. Each re-add takes a fresh, higher rank.
    forgetAtom(id);
    ShownAtom& shown = shownAtoms[id];
    shown.rank = nextAtomRank++;
    QList<QGraphicsItem*> made;
    drawAtom({id, symbol, position, overrides, implicitHydrogens, valenceProblem}, shown, made);
}

void DrawingCanvas::drawAtom(const AtomDrawing& atom, ShownAtom& shown, QList<QGraphicsItem*>& made)
{
    // makeElementText and setElementText both take the symbol, so a new or changed symbol restyles
    // the label and, through drawSubLabels, every sub-label too.
    const bool restyle = !shown.label || shown.drawing.symbol != atom.symbol;
    if (!shown.label) {
        shown.label = makeElementText(atom.symbol, atom.symbol, atomLabelFont());
        shown.label->setZValue(kMainLabelZ);
        scene()->addItem(shown.label);
        made.append(shown.label);
    } else if (restyle) {
        setElementText(*shown.label, atom.symbol, atom.symbol);
    }
    const QSizeF size = shown.label->boundingRect().size();
    // The label is centred on the atom: a 20 × 16 label at (100, 50) gets its top-left corner at
    // (90, 42).
    const QRectF labelRect(atom.position - QPointF(size.width() / 2.0, size.height() / 2.0), size);
    setExactPos(*shown.label, labelRect.topLeft());

    drawSubLabels(atom, labelRect, restyle, made);

    // labelTrimAt and atomAtPosition read these records when bonds are drawn later.
    atomLabelRects.insert(atom.id, labelRect);
    recordAtomPosition(atom.id, atom.position);
    atomLabelTexts.insert(atom.id, atom.symbol);

    // There are three cases. With no problem, any ring is removed. A ring already present is
    // moved. Otherwise a new ring is made.
    if (!atom.valenceProblem) {
        discardItem(shown.valenceRing);
        shown.valenceRing = nullptr;
    } else if (shown.valenceRing) {
        moveValenceProblemRing(*shown.valenceRing, atom.position);
    } else {
        shown.valenceRing = addValenceProblemRing(*scene(), atom.position);
        made.append(shown.valenceRing);
    }
    // Stored last, so that the next call compares against what is now on screen.
    shown.drawing = atom;
}

void DrawingCanvas::drawSubLabels(const AtomDrawing& atom, const QRectF& labelRect, bool restyle,
                                  QList<QGraphicsItem*>& made)
{
    // Static, so these metrics are measured on the first call and then reused for every atom.
    static const QFontMetricsF labelMetrics(atomLabelFont());
    static const QFontMetricsF subLabelMetrics(subLabelFont());
    const qreal baseline = labelRect.top() + labelMetrics.ascent();
    const qreal capHeight = labelMetrics.capHeight();
    // Example: label top 0, ascent 12, cap height 10 and sub-label ascent 8 give baseline 12, a
    // raised top of 12 − 4.5 − 8 = −0.5 and a lowered top of 12 + 2.5 − 8 = 6.5.
    const qreal raisedTop = baseline + kRaisedBaseline * capHeight - subLabelMetrics.ascent();
    const qreal loweredTop = baseline + kLoweredBaseline * capHeight - subLabelMetrics.ascent();

    SubLabels& subLabels = atomSubLabels[atom.id];
    // Shows one sub-label, reusing the item already in its slot; null when absent.
    const auto drawSubLabel = [&](SubLabelKind kind, const std::optional<QString>& text) {
        // Each kind owns one slot of the atom's array, so the items survive between calls and are
        // reused in place.
        QGraphicsSimpleTextItem*& item = subLabels[static_cast<std::size_t>(kind)];
        if (!text) {
            discardItem(item);
            item = nullptr;
        } else if (!item) {
            item = makeElementText(*text, atom.symbol, subLabelFont());
            item->setZValue(kMainLabelZ);
            item->setData(SubLabelTag, true);
            item->setData(SubLabelKindTag, static_cast<int>(kind));
            scene()->addItem(item);
            made.append(item);
        } else if (restyle || item->text() != *text) {
            setElementText(*item, *text, atom.symbol);
        }
        return item;
    };
    // This maps an optional value through a formatter, so an absent override yields no text and
    // removes the sub-label.
    const auto textOf = [](const auto& value, const auto& format) {
        return value ? std::optional<QString>(format(*value)) : std::nullopt;
    };
    const core::AtomPropertyOverrides& overrides = atom.overrides;

    const auto isotopeNumber = [](std::uint32_t massNumber) { return QString::number(massNumber); };
    if (QGraphicsSimpleTextItem* isotope =
            drawSubLabel(SubLabelKind::Isotope, textOf(overrides.isotope, isotopeNumber))) {
        // The isotope sits left of the symbol, with its right edge kSubLabelGap away from the
        // label.
        setExactPos(*isotope,
                    QPointF(labelRect.left() - isotope->boundingRect().width() - kSubLabelGap, raisedTop));
    }

    // Hydrogens, radical and charge follow each other to the right of the symbol.
    qreal penX = labelRect.right() + kSubLabelGap;
    // An absent sub-label leaves penX where it is. Example: label right 110 puts the hydrogens at
    // 111; with a width of 12, the radical then starts at 124.
    const auto placeRight = [&](QGraphicsSimpleTextItem* item, qreal top) {
        if (item) {
            setExactPos(*item, QPointF(penX, top));
            penX += item->boundingRect().width() + kSubLabelGap;
        }
    };
    const auto hydrogenText = [](int count) { return QStringLiteral("H") + QString::number(count); };
    placeRight(drawSubLabel(SubLabelKind::ImplicitHydrogens, textOf(atom.implicitHydrogens, hydrogenText)),
               loweredTop);
    placeRight(drawSubLabel(SubLabelKind::Radical, textOf(overrides.radicalElectrons, radicalText)), raisedTop);
    const auto chargeLabel = [](std::int32_t charge) { return chargeText(charge); };
    placeRight(drawSubLabel(SubLabelKind::Charge, textOf(overrides.charge, chargeLabel)), raisedTop);
}

void DrawingCanvas::addBond(core::BondId id, const QPointF& begin, const QPointF& end, core::BondType type)
{
    forgetBond(id);
    ShownBond& shown = shownBonds[id];
    shown.rank = nextBondRank++;
    QList<QGraphicsItem*> made;
    drawBond({id, begin, end, type}, shown, made);
}

void DrawingCanvas::drawBond(const BondDrawing& bond, ShownBond& shown, QList<QGraphicsItem*>& made)
{
    // Endpoints are recorded before the early return, so atomAtPosition-based lookups and later
    // updates see the current ends.
    bondEndpoints.insert(bond.id, {bond.begin, bond.end});
    const BondHalfWidths halfWidths = bondHalfWidths(bond.type);
    const QPointF direction = unitVector(bond.begin, bond.end);
    // At the end, the bond runs back towards begin, so the trim there looks along the reversed
    // direction.
    const LabelTrim trimAtEnd = labelTrimAt(bond.end, -direction, halfWidths.atEnd);
    const LabelTrim trimAtBegin = labelTrimAt(bond.begin, direction, halfWidths.atBegin);
    const QLineF segment = trimBondSegment(bond.begin, bond.end, trimAtBegin, trimAtEnd);
    // An equal trimmed line and type means the pieces on screen are already right. The drawing is
    // still replaced, so the stored ends stay current.
    const bool unchanged = shown.segment && shown.drawing.type == bond.type && sameLine(*shown.segment, segment);
    shown.drawing = bond;
    if (unchanged) {
        return;
    }
    shown.segment = segment;

    const QList<BondPiece> pieces = bondPieces(segment, bond.type);
    // Items are matched to the new pieces pairwise; only when every item fits its piece's kind are
    // they moved instead of replaced.
    const bool sameKinds =
        pieces.size() == shown.pieces.size() &&
        std::equal(pieces.cbegin(), pieces.cend(), shown.pieces.cbegin(),
                   [](const BondPiece& piece, const QGraphicsItem* item) { return fitsBondPiece(*item, piece); });
    if (sameKinds) {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            moveBondPiece(*shown.pieces[i], pieces[i]);
        }
        return;
    }
    // The old pieces are discarded and new ones are appended in piece order, so shown.pieces keeps
    // the order that bondPieces gives.
    discardItems(shown.pieces);
    shown.pieces.clear();
    for (const BondPiece& piece : pieces) {
        shown.pieces.append(addBondPiece(*scene(), piece));
        made.append(shown.pieces.last());
    }
}

void DrawingCanvas::forgetAtom(core::AtomId id)
{
    const auto shown = shownAtoms.constFind(id);
    if (shown == shownAtoms.constEnd()) {
        return;
    }
    discardItem(shown->label);
    discardItem(shown->valenceRing);
    shownAtoms.erase(shown);
    discardItems(atomSubLabels.take(id));
    // Reads the old position before it is removed below; swapping these steps would leave the id
    // behind in atomsByCell.
    if (const auto cell = positionCell(atomPositions.value(id))) {
        atomsByCell.remove(*cell, id);
    }
    atomPositions.remove(id);
    atomLabelTexts.remove(id);
    atomLabelRects.remove(id);
}

void DrawingCanvas::forgetBond(core::BondId id)
{
    const auto shown = shownBonds.constFind(id);
    if (shown == shownBonds.constEnd()) {
        return;
    }
    discardItems(shown->pieces);
    shownBonds.erase(shown);
    bondEndpoints.remove(id);
}

void DrawingCanvas::recordAtomPosition(core::AtomId id, const QPointF& position)
{
    // When samePoint reports the same place, nothing changes. Otherwise the id leaves its old cell
    // before joining the new one, so each atom is listed in at most one cell.
    if (const auto previous = atomPositions.constFind(id); previous != atomPositions.constEnd()) {
        if (samePoint(*previous, position)) {
            return;
        }
        if (const auto cell = positionCell(*previous)) {
            atomsByCell.remove(*cell, id);
        }
    }
    atomPositions.insert(id, position);
    if (const auto cell = positionCell(position)) {
        atomsByCell.insert(*cell, id);
    }
}

LabelTrim DrawingCanvas::labelTrimAt(const QPointF& position, const QPointF& direction, qreal halfWidth) const
{
    const std::optional<core::AtomId> atom = atomAtPosition(position);
    if (!atom) {
        return {};
    }
    // Without a recorded atom or label at this end, the default LabelTrim applies.
    const auto rect = atomLabelRects.constFind(*atom);
    if (rect == atomLabelRects.constEnd()) {
        return {};
    }
    const QPointF centre = atomPositions.value(*atom);
    // The label rectangle is moved into coordinates centred on the atom, the frame that the exit
    // distances are measured in.
    const QRectF relative = rect->translated(-centre);
    // A wide bond must clear the label along both of its edges too.
    const std::array<qreal, 3> offsets{0.0, halfWidth, -halfWidth};
    // A zero or negative half-width tests only the centre line. Otherwise the centre line and both
    // edges are tested, and the largest exit wins.
    const std::size_t offsetCount = halfWidth > 0.0 ? offsets.size() : 1;
    LabelTrim trim;
    for (std::size_t i = 0; i < offsetCount; ++i) {
        trim.symbol = std::max(trim.symbol, labelExitDistance(relative, direction, offsets[i]));
    }
    // The bond stays clear of the charge, isotope, hydrogens and radical as well.
    trim.whole = trim.symbol;
    // whole starts from the symbol trim and grows to clear every present sub-label, so it is never
    // less than symbol.
    for (const QGraphicsSimpleTextItem* subLabel : atomSubLabels.value(*atom)) {
        if (!subLabel) {
            continue;
        }
        const QRectF piece = subLabel->boundingRect().translated(subLabel->pos() - centre);
        for (std::size_t i = 0; i < offsetCount; ++i) {
            trim.whole = std::max(trim.whole, labelPieceClearance(piece, direction, offsets[i]));
        }
    }
    return trim;
}

std::optional<core::AtomId> DrawingCanvas::atomAtPosition(const QPointF& position) const
{
    std::optional<core::AtomId> found;
    const auto consider = [&](core::AtomId id, const QPointF& atomPosition) {
        // When several atoms sit at the same point, the lowest id wins, so the result does not
        // depend on hash order.
        if (atomPosition == position && (!found || id < *found)) {
            found = id;
        }
    };
    const std::optional<QPoint> cell = positionCell(position);
    if (!cell) {
        // Without a cell for this position, every atom is scanned.
        for (auto it = atomPositions.constBegin(); it != atomPositions.constEnd(); ++it) {
            consider(it.key(), it.value());
        }
        return found;
    }
    // Points equal under the fuzzy comparison lie in the same or a neighbouring cell.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint neighbour = *cell + QPoint(dx, dy);
            for (auto it = atomsByCell.constFind(neighbour); it != atomsByCell.constEnd() && it.key() == neighbour;
                 ++it) {
                consider(it.value(), atomPositions.value(it.value()));
            }
        }
    }
    return found;
}

void DrawingCanvas::clearScene()
{
    // Tool items and the selection are dropped before scene()->clear() deletes every item, so no
    // record is left holding a deleted ring or preview.
    const bool hadSelection = resetToolsForRebuild();
    scene()->clear();

    atomPositions.clear();
    atomLabelTexts.clear();
    atomLabelRects.clear();
    atomSubLabels.clear();
    bondEndpoints.clear();
    atomsByCell.clear();
    shownAtoms.clear();
    shownBonds.clear();
    // Ranks restart, so the first atom and the first bond added afterwards take rank 0 again.
    nextAtomRank = 0;
    nextBondRank = 0;
    labelChangeCells.clear();
    allLabelsChanged = false;

    // Signals go out only after every record is empty, so a listener that rebuilds the drawing
    // from inside them starts from a clean state.
    reportRebuild(hadSelection);
}

bool DrawingCanvas::resetToolsForRebuild()
{
    clearGhostPreview();
    clearRelabelTarget();

    discardItems(selectionRings);
    selectionRings.clear();
    const bool hadSelection = !selection.isEmpty();
    selection.clear();
    // Only a gesture that works on the selection is cut short; other gestures survive the rebuild.
    if (gesture::worksOnSelection(currentGesture)) {
        resetGesture();
    }
    lastCtrlToggle.reset();
    return hadSelection;
}

void DrawingCanvas::reportRebuild(bool hadSelection)
{
    if (hoveredAtom) {
        hoveredAtom.reset();
        emit atomHoverLeft();
    }
    if (hadSelection) {
        emit selectionChanged();
    }
}

void DrawingCanvas::setActiveElement(const QString& symbol)
{
    activeElement = symbol;
}

void DrawingCanvas::setActiveBondType(std::optional<core::BondType> type)
{
    activeBondType = type;
}

void DrawingCanvas::setRingTemplateMode(bool enabled)
{
    ringTemplateMode = enabled;
}

void DrawingCanvas::setGhostPreview(core::AtomId atom, const QList<QPointF>& candidates, const QString& element)
{
    ghostAtom = atom;
    ghostCandidates = candidates;
    ghostElement = element;
    // Each new preview starts at the first candidate position.
    ghostIndex = 0;
    refreshGhostPreview();
}

void DrawingCanvas::clearGhostPreview()
{
    ghostAtom.reset();
    ghostCandidates.clear();
    ghostElement.clear();
    ghostIndex = 0;
    refreshGhostPreview();
}

void DrawingCanvas::zoomIn()
{
    zoomBy(kZoomStep);
}

void DrawingCanvas::zoomOut()
{
    zoomBy(kZoomStepInverse);
}

void DrawingCanvas::zoomBy(double factor)
{
    // Example: at 7.5, zoomIn clamps 8.625 to 8 and scales by 8 / 7.5 ≈ 1.067. At 8, the step is 1
    // and nothing changes.
    const double updated = std::clamp(zoomFactor * factor, kMinimumZoom, kMaximumZoom);
    const double step = updated / zoomFactor;
    zoomFactor = updated;
    scale(step, step);
}

QRectF DrawingCanvas::visibleSceneRect() const
{
    return mapToScene(viewport()->rect()).boundingRect();
}

QRectF DrawingCanvas::placementRect() const
{
    // This gives (−1960, −1960) with both sides 3920, so placed content stays kPlacementInset
    // inside the scene edge.
    return kSceneRect.adjusted(kPlacementInset, kPlacementInset, -kPlacementInset, -kPlacementInset);
}

double DrawingCanvas::atomMargin() const
{
    return kAtomMargin;
}

void DrawingCanvas::revealRect(const QRectF& rect)
{
    // The rectangle grows by kRevealMargin on each side. The view scrolls only when the result
    // neither fits in the view nor covers it on some axis, so a view already showing it does not
    // move.
    const QRectF wanted = rect.adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin, kRevealMargin);
    const QRectF visible = visibleSceneRect();
    const bool horizontalFits = spanNeedsNoScroll(wanted.left(), wanted.right(), visible.left(), visible.right());
    const bool verticalFits = spanNeedsNoScroll(wanted.top(), wanted.bottom(), visible.top(), visible.bottom());
    if (!horizontalFits || !verticalFits) {
        ensureVisible(wanted, 0, 0);
    }
}

void DrawingCanvas::showEvent(QShowEvent* event)
{
    // Shown again (its tab chosen), the view keeps the part of the drawing it showed.
    // Anchored under the mouse, the base class would centre it on the last pointer
    // position whenever it believes the pointer is over the view, and a popup that
    // held the pointer (the property popover) leaves that belief stale: the drawing
    // jumped out of sight.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    QGraphicsView::showEvent(event);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

void DrawingCanvas::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (!hasFocus()) {
        return;
    }
    painter->save();
    // Drawing in viewport pixels keeps the frame the same width at every zoom. The one-pixel inset
    // keeps the 2-pixel pen inside the viewport's edge.
    painter->resetTransform();
    painter->setPen(canvasPen(accentColorFor(QColor(QStringLiteral("#FFFFFF"))), kFocusFrameWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    painter->restore();
}

}  // namespace ui_qt

#include "ui_qt/drawing_canvas.h"

#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "ui_qt/canvas_geometry.h"
#include "ui_qt/canvas_items.h"
#include "ui_qt/formula_runs.h"
#include "ui_qt/theme.h"

namespace ui_qt {
namespace {

const QRectF kSceneRect(-2000.0, -2000.0, 4000.0, 4000.0);
constexpr qreal kPlacementInset = 40.0;
constexpr double kAtomMargin = 26.0;
constexpr qreal kRevealMargin = 40.0;
constexpr int kRelabelCommitMs = 900;

constexpr double kZoomStep = 1.15;
constexpr double kZoomStepInverse = 0.8695652173913044;
constexpr double kMinimumZoom = 0.25;
constexpr double kMaximumZoom = 8.0;

constexpr qreal kSubLabelGap = 1.0;
constexpr qreal kRaisedBaseline = -0.45;  // of the symbol's cap height
constexpr qreal kLoweredBaseline = 0.25;  // of the symbol's cap height
constexpr qreal kFocusFrameWidth = 2.0;

// Whole-unit cell of a position, absent for positions too far out to index.
std::optional<QPoint> cellOf(const QPointF& position)
{
    constexpr qreal kIndexLimit = 1e9;
    if (!(std::abs(position.x()) < kIndexLimit && std::abs(position.y()) < kIndexLimit)) {
        return std::nullopt;
    }
    return QPoint(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
}

// True when a span lies within the visible span on one axis, or covers it.
bool spanNeedsNoScroll(qreal low, qreal high, qreal visibleLow, qreal visibleHigh)
{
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
    // The scene is rebuilt after every edit and hit tests read the recorded
    // positions, so an item index would cost more to keep than it saves.
    canvasScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(canvasScene);

    setRenderHint(QPainter::Antialiasing, true);
    // A rebuild touches the whole drawing; tracking each item's dirty rectangle
    // would cost more than repainting the viewport once.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(QColor(QStringLiteral("#FFFFFF")));
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setFocusPolicy(Qt::StrongFocus);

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
    QGraphicsSimpleTextItem* label = makeElementText(symbol, symbol, atomLabelFont());
    const QSizeF size = label->boundingRect().size();
    const QRectF labelRect(position - QPointF(size.width() / 2.0, size.height() / 2.0), size);
    label->setPos(labelRect.topLeft());
    label->setZValue(kMainLabelZ);
    scene()->addItem(label);

    addSubLabels(id, symbol, labelRect, overrides, implicitHydrogens);

    atomLabelRects.insert(id, labelRect);
    if (const auto previous = atomPositions.constFind(id); previous != atomPositions.constEnd()) {
        if (const auto cell = cellOf(*previous)) {
            atomsByCell.remove(*cell, id);
        }
    }
    atomPositions.insert(id, position);
    if (const auto cell = cellOf(position)) {
        atomsByCell.insert(*cell, id);
    }
    atomLabelTexts.insert(id, symbol);

    if (valenceProblem) {
        addValenceProblemRing(*scene(), position);
    }
}

void DrawingCanvas::addSubLabels(core::AtomId id, const QString& symbol, const QRectF& labelRect,
                                 const core::AtomPropertyOverrides& overrides,
                                 std::optional<int> implicitHydrogens)
{
    static const QFontMetricsF labelMetrics(atomLabelFont());
    static const QFontMetricsF subLabelMetrics(subLabelFont());
    const qreal baseline = labelRect.top() + labelMetrics.ascent();
    const qreal capHeight = labelMetrics.capHeight();
    const qreal raisedTop = baseline + kRaisedBaseline * capHeight - subLabelMetrics.ascent();
    const qreal loweredTop = baseline + kLoweredBaseline * capHeight - subLabelMetrics.ascent();

    SubLabels& subLabels = atomSubLabels[id];
    subLabels = {};
    const auto addSubLabel = [&](SubLabelKind kind, const QString& text) {
        QGraphicsSimpleTextItem* item = makeElementText(text, symbol, subLabelFont());
        item->setZValue(kMainLabelZ);
        item->setData(SubLabelTag, true);
        item->setData(SubLabelKindTag, static_cast<int>(kind));
        scene()->addItem(item);
        subLabels[static_cast<std::size_t>(kind)] = item;
        return item;
    };

    if (overrides.isotope) {
        QGraphicsSimpleTextItem* isotope = addSubLabel(SubLabelKind::Isotope, QString::number(*overrides.isotope));
        isotope->setPos(labelRect.left() - isotope->boundingRect().width() - kSubLabelGap, raisedTop);
    }

    // Hydrogens, radical and charge follow each other to the right of the symbol.
    qreal penX = labelRect.right() + kSubLabelGap;
    const auto placeRight = [&](QGraphicsSimpleTextItem* item, qreal top) {
        item->setPos(penX, top);
        penX += item->boundingRect().width() + kSubLabelGap;
    };
    if (implicitHydrogens) {
        placeRight(addSubLabel(SubLabelKind::ImplicitHydrogens,
                               QStringLiteral("H") + QString::number(*implicitHydrogens)),
                   loweredTop);
    }
    if (overrides.radicalElectrons) {
        placeRight(addSubLabel(SubLabelKind::Radical, radicalText(*overrides.radicalElectrons)), raisedTop);
    }
    if (overrides.charge) {
        placeRight(addSubLabel(SubLabelKind::Charge, chargeText(*overrides.charge)), raisedTop);
    }
}

void DrawingCanvas::addBond(core::BondId id, const QPointF& begin, const QPointF& end, core::BondType type)
{
    bondEndpoints.insert(id, {begin, end});
    const BondHalfWidths halfWidths = bondHalfWidths(type);
    const QPointF direction = unitVector(begin, end);
    const qreal trimAtEnd = labelTrimAt(end, -direction, halfWidths.atEnd);
    const qreal trimAtBegin = labelTrimAt(begin, direction, halfWidths.atBegin);
    addBondDrawing(*scene(), trimSegment(begin, end, trimAtBegin, trimAtEnd), type);
}

qreal DrawingCanvas::labelTrimAt(const QPointF& position, const QPointF& direction, qreal halfWidth) const
{
    const std::optional<core::AtomId> atom = atomAtPosition(position);
    if (!atom) {
        return 0.0;
    }
    const auto rect = atomLabelRects.constFind(*atom);
    if (rect == atomLabelRects.constEnd()) {
        return 0.0;
    }
    const QRectF relative = rect->translated(-atomPositions.value(*atom));
    const qreal centred = labelExitDistance(relative, direction, 0.0);
    if (halfWidth <= 0.0) {
        return centred;
    }
    // A wide bond must clear the label along both of its edges too.
    return std::max({centred, labelExitDistance(relative, direction, halfWidth),
                     labelExitDistance(relative, direction, -halfWidth)});
}

std::optional<core::AtomId> DrawingCanvas::atomAtPosition(const QPointF& position) const
{
    std::optional<core::AtomId> found;
    const auto consider = [&](core::AtomId id, const QPointF& atomPosition) {
        if (atomPosition == position && (!found || id < *found)) {
            found = id;
        }
    };
    const std::optional<QPoint> cell = cellOf(position);
    if (!cell) {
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
    clearGhostPreview();
    clearRelabelTarget();

    selectionRings.clear();
    const bool hadSelection = !selection.isEmpty();
    selection.clear();
    rubberBand = nullptr;
    rubberBandPending = false;
    rubberBandActive = false;
    moving = false;
    movedBeyondThreshold = false;
    ctrlToggleAtom.reset();

    scene()->clear();

    atomPositions.clear();
    atomLabelTexts.clear();
    atomLabelRects.clear();
    atomSubLabels.clear();
    bondEndpoints.clear();
    atomsByCell.clear();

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
    return kSceneRect.adjusted(kPlacementInset, kPlacementInset, -kPlacementInset, -kPlacementInset);
}

double DrawingCanvas::atomMargin() const
{
    return kAtomMargin;
}

void DrawingCanvas::revealRect(const QRectF& rect)
{
    const QRectF wanted = rect.adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin, kRevealMargin);
    const QRectF visible = visibleSceneRect();
    const bool horizontalFits = spanNeedsNoScroll(wanted.left(), wanted.right(), visible.left(), visible.right());
    const bool verticalFits = spanNeedsNoScroll(wanted.top(), wanted.bottom(), visible.top(), visible.bottom());
    if (!horizontalFits || !verticalFits) {
        ensureVisible(wanted, 0, 0);
    }
}

void DrawingCanvas::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (!hasFocus()) {
        return;
    }
    painter->save();
    painter->resetTransform();
    painter->setPen(canvasPen(accentColorFor(QColor(QStringLiteral("#FFFFFF"))), kFocusFrameWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    painter->restore();
}

}  // namespace ui_qt

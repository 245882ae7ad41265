// Pointer and wheel input of the canvas. Listeners often rebuild the scene
// synchronously inside a signal, so no handler keeps an item, iterator or looked-up
// position across an emit; gesture state is taken into locals and reset first.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsRectItem>
#include <QLineF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

#include "ui_qt/canvas_items.h"

namespace ui_qt {
namespace {

constexpr qreal kAtomHitRadius = 22.0;
constexpr qreal kBondHitDistance = 8.0;
constexpr qreal kDragThresholdPixels = 4.0;
constexpr double kWheelZoomBase = 1.15;
constexpr double kWheelStepAngle = 120.0;

qreal distance(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length();
}

// Distance from p to the segment a-b, measured to its nearest end beyond the ends.
qreal distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF along = b - a;
    const qreal lengthSquared = QPointF::dotProduct(along, along);
    if (lengthSquared <= 0.0) {
        return distance(p, a);
    }
    const qreal t = std::clamp(QPointF::dotProduct(p - a, along) / lengthSquared, 0.0, 1.0);
    return distance(p, a + t * along);
}

bool isCtrlHeld(const QInputEvent* event)
{
    return event->modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

std::optional<core::AtomId> DrawingCanvas::atomAt(const QPointF& point) const
{
    std::optional<core::AtomId> nearest;
    qreal nearestDistance = std::numeric_limits<qreal>::infinity();
    for (auto it = atomPositions.constBegin(); it != atomPositions.constEnd(); ++it) {
        const qreal d = distance(point, it.value());
        if (d > kAtomHitRadius) {
            continue;
        }
        if (d < nearestDistance || (d == nearestDistance && it.key() < *nearest)) {
            nearest = it.key();
            nearestDistance = d;
        }
    }
    return nearest;
}

std::optional<core::BondId> DrawingCanvas::bondAt(const QPointF& point) const
{
    std::optional<core::BondId> nearest;
    qreal nearestDistance = std::numeric_limits<qreal>::infinity();
    for (auto it = bondEndpoints.constBegin(); it != bondEndpoints.constEnd(); ++it) {
        const qreal d = distanceToSegment(point, it->first, it->second);
        if (d > kBondHitDistance) {
            continue;
        }
        if (d < nearestDistance || (d == nearestDistance && it.key() < *nearest)) {
            nearest = it.key();
            nearestDistance = d;
        }
    }
    return nearest;
}

QPointF DrawingCanvas::scenePoint(const QPointF& viewportPosition) const
{
    return viewportTransform().inverted().map(viewportPosition);
}

qreal DrawingCanvas::dragThreshold() const
{
    return kDragThresholdPixels / zoomFactor;
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = scenePoint(event->position());
    switch (event->button()) {
    case Qt::LeftButton:
        pressLeft(event, point);
        break;
    case Qt::RightButton:
        pressRight(event, point);
        break;
    case Qt::MiddleButton:
        startPan(event);
        break;
    default:
        break;
    }
    QGraphicsView::mousePressEvent(event);
}

void DrawingCanvas::pressLeft(QMouseEvent* event, const QPointF& point)
{
    if (spaceHeld) {
        startPan(event);
    } else if (isCtrlHeld(event)) {
        pressCtrlLeft(point);
    } else {
        resetGesture();
        ctrlToggleAtom.reset();
        if (ringTemplateMode) {
            pressRingTemplate(point);
        } else {
            pressPlainLeft(point);
        }
    }
}

void DrawingCanvas::pressCtrlLeft(const QPointF& point)
{
    resetGesture();
    pressedAtom.reset();
    ghostCommitArmed = false;
    commitRelabel();
    clearRelabelTarget();
    if (const std::optional<core::AtomId> atom = atomAt(point)) {
        toggleAtomSelected(*atom);
        return;
    }
    pressPoint = point;
    rubberBandPending = true;
    additiveRubberBand = true;
    pressSelection = selection;
    ctrlToggleAtom.reset();
}

void DrawingCanvas::pressRingTemplate(const QPointF& point)
{
    commitRelabel();
    clearRelabelTarget();
    clearSelection();
    pressedAtom.reset();
    ghostCommitArmed = false;
    pressPoint = point;
    ringPressPending = true;
    ringPressAtom = atomAt(point);
    ringPressBond = ringPressAtom ? std::nullopt : bondAt(point);
}

void DrawingCanvas::pressPlainLeft(const QPointF& point)
{
    const std::optional<QPointF> shownCandidate =
        ghostCandidates.isEmpty() ? std::nullopt : std::optional<QPointF>(ghostCandidates.at(ghostIndex));
    const bool wasVisible = (relabelTargetId || !selection.isEmpty()) && selectionVisible();
    commitRelabel();
    clearRelabelTarget();

    pressedAtom = atomAt(point);
    ghostCommitArmed = shownCandidate && !ghostCandidates.isEmpty() && ghostAtom && pressedAtom == ghostAtom;
    if (ghostCommitArmed) {
        ghostCommitPosition = *shownCandidate;
    }

    if (pressedAtom && selection.contains(*pressedAtom)) {
        moveAnchor = pressedAtom;
        pressedAtom.reset();
        ghostCommitArmed = false;
        pressPoint = point;
        selectionVisibleAtPress = wasVisible;
        moving = true;
        moveDelta = QPointF();
        return;
    }
    if (pressedAtom) {
        const core::AtomId atom = *pressedAtom;
        clearSelection();
        if (!activeElement.isEmpty() && !activeBondType) {
            pressedAtom.reset();
            ghostCommitArmed = false;
            const QString element = activeElement;
            emit atomRetypeRequested(atom, element);
        }
        return;
    }

    if (activeBondType) {
        if (const std::optional<core::BondId> bond = bondAt(point)) {
            pendingBondRetype = std::make_pair(*bond, *activeBondType);
        }
    }
    pressPoint = point;
    selectionVisibleAtPress = wasVisible;
    if (!selection.isEmpty() && selectionBoxContains(point)) {
        moving = true;
        moveDelta = QPointF();
    } else {
        clearSelection();
        rubberBandPending = true;
    }
}

void DrawingCanvas::pressRight(QMouseEvent* event, const QPointF& point)
{
    if (panning) {
        panning = false;
        panButton = Qt::NoButton;
        restoreCursor();
    }
    commitRelabel();
    if (const std::optional<core::AtomId> atom = atomAt(point)) {
        emit atomRightClicked(*atom, event->globalPosition().toPoint());
    }
}

void DrawingCanvas::startPan(QMouseEvent* event)
{
    resetGesture();
    pressedAtom.reset();
    ghostCommitArmed = false;
    commitRelabel();
    panning = true;
    panButton = event->button();
    lastPanPosition = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (panning) {
        const QPoint position = event->position().toPoint();
        QScrollBar* horizontal = horizontalScrollBar();
        QScrollBar* vertical = verticalScrollBar();
        horizontal->setValue(horizontal->value() + lastPanPosition.x() - position.x());
        vertical->setValue(vertical->value() + lastPanPosition.y() - position.y());
        lastPanPosition = position;
    } else {
        moveWithoutPan(scenePoint(event->position()));
    }
    QGraphicsView::mouseMoveEvent(event);
}

void DrawingCanvas::moveWithoutPan(const QPointF& point)
{
    if (rubberBandPending && distance(point, pressPoint) > dragThreshold()) {
        rubberBandPending = false;
        rubberBandActive = true;
        rubberBand = addRubberBand(*scene(), pressPoint);
    }
    if (rubberBandActive) {
        const QRectF band = QRectF(pressPoint, point).normalized();
        rubberBand->setRect(band);
        selectInRect(band);
    } else if (moving) {
        moveDelta = point - pressPoint;
        if (distance(point, pressPoint) > dragThreshold()) {
            movedBeyondThreshold = true;
        }
    } else if (!pressedAtom && !rubberBandPending && !ringPressPending) {
        updateHover(point);
    }
}

void DrawingCanvas::updateHover(const QPointF& point)
{
    if (atomAt(point) == hoveredAtom) {
        return;
    }
    if (hoveredAtom) {
        hoveredAtom.reset();
        emit atomHoverLeft();
    }
    hoveredAtom = atomAt(point);
    if (hoveredAtom) {
        const core::AtomId entered = *hoveredAtom;
        emit atomHoverEntered(entered);
    }
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (panning && event->button() == panButton) {
        panning = false;
        panButton = Qt::NoButton;
        restoreCursor();
    } else if (event->button() == Qt::LeftButton) {
        releaseLeft(scenePoint(event->position()));
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void DrawingCanvas::endLeftGesture()
{
    resetGesture();
    ghostCommitArmed = false;
    pressedAtom.reset();
}

void DrawingCanvas::releaseLeft(const QPointF& point)
{
    if (ringPressPending) {
        const std::optional<core::AtomId> atom = ringPressAtom;
        const std::optional<core::BondId> bond = ringPressBond;
        const QPointF at = pressPoint;
        endLeftGesture();
        if (atom) {
            emit ringTemplateOnAtomRequested(*atom);
        } else if (bond) {
            emit ringTemplateOnBondRequested(*bond);
        } else {
            emit ringTemplateRequested(at);
        }
    } else if (pressedAtom) {
        const core::AtomId begin = *pressedAtom;
        const bool commitGhost = ghostCommitArmed;
        const QPointF ghostPosition = ghostCommitPosition;
        endLeftGesture();
        const std::optional<core::AtomId> released = atomAt(point);
        if (!released) {
            emit bondDraggedToEmptySpace(begin, point);
        } else if (*released != begin) {
            emit bondDraggedToAtom(begin, *released);
        } else if (commitGhost) {
            emit ghostPreviewCommitted(begin, ghostPosition);
        } else {
            setRelabelTarget(begin);
        }
    } else if (rubberBandPending) {
        const auto retype = pendingBondRetype;
        const bool quiet = selectionVisibleAtPress || additiveRubberBand;
        const QPointF at = pressPoint;
        endLeftGesture();
        if (retype) {
            emit bondRetypeRequested(retype->first, retype->second);
        } else if (!quiet) {
            emit canvasClicked(at);
        }
    } else if (moving && !rubberBandActive) {
        releaseMove(point);
    } else {
        endLeftGesture();
    }
}

void DrawingCanvas::releaseMove(const QPointF& point)
{
    moveDelta = point - pressPoint;
    const QPointF delta = moveDelta;
    const bool wentBeyond = movedBeyondThreshold;
    const std::optional<core::AtomId> anchor = moveAnchor;
    const auto retype = pendingBondRetype;
    const bool quiet = selectionVisibleAtPress;
    const QPointF at = pressPoint;
    endLeftGesture();

    if (wentBeyond && std::hypot(delta.x(), delta.y()) > dragThreshold()) {
        emit selectionMoveCommitted(QList<core::AtomId>(selection.cbegin(), selection.cend()), delta);
    } else if (anchor) {
        setRelabelTarget(*anchor);
    } else {
        clearSelection();
        // Only a press that never left its threshold counts as a click as well.
        if (wentBeyond) {
            return;
        }
        if (retype) {
            emit bondRetypeRequested(retype->first, retype->second);
        } else if (!quiet) {
            emit canvasClicked(at);
        }
    }
}

void DrawingCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool leftWithoutSpace = event->button() == Qt::LeftButton && !spaceHeld;
    const QPointF point = scenePoint(event->position());
    if (leftWithoutSpace && isCtrlHeld(event)) {
        if (const std::optional<core::AtomId> atom = atomAt(point)) {
            // The first click of the pair toggled the atom; the double-click asks for
            // its whole component instead, so that toggle is taken back silently.
            if (ctrlToggleAtom == atom) {
                if (ctrlToggleAdded) {
                    selection.remove(*atom);
                } else {
                    selection.insert(*atom);
                }
                ctrlToggleAtom.reset();
            }
            emit componentSelectionRequested(*atom);
            QGraphicsView::mouseDoubleClickEvent(event);
            return;
        }
    }
    if (leftWithoutSpace && ringTemplateMode && !isCtrlHeld(event)) {
        event->accept();  // One click, one ring.
        return;
    }
    mousePressEvent(event);
}

void DrawingCanvas::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomBy(std::pow(kWheelZoomBase, dy / kWheelStepAngle));
    event->accept();
}

void DrawingCanvas::leaveEvent(QEvent* event)
{
    if (hoveredAtom) {
        hoveredAtom.reset();
        emit atomHoverLeft();
    }
    QGraphicsView::leaveEvent(event);
}

void DrawingCanvas::resetGesture()
{
    delete rubberBand;
    rubberBand = nullptr;
    rubberBandPending = false;
    rubberBandActive = false;
    moving = false;
    movedBeyondThreshold = false;
    selectionVisibleAtPress = false;
    pendingBondRetype.reset();
    ringPressPending = false;
    ringPressAtom.reset();
    ringPressBond.reset();
    moveAnchor.reset();
    additiveRubberBand = false;
    if (panning) {
        panning = false;
        panButton = Qt::NoButton;
        restoreCursor();
    }
}

void DrawingCanvas::restoreCursor()
{
    if (spaceHeld) {
        viewport()->setCursor(Qt::OpenHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

}  // namespace ui_qt

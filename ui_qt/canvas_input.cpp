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
#include <utility>
#include <variant>

#include "ui_qt/canvas_items.h"

namespace ui_qt {
namespace {

// A press counts as hitting an atom within 22 scene units of its centre, and as hitting a bond
// within 8 of its segment.
constexpr qreal kAtomHitRadius = 22.0;
constexpr qreal kBondHitDistance = 8.0;
// Measured in viewport pixels: dragThreshold divides it by zoomFactor, so it stays 4 screen pixels
// at any zoom.
constexpr qreal kDragThresholdPixels = 4.0;
// One wheel notch of 120 angle units zooms by 1.15. Two notches give 1.15² ≈ 1.32, and one notch
// the other way gives 1 / 1.15.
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
    // t is the projection of p onto the segment, clamped to [0, 1], so points beyond either end
    // measure to that end.
    const qreal t = std::clamp(QPointF::dotProduct(p - a, along) / lengthSquared, 0.0, 1.0);
    return distance(p, a + t * along);
}

bool isCtrlHeld(const QInputEvent* event)
{
    return event->modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

// Scans every entry of atomPositions. Ties in distance go to the smaller id, so the hit does not
// depend on iteration order. The equality case can only come up once nearest is set, because
// nearestDistance starts infinite and d is never above 22.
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

// Same nearest-within-range scan as atomAt, over each bond's stored endpoint pair.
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
    // Inverts the full viewport transform on each call, so the mapping tracks the current zoom and
    // scroll.
    return viewportTransform().inverted().map(viewportPosition);
}

qreal DrawingCanvas::dragThreshold() const
{
    return kDragThresholdPixels / zoomFactor;
}

// Every press still reaches QGraphicsView's own handler once the canvas has set up its gesture.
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

// With Space held, a left press pans; with Ctrl held, it toggles selection. Any other left press
// first drops any running gesture and the remembered Ctrl-click.
void DrawingCanvas::pressLeft(QMouseEvent* event, const QPointF& point)
{
    if (spaceHeld) {
        startPan(event);
    } else if (isCtrlHeld(event)) {
        pressCtrlLeft(point);
    } else {
        resetGesture();
        lastCtrlToggle.reset();
        if (ringTemplateMode) {
            pressRingTemplate(point);
        } else {
            pressPlainLeft(point);
        }
    }
}

// A Ctrl press on an atom only toggles that atom and leaves the gesture idle. On empty canvas it
// starts an additive press that carries a copy of the current selection, so that a band can add to
// it.
void DrawingCanvas::pressCtrlLeft(const QPointF& point)
{
    resetGesture();
    commitRelabel();
    clearRelabelTarget();
    if (const std::optional<core::AtomId> atom = atomAt(point)) {
        toggleAtomSelected(*atom);
        return;
    }
    currentGesture = gesture::EmptyPress{point, false, std::nullopt, true, selection};
    lastCtrlToggle.reset();
}

void DrawingCanvas::pressRingTemplate(const QPointF& point)
{
    commitRelabel();
    clearRelabelTarget();
    clearSelection();
    const std::optional<core::AtomId> atom = atomAt(point);
    // A bond is looked up only when no atom was hit, so a press near an atom at a bond's end
    // always goes to the atom.
    currentGesture = gesture::RingPress{point, atom, atom ? std::nullopt : bondAt(point)};
}

void DrawingCanvas::pressPlainLeft(const QPointF& point)
{
    // The ghost candidate is read before commitRelabel, because listeners of the commit may
    // rebuild the scene and empty ghostCandidates.
    const std::optional<QPointF> shownCandidate =
        ghostCandidates.isEmpty() ? std::nullopt : std::optional<QPointF>(ghostCandidates.at(ghostIndex));
    // Taken before the relabel target is cleared, since clearing it changes what this test would
    // report.
    const bool wasVisible = (relabelTargetId || !selection.isEmpty()) && selectionVisible();
    commitRelabel();
    clearRelabelTarget();

    // Listeners of the commit may have rebuilt the scene and dropped the ghost.
    if (const std::optional<core::AtomId> atom = atomAt(point)) {
        if (selection.contains(*atom)) {
            currentGesture = gesture::SelectionMove{point, atom, wasVisible, std::nullopt, false};
            return;
        }
        // The ghost counts only if it survived the commit and belongs to the atom under the press.
        const bool onGhost = shownCandidate && !ghostCandidates.isEmpty() && ghostAtom == atom;
        currentGesture = gesture::BondDrag{*atom, onGhost ? shownCandidate : std::nullopt};
        clearSelection();
        // With an element picked and no bond tool, a press on an atom retypes it at once. The
        // gesture is reset and the element is copied before the emit, because listeners may
        // rebuild the scene.
        if (!activeElement.isEmpty() && !activeBondType) {
            resetGesture();
            const QString element = activeElement;
            emit atomRetypeRequested(*atom, element);
        }
        return;
    }

    std::optional<std::pair<core::BondId, core::BondType>> bondRetype;
    if (activeBondType) {
        if (const std::optional<core::BondId> bond = bondAt(point)) {
            bondRetype = std::make_pair(*bond, *activeBondType);
        }
    }
    // A press inside the selection's box, off any atom, moves the selection without an anchor;
    // anywhere else it clears the selection and may become a click or a band.
    if (!selection.isEmpty() && selectionBoxContains(point)) {
        currentGesture = gesture::SelectionMove{point, std::nullopt, wasVisible, bondRetype, false};
    } else {
        clearSelection();
        currentGesture = gesture::EmptyPress{point, wasVisible, bondRetype, false, {}};
    }
}

void DrawingCanvas::pressRight(QMouseEvent* event, const QPointF& point)
{
    // A right press during a pan cancels the pan and restores the cursor.
    if (isPanning()) {
        resetGesture();
    }
    commitRelabel();
    if (const std::optional<core::AtomId> atom = atomAt(point)) {
        emit atomRightClicked(*atom, event->globalPosition().toPoint());
    }
}

void DrawingCanvas::startPan(QMouseEvent* event)
{
    resetGesture();
    commitRelabel();
    // The closed-hand cursor stays until resetGesture calls restoreCursor.
    currentGesture = gesture::Pan{event->button(), event->position().toPoint()};
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (auto* pan = std::get_if<gesture::Pan>(&currentGesture)) {
        const QPoint position = event->position().toPoint();
        // The step is the old position minus the new one. Moving the pointer 10 pixels right
        // lowers the horizontal scroll value by 10, so the content follows the pointer.
        const QPoint step = std::exchange(pan->lastPosition, position) - position;
        QScrollBar* horizontal = horizontalScrollBar();
        QScrollBar* vertical = verticalScrollBar();
        horizontal->setValue(horizontal->value() + step.x());
        vertical->setValue(vertical->value() + step.y());
    } else {
        moveWithoutPan(scenePoint(event->position()));
    }
    QGraphicsView::mouseMoveEvent(event);
}

void DrawingCanvas::moveWithoutPan(const QPointF& point)
{
    if (const auto* press = std::get_if<gesture::EmptyPress>(&currentGesture)) {
        // Within the threshold, the press stays a click candidate.
        if (distance(point, press->pressPoint) <= dragThreshold()) {
            return;
        }
        // Once past the threshold, the press becomes a band. Control falls through to the next
        // test, so the band gets its first rectangle on this same move.
        gesture::RubberBand band{press->pressPoint, press->additive, press->pressSelection, nullptr};
        band.item.reset(addRubberBand(*scene(), band.pressPoint));
        currentGesture = std::move(band);
    }
    if (auto* band = std::get_if<gesture::RubberBand>(&currentGesture)) {
        const QRectF rect = QRectF(band->pressPoint, point).normalized();
        band->item->setRect(rect);
        // A plain band passes an empty base, so the selection becomes exactly the atoms in the
        // rectangle. An additive band passes the selection held at the press.
        selectInRect(rect, band->additive ? band->pressSelection : QSet<core::AtomId>());
    } else if (auto* move = std::get_if<gesture::SelectionMove>(&currentGesture)) {
        if (distance(point, move->pressPoint) > dragThreshold()) {
            // The flag latches: moving back inside the threshold does not clear it.
            move->movedBeyondThreshold = true;
        }
    } else if (std::holds_alternative<gesture::Idle>(currentGesture)) {
        updateHover(point);
    }
}

void DrawingCanvas::updateHover(const QPointF& point)
{
    // No change of hovered atom means no signals.
    if (atomAt(point) == hoveredAtom) {
        return;
    }
    // Leave is emitted before enter, so moving straight from one atom to another signals leave and
    // then enter.
    if (hoveredAtom) {
        hoveredAtom.reset();
        emit atomHoverLeft();
    }
    // The atom is looked up again after the emit, because a listener may have rebuilt the scene.
    hoveredAtom = atomAt(point);
    if (hoveredAtom) {
        const core::AtomId entered = *hoveredAtom;
        emit atomHoverEntered(entered);
    }
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const auto* pan = std::get_if<gesture::Pan>(&currentGesture);
    // Only the button that started the pan ends it. A left release during a pan by another button
    // still goes through releaseLeft, which ends the pan in its last branch.
    if (pan && pan->button == event->button()) {
        resetGesture();
    } else if (event->button() == Qt::LeftButton) {
        releaseLeft(scenePoint(event->position()));
    }
    QGraphicsView::mouseReleaseEvent(event);
}

// Each branch copies what it needs and ends the gesture before any signal leaves.
void DrawingCanvas::releaseLeft(const QPointF& point)
{
    if (const auto* ring = std::get_if<gesture::RingPress>(&currentGesture)) {
        const gesture::RingPress pressed = *ring;
        resetGesture();
        if (pressed.atom) {
            emit ringTemplateOnAtomRequested(*pressed.atom);
        } else if (pressed.bond) {
            emit ringTemplateOnBondRequested(*pressed.bond);
        } else {
            emit ringTemplateRequested(pressed.pressPoint);
        }
    } else if (const auto* drag = std::get_if<gesture::BondDrag>(&currentGesture)) {
        const gesture::BondDrag dragged = *drag;
        resetGesture();
        // The atom under the release is looked up only after the reset, so a rebuild during
        // earlier signals cannot leave a stale position behind.
        const std::optional<core::AtomId> released = atomAt(point);
        if (!released) {
            emit bondDraggedToEmptySpace(dragged.from, point);
        } else if (*released != dragged.from) {
            emit bondDraggedToAtom(dragged.from, *released);
        } else if (dragged.ghostCommit) {
            emit ghostPreviewCommitted(dragged.from, *dragged.ghostCommit);
        } else {
            setRelabelTarget(dragged.from);
        }
    } else if (const auto* press = std::get_if<gesture::EmptyPress>(&currentGesture)) {
        const gesture::EmptyPress pressed = *press;
        resetGesture();
        // This branch is reached only by a press that never passed the threshold, because a press
        // that does becomes a band. A bond retype takes priority; a plain click is reported only
        // when the press had nothing visible to clear and Ctrl was not held.
        if (pressed.bondRetype) {
            emit bondRetypeRequested(pressed.bondRetype->first, pressed.bondRetype->second);
        } else if (!pressed.selectionVisibleAtPress && !pressed.additive) {
            emit canvasClicked(pressed.pressPoint);
        }
    } else if (const auto* move = std::get_if<gesture::SelectionMove>(&currentGesture)) {
        const gesture::SelectionMove moved = *move;
        resetGesture();
        releaseMove(moved, point);
    } else {
        // A rubber band selected while it was dragged; a pan by another button ends too.
        resetGesture();
    }
}

void DrawingCanvas::releaseMove(const gesture::SelectionMove& move, const QPointF& point)
{
    const QPointF delta = point - move.pressPoint;
    // Both the latched flag and the final distance must pass the threshold, so dragging out and
    // back moves nothing. Example: press (0,0) and release (10,0) at zoom 1 give a delta of length
    // 10 > 4, which commits a move of (10,0) for the whole selection.
    if (move.movedBeyondThreshold && std::hypot(delta.x(), delta.y()) > dragThreshold()) {
        emit selectionMoveCommitted(QList<core::AtomId>(selection.cbegin(), selection.cend()), delta);
    } else if (move.anchor) {
        setRelabelTarget(*move.anchor);
    } else {
        clearSelection();
        // Only a press that never left its threshold counts as a click as well.
        if (move.movedBeyondThreshold) {
            return;
        }
        if (move.bondRetype) {
            emit bondRetypeRequested(move.bondRetype->first, move.bondRetype->second);
        } else if (!move.selectionVisibleAtPress) {
            emit canvasClicked(move.pressPoint);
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
            if (lastCtrlToggle && lastCtrlToggle->atom == *atom) {
                if (lastCtrlToggle->added) {
                    // The toggle is taken back directly on the selection, so no toggle signal
                    // fires for it.
                    selection.remove(*atom);
                } else {
                    selection.insert(*atom);
                }
                lastCtrlToggle.reset();
            }
            emit componentSelectionRequested(*atom);
            QGraphicsView::mouseDoubleClickEvent(event);
            return;
        }
    }
    // In ring-template mode the second click of a double-click is swallowed, so a double-click
    // places only one ring.
    if (leftWithoutSpace && ringTemplateMode && !isCtrlHeld(event)) {
        event->accept();  // One click, one ring.
        return;
    }
    // Any other double-click is handled as a fresh press, so gestures start from it exactly as
    // from a single press.
    mousePressEvent(event);
}

void DrawingCanvas::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // A purely horizontal wheel gives dy 0 and goes to the view's default handling, which scrolls.
    if (dy == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Example: dy = -120 gives 1.15^-1 ≈ 0.87, zooming out by one notch.
    zoomBy(std::pow(kWheelZoomBase, dy / kWheelStepAngle));
    event->accept();
}

void DrawingCanvas::leaveEvent(QEvent* event)
{
    // Hover is cleared when the pointer leaves the view, so a listener is never left showing a
    // hovered atom.
    if (hoveredAtom) {
        hoveredAtom.reset();
        emit atomHoverLeft();
    }
    QGraphicsView::leaveEvent(event);
}

bool DrawingCanvas::isPanning() const
{
    return std::holds_alternative<gesture::Pan>(currentGesture);
}

// The one way back to Idle: a rubber band takes its item along, a pan its cursor.
void DrawingCanvas::resetGesture()
{
    // Checked before the overwrite. Assigning Idle destroys the RubberBand's item through its
    // unique_ptr, and a QGraphicsItem removes itself from its scene when destroyed.
    const bool wasPanning = isPanning();
    currentGesture = gesture::Idle{};
    if (wasPanning) {
        restoreCursor();
    }
}

void DrawingCanvas::restoreCursor()
{
    // While Space is held, the open hand shows that a left press would pan.
    if (spaceHeld) {
        viewport()->setCursor(Qt::OpenHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

}  // namespace ui_qt

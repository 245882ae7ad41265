// Keys and focus of the canvas: Space for panning, Tab through the ghost
// candidates, Escape, and typing an element symbol onto the relabel target.
#include "ui_qt/drawing_canvas.h"

#include <QKeyEvent>
#include <QTimer>

namespace ui_qt {

void DrawingCanvas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            spaceHeld = true;
            if (!isPanning()) {
                viewport()->setCursor(Qt::OpenHandCursor);
            }
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab) {
        if (!ghostCandidates.isEmpty()) {
            ghostIndex = (ghostIndex + 1) % ghostCandidates.size();
            refreshGhostPreview();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && !selection.isEmpty()) {
        clearSelection();
        event->accept();
        return;
    }
    if (relabelTargetId && handleRelabelKey(event)) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

bool DrawingCanvas::handleRelabelKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        relabelTimer->stop();
        typedSymbol.clear();
        updateRelabelPreview(QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitRelabel();
        return true;
    case Qt::Key_Backspace:
        if (!typedSymbol.isEmpty()) {
            typedSymbol.chop(1);
            relabelTimer->start();
            updateRelabelPreview(typedSymbol);
        }
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.front().isLetter()) {
        typeRelabelLetter(text.front());
        return true;
    }
    return false;
}

void DrawingCanvas::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld = false;
        if (!isPanning()) {
            viewport()->unsetCursor();
        }
    }
    QGraphicsView::keyReleaseEvent(event);
}

void DrawingCanvas::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    viewport()->update();  // the focus frame is drawn over the viewport
}

void DrawingCanvas::focusOutEvent(QFocusEvent* event)
{
    forgetPanning();
    QGraphicsView::focusOutEvent(event);
    viewport()->update();
}

void DrawingCanvas::hideEvent(QHideEvent* event)
{
    forgetPanning();
    QGraphicsView::hideEvent(event);
}

void DrawingCanvas::forgetPanning()
{
    // Without focus or visibility the Space release and the button release may
    // never arrive.
    spaceHeld = false;
    if (isPanning()) {
        resetGesture();
    }
    viewport()->unsetCursor();
}

bool DrawingCanvas::focusNextPrevChild(bool next)
{
    // Tab cycles the ghost candidates; focus never leaves the canvas forwards.
    if (next) {
        return false;
    }
    return QGraphicsView::focusNextPrevChild(next);
}

}  // namespace ui_qt

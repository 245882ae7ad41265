/*
 * A gtest fixture that owns a DrawingCanvas, sized to 800 by 600, shown and centred on the scene
 * origin before each test. Every mouse helper takes a scene point, maps it to a view point with
 * mapFromScene and sends a QMouseEvent to the viewport. Click, drag and doubleClick are built from
 * press, move and release, and keys go through QTest to the canvas itself. The query helpers scan
 * every item of the canvas's scene.
 */
#pragma once

// A shown canvas with helpers that drive it the way a user does: mouse events go
// to the viewport at the view positions of scene points.

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui_qt/drawing_canvas.h"

namespace test_support {

class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture()
    {
        // Showing and centring the canvas puts scene points near the origin inside the visible
        // viewport, so their mapped view points fall on it.
        canvas.resize(800, 600);
        canvas.show();
        canvas.centerOn(0.0, 0.0);
    }

    void addAtom(core::AtomId id, const QString& symbol, const QPointF& position,
                 const core::AtomPropertyOverrides& overrides = {}, std::optional<int> hydrogens = std::nullopt)
    {
        canvas.addAtom(id, symbol, position, overrides, hydrogens, false);
    }

    // mapFromScene rounds to whole pixels, so an event can land up to half a pixel from the scene
    // point; seenAt gives the point actually hit.
    QPoint viewPoint(const QPointF& scenePoint) const { return canvas.mapFromScene(scenePoint); }

    // The scene point the canvas sees for an event sent at `scenePoint`.
    QPointF seenAt(const QPointF& scenePoint) const { return canvas.mapToScene(viewPoint(scenePoint)); }

    void send(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        const QPointF local = viewPoint(scenePoint);
        // QMouseEvent carries both positions; the global one is the viewport-local point mapped
        // through the viewport.
        const QPointF global = canvas.viewport()->mapToGlobal(local);
        QMouseEvent event(type, local, global, button, buttons, modifiers);
        // sendEvent delivers at once, so the canvas has handled the event when send returns.
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    void press(const QPointF& at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // While a button is pressed, the buttons held include that button.
        send(QEvent::MouseButtonPress, at, button, button, modifiers);
    }

    void release(const QPointF& at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // After a release the button is up, so no buttons are reported held.
        send(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
    }

    void moveTo(const QPointF& at, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        // A move has no causing button; buttons says which are held, and the LeftButton default
        // makes it a drag move.
        send(QEvent::MouseMove, at, Qt::NoButton, buttons, modifiers);
    }

    void hoverTo(const QPointF& at) { moveTo(at, Qt::NoButton); }

    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        press(at, modifiers);
        release(at, modifiers);
    }

    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        // One move to the midpoint comes before the end point, e.g. (0,0) to (100,0) passes
        // (50,0).
        moveTo((from + to) / 2.0, Qt::LeftButton, modifiers);
        moveTo(to, Qt::LeftButton, modifiers);
        release(to, modifiers);
    }

    // A double-click as the platform delivers it: press, release, double-click, release.
    void doubleClick(const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        click(at, modifiers);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        release(at, modifiers);
    }

    void type(const QString& text)
    {
        for (const QChar letter : text) {
            // keyClick takes a char here, so each letter is converted to Latin-1 first.
            QTest::keyClick(&canvas, letter.toLatin1());
        }
    }

    void key(Qt::Key pressed) { QTest::keyClick(&canvas, pressed); }

    // Every text item of the scene showing `text`.
    QList<QGraphicsSimpleTextItem*> textItems(const QString& text) const
    {
        QList<QGraphicsSimpleTextItem*> found;
        for (QGraphicsItem* item : canvas.scene()->items()) {
            // qgraphicsitem_cast matches by the item's type value, so other kinds of item come
            // back null and are skipped.
            auto* textItem = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
            if (textItem && textItem->text() == text) {
                found.append(textItem);
            }
        }
        return found;
    }

    // Items of the scene of type T (a QGraphicsItem subclass) outside any group.
    template <typename T>
    QList<T*> topLevelItems() const
    {
        QList<T*> found;
        for (QGraphicsItem* item : canvas.scene()->items()) {
            auto* typed = qgraphicsitem_cast<T*>(item);
            // Items inside a group are left out.
            if (typed && !item->group()) {
                found.append(typed);
            }
        }
        return found;
    }

    ui_qt::DrawingCanvas canvas;
};

}  // namespace test_support

// The life of one pointer gesture on the canvas.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsRectItem>
#include <QStringList>

#include <functional>

#include "tests/ui_qt/canvas_test_support.h"

namespace {

using test_support::CanvasFixture;
using ui_qt::DrawingCanvas;

// Three carbons in a row, 70 apart, joined by bonds 1 (atoms 1-2) and 2 (atoms 2-3).
class CanvasGesture : public CanvasFixture {
protected:
    CanvasGesture() { rebuild(); }

    static QPointF atomPosition(core::AtomId id) { return QPointF(70.0 * static_cast<qreal>(id - 1), 0.0); }

    // What the shell does after an edit or when a background job ends.
    void rebuild()
    {
        QList<ui_qt::AtomDrawing> atoms;
        for (const core::AtomId id : {1, 2, 3}) {
            atoms.append({id, "C", atomPosition(id), {}, std::nullopt, false});
        }
        canvas.updateScene(atoms, {{1, atomPosition(1), atomPosition(2), core::BondType::Single},
                                   {2, atomPosition(2), atomPosition(3), core::BondType::Single}});
    }

    // Back to a fresh canvas with no tool, no selection and no hovered atom.
    void startOver()
    {
        canvas.clearScene();
        rebuild();
        canvas.setActiveElement(QString());
        canvas.setActiveBondType(std::nullopt);
        canvas.setRingTemplateMode(false);
        canvas.clearGhostPreview();
    }

    void selectAtoms(const QList<core::AtomId>& ids) { canvas.restoreSelection(std::nullopt, ids); }

    bool rubberBandShown() const { return !topLevelItems<QGraphicsRectItem>().isEmpty(); }

    bool cursorSet() const { return canvas.viewport()->testAttribute(Qt::WA_SetCursor); }
    Qt::CursorShape cursorShape() const { return canvas.viewport()->cursor().shape(); }

    // Where the scene point now under `viewPosition` was before.
    QPointF sceneAt(const QPoint& viewPosition) const { return canvas.mapToScene(viewPosition); }

    void pressButton(Qt::MouseButton button, const QPointF& at) { press(at, {}, button); }
    void moveWith(Qt::MouseButtons buttons, const QPointF& at) { moveTo(at, buttons); }
    void releaseButton(Qt::MouseButton button, const QPointF& at) { release(at, {}, button); }

    const QPointF kEmpty{35.0, 100.0};
};

// Whether a press on a selected atom, or inside the selection's box, was a move or a
// click is decided by the drag threshold (4 viewport pixels at zoom 1).
struct MoveCase {
    const char* name;
    QPointF from;
    std::optional<core::BondType> bondType;
    QList<QPointF> path;  // offsets from the press, the last one where it is released
    int moves;
    std::optional<core::AtomId> relabelTarget;
    bool selectionKept;
    int bondRetypes;
};

TEST_F(CanvasGesture, TheThresholdDecidesBetweenAMoveAndAClickOnTheSelection)
{
    // 35 across from both selected atoms: within the box of the two, not of either alone.
    const QPointF between(35.0, 20.0);
    const QPointF onBond1(35.0, 3.0);
    const QList<MoveCase> cases{
        {"atom, no move", atomPosition(1), {}, {{0.0, 0.0}}, 0, 1, false, 0},
        {"atom, within the threshold", atomPosition(1), {}, {{2.0, 0.0}, {3.0, 0.0}}, 0, 1, false, 0},
        {"atom, beyond it", atomPosition(1), {}, {{10.0, 0.0}, {10.0, 0.0}}, 1, {}, true, 0},
        {"atom, released beyond it without a move", atomPosition(1), {}, {{10.0, 0.0}}, 0, 1, false, 0},
        {"box, no move", between, {}, {{0.0, 0.0}}, 0, {}, false, 0},
        {"box, beyond it", between, {}, {{10.0, 0.0}, {10.0, 0.0}}, 1, {}, true, 0},
        {"box over a bond with a bond tool", onBond1, core::BondType::Double, {{1.0, 0.0}}, 0, {}, false, 1},
        {"box over a bond, beyond and back",
         onBond1,
         core::BondType::Double,
         {{10.0, 0.0}, {1.0, 0.0}},
         0,
         {},
         false,
         0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        canvas.setActiveBondType(c.bondType);
        selectAtoms({1, 2});
        QSignalSpy moved(&canvas, &DrawingCanvas::selectionMoveCommitted);
        QSignalSpy retyped(&canvas, &DrawingCanvas::bondRetypeRequested);
        QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);

        press(c.from);
        for (qsizetype i = 0; i + 1 < c.path.size(); ++i) {
            moveTo(c.from + c.path[i]);
        }
        release(c.from + c.path.back());
        EXPECT_EQ(moved.size(), c.moves);
        EXPECT_EQ(canvas.relabelTarget(), c.relabelTarget);
        EXPECT_EQ(!canvas.selectedAtoms().isEmpty(), c.selectionKept);
        EXPECT_EQ(retyped.size(), c.bondRetypes);
        EXPECT_EQ(clicked.size(), 0);  // the selection was in view
    }
}

}  // namespace

// The life of one pointer gesture on the canvas: what each tool's press, drag and
// release sends, what a rebuild, Escape or another button does to a gesture under
// way, and how panning ends.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsRectItem>
#include <QStringList>

#include <functional>

#include "tests/test_support/canvas_test_support.h"

namespace {

using test_support::CanvasFixture;
using ui_qt::DrawingCanvas;

// Every request and announcement the canvas sends, by name, in order.
class SignalLog : public QObject {
public:
    // Connects to the sixteen canvas signals listed below. Because a log made after a case's
    // set-up only hears what follows, it records just what the gesture itself sends.
    explicit SignalLog(DrawingCanvas& canvas)
    {
        record(canvas, &DrawingCanvas::canvasClicked, "canvasClicked");
        record(canvas, &DrawingCanvas::bondDraggedToAtom, "bondDraggedToAtom");
        record(canvas, &DrawingCanvas::bondDraggedToEmptySpace, "bondDraggedToEmptySpace");
        record(canvas, &DrawingCanvas::atomHoverEntered, "atomHoverEntered");
        record(canvas, &DrawingCanvas::atomHoverLeft, "atomHoverLeft");
        record(canvas, &DrawingCanvas::ghostPreviewCommitted, "ghostPreviewCommitted");
        record(canvas, &DrawingCanvas::atomRightClicked, "atomRightClicked");
        record(canvas, &DrawingCanvas::relabelCommitted, "relabelCommitted");
        record(canvas, &DrawingCanvas::selectionMoveCommitted, "selectionMoveCommitted");
        record(canvas, &DrawingCanvas::selectionChanged, "selectionChanged");
        record(canvas, &DrawingCanvas::componentSelectionRequested, "componentSelectionRequested");
        record(canvas, &DrawingCanvas::atomRetypeRequested, "atomRetypeRequested");
        record(canvas, &DrawingCanvas::bondRetypeRequested, "bondRetypeRequested");
        record(canvas, &DrawingCanvas::ringTemplateRequested, "ringTemplateRequested");
        record(canvas, &DrawingCanvas::ringTemplateOnAtomRequested, "ringTemplateOnAtomRequested");
        record(canvas, &DrawingCanvas::ringTemplateOnBondRequested, "ringTemplateOnBondRequested");
    }

    // Names in the order the signals fired. Tests compare the whole list, so a missing, extra or
    // reordered signal fails the case.
    QStringList names;

private:
    // The lambda ignores the signal's arguments, so one template serves every signal whatever its
    // parameters. The log is the connection's context, so Qt drops the connection when the log is
    // destroyed, and a log made in one loop iteration stops recording when that iteration ends.
    template <typename Signal>
    void record(DrawingCanvas& canvas, Signal signal, const char* name)
    {
        // `name` points at a string literal, which lives for the whole program, so capturing the
        // pointer by value is enough.
        connect(&canvas, signal, this, [this, name] { names.append(QString::fromLatin1(name)); });
    }
};

// Three carbons in a row, 70 apart, joined by bonds 1 (atoms 1-2) and 2 (atoms 2-3).
class CanvasGesture : public CanvasFixture {
protected:
    // Every test starts with the three-atom chain already in the scene.
    CanvasGesture() { rebuild(); }

    // Id 1 sits at (0, 0), id 2 at (70, 0) and id 3 at (140, 0).
    static QPointF atomPosition(core::AtomId id) { return QPointF(70.0 * static_cast<qreal>(id - 1), 0.0); }

    // What the shell does after an edit or when a background job ends.
    void rebuild()
    {
        // Each atom gets symbol "C" and its position; the other fields are left at their empty or
        // false values.
        QList<ui_qt::AtomDrawing> atoms;
        for (const core::AtomId id : {1, 2, 3}) {
            atoms.append({id, "C", atomPosition(id), {}, std::nullopt, false});
        }
        // Bond 1 runs from atom 1 to atom 2 and bond 2 from atom 2 to atom 3, both single, with
        // their ends at the atoms' positions.
        canvas.updateScene(atoms, {{1, atomPosition(1), atomPosition(2), core::BondType::Single},
                                   {2, atomPosition(2), atomPosition(3), core::BondType::Single}});
    }

    // Back to a fresh canvas with no tool, no selection and no hovered atom.
    void startOver()
    {
        // Clearing and then rebuilding leaves the same atoms and bonds as a fresh fixture. The
        // calls after it reset the element, bond type, ring mode and ghost preview, so no case
        // inherits the previous case's tool.
        canvas.clearScene();
        rebuild();
        canvas.setActiveElement(QString());
        canvas.setActiveBondType(std::nullopt);
        canvas.setRingTemplateMode(false);
        canvas.clearGhostPreview();
    }

    // The first argument is passed empty. An empty id list gives the cases that need no selection
    // an empty one.
    void selectAtoms(const QList<core::AtomId>& ids) { canvas.restoreSelection(std::nullopt, ids); }

    // Any top-level rectangle item is taken to be a rubber band, so a band left behind after
    // release fails the check.
    bool rubberBandShown() const { return !topLevelItems<QGraphicsRectItem>().isEmpty(); }

    // Qt sets this attribute when a cursor is set on the widget and clears it on unsetCursor, so
    // false means the viewport shows its default cursor.
    bool cursorSet() const { return canvas.viewport()->testAttribute(Qt::WA_SetCursor); }
    Qt::CursorShape cursorShape() const { return canvas.viewport()->cursor().shape(); }

    // Where the scene point now under `viewPosition` was before.
    QPointF sceneAt(const QPoint& viewPosition) const { return canvas.mapToScene(viewPosition); }

    // These helpers send no keyboard modifiers; moveWith passes the buttons held during the move.
    void pressButton(Qt::MouseButton button, const QPointF& at) { press(at, {}, button); }
    void moveWith(Qt::MouseButtons buttons, const QPointF& at) { moveTo(at, buttons); }
    void releaseButton(Qt::MouseButton button, const QPointF& at) { release(at, {}, button); }

    // 100 below the middle of bond 1, away from every atom and bond.
    const QPointF kEmpty{35.0, 100.0};
};

// A tool set-up and where the gesture starts; the gesture then passes over atom 3 and
// ends far from every atom.
struct ToolCase {
    const char* name;
    QString element;
    std::optional<core::BondType> bondType;
    // Puts the canvas in ring template mode for the case.
    bool ringTemplate = false;
    QList<core::AtomId> selected;
    Qt::MouseButton button = Qt::LeftButton;
    // Sent with every event of the gesture, from press to release.
    Qt::KeyboardModifiers modifiers;
    // Space goes down before the log is made and comes up after the release, so the key itself
    // adds nothing to `sent`.
    bool holdSpace = false;
    QPointF from;
    // Exactly the signals expected, in order; empty for the cases that only pan.
    QStringList sent;
};

TEST_F(CanvasGesture, EachToolsPressDragAndReleaseSendsItsRequests)
{
    // 6 from the line of bond 2 and 35 from each of its atoms.
    const QPointF kOnBond2(105.0, 6.0);
    // The expectations pin down each tool. The element tool retypes on the press and runs no drag,
    // so passing over atom 3 only hovers it. A bond tool pressed off an atom acts like empty
    // canvas and draws a rubber band, which sends selectionChanged on the press and on the moves.
    // Dragging a selection sends only the move. The middle button, and the left button with Space,
    // pan and send nothing.
    const QList<ToolCase> cases{
        {"bond from an atom",
         {},
         {},
         false,
         {},
         Qt::LeftButton,
         {},
         false,
         atomPosition(1),
         {"selectionChanged", "bondDraggedToEmptySpace"}},
        {"element tool on an atom",
         "O",
         {},
         false,
         {},
         Qt::LeftButton,
         {},
         false,
         atomPosition(1),
         {"selectionChanged", "atomRetypeRequested", "atomHoverEntered", "atomHoverLeft"}},
        {"element and bond tool on an atom",
         "O",
         core::BondType::Double,
         false,
         {},
         Qt::LeftButton,
         {},
         false,
         atomPosition(1),
         {"selectionChanged", "bondDraggedToEmptySpace"}},
        {"rubber band from empty canvas",
         {},
         {},
         false,
         {},
         Qt::LeftButton,
         {},
         false,
         kEmpty,
         {"selectionChanged", "selectionChanged", "selectionChanged"}},
        {"bond tool dragged off a bond",
         {},
         core::BondType::Triple,
         false,
         {},
         Qt::LeftButton,
         {},
         false,
         kOnBond2,
         {"selectionChanged", "selectionChanged", "selectionChanged"}},
        {"ctrl rubber band",
         {},
         {},
         false,
         {1},
         Qt::LeftButton,
         Qt::ControlModifier,
         false,
         kEmpty,
         {"selectionChanged", "selectionChanged"}},
        {"ring template from empty canvas",
         {},
         {},
         true,
         {},
         Qt::LeftButton,
         {},
         false,
         kEmpty,
         {"selectionChanged", "ringTemplateRequested"}},
        {"ring template on an atom",
         {},
         {},
         true,
         {},
         Qt::LeftButton,
         {},
         false,
         atomPosition(1),
         {"selectionChanged", "ringTemplateOnAtomRequested"}},
        {"moving the selection",
         {},
         {},
         false,
         {1, 2},
         Qt::LeftButton,
         {},
         false,
         atomPosition(1),
         {"selectionMoveCommitted"}},
        {"middle button", {}, {}, false, {}, Qt::MiddleButton, {}, false, kEmpty, {}},
        {"space and left button", {}, {}, false, {}, Qt::LeftButton, {}, true, kEmpty, {}},
    };
    // 5 below atom 3, close enough that every gesture passes over it on the way.
    const QPointF overAtom3 = atomPosition(3) + QPointF(0.0, 5.0);
    // Away from all three atoms and both bonds, so each gesture ends over empty canvas.
    const QPointF farAway(200.0, 150.0);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        canvas.setActiveElement(c.element);
        canvas.setActiveBondType(c.bondType);
        canvas.setRingTemplateMode(c.ringTemplate);
        selectAtoms(c.selected);
        if (c.holdSpace) {
            QTest::keyPress(&canvas, Qt::Key_Space);
        }
        // Made after the set-up, so the selection restored above does not appear in the log.
        SignalLog log(canvas);

        // A press carries its button both as the changed button and among the held buttons. The
        // moves carry it only as held, and the release only as the button that changed.
        send(QEvent::MouseButtonPress, c.from, c.button, c.button, c.modifiers);
        send(QEvent::MouseMove, overAtom3, Qt::NoButton, c.button, c.modifiers);
        send(QEvent::MouseMove, farAway, Qt::NoButton, c.button, c.modifiers);
        send(QEvent::MouseButtonRelease, farAway, c.button, Qt::NoButton, c.modifiers);
        if (c.holdSpace) {
            QTest::keyRelease(&canvas, Qt::Key_Space);
        }
        EXPECT_EQ(log.names, c.sent);
        // Whatever the tool, no rubber band outlives the release.
        EXPECT_FALSE(rubberBandShown());
    }
}

// A rebuild empties the selection: the gestures that work on it or on a rubber band
// end there, the others carry on.
struct RebuildCase {
    const char* name;
    bool ringTemplate = false;
    std::optional<core::BondType> bondType;
    QList<core::AtomId> selected;
    QPointF from;
    QPointF before;  // where the pointer is when the rebuild comes
    QPointF release;
    // Signals expected from the move over atom 3 onwards, in order.
    QStringList sentAfterRebuild;
};

TEST_F(CanvasGesture, ARebuildEndsOnlyTheGesturesOnTheSelection)
{
    const QPointF overAtom3 = atomPosition(3) + QPointF(0.0, 5.0);
    // Empty canvas, away from every atom.
    const QPointF empty2(200.0, 150.0);
    // A bond drag and a ring press keep going after the rebuild and still send their request at
    // the release. The other gestures end, so the pointer hovers atom 3 again and sends only the
    // enter and the leave.
    const QList<RebuildCase> cases{
        {"bond drag", false, {}, {}, atomPosition(1), QPointF(0.0, 40.0), atomPosition(3), {"bondDraggedToAtom"}},
        {"ring press", true, {}, {}, kEmpty, kEmpty + QPointF(50.0, 0.0), empty2, {"ringTemplateRequested"}},
        {"pending click", false, {}, {}, kEmpty, kEmpty, kEmpty, {"atomHoverEntered", "atomHoverLeft"}},
        {"pending bond retype",
         false,
         core::BondType::Double,
         {},
         QPointF(105.0, 6.0),
         QPointF(105.0, 6.0),
         QPointF(105.0, 6.0),
         {"atomHoverEntered", "atomHoverLeft"}},
        {"rubber band",
         false,
         {},
         {},
         QPointF(-20.0, -20.0),
         QPointF(90.0, 20.0),
         empty2,
         {"atomHoverEntered", "atomHoverLeft"}},
        {"moving the selection",
         false,
         {},
         {1, 2},
         atomPosition(1),
         atomPosition(1) + QPointF(30.0, 20.0),
         atomPosition(1) + QPointF(30.0, 20.0),
         {"atomHoverEntered", "atomHoverLeft"}},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        canvas.setActiveBondType(c.bondType);
        canvas.setRingTemplateMode(c.ringTemplate);
        selectAtoms(c.selected);

        press(c.from);
        moveTo(c.before);
        // The scene is rebuilt while the button is still down, as the shell does after an edit.
        rebuild();
        // Made after the rebuild, so only what follows it is compared.
        SignalLog log(canvas);
        // A gesture that ended lets the pointer hover again; one that runs does not.
        moveTo(overAtom3);
        moveTo(c.release);
        release(c.release);
        EXPECT_EQ(log.names, c.sentAfterRebuild);
        // In every case the rebuild empties the selection, and neither a band nor a relabel target
        // is left.
        EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
        EXPECT_FALSE(rubberBandShown());
        EXPECT_FALSE(canvas.relabelTarget());
    }
}

TEST_F(CanvasGesture, EscapeClearsTheSelectionButLetsTheGestureRunOn)
{
    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);
    press(atomPosition(1));
    // 40 below atom 1, so the bond drag is now under way.
    moveTo(QPointF(0.0, 40.0));
    // Escape arrives while the button is still down.
    key(Qt::Key_Escape);
    release(QPointF(0.0, 60.0));
    // The drag still ended in empty space, and only once.
    EXPECT_EQ(toEmpty.size(), 1);

    // A rubber band keeps selecting from the selection it started with.
    press(QPointF(-20.0, -20.0));
    // The band from (-20, -20) to (90, 20) holds atoms 1 and 2.
    moveTo(QPointF(90.0, 20.0));
    ASSERT_EQ(canvas.selectedAtoms().size(), 2);
    key(Qt::Key_Escape);
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    // The band is still on screen after Escape.
    EXPECT_TRUE(rubberBandShown());
    moveTo(QPointF(160.0, 20.0));
    release(QPointF(160.0, 20.0));
    // Stretched to x 160, the band takes in atom 3 as well, so all three atoms are selected
    // although Escape had cleared two of them.
    EXPECT_EQ(canvas.selectedAtoms().size(), 3);
}

// Whether a press on a selected atom, or inside the selection's box, was a move or a
// click is decided by the drag threshold (4 viewport pixels at zoom 1).
struct MoveCase {
    const char* name;
    QPointF from;
    std::optional<core::BondType> bondType;
    QList<QPointF> path;  // offsets from the press, the last one where it is released
    // How many selectionMoveCommitted signals the gesture should send.
    int moves;
    // The atom expected to become the relabel target, or none.
    std::optional<core::AtomId> relabelTarget;
    // Whether any atom is still selected after the release.
    bool selectionKept;
    // How many bondRetypeRequested signals the gesture should send.
    int bondRetypes;
};

TEST_F(CanvasGesture, TheThresholdDecidesBetweenAMoveAndAClickOnTheSelection)
{
    // 35 across from both selected atoms: within the box of the two, not of either alone.
    const QPointF between(35.0, 20.0);
    // 3 from bond 1, and inside the box of atoms 1 and 2.
    const QPointF onBond1(35.0, 3.0);
    // A move needs a pointer move beyond the threshold. A release 10 away with no move before it
    // is still a click, and a drag that comes back within the threshold before the release is no
    // move either. A click on a selected atom makes it the relabel target, a click in the box only
    // drops the selection, and with a bond tool a click on a bond in the box retypes that bond.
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
        // Atoms 1 and 2 are selected in every case before the spies exist, so restoring the
        // selection is not counted.
        selectAtoms({1, 2});
        QSignalSpy moved(&canvas, &DrawingCanvas::selectionMoveCommitted);
        QSignalSpy retyped(&canvas, &DrawingCanvas::bondRetypeRequested);
        QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);

        press(c.from);
        // Moves to each offset except the last; the last offset is where the button is released.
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

TEST_F(CanvasGesture, AGhostCommitTakesTheCandidateShownAtThePress)
{
    // Two candidate positions for the new atom: 70 below and 70 above atom 1.
    const QList<QPointF> candidates{{0.0, 70.0}, {0.0, -70.0}};
    // Ghost preview on atom 1, with carbon as the element.
    canvas.setGhostPreview(1, candidates, "C");
    QSignalSpy committed(&canvas, &DrawingCanvas::ghostPreviewCommitted);
    QSignalSpy toAtom(&canvas, &DrawingCanvas::bondDraggedToAtom);
    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);

    press(atomPosition(1));
    key(Qt::Key_Tab);  // shows the other candidate while the button is down
    release(atomPosition(1));
    ASSERT_EQ(committed.size(), 1);
    // The commit's second argument is the candidate's position. It is the first candidate, the one
    // shown when the button went down, not the one Tab brought up before the release.
    EXPECT_EQ(committed.at(0).at(1).value<QPointF>(), candidates[0]);

    // Dragged away from the ghost's atom it is an ordinary bond drag.
    drag(atomPosition(1), atomPosition(2));
    drag(atomPosition(1), QPointF(0.0, 40.0));
    EXPECT_EQ(toAtom.size(), 1);
    EXPECT_EQ(toEmpty.size(), 1);

    // A selected ghost atom is moved, not committed.
    selectAtoms({1});
    // With atom 1 selected, a click on it makes it the relabel target instead of committing the
    // ghost.
    click(atomPosition(1));
    EXPECT_EQ(committed.size(), 1);
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));

    // Without candidates there is nothing to commit.
    canvas.clearGhostPreview();
    // After clearGhostPreview the same click commits nothing.
    click(atomPosition(1));
    EXPECT_EQ(committed.size(), 1);
}

// How a pan ends, and the cursor it leaves: the open hand while Space is held.
struct PanEndCase {
    const char* name;
    Qt::MouseButton button;
    bool holdSpace;
    // The event that should end the pan.
    std::function<void()> end;
    // Whether Space is still down after `end`, and so whether the open hand cursor is still set.
    bool spaceHeldAfter;
};

TEST_F(CanvasGesture, APanEndsByItsButtonARightPressALeftReleaseOrLosingFocus)
{
    // A middle pan ends with its own release, a right press or a focus loss, and a stray left
    // release ends it too. A left pan with Space held ends with the left release.
    const QList<PanEndCase> cases{
        {"middle release", Qt::MiddleButton, false, [this] { releaseButton(Qt::MiddleButton, kEmpty); }, false},
        {"left release while space is held", Qt::LeftButton, true,
         [this] { releaseButton(Qt::LeftButton, kEmpty); }, true},
        {"right press", Qt::MiddleButton, true, [this] { pressButton(Qt::RightButton, kEmpty); }, true},
        {"left release during a middle pan", Qt::MiddleButton, false,
         [this] { releaseButton(Qt::LeftButton, kEmpty); }, false},
        {"focus loss", Qt::MiddleButton, true,
         [this] {
             QFocusEvent focusOut(QEvent::FocusOut);
             QApplication::sendEvent(&canvas, &focusOut);
         },
         false},
    };
    for (const PanEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        // Centres the view on the scene origin, so each case starts from the same scroll position.
        canvas.centerOn(0.0, 0.0);
        if (c.holdSpace) {
            QTest::keyPress(&canvas, Qt::Key_Space);
            // Space alone shows the open hand before any button is down.
            EXPECT_EQ(cursorShape(), Qt::OpenHandCursor);
        }
        // The viewport pixel under kEmpty, kept so a later scroll can be detected.
        const QPoint start = viewPoint(kEmpty);
        pressButton(c.button, kEmpty);
        // The closed hand shows during the pan, whichever button started it.
        EXPECT_EQ(cursorShape(), Qt::ClosedHandCursor);
        c.end();
        EXPECT_EQ(cursorSet(), c.spaceHeldAfter);
        if (c.spaceHeldAfter) {
            EXPECT_EQ(cursorShape(), Qt::OpenHandCursor);
        }

        // The pan is over: moving the pointer no longer scrolls.
        const QPointF before = sceneAt(start);
        moveWith(c.button, kEmpty + QPointF(40.0, 30.0));
        EXPECT_EQ(sceneAt(start), before);
        releaseButton(c.button, kEmpty + QPointF(40.0, 30.0));
        // Space comes up only after the last release, so every case ends with the cursor unset.
        if (c.holdSpace) {
            QTest::keyRelease(&canvas, Qt::Key_Space);
        }
        EXPECT_FALSE(cursorSet());
    }
}

TEST_F(CanvasGesture, APanStartedDuringARubberBandEndsTheBandAndSurvivesARebuild)
{
    SignalLog log(canvas);
    press(QPointF(-20.0, -20.0));
    moveTo(QPointF(90.0, 20.0));
    ASSERT_TRUE(rubberBandShown());
    // A middle press while the band is being drawn removes the band and starts a pan.
    pressButton(Qt::MiddleButton, QPointF(90.0, 20.0));
    EXPECT_FALSE(rubberBandShown());
    // Only signals sent from here on are checked.
    log.names.clear();

    const QPoint start = viewPoint(QPointF(90.0, 20.0));
    const QPointF under = sceneAt(start);
    // The rebuild arrives while both buttons are still down.
    rebuild();
    moveWith(Qt::MiddleButton | Qt::LeftButton, QPointF(130.0, 50.0));
    // The pan still runs after the rebuild, so the scene point that was under the start pixel is
    // now 40 and 30 pixels further on.
    EXPECT_EQ(sceneAt(start + QPoint(40, 30)), under);
    releaseButton(Qt::MiddleButton, QPointF(130.0, 50.0));
    releaseButton(Qt::LeftButton, QPointF(130.0, 50.0));
    EXPECT_EQ(log.names, QStringList{"selectionChanged"});  // the rebuild emptied the band's selection
    EXPECT_FALSE(cursorSet());
}

}  // namespace

/*
 * Checks how the drawing canvas answers single inputs: clicks, drags, Ctrl clicks, the wheel,
 * hover, right clicks, ghost commits, panning and typed relabelling. CanvasInput puts three
 * carbons and two bonds on the canvas through addAtom and addBond, and Relabelling builds on it by
 * clicking atom 1 first, which makes that atom the relabel target. Each test records the canvas's
 * signals with QSignalSpy, drives the canvas through the fixture's pointer and key helpers, and
 * then checks counts, arguments, selection, relabel target and scene items. Expected points are
 * passed through the fixture's seenAt before they are compared.
 */
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QWheelEvent>

#include <algorithm>

#include "tests/test_support/canvas_test_support.h"

namespace {

using test_support::CanvasFixture;
using ui_qt::DrawingCanvas;

// Three carbons in a row, 70 apart, joined by bonds 1 (atoms 1-2) and 2 (atoms 2-3).
class CanvasInput : public CanvasFixture {
protected:
    // Builds the chain with addAtom and addBond directly, not through updateScene.
    CanvasInput()
    {
        for (const core::AtomId id : {1, 2, 3}) {
            addAtom(id, "C", atomPosition(id));
        }
        canvas.addBond(1, atomPosition(1), atomPosition(2), core::BondType::Single);
        canvas.addBond(2, atomPosition(2), atomPosition(3), core::BondType::Single);
    }

    // Id 1 sits at (0, 0), id 2 at (70, 0) and id 3 at (140, 0).
    static QPointF atomPosition(core::AtomId id) { return QPointF(70.0 * static_cast<qreal>(id - 1), 0.0); }

    // Rings drawn around atoms (selection and relabel target), by centre.
    QList<QPointF> ringCentres() const
    {
        QList<QPointF> centres;
        for (QGraphicsEllipseItem* ring : topLevelItems<QGraphicsEllipseItem>()) {
            // Only ellipses 52 wide count as rings; half that width is the 26 margin used around
            // the far atom further down.
            if (ring->rect().width() == 52.0) {
                centres.append(ring->rect().center());
            }
        }
        return centres;
    }

    QList<core::AtomId> selectedSorted() const
    {
        // Sorted by id, so comparisons do not depend on the order selectedAtoms returns.
        QList<core::AtomId> ids(canvas.selectedAtoms().cbegin(), canvas.selectedAtoms().cend());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void selectAtoms(const QList<core::AtomId>& ids) { canvas.restoreSelection(std::nullopt, ids); }

    // Sends one wheel event with vertical angle delta `angle` and no pixel delta, at the viewport
    // point of the scene origin. In Qt's convention, 120 is one notch of a standard wheel.
    void wheel(int angle)
    {
        const QPointF local = viewPoint({0.0, 0.0});
        QWheelEvent event(local, canvas.viewport()->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, where the view receives its wheel events.
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    // Away from every atom and bond.
    const QPointF kEmpty{35.0, 100.0};
};

// The argument at `index` of the `call`-th emission, converted to T. QVariant::value gives a
// default-constructed T when the conversion fails.
template <typename T>
T arg(const QSignalSpy& spy, int call, int index)
{
    return spy.at(call).at(index).value<T>();
}

TEST_F(CanvasInput, AClickOnEmptyCanvasAsksToPlaceThere)
{
    canvas.setActiveElement("N");
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    click(kEmpty);
    ASSERT_EQ(clicked.size(), 1);
    // The placement point is compared with kEmpty as seenAt gives it.
    EXPECT_EQ(arg<QPointF>(clicked, 0, 0), seenAt(kEmpty));
}

TEST_F(CanvasInput, ACtrlClickOnEmptyCanvasNeverPlaces)
{
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    click(kEmpty, Qt::ControlModifier);
    // With Ctrl held, a click on empty canvas sends no placement request.
    EXPECT_EQ(clicked.size(), 0);
}

TEST_F(CanvasInput, DraggingFromAnAtomDrawsABond)
{
    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);
    QSignalSpy toAtom(&canvas, &DrawingCanvas::bondDraggedToAtom);

    const QPointF away = atomPosition(1) + QPointF(0.0, 30.0);
    drag(atomPosition(1), away);
    ASSERT_EQ(toEmpty.size(), 1);
    // The first argument is the atom the drag started from, and the second is the release point.
    EXPECT_EQ(arg<core::AtomId>(toEmpty, 0, 0), 1u);
    EXPECT_EQ(arg<QPointF>(toEmpty, 0, 1), seenAt(away));

    // Released 5 right of and 5 below atom 3, still close enough to count as atom 3.
    drag(atomPosition(1), atomPosition(3) + QPointF(5.0, 5.0));
    ASSERT_EQ(toAtom.size(), 1);
    EXPECT_EQ(arg<core::AtomId>(toAtom, 0, 0), 1u);
    EXPECT_EQ(arg<core::AtomId>(toAtom, 0, 1), 3u);
}

TEST_F(CanvasInput, ReleasingNearThePressedAtomMakesItTheRelabelTarget)
{
    QSignalSpy changed(&canvas, &DrawingCanvas::selectionChanged);
    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);

    press(atomPosition(2));
    // The press already selects, which sends one change.
    EXPECT_EQ(changed.size(), 1);
    // 10 to the right is beyond the drag threshold, but the release is still on the pressed atom.
    moveTo(atomPosition(2) + QPointF(10.0, 0.0));
    release(atomPosition(2) + QPointF(10.0, 0.0));
    // Two more changes follow by the release, three in all, and no bond is drawn.
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(toEmpty.size(), 0);
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(2));
    // The relabel target gets a ring at atom 2, and no other ring is shown.
    EXPECT_EQ(ringCentres(), QList<QPointF>{atomPosition(2)});
}

TEST_F(CanvasInput, WithAnElementToolAPressOnAnAtomRetypesIt)
{
    canvas.setActiveElement("O");
    QSignalSpy retype(&canvas, &DrawingCanvas::atomRetypeRequested);
    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);

    press(atomPosition(1));
    // The retype is sent on the press itself, with the atom and the active element.
    ASSERT_EQ(retype.size(), 1);
    EXPECT_EQ(arg<core::AtomId>(retype, 0, 0), 1u);
    EXPECT_EQ(arg<QString>(retype, 0, 1), "O");
    // Released 40 below the atom: no bond drag follows a retype, and the atom does not become the
    // relabel target.
    release(atomPosition(1) + QPointF(0.0, 40.0));
    EXPECT_EQ(retype.size(), 1);
    EXPECT_EQ(toEmpty.size(), 0);
    EXPECT_FALSE(canvas.relabelTarget());

    // With a bond tool as well, the press starts a bond drag instead.
    canvas.setActiveBondType(core::BondType::Double);
    drag(atomPosition(1), atomPosition(1) + QPointF(0.0, 40.0));
    EXPECT_EQ(retype.size(), 1);
    EXPECT_EQ(toEmpty.size(), 1);
}

TEST_F(CanvasInput, ABondToolClickOnABondRetypesIt)
{
    canvas.setActiveBondType(core::BondType::Triple);
    QSignalSpy retype(&canvas, &DrawingCanvas::bondRetypeRequested);
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);

    click(QPointF(105.0, 6.0));  // 6 from bond 2, 35 from its atoms
    ASSERT_EQ(retype.size(), 1);
    EXPECT_EQ(arg<core::BondId>(retype, 0, 0), 2u);
    EXPECT_EQ(arg<core::BondType>(retype, 0, 1), core::BondType::Triple);
    EXPECT_EQ(clicked.size(), 0);

    click(QPointF(105.0, 12.0));  // beyond 8 from the bond: a plain click
    EXPECT_EQ(retype.size(), 1);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(CanvasInput, RingTemplateClicksNameWhatTheyHit)
{
    canvas.setRingTemplateMode(true);
    QSignalSpy onAtom(&canvas, &DrawingCanvas::ringTemplateOnAtomRequested);
    QSignalSpy onBond(&canvas, &DrawingCanvas::ringTemplateOnBondRequested);
    QSignalSpy atPoint(&canvas, &DrawingCanvas::ringTemplateRequested);

    click(atomPosition(3));
    // (35, 3) lies on bond 1, 35 from both of its atoms.
    click(QPointF(35.0, 3.0));
    press(kEmpty);
    release(kEmpty + QPointF(100.0, 0.0));  // the press point counts, not the release

    ASSERT_EQ(onAtom.size(), 1);
    EXPECT_EQ(arg<core::AtomId>(onAtom, 0, 0), 3u);
    ASSERT_EQ(onBond.size(), 1);
    EXPECT_EQ(arg<core::BondId>(onBond, 0, 0), 1u);
    ASSERT_EQ(atPoint.size(), 1);
    EXPECT_EQ(arg<QPointF>(atPoint, 0, 0), seenAt(kEmpty));

    // A double-click places one ring, not two.
    doubleClick(kEmpty);
    EXPECT_EQ(atPoint.size(), 2);
}

TEST_F(CanvasInput, MovingTheSelectionReportsTheOffset)
{
    selectAtoms({1, 2});
    QSignalSpy moved(&canvas, &DrawingCanvas::selectionMoveCommitted);

    drag(atomPosition(1), atomPosition(1) + QPointF(30.0, 20.0));
    ASSERT_EQ(moved.size(), 1);
    auto ids = arg<QList<core::AtomId>>(moved, 0, 0);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<core::AtomId>{1, 2}));
    // The offset is the difference of the two points as seenAt gives them.
    EXPECT_EQ(arg<QPointF>(moved, 0, 1), seenAt(atomPosition(1) + QPointF(30.0, 20.0)) - seenAt(atomPosition(1)));
}

TEST_F(CanvasInput, AMoveThatComesBackIsNoMove)
{
    QSignalSpy moved(&canvas, &DrawingCanvas::selectionMoveCommitted);
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);

    // From a selected atom: the anchor becomes the relabel target.
    selectAtoms({1, 2});
    // Atom 1 is pressed, moved 10 away (beyond the threshold), then released 2 from where it
    // started.
    press(atomPosition(1));
    moveTo(atomPosition(1) + QPointF(10.0, 0.0));
    release(atomPosition(1) + QPointF(2.0, 0.0));
    // The gesture counts as a click on atom 1, and the selection is dropped.
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());

    // From inside the selection's box but off its atoms: the selection goes.
    selectAtoms({1, 2});
    const QPointF between(35.0, 20.0);
    // The same path, 10 out and back to 2, now starting from (35, 20).
    press(between);
    moveTo(between + QPointF(10.0, 0.0));
    release(between + QPointF(2.0, 0.0));
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    EXPECT_FALSE(canvas.relabelTarget());
    EXPECT_EQ(moved.size(), 0);
    // Neither gesture sends a move or a placement.
    EXPECT_EQ(clicked.size(), 0);
}

TEST_F(CanvasInput, AClickAwayFromAVisibleSelectionOnlyClearsIt)
{
    selectAtoms({1});
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    // The first click only clears the visible selection.
    click(kEmpty);
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    EXPECT_EQ(clicked.size(), 0);
    // With nothing selected, the same click places.
    click(kEmpty);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(CanvasInput, AClickClearsASelectionScrolledOutOfViewAndPlaces)
{
    // Far outside the initial view.
    addAtom(9, "C", {1900.0, 1900.0});
    selectAtoms({9});
    // The margin of 26 is half the ring's width, so not even the ring around atom 9 is in view.
    ASSERT_FALSE(canvas.visibleSceneRect().adjusted(-26, -26, 26, 26).contains(QPointF(1900.0, 1900.0)));
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    click(kEmpty);
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    // A selection that is out of view does not hold back the click: it is cleared and the
    // placement is asked for.
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(CanvasInput, ARubberBandSelectsTheAtomsInside)
{
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    QSignalSpy changed(&canvas, &DrawingCanvas::selectionChanged);

    // The band from (-20, -20) to (90, 20) covers atoms 1 and 2 but not atom 3 at x 140.
    drag(QPointF(-20.0, -20.0), QPointF(90.0, 20.0));
    EXPECT_EQ(selectedSorted(), (QList<core::AtomId>{1, 2}));
    EXPECT_EQ(ringCentres().size(), 2);
    EXPECT_GE(changed.size(), 2);  // the press, then every move of the band
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_TRUE(topLevelItems<QGraphicsRectItem>().isEmpty());  // the band is gone after release
}

TEST_F(CanvasInput, ACtrlRubberBandAddsToTheSelection)
{
    selectAtoms({3});
    // This band covers only atom 1, and with Ctrl held atom 1 joins atom 3, which is already
    // selected.
    drag(QPointF(-20.0, -20.0), QPointF(20.0, 20.0), Qt::ControlModifier);
    EXPECT_EQ(selectedSorted(), (QList<core::AtomId>{1, 3}));
}

TEST_F(CanvasInput, CtrlClicksToggleAtoms)
{
    QSignalSpy changed(&canvas, &DrawingCanvas::selectionChanged);
    click(atomPosition(1), Qt::ControlModifier);
    click(atomPosition(3), Qt::ControlModifier);
    EXPECT_EQ(selectedSorted(), (QList<core::AtomId>{1, 3}));
    click(atomPosition(1), Qt::ControlModifier);
    EXPECT_EQ(selectedSorted(), QList<core::AtomId>{3});
    // One change per Ctrl click.
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(CanvasInput, ACtrlDoubleClickAsksForTheComponentAndUndoesItsFirstToggle)
{
    QSignalSpy component(&canvas, &DrawingCanvas::componentSelectionRequested);
    // Runs once with atom 2 unselected and once with it already selected.
    for (const bool selectedBefore : {false, true}) {
        SCOPED_TRACE(selectedBefore);
        // Each pass rebuilds the atoms without bonds.
        canvas.clearScene();
        for (const core::AtomId id : {1, 2, 3}) {
            addAtom(id, "C", atomPosition(id));
        }
        if (selectedBefore) {
            selectAtoms({2});
        }
        doubleClick(atomPosition(2), Qt::ControlModifier);
        // The first click of the double click toggles atom 2 and the double click undoes that
        // toggle, so atom 2 ends as it was before.
        EXPECT_EQ(canvas.selectedAtoms().contains(2), selectedBefore);
        ASSERT_FALSE(component.isEmpty());
        // The newest emission names atom 2.
        EXPECT_EQ(arg<core::AtomId>(component, component.size() - 1, 0), 2u);
    }
    // One request per double click.
    EXPECT_EQ(component.size(), 2);

    // The shell answers with the component toggle.
    canvas.toggleSelection({1, 2, 3});
    EXPECT_EQ(selectedSorted(), (QList<core::AtomId>{1, 2, 3}));
    canvas.toggleSelection({1, 2, 3});
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
}

TEST_F(CanvasInput, AtZoomTwoTheDragThresholdHalvesButHitRadiiStay)
{
    // One zoom step, then wheel notches until the scale reaches 2.
    canvas.zoomIn();
    while (canvas.transform().m11() < 2.0) {
        wheel(120);
    }
    const qreal zoom = canvas.transform().m11();
    // Keeps the scale under 2.3, so the checks below run at about zoom 2.
    ASSERT_LT(zoom, 2.3);
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);

    // 3 scene units are 6 pixels or more: beyond the threshold, so a rubber band.
    drag(kEmpty, kEmpty + QPointF(3.0, 0.0));
    // No placement is sent, because the movement made the press a rubber band.
    EXPECT_EQ(clicked.size(), 0);

    QSignalSpy toEmpty(&canvas, &DrawingCanvas::bondDraggedToEmptySpace);
    drag(atomPosition(2), atomPosition(2) + QPointF(0.0, 20.0));  // within 22: the same atom
    EXPECT_EQ(toEmpty.size(), 0);
    // The release 20 below atom 2 still hits it, so atom 2 becomes the relabel target.
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(2));
}

TEST_F(CanvasInput, TheWheelZoomsWithinLimits)
{
    // Forty notches inward go past the top of the zoom range.
    for (int i = 0; i < 40; ++i) {
        wheel(120);
    }
    // The scale stops at 8.
    EXPECT_DOUBLE_EQ(canvas.transform().m11(), 8.0);
    for (int i = 0; i < 80; ++i) {
        // Eighty double notches outward go past the bottom, which is 0.25.
        wheel(-240);
    }
    EXPECT_NEAR(canvas.transform().m11(), 0.25, 1e-12);
}

TEST_F(CanvasInput, HoverAnnouncesTheNearestAtom)
{
    QSignalSpy entered(&canvas, &DrawingCanvas::atomHoverEntered);
    QSignalSpy left(&canvas, &DrawingCanvas::atomHoverLeft);

    // 5 right of and 5 below atom 1, which enters atom 1.
    hoverTo(atomPosition(1) + QPointF(5.0, 5.0));
    hoverTo(atomPosition(1) + QPointF(0.0, 10.0));  // same atom: nothing new
    hoverTo(atomPosition(2));
    hoverTo(kEmpty);
    hoverTo(atomPosition(3));
    // Leaving the widget ends the hover on atom 3.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);

    ASSERT_EQ(entered.size(), 3);
    EXPECT_EQ(arg<core::AtomId>(entered, 0, 0), 1u);
    EXPECT_EQ(arg<core::AtomId>(entered, 1, 0), 2u);
    EXPECT_EQ(arg<core::AtomId>(entered, 2, 0), 3u);
    // Three leaves: atom 1 for atom 2, atom 2 for empty canvas, and atom 3 on the Leave event.
    EXPECT_EQ(left.size(), 3);
}

TEST_F(CanvasInput, ARightClickOnAnAtomReportsWhereThePointerIs)
{
    QSignalSpy right(&canvas, &DrawingCanvas::atomRightClicked);
    // A right press 3 to the right of atom 2.
    press(atomPosition(2) + QPointF(3.0, 0.0), {}, Qt::RightButton);
    release(atomPosition(2) + QPointF(3.0, 0.0), {}, Qt::RightButton);
    // A right press on empty canvas sends nothing.
    press(kEmpty, {}, Qt::RightButton);

    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(arg<core::AtomId>(right, 0, 0), 2u);
    // The second argument is the global screen point of the press.
    EXPECT_EQ(arg<QPoint>(right, 0, 1),
              canvas.viewport()->mapToGlobal(viewPoint(atomPosition(2) + QPointF(3.0, 0.0))));
}

TEST_F(CanvasInput, AGhostBondIsCommittedByClickingItsAtom)
{
    const QList<QPointF> candidates{{0.0, 70.0}, {0.0, -70.0}};
    canvas.setGhostPreview(1, candidates, "C");
    // Tab before the click picks the second candidate.
    key(Qt::Key_Tab);
    QSignalSpy committed(&canvas, &DrawingCanvas::ghostPreviewCommitted);

    click(atomPosition(1));
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(arg<core::AtomId>(committed, 0, 0), 1u);
    // The committed position is the candidate that Tab brought up.
    EXPECT_EQ(arg<QPointF>(committed, 0, 1), candidates[1]);
    // A commit does not make the atom the relabel target.
    EXPECT_FALSE(canvas.relabelTarget());

    // Another atom is no commit.
    click(atomPosition(2));
    EXPECT_EQ(committed.size(), 1);
}

TEST_F(CanvasInput, MiddleDragsAndSpaceDragsPanTheView)
{
    QSignalSpy clicked(&canvas, &DrawingCanvas::canvasClicked);
    QSignalSpy changed(&canvas, &DrawingCanvas::selectionChanged);
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool holdSpace;
    };
    // One middle-button pan and one left-button pan with Space held.
    for (const Case& c :
         {Case{"middle button", Qt::MiddleButton, false}, Case{"space and left", Qt::LeftButton, true}}) {
        SCOPED_TRACE(c.name);
        if (c.holdSpace) {
            QTest::keyPress(&canvas, Qt::Key_Space);
        }
        const QPoint start = viewPoint(kEmpty);
        const QPointF before = canvas.mapToScene(start);
        press(kEmpty, {}, c.button);
        // The move carries no changed button, only the held one.
        send(QEvent::MouseMove, kEmpty + QPointF(40.0, 30.0), Qt::NoButton, c.button, {});
        release(kEmpty + QPointF(40.0, 30.0), {}, c.button);
        if (c.holdSpace) {
            QTest::keyRelease(&canvas, Qt::Key_Space);
        }
        // The drawing followed the pointer: what was under the press is under the release.
        EXPECT_EQ(canvas.mapToScene(start + QPoint(40, 30)), before);
    }
    EXPECT_EQ(clicked.size(), 0);
    // Panning neither places nor changes the selection.
    EXPECT_EQ(changed.size(), 0);
}

class Relabelling : public CanvasInput {
protected:
    // Clicking atom 1 makes it the relabel target, which every test below relies on.
    Relabelling() { click(atomPosition(1)); }

    // Text items at z 2 are taken to be relabel previews.
    QList<QGraphicsSimpleTextItem*> previews() const
    {
        QList<QGraphicsSimpleTextItem*> found;
        for (QGraphicsSimpleTextItem* item : topLevelItems<QGraphicsSimpleTextItem>()) {
            if (item->zValue() == 2.0) {
                found.append(item);
            }
        }
        return found;
    }
};

TEST_F(Relabelling, TypedLettersFormElementSymbols)
{
    struct Case {
        QString typed;
        QString committed;  // empty: nothing is sent
    };
    // Letters that form no symbol fall back or send nothing: "cx" commits C, while "x", "z" and
    // "zq" commit nothing. Case does not matter, so "bR" gives Br.
    const Case cases[] = {
        {"cl", "Cl"},
        {"cx", "C"},
        {"x", ""},
        {"co", "Co"},
        {"n", "N"},
        {"bR", "Br"},
        // First letters that are no element on their own wait for the second.
        {"zn", "Zn"},
        {"ti", "Ti"},
        {"mo", "Mo"},
        {"xe", "Xe"},
        {"z", ""},
        {"zq", ""},
    };
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        relabel.clear();
        // Each case starts from a fresh oxygen, so every expected symbol differs from the shown
        // label and is sent.
        canvas.clearScene();
        addAtom(1, "O", atomPosition(1));
        click(atomPosition(1));
        ASSERT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));
        type(c.typed);
        // Return commits what was typed.
        key(Qt::Key_Return);
        if (c.committed.isEmpty()) {
            EXPECT_EQ(relabel.size(), 0);
            continue;
        }
        ASSERT_EQ(relabel.size(), 1);
        EXPECT_EQ(arg<core::AtomId>(relabel, 0, 0), 1u);
        EXPECT_EQ(arg<QString>(relabel, 0, 1), c.committed);
        EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));  // the target stays
    }
}

TEST_F(Relabelling, ThePreviewFollowsTypingAndBackspace)
{
    type("cl");
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->text(), "Cl");
    // The preview sits centred on atom 1.
    EXPECT_EQ(previews()[0]->sceneBoundingRect().center(), atomPosition(1));

    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    key(Qt::Key_Backspace);
    // Backspace drops the last letter, and the preview follows.
    EXPECT_EQ(previews()[0]->text(), "C");
    key(Qt::Key_Return);
    EXPECT_EQ(relabel.size(), 0);  // C is what the atom already shows
    // The preview goes away on Return.
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(Relabelling, AFirstLetterThatOnlyBeginsASymbolIsPreviewed)
{
    type("m");
    ASSERT_EQ(previews().size(), 1);
    // The capital M is previewed before any second letter arrives.
    EXPECT_EQ(previews()[0]->text(), "M");
    type("g");
    // The second letter completes the preview to Mg.
    EXPECT_EQ(previews()[0]->text(), "Mg");
}

TEST_F(Relabelling, EscapeDropsTheTypingButKeepsTheTarget)
{
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    type("n");
    key(Qt::Key_Escape);
    // Return after Escape finds nothing typed.
    key(Qt::Key_Return);
    EXPECT_EQ(relabel.size(), 0);
    EXPECT_TRUE(previews().isEmpty());
    // The target survives Escape.
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));
}

TEST_F(Relabelling, EscapeClearsASelectionFirst)
{
    // Atoms 2 and 3 are selected while atom 1 is the relabel target.
    selectAtoms({2, 3});
    QSignalSpy changed(&canvas, &DrawingCanvas::selectionChanged);
    key(Qt::Key_Escape);
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
    // One Escape clears the selection, with a single change.
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(Relabelling, TheTimerCommitsAPause)
{
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    type("s");
    EXPECT_EQ(relabel.size(), 0);
    // Waits up to 1500 ms for the pause to commit S.
    ASSERT_TRUE(relabel.wait(1500));
    EXPECT_EQ(arg<QString>(relabel, 0, 1), "S");
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));
    // The commit keeps the target and removes the preview.
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(Relabelling, ARightPressCommitsButKeepsTheTarget)
{
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    type("o");
    // A right press on empty canvas commits the typing.
    press(kEmpty, {}, Qt::RightButton);
    ASSERT_EQ(relabel.size(), 1);
    EXPECT_EQ(arg<QString>(relabel, 0, 1), "O");
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(1));
}

TEST_F(Relabelling, FinishingCommitsAndForgetsTheTarget)
{
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);
    type("p");
    // finishRelabel commits the typed P.
    canvas.finishRelabel();
    EXPECT_EQ(relabel.size(), 1);
    EXPECT_FALSE(canvas.relabelTarget());
    // The target's ring goes with it.
    EXPECT_TRUE(ringCentres().isEmpty());
}

TEST_F(Relabelling, AnIsotopeHidesUnderThePreview)
{
    core::AtomPropertyOverrides heavy;
    // An atom with isotope 13, which draws a "13" text item.
    heavy.isotope = 13u;
    canvas.clearScene();
    addAtom(1, "C", atomPosition(1), heavy);
    click(atomPosition(1));
    QGraphicsSimpleTextItem* isotope = textItems("13").front();
    type("n");
    // Typing hides the isotope label behind the preview.
    EXPECT_FALSE(isotope->isVisible());
    key(Qt::Key_Escape);
    // Escape drops the preview and shows the isotope label again.
    EXPECT_TRUE(isotope->isVisible());
}

// The shell rebuilds the scene from inside many of these signals; the canvas must
// carry on from its fresh state.
TEST_F(Relabelling, SurvivesARebuildInsideItsOwnSignals)
{
    // The symbol atom 1 gets in each rebuilt scene, updated by every commit.
    QString firstSymbol = "C";
    const auto rebuild = [&] {
        canvas.clearScene();
        addAtom(1, firstSymbol, atomPosition(1));
        addAtom(2, "C", atomPosition(2));
        addAtom(3, "C", atomPosition(3));
        canvas.addBond(1, atomPosition(1), atomPosition(2), core::BondType::Single);
        canvas.addBond(2, atomPosition(2), atomPosition(3), core::BondType::Single);
    };
    // Context for all the connections below; being local, it ends them when the test body ends.
    QObject context;
    QObject::connect(&canvas, &DrawingCanvas::relabelCommitted, &context,
                     [&](core::AtomId, const QString& symbol) {
                         firstSymbol = symbol;
                         rebuild();
                     });
    // The two signals share a signature, so their pointers fit in one list.
    for (const auto signal : {&DrawingCanvas::canvasClicked, &DrawingCanvas::ringTemplateRequested}) {
        QObject::connect(&canvas, signal, &context, rebuild);
    }
    // The remaining signals differ in signature, so each is connected on its own.
    QObject::connect(&canvas, &DrawingCanvas::bondDraggedToEmptySpace, &context, rebuild);
    QObject::connect(&canvas, &DrawingCanvas::bondDraggedToAtom, &context, rebuild);
    QObject::connect(&canvas, &DrawingCanvas::atomRetypeRequested, &context, rebuild);
    QObject::connect(&canvas, &DrawingCanvas::selectionMoveCommitted, &context, rebuild);
    QObject::connect(&canvas, &DrawingCanvas::atomHoverEntered, &context, rebuild);
    QSignalSpy relabel(&canvas, &DrawingCanvas::relabelCommitted);

    type("n");
    press(atomPosition(2));  // commits N onto atom 1, which rebuilds the scene
    ASSERT_EQ(relabel.size(), 1);
    // After the rebuild, the only N label is the one on atom 1.
    EXPECT_EQ(textItems("N").size(), 1);
    release(atomPosition(2));
    // The press that committed finishes on the rebuilt scene: atom 2 becomes the target, with its
    // ring.
    EXPECT_EQ(canvas.relabelTarget(), std::optional<core::AtomId>(2));
    EXPECT_EQ(ringCentres(), QList<QPointF>{atomPosition(2)});

    type("o");
    // A drag from atom 3 commits the typed O, again through a rebuild.
    drag(atomPosition(3), atomPosition(3) + QPointF(0.0, 50.0));
    EXPECT_EQ(relabel.size(), 2);
    // A band, a move, hovers, an element click and an empty click follow, each answered with a
    // rebuild.
    drag(QPointF(-20.0, -20.0), QPointF(90.0, 20.0));
    drag(atomPosition(1), atomPosition(1) + QPointF(20.0, 20.0));
    hoverTo(atomPosition(3));
    hoverTo(kEmpty);
    canvas.setActiveElement("S");
    click(atomPosition(2));
    click(kEmpty);
    // Only the rebuilt drawing is left: three labels and two bond lines.
    EXPECT_EQ(canvas.scene()->items().size(), 5);
    EXPECT_EQ(textItems("O").size(), 1);
    EXPECT_TRUE(ringCentres().isEmpty());
    // No target is left after the last rebuild.
    EXPECT_FALSE(canvas.relabelTarget());
}

}  // namespace

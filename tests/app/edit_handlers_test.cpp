/*
 * Tests how the main window's edit handlers answer the canvas's signals: placing atoms and bonds,
 * retyping, moving, deleting, duplicating, property overrides, component selection, the ghost bond
 * preview, and undo and redo. Each test drives the window by emitting canvas signals or triggering
 * actions. It then checks the structure, the size of the first document's undo stack, the
 * journal's last lines and the canvas selection. Whether a handler rebuilt the canvas shows in
 * whether the selection survives, because only a rebuild clears it. Setting the session's busy
 * flag must block every edit but the property popover's apply and selection changes.
 */
#include "tests/test_support/edit_handler_support.h"

#include "ui_qt/atom_property_popover.h"
#include "ui_qt/exact_mass_panel.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/perception/display_bonds.h"

namespace {

using test_support::bondBetween;
using enum core::BondType;

// Empty subclass of the shared fixture, giving these tests their own suite name.
class EditHandlers : public test_support::EditHandlerFixture {};

TEST_F(EditHandlers, ClickPlacesOneAtomOnlyWithAnElementAndKeepsTheSelection)
{
    // With no element chosen, a click places nothing and pushes no undo step.
    emit canvas().canvasClicked(QPointF(10.0, 20.0));
    EXPECT_TRUE(structure().atoms.empty());
    EXPECT_TRUE(document(0).undoStack.empty());

    // clickAtom returns the new atom's id. Ids start at 1, so the oxygen below becomes atom 2, as
    // its journal line shows.
    const core::AtomId first = clickAtom("N", QPointF(10.0, 20.0));
    canvas().toggleSelection({first});
    const core::AtomId second = clickAtom("O", QPointF(100.0, 20.0));

    ASSERT_EQ(structure().atoms.size(), 2u);
    // The record holds the symbol, the click point as coordinates, and empty overrides.
    EXPECT_EQ(*structure().findAtom(second), (core::AtomRecord{second, "O", 100.0, 20.0, {}}));
    EXPECT_EQ(document(0).undoStack.size(), 2u);
    // Journal format for a placement: symbol, x, y, then the id given to the new atom.
    EXPECT_EQ(lastJournalLine(), "PLACE_ATOM O 100 20 2");
    // The first atom stays selected, so placing an atom updates the canvas without a rebuild.
    EXPECT_TRUE(canvas().selectedAtoms().contains(first)) << "a click adds its atom without a rebuild";
    EXPECT_TRUE(window->deleteSelectionAction->isEnabled());
}

TEST_F(EditHandlers, BusyTabIgnoresEveryEditingRequest)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("C", QPointF(70.0, 0.0));
    chooseBondTool(Single);
    emit canvas().bondDraggedToAtom(a, b);
    const core::BondId bond = bondBetween(structure(), a, b)->id;
    const std::size_t steps = document(0).undoStack.size();

    // Set only after the two atoms and the bond exist. Every request below must leave the undo
    // stack, the atoms and the symbols as they were.
    session(0).busy = true;
    emit canvas().canvasClicked(QPointF(200.0, 0.0));
    emit canvas().bondDraggedToEmptySpace(a, QPointF(0.0, 70.0));
    emit canvas().ghostPreviewCommitted(a, QPointF(0.0, 70.0));
    emit canvas().atomRetypeRequested(a, "N");
    emit canvas().relabelCommitted(a, "O");
    emit canvas().bondRetypeRequested(bond, Double);
    emit canvas().selectionMoveCommitted({a}, QPointF(5.0, 5.0));
    emit canvas().atomRightClicked(a, QPoint(10, 10));
    chooseRingTool();
    emit canvas().ringTemplateRequested(QPointF(300.0, 0.0));
    emit canvas().ringTemplateOnAtomRequested(a);
    emit canvas().ringTemplateOnBondRequested(bond);

    EXPECT_EQ(document(0).undoStack.size(), steps);
    EXPECT_EQ(structure().atoms.size(), 2u);
    EXPECT_EQ(structure().findAtom(a)->symbol, "C");
    // A right-click while busy opens no property popover.
    EXPECT_EQ(window->findChild<ui_qt::AtomPropertyOverridePopover*>(), nullptr);
}

TEST_F(EditHandlers, DraggingBetweenAtomsBondsThemOrRetypesTheirBond)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("C", QPointF(70.0, 0.0));
    chooseSelectionTool();
    emit canvas().bondDraggedToAtom(a, b);
    // Dragging between atoms only bonds them while a bond tool is chosen.
    EXPECT_TRUE(structure().bonds.empty()) << "no bond tool";

    chooseBondTool(Wedge);
    // Id 999 names no atom, so the drag is ignored.
    emit canvas().bondDraggedToAtom(a, 999);
    EXPECT_TRUE(structure().bonds.empty()) << "missing atom";
    emit canvas().bondDraggedToAtom(a, b);
    ASSERT_EQ(structure().bonds.size(), 1u);
    const core::BondRecord wedge = structure().bonds.begin()->second;
    // The bond begins at the atom the drag started from.
    EXPECT_EQ(wedge.begin, a);
    EXPECT_EQ(wedge.type, Wedge);
    // Journal format: begin id, end id, bond type.
    EXPECT_EQ(lastJournalLine(), "PLACE_BOND 1 2 WEDGE");

    const std::size_t steps = document(0).undoStack.size();
    // The same type dragged in the reverse direction pushes no step, so direction alone is no
    // change.
    emit canvas().bondDraggedToAtom(b, a);
    EXPECT_EQ(document(0).undoStack.size(), steps) << "same type: nothing at all";

    chooseBondTool(Double);
    // A different type retypes the existing bond in place: still one bond, with the same id.
    emit canvas().bondDraggedToAtom(b, a);
    ASSERT_EQ(structure().bonds.size(), 1u);
    EXPECT_EQ(structure().findBond(wedge.id)->type, Double);
    EXPECT_EQ(lastJournalLine(), "CHANGE_BOND_TYPE 1 DOUBLE");
}

TEST_F(EditHandlers, DragToEmptySpaceAndGhostCommitGrowABondInOneStep)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    chooseBondTool(Single);
    // Without a chosen element, a drag into empty space cannot make the new atom.
    window->elementSidebar->clearElement();
    emit canvas().bondDraggedToEmptySpace(a, QPointF(70.0, 0.0));
    EXPECT_EQ(structure().atoms.size(), 1u) << "no element";

    chooseElement("O");
    emit canvas().bondDraggedToEmptySpace(999, QPointF(70.0, 0.0));
    EXPECT_EQ(structure().atoms.size(), 1u) << "missing atom";
    emit canvas().bondDraggedToEmptySpace(a, QPointF(70.0, 0.0));
    // A ghost commit does what a drag into empty space does: it places a new atom at the point and
    // bonds it to the start atom.
    emit canvas().ghostPreviewCommitted(a, QPointF(0.0, 70.0));

    ASSERT_EQ(structure().atoms.size(), 3u);
    // Three steps: the first click, then one composite for each grow. The last composite places
    // oxygen 3 at (0, 70) and bonds 1 to 3.
    EXPECT_EQ(document(0).undoStack.size(), 3u);
    const std::vector<std::string> lines = journalLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"COMPOSITE 2", "PLACE_ATOM O 0 70 3", "PLACE_BOND 1 3 SINGLE"}));
    // The grown atom takes the chosen element, not the start atom's.
    EXPECT_EQ(structure().findAtom(3)->symbol, "O");
}

TEST_F(EditHandlers, RetypingAnAtomToItsOwnElementChangesNothing)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    canvas().toggleSelection({a});

    // Retyping to the same symbol, to an empty symbol, or on an unknown atom is ignored. Only the
    // placement step remains.
    emit canvas().atomRetypeRequested(a, "C");
    emit canvas().atomRetypeRequested(a, "");
    emit canvas().atomRetypeRequested(999, "N");
    EXPECT_EQ(document(0).undoStack.size(), 1u);
    // The selection survives, showing that the ignored requests did not rebuild the canvas.
    EXPECT_FALSE(canvas().selectedAtoms().isEmpty()) << "no rebuild";

    emit canvas().atomRetypeRequested(a, "N");
    EXPECT_EQ(structure().findAtom(a)->symbol, "N");
    EXPECT_EQ(lastJournalLine(), "RELABEL_ATOM 1 N");
    // A real retype rebuilds the canvas, which clears the selection.
    EXPECT_TRUE(canvas().selectedAtoms().isEmpty()) << "rebuilt";
}

TEST_F(EditHandlers, RelabelCommitsTheTypedElement)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    // The unknown atom is ignored. The two-letter symbol then gives a second step after the
    // placement.
    emit canvas().relabelCommitted(999, "N");
    emit canvas().relabelCommitted(a, "Cl");
    EXPECT_EQ(structure().findAtom(a)->symbol, "Cl");
    EXPECT_EQ(document(0).undoStack.size(), 2u);
}

TEST_F(EditHandlers, SingleBondToolOnABenzeneDoubleBondMakesTheRingExplicit)
{
    chooseRingTool();
    emit canvas().ringTemplateRequested(QPointF(0.0, 0.0));
    // The template's bonds are aromatic. displayBondTypes gives the single or double type each one
    // is drawn with.
    const auto drawn = core::displayBondTypes(structure(), structure().kekuleTypes);
    core::BondId drawnDouble = 0;
    // The highest id among the bonds drawn double is picked, so the chosen bond is the same on
    // every run.
    for (const auto& [id, type] : drawn) {
        if (type == Double)
            drawnDouble = std::max(drawnDouble, id);
    }
    const std::size_t steps = document(0).undoStack.size();

    // Asking for the type the bond already shows is no change.
    emit canvas().bondRetypeRequested(drawnDouble, Double);
    EXPECT_EQ(document(0).undoStack.size(), steps) << "double on an aromatic bond does nothing";

    emit canvas().bondRetypeRequested(drawnDouble, Single);
    EXPECT_EQ(document(0).undoStack.size(), steps + 1);
    // The ring becomes explicit: the chosen bond turns single and every other bond keeps the type
    // it was drawn with.
    for (const auto& [id, bond] : structure().bonds)
        EXPECT_EQ(bond.type, id == drawnDouble ? Single : drawn.at(id)) << "bond " << id;
    // One composite of six retypes, one for each ring bond. Its header is followed by six lines,
    // so it sits seven lines from the end.
    EXPECT_EQ(journalLines().at(journalLines().size() - 7), "COMPOSITE 6");

    // A single undo returns all six bonds to aromatic.
    window->undoAction->trigger();
    for (const auto& [id, bond] : structure().bonds)
        EXPECT_EQ(bond.type, Aromatic);
}

TEST_F(EditHandlers, MovingTheSelectionIsOneStepOverTheAtomsThatExist)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("C", QPointF(70.0, 0.0));
    // An empty move pushes nothing.
    emit canvas().selectionMoveCommitted({}, QPointF(5.0, 5.0));
    emit canvas().selectionMoveCommitted({b, 999, a}, QPointF(5.0, -3.0));

    // Two placements and one move step. The unknown id 999 is skipped.
    EXPECT_EQ(document(0).undoStack.size(), 3u);
    // The offset is added to each position: a goes from (0, 0) to (5, -3) and b from (70, 0) to
    // (75, -3).
    EXPECT_EQ(structure().findAtom(a)->x, 5.0);
    EXPECT_EQ(structure().findAtom(b)->y, -3.0);
    const std::vector<std::string> lines = journalLines();
    // The journal records each atom's id with the offset, not its new position, in the order the
    // ids were given.
    EXPECT_EQ(std::vector(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"COMPOSITE 2", "MOVE_ATOM 2 5 -3", "MOVE_ATOM 1 5 -3"}));
}

TEST_F(EditHandlers, MovingTheSelectionRefreshesTheMassPanelOnceWithTheWholeStructure)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("O", QPointF(70.0, 0.0));
    // With only the carbon selected, the panel shows the selected part, CH4.
    canvas().restoreSelection(std::nullopt, {a});
    ASSERT_EQ(window->massPanel->formulaText(), QStringLiteral("CH4"));
    // Counts the panel's refreshes during the move.
    QSignalSpy panelChanges(window->massPanel, &ui_qt::ExactMassPanel::contentChanged);

    emit canvas().selectionMoveCommitted({a, b}, QPointF(5.0, 5.0));

    // The move rebuilds the canvas and clears the selection, yet the panel refreshes exactly once.
    EXPECT_EQ(panelChanges.size(), 1) << "the rebuild's cleared selection does not refresh on its own";
    // With nothing selected the panel covers the whole structure: the carbon's CH4 and the
    // oxygen's H2O read CH6O.
    EXPECT_EQ(window->massPanel->formulaText(), QStringLiteral("CH6O")) << "nothing is selected after the rebuild";
}

TEST_F(EditHandlers, DeleteSelectionCommitsTypingThenDeletesTheRelabelTarget)
{
    // Shown so the real mouse and key events below reach the viewport.
    window->show();
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("C", QPointF(70.0, 0.0));
    chooseSelectionTool();
    window->deleteSelectionAction->trigger();
    // Nothing is selected, so delete pushes nothing beyond the two placements.
    EXPECT_EQ(document(0).undoStack.size(), 2u) << "nothing selected";

    // A click on an atom with no tool makes it the relabel target; then type O.
    const QPoint onB = canvas().mapFromScene(QPointF(70.0, 0.0));
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, onB);
    ASSERT_EQ(canvas().relabelTarget(), b);
    QTest::keyClick(&canvas(), Qt::Key_O);
    // Delete first commits the typed O to b as its own step, then removes b in a composite of one
    // removal.
    window->deleteSelectionAction->trigger();

    EXPECT_EQ(structure().findAtom(b), nullptr);
    EXPECT_NE(structure().findAtom(a), nullptr);
    const std::vector<std::string> lines = journalLines();
    EXPECT_EQ(std::vector(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"RELABEL_ATOM 2 O", "COMPOSITE 1", "REMOVE_ATOM 2"}));
}

TEST_F(EditHandlers, DuplicateCopiesSelectedAtomsTheirOverridesAndInnerBonds)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("N", QPointF(70.0, 0.0));
    const core::AtomId outside = clickAtom("O", QPointF(140.0, 0.0));
    chooseBondTool(Double);
    emit canvas().bondDraggedToAtom(a, b);
    emit canvas().bondDraggedToAtom(b, outside);
    core::AtomPropertyOverrides charged;
    charged.charge = 1;
    // The right-click opens the popover. Its applied signal then sets b's charge to 1.
    emit canvas().atomRightClicked(b, QPoint(0, 0));
    auto* popover = window->findChild<ui_qt::AtomPropertyOverridePopover*>();
    ASSERT_NE(popover, nullptr);
    emit popover->applied(b, charged);
    ASSERT_EQ(structure().findAtom(b)->overrides, charged);

    canvas().toggleSelection({a, b});
    const std::size_t steps = document(0).undoStack.size();
    // The duplicate must be a single undo step.
    window->duplicateSelectionAction->trigger();

    EXPECT_EQ(document(0).undoStack.size(), steps + 1);
    ASSERT_EQ(structure().atoms.size(), 5u);
    const core::AtomRecord* copyA = structure().findAtom(4);
    const core::AtomRecord* copyB = structure().findAtom(5);
    ASSERT_TRUE(copyA && copyB);
    // Copies get the next ids, 4 and 5, offset by (20, 20): a's (0, 0) becomes (20, 20) and b's
    // (70, 0) becomes (90, 20).
    EXPECT_EQ(*copyA, (core::AtomRecord{4, "C", 20.0, 20.0, {}}));
    // The copy of b carries b's overrides.
    EXPECT_EQ(*copyB, (core::AtomRecord{5, "N", 90.0, 20.0, charged}));
    // Three bonds: the two originals plus the copied double bond between 4 and 5.
    EXPECT_EQ(structure().bonds.size(), 3u) << "the bond to the unselected atom is not copied";
    ASSERT_NE(bondBetween(structure(), 4, 5), nullptr);
    EXPECT_EQ(bondBetween(structure(), 4, 5)->type, Double);
    // The duplicate rebuilds the canvas, leaving nothing selected.
    EXPECT_TRUE(canvas().selectedAtoms().isEmpty());
}

TEST_F(EditHandlers, PropertyPopoverStaysOnScreenAndAppliesOverrides)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    // An unknown atom opens no popover.
    emit canvas().atomRightClicked(999, QPoint(0, 0));
    EXPECT_EQ(window->findChild<ui_qt::AtomPropertyOverridePopover*>(), nullptr);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Opening at the screen's bottom-right corner would put most of the popover off screen.
    emit canvas().atomRightClicked(a, area.bottomRight());
    auto* popover = window->findChild<ui_qt::AtomPropertyOverridePopover*>();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    // Moved up and left to be fully visible; the offscreen platform may add its
    // 2 px window margin to the position.
    constexpr int kPlatformMargin = 2;
    EXPECT_NEAR(popover->x(), area.right() - popover->width(), kPlatformMargin);
    EXPECT_NEAR(popover->y(), area.bottom() - popover->height(), kPlatformMargin);

    core::AtomPropertyOverrides overrides;
    overrides.isotope = 13;
    overrides.implicitHCount = 2;
    emit popover->applied(a, overrides);
    EXPECT_EQ(structure().findAtom(a)->overrides, overrides);
    // Unset fields are written as underscores. The implicit hydrogen count 2 and the isotope 13
    // fill the last two fields.
    EXPECT_EQ(lastJournalLine(), "SET_ATOM_PROPERTIES 1 _ _ 2 13");

    // An open popover still applies while the tab is busy.
    session(0).busy = true;
    emit popover->applied(a, core::AtomPropertyOverrides{});
    EXPECT_EQ(structure().findAtom(a)->overrides, core::AtomPropertyOverrides{});
}

TEST_F(EditHandlers, ComponentSelectionTogglesTheWholeFragment)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    const core::AtomId b = clickAtom("C", QPointF(70.0, 0.0));
    const core::AtomId other = clickAtom("C", QPointF(300.0, 0.0));
    chooseBondTool(Single);
    emit canvas().bondDraggedToAtom(a, b);
    // Selection runs even while busy, because it executes nothing.
    session(0).busy = true;

    // Selecting b selects its whole connected fragment, a and b, but not the separate atom.
    emit canvas().componentSelectionRequested(b);
    EXPECT_EQ(canvas().selectedAtoms(), (QSet<core::AtomId>{a, b})) << "not the other fragment";
    emit canvas().componentSelectionRequested(999);
    EXPECT_EQ(canvas().selectedAtoms().size(), 2u);
    // Selecting the other fragment adds it. Selecting a again then toggles the whole a-b fragment
    // off, leaving only other.
    emit canvas().componentSelectionRequested(other);
    emit canvas().componentSelectionRequested(a);
    EXPECT_EQ(canvas().selectedAtoms(), (QSet<core::AtomId>{other}));
    // Four steps: three placements and the bond.
    EXPECT_EQ(document(0).undoStack.size(), 4u) << "selecting executes nothing";
}

TEST_F(EditHandlers, GhostPreviewOffersOnlyBondsThatFit)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    chooseBondTool(Single);
    chooseElement("C");
    // Hovering an atom with a bond tool and an element chosen offers a ghost end point.
    emit canvas().atomHoverEntered(a);
    ASSERT_TRUE(ghostCandidate());
    // An isolated atom: the first default direction, 15 degrees below the x axis.
    EXPECT_NEAR(ghostCandidate()->x(), 70.0 * std::cos(15.0 * std::numbers::pi / 180.0), 1e-9);
    EXPECT_NEAR(ghostCandidate()->y(), 70.0 * std::sin(15.0 * std::numbers::pi / 180.0), 1e-9);

    emit canvas().atomHoverLeft();
    EXPECT_FALSE(ghostCandidate());

    // A carbon with four bonds has no room: no preview.
    for (const QPointF end : {QPointF(70, 0), QPointF(-70, 0), QPointF(0, 70), QPointF(0, -70)})
        emit canvas().bondDraggedToEmptySpace(a, end);
    emit canvas().atomHoverEntered(a);
    EXPECT_FALSE(ghostCandidate());

    // Changing the tool updates the preview of the hovered atom.
    const core::AtomId lone = clickAtom("N", QPointF(400.0, 0.0));
    emit canvas().atomHoverEntered(lone);
    EXPECT_TRUE(ghostCandidate());
    chooseSelectionTool();
    // Choosing the selection tool removes the preview of the atom still hovered.
    EXPECT_FALSE(ghostCandidate());
}

TEST_F(EditHandlers, UndoAndRedoRebuildAndAreJournalled)
{
    const core::AtomId a = clickAtom("C", QPointF(0.0, 0.0));
    // Undo is enabled once a step exists. After the only step is undone, undo disables and redo
    // enables.
    EXPECT_TRUE(window->undoAction->isEnabled());
    window->undoAction->trigger();
    EXPECT_EQ(structure().findAtom(a), nullptr);
    EXPECT_TRUE(window->redoAction->isEnabled());
    EXPECT_FALSE(window->undoAction->isEnabled());
    window->redoAction->trigger();
    EXPECT_NE(structure().findAtom(a), nullptr);
    // Redo rebuilds the canvas, which again draws one atom label.
    EXPECT_EQ(test_support::drawnAtomLabels(canvas()).size(), 1u);
    const std::vector<std::string> lines = journalLines();
    // Both undo and redo are written to the journal.
    EXPECT_EQ(std::vector(lines.end() - 2, lines.end()), (std::vector<std::string>{"UNDO", "REDO"}));
}

}  // namespace

/*
 * Drives one long session through the UI and checks the journal it leaves. Each helper that makes
 * an edit bumps actions, so the test can require at least 50 user actions. After the session, the
 * live journal file is copied and replayed into a fresh Document. The replayed document must match
 * the live one in native content, Kekulé types, automatic hydrogens, next atom id and both stack
 * sizes. After five undos on each side, the two documents must still have equal content.
 */
#include "tests/test_support/edit_handler_support.h"

#include "ui_qt/atom_property_popover.h"

#include <QAction>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/perception/display_bonds.h"

namespace {

using test_support::bondBetween;
using enum core::BondType;

// A user's drawing session sent through the canvas signals, palettes and actions:
// atoms, bonds of every type, a fused ring system, relabels, overrides, moves,
// duplicates, deletes, undo and redo.
class DrawingSession : public test_support::EditHandlerFixture {
protected:
    // A drag from an atom into empty space, with the chosen element and bond type, places a new
    // atom at the end point.
    void growBond(core::AtomId from, const QString& element, core::BondType type, QPointF to)
    {
        chooseElement(element);
        chooseBondTool(type);
        emit canvas().bondDraggedToEmptySpace(from, to);
        ++actions;
    }

    void bond(core::AtomId a, core::AtomId b, core::BondType type)
    {
        chooseBondTool(type);
        emit canvas().bondDraggedToAtom(a, b);
        ++actions;
    }

    core::AtomId place(const QString& element, QPointF point)
    {
        ++actions;
        return clickAtom(element, point);
    }

    void setOverrides(core::AtomId atom, const core::AtomPropertyOverrides& overrides)
    {
        // The right click opens the override popover as a child of the window. Deleting it after
        // applying keeps the next findChild from finding this one again.
        emit canvas().atomRightClicked(atom, QPoint(100, 100));
        auto* popover = window->findChild<ui_qt::AtomPropertyOverridePopover*>();
        // An ASSERT in a helper returns from the helper only, so the test would go on without this
        // override.
        ASSERT_NE(popover, nullptr);
        emit popover->applied(atom, overrides);
        delete popover;
        ++actions;
    }

    void select(const QList<core::AtomId>& atoms)
    {
        canvas().toggleSelection(atoms);
        ++actions;
    }

    void trigger(QAction* action)
    {
        // A disabled action does nothing when triggered, so without this check the session could
        // silently skip an edit.
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
        ++actions;
    }

    int actions = 0;
};

TEST_F(DrawingSession, JournalReplaysIntoAnEqualDocument)
{
    // A chain with every bond type.
    const core::AtomId c1 = place("C", {0, 0});
    const core::AtomId c2 = place("C", {70, 0});
    bond(c1, c2, Single);
    growBond(c2, "O", Double, {105, -60});
    // The oxygen just grown from c2 took the highest id.
    const core::AtomId o = structure().nextAtomId - 1;
    growBond(c1, "C", Wedge, {-35, 60});
    growBond(c1, "C", Hash, {-35, -60});
    const core::AtomId n1 = place("N", {300, 200});
    growBond(n1, "C", Triple, {370, 200});
    const core::AtomId a1 = place("C", {0, 300});
    const core::AtomId a2 = place("C", {70, 300});
    bond(a1, a2, Aromatic);

    // A naphthalene from two ring tools, and a ring hung off the chain.
    chooseRingTool();
    emit canvas().ringTemplateRequested(QPointF(300.0, -200.0));
    ++actions;
    // The ring at a point added six atoms, which took the last six ids handed out.
    const core::AtomId ringStart = structure().nextAtomId - 6;
    // Fusing a ring on the bond between the first ring's second and third atoms makes the
    // naphthalene.
    emit canvas().ringTemplateOnBondRequested(bondBetween(structure(), ringStart + 1, ringStart + 2)->id);
    ++actions;
    // n1 + 1 is the carbon grown from n1 by the triple bond.
    emit canvas().ringTemplateOnAtomRequested(n1 + 1);
    ++actions;
    const std::size_t stepsBeforeRefusal = document(0).undoStack.size();
    emit canvas().ringTemplateOnAtomRequested(o);  // a double-bonded oxygen is full: refused
    ++actions;
    // A refused edit adds no undo step.
    EXPECT_EQ(document(0).undoStack.size(), stepsBeforeRefusal);

    // Retyping, relabelling and overrides.
    emit canvas().atomRetypeRequested(a2, "N");  // no element tool: the shell still retypes
    ++actions;
    emit canvas().relabelCommitted(c2, "Si");
    ++actions;
    emit canvas().relabelCommitted(c2, "Si");  // unchanged: dropped
    ++actions;
    core::AtomPropertyOverrides charged;
    charged.charge = -1;
    setOverrides(o, charged);
    core::AtomPropertyOverrides labelled;
    labelled.isotope = 13;
    labelled.implicitHCount = 1;
    labelled.radicalElectrons = 1;
    setOverrides(a1, labelled);
    // c1–c2 goes from single to double, and the next line turns the n1 triple bond into a double.
    emit canvas().bondRetypeRequested(bondBetween(structure(), c1, c2)->id, Double);
    ++actions;
    emit canvas().bondRetypeRequested(bondBetween(structure(), n1, n1 + 1)->id, Double);
    ++actions;

    // The single-bond tool on a naphthalene bond drawn double makes it explicit.
    const auto drawn = core::displayBondTypes(structure(), structure().kekuleTypes);
    // Looks for the highest-id bond that is stored Aromatic but drawn Double, among bonds that
    // begin on the first ring's atoms.
    core::BondId ringDouble = 0;
    for (const auto& [id, type] : drawn) {
        const core::BondRecord* record = structure().findBond(id);
        if (type == Double && record->type == Aromatic && record->begin >= ringStart &&
            record->begin < ringStart + 6)
            ringDouble = std::max(ringDouble, id);
    }
    ASSERT_NE(ringDouble, 0u);
    emit canvas().bondRetypeRequested(ringDouble, Single);
    ++actions;

    // Moves, duplicates and deletes.
    emit canvas().selectionMoveCommitted({c1, c2, o}, QPointF(-15.0, 7.5));
    ++actions;
    // Selects the whole connected piece around a1, which the next action duplicates.
    emit canvas().componentSelectionRequested(a1);
    ++actions;
    trigger(window->duplicateSelectionAction);
    select({n1, n1 + 1});
    trigger(window->duplicateSelectionAction);
    select({o});
    trigger(window->deleteSelectionAction);
    emit canvas().componentSelectionRequested(n1);
    ++actions;
    select({n1});
    trigger(window->deleteSelectionAction);

    // Undo and redo, then a new edit that drops what was left to redo.
    trigger(window->undoAction);
    trigger(window->undoAction);
    trigger(window->undoAction);
    trigger(window->redoAction);
    const core::AtomId late = place("Br", {600, 300});
    // Commits a ghost preview from the bromine to the point 70 to its right.
    emit canvas().ghostPreviewCommitted(late, QPointF(670.0, 300.0));
    ++actions;
    trigger(window->undoAction);
    trigger(window->redoAction);
    growBond(late, "F", Single, {600, 370});
    bond(late, c2, Single);
    trigger(window->undoAction);
    emit canvas().selectionMoveCommitted({late}, QPointF(0.5, 0.25));
    ++actions;
    const core::AtomId lone = place("P", {-300, -300});
    emit canvas().atomRetypeRequested(lone, "As");
    ++actions;
    trigger(window->undoAction);
    trigger(window->undoAction);
    trigger(window->redoAction);
    EXPECT_GE(actions, 50);

    const core::Document& live = document(0);
    ASSERT_FALSE(live.journalPath.empty());
    const std::filesystem::path copy = homePath() / "session-copy.journal";
    // Replay reads a copy, so it cannot touch the journal the live document still writes to.
    std::filesystem::copy_file(live.journalPath, copy);
    core::Document replayed;
    const core::JournalReplayResult result = replayed.replayJournal(copy);

    EXPECT_TRUE(result.opened);
    // tailDropped false: every record in the journal was read.
    EXPECT_FALSE(result.tailDropped);
    EXPECT_EQ(replayed.nativeContent(), live.nativeContent());
    EXPECT_EQ(replayed.structure.kekuleTypes, live.structure.kekuleTypes);
    EXPECT_EQ(replayed.structure.automaticHydrogens, live.structure.automaticHydrogens);
    EXPECT_EQ(replayed.structure.nextAtomId, live.structure.nextAtomId);
    EXPECT_EQ(replayed.undoStack.size(), live.undoStack.size());
    EXPECT_EQ(replayed.redoStack.size(), live.redoStack.size());
    // Checks that the session really built a sizable drawing.
    EXPECT_GT(live.structure.atoms.size(), 20u);

    // Both histories unwind to the same earlier state as well.
    for (int i = 0; i < 5; ++i) {
        replayed.undo();
        trigger(window->undoAction);
    }
    EXPECT_EQ(replayed.nativeContent(), live.nativeContent());
}

}  // namespace

// The edit handlers: each turns one canvas, popover or action request into a core
// command for its tab's document, then redraws the canvas and refreshes the window.
#include "app/tab_manager.h"

#include "app/bond_retype.h"
#include "app/canvas_population.h"
#include "app/edit_commands.h"

#include "core/atom_commands.h"
#include "core/valence.h"
#include "ui_qt/atom_property_popover.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/implicit_hydrogen_label.h"
#include "ui_qt/main_window.h"
#include "ui_qt/popup_placement.h"

#include <QScreen>

namespace app {

namespace {

// Converts the canvas's QList into the vector that the command builders take.
std::vector<core::AtomId> toVector(const QList<core::AtomId>& atoms)
{
    return {atoms.begin(), atoms.end()};
}

} // namespace

// With no element chosen, or while the tab is busy, a click places nothing.
void TabManager::placeAtomAtPoint(TabSession& session, QPointF point)
{
    const QString element = window->elementSidebar->currentElement();
    if (session.busy || element.isEmpty())
        return;
    core::Structure& structure = session.document->structure;
    auto command = std::make_unique<core::PlaceAtomCommand>(&structure, element.toStdString(), point.x(), point.y());
    const core::PlaceAtomCommand& placement = *command;  // kept alive on the undo stack
    session.document->execute(std::move(command));
    // Only the new atom is added, so a selection on the canvas survives the click.
    const core::AtomId id = placement.placedAtomId;
    // The new atom is added to the canvas directly instead of rebuilding it. Its hydrogen label
    // and valence flag are computed from the structure after the placement.
    session.canvas->addAtom(id, element, point, core::AtomPropertyOverrides{},
                            ui_qt::implicitHydrogenLabelCount(structure, id, implicitHydrogensShown()),
                            core::hasValenceProblem(structure, id));
    refreshUi();
}

// Nothing happens without an active bond type, while the tab is busy, or when either atom is gone.
void TabManager::bondAtoms(TabSession& session, core::AtomId begin, core::AtomId end)
{
    const std::optional<core::BondType> type = window->bondSidebar->activeBondType();
    core::Structure& structure = session.document->structure;
    if (session.busy || !type || !structure.findAtom(begin) || !structure.findAtom(end))
        return;
    // Null means the bond already exists and its retype would change nothing.
    std::unique_ptr<core::Command> command = makeBondBetweenCommand(structure, begin, end, *type);
    if (!command)
        return;
    executeAndRebuild(session, std::move(command));
    // The ghost preview is cleared after the rebuild, because the bond just drawn replaces it.
    session.canvas->clearGhostPreview();
    refreshUi();
}

void TabManager::onBondDraggedToPoint(TabSession& session, core::AtomId atom, QPointF point)
{
    // A drag ends only in a new bonded atom when both an element and a bond type are chosen. This
    // check also lets growBondFromAtom dereference the active type.
    if (session.busy || window->elementSidebar->currentElement().isEmpty() || !window->bondSidebar->activeBondType())
        return;
    growBondFromAtom(session, atom, point);
    session.canvas->clearGhostPreview();
    refreshUi();
}

void TabManager::growBondFromAtom(TabSession& session, core::AtomId atom, QPointF point)
{
    auto grow = makeGrowBondCommand(session.document->structure, atom,
                                    window->elementSidebar->currentElement().toStdString(), {point.x(), point.y()},
                                    *window->bondSidebar->activeBondType());
    // makeGrowBondCommand returns null when the source atom is gone, and then nothing is executed.
    if (grow)
        executeAndRebuild(session, std::move(grow));
}

void TabManager::retypeAtom(TabSession& session, core::AtomId atom, const QString& element)
{
    core::Structure& structure = session.document->structure;
    if (session.busy || element.isEmpty() || !structure.findAtom(atom))
        return;
    auto relabel = std::make_unique<core::RelabelAtomCommand>(&structure, atom, element.toStdString());
    // Relabelling an atom to the symbol it already has adds no undo step.
    if (relabel->isNoOp())
        return;
    executeAndRebuild(session, std::move(relabel));
    refreshUi();
}

void TabManager::onRelabelCommitted(TabSession& session, core::AtomId atom, const QString& element)
{
    core::Structure& structure = session.document->structure;
    if (session.busy || !structure.findAtom(atom))
        return;
    // Unlike retypeAtom, this neither checks for an empty symbol nor skips an unchanged one.
    executeAndRebuild(session, std::make_unique<core::RelabelAtomCommand>(&structure, atom, element.toStdString()));
    refreshUi();
}

void TabManager::onBondRetypeRequested(TabSession& session, core::BondId bond, core::BondType type)
{
    if (session.busy)
        return;
    // Null covers a missing bond, a retype that changes nothing, and the aromatic requests that
    // makeBondRetypeCommand refuses.
    std::unique_ptr<core::Command> retype = makeBondRetypeCommand(session.document->structure, bond, type);
    if (!retype)
        return;
    executeAndRebuild(session, std::move(retype));
    session.canvas->clearGhostPreview();
    refreshUi();
}

void TabManager::moveSelection(TabSession& session, const QList<core::AtomId>& atoms, QPointF offset)
{
    if (session.busy || atoms.isEmpty())
        return;
    // Atoms removed since the drag began are skipped by the builder.
    auto move = makeMoveAtomsCommand(session.document->structure, toVector(atoms), offset.x(), offset.y());
    executeAndRebuild(session, std::move(move));
    refreshUi();
}

void TabManager::deleteSelection()
{
    TabSession& session = currentSession();
    // With no selection, the atom being relabelled is the target. With neither, nothing happens.
    const std::vector<core::AtomId> atoms = selectedOrTargetAtoms(*session.canvas);
    if (atoms.empty())
        return;
    // A symbol still being typed is committed first, as its own step.
    session.canvas->finishRelabel();
    auto remove = makeRemoveAtomsCommand(session.document->structure, atoms);
    executeAndRebuild(session, std::move(remove));
    refreshUi();
}

void TabManager::duplicateSelection()
{
    TabSession& session = currentSession();
    const std::vector<core::AtomId> atoms = selectedOrTargetAtoms(*session.canvas);
    if (atoms.empty())
        return;
    // As in deleteSelection, a symbol still being typed is committed first, as its own step.
    session.canvas->finishRelabel();
    auto duplicate = makeDuplicateCommand(session.document->structure, atoms);
    executeAndRebuild(session, std::move(duplicate));
    refreshUi();
}

void TabManager::openAtomPropertyPopover(TabSession& session, core::AtomId atom, QPoint globalPoint)
{
    const core::Structure& structure = session.document->structure;
    const core::AtomRecord* record = structure.findAtom(atom);
    if (session.busy || !record)
        return;
    // The popover starts from the atom's current symbol, its overrides and its automatic hydrogen
    // count, and the window is its parent.
    auto* popover = new ui_qt::AtomPropertyOverridePopover(atom, QString::fromStdString(record->symbol),
                                                           structure.atomPropertyOverrides(atom),
                                                           structure.automaticHydrogenCount(atom), window);
    // The slot reaches the session through a pointer, with the canvas as the connection's context,
    // so closing the tab cuts the connection.
    TabSession* target = &session;
    connect(popover, &ui_qt::AtomPropertyOverridePopover::applied, session.canvas,
            [this, target](core::AtomId id, const core::AtomPropertyOverrides& overrides) {
                onAtomPropertiesApplied(*target, id, overrides);
            });
    QPoint topLeft = globalPoint;
    // The popover is clamped into the available area of the screen under the point. Without a
    // screen it opens at the point itself.
    if (const QScreen* screen = ui_qt::screenForPopup(globalPoint))
        topLeft = ui_qt::clampIntoArea(globalPoint, popover->size(), screen->availableGeometry());
    popover->move(topLeft);
    popover->show();
}

void TabManager::onAtomPropertiesApplied(TabSession& session, core::AtomId atom,
                                         const core::AtomPropertyOverrides& overrides)
{
    core::Structure& structure = session.document->structure;
    // The atom may have been removed while the popover was open, so it is looked up again before
    // its properties are set.
    if (!structure.findAtom(atom))
        return;
    executeAndRebuild(session, std::make_unique<core::SetAtomPropertiesCommand>(&structure, atom, overrides));
    refreshUi();
}

void TabManager::onComponentSelectionRequested(TabSession& session, core::AtomId atom)
{
    // The atoms of the clicked atom's whole fragment have their selection toggled together.
    const std::vector<core::AtomId> fragment = session.document->structure.fragmentAtomIds(atom);
    session.canvas->toggleSelection(QList<core::AtomId>(fragment.begin(), fragment.end()));
}

void TabManager::onAtomHoverEntered(TabSession& session, core::AtomId atom)
{
    // The hovered atom is remembered so the preview can be recomputed later for the same atom.
    session.hoveredAtom = atom;
    updateGhostPreview(session);
}

void TabManager::updateGhostPreview(TabSession& session)
{
    if (!session.hoveredAtom)
        return;
    const QString element = window->elementSidebar->currentElement();
    const std::optional<core::BondType> type = window->bondSidebar->activeBondType();
    QList<QPointF> candidates;
    // Without both a chosen element and a bond type, the candidate list stays empty and the
    // preview is cleared.
    if (!element.isEmpty() && type) {
        for (const core::ScenePoint point :
             ghostCandidatePoints(session.document->structure, *session.hoveredAtom, *type))
            candidates.append(QPointF(point.x, point.y));
    }
    if (candidates.isEmpty())
        session.canvas->clearGhostPreview();
    else
        session.canvas->setGhostPreview(*session.hoveredAtom, candidates, element);
}

void TabManager::undo()
{
    TabSession& session = currentSession();
    try {
        // A failed undo is swallowed, and the canvas is still rebuilt and the window refreshed.
        session.document->undo();
    } catch (const std::exception&) {
        // The document keeps the command on its stack; the canvas shows what it kept.
    }
    rebuild(session);
    refreshUi();
}

void TabManager::redo()
{
    TabSession& session = currentSession();
    try {
        session.document->redo();
    } catch (const std::exception&) {
        // As for undo: the command stays on the redo stack.
    }
    rebuild(session);
    refreshUi();
}

// The whole canvas is redrawn from the document after every command, so any selection is lost.
// Refusals are not caught here.
void TabManager::executeAndRebuild(TabSession& session, std::unique_ptr<core::Command> command)
{
    session.document->execute(std::move(command));
    rebuild(session);
}

// The redraw honours the window's setting for showing implicit hydrogens.
void TabManager::rebuild(TabSession& session)
{
    populateCanvas(*session.document, *session.canvas, implicitHydrogensShown());
}

} // namespace app

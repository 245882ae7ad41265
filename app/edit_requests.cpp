/*
 * Most drawing handlers follow the same pattern: they return while the tab is busy or a target
 * atom or bond is gone, build a core command against the tab's document, and run it through
 * executeAndRebuild before calling refreshUi. Placing a single atom is the exception: it adds only
 * the new atom to the canvas instead of rebuilding it. Ring templates go to helpers that take the
 * document and canvas directly, so only refreshUi follows them. The selection actions and
 * undo/redo look up the current tab through TabSessions and do nothing when there is none.
 */
#include "app/edit_requests.h"

#include "app/bond_retype.h"
#include "app/canvas_population.h"
#include "app/edit_commands.h"
#include "app/ring_templates.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"

#include "core/commands/atom_commands.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/valence.h"
#include "ui_qt/atom_property_popover.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/implicit_hydrogen_label.h"
#include "ui_qt/main_window.h"
#include "ui_qt/popup_placement.h"

#include <QScreen>

#include <exception>

namespace app {

EditRequests::EditRequests(ui_qt::MainWindow& window, TabSessions& sessions, TabRefresh& refresh)
    : window(window), sessions(sessions), refresh(refresh)
{}

void EditRequests::placeAtomAtPoint(TabSession& session, QPointF point)
{
    // An empty text means no element is chosen in the sidebar, so a click places nothing.
    const QString element = window.elementSidebar->currentElement();
    if (session.busy || element.isEmpty())
        return;
    core::Structure& structure = session.document->structure;
    auto command =
        std::make_unique<core::PlaceAtomCommand>(&structure, element.toStdString(), point.x(), point.y());
    // The reference is taken before the pointer is moved away, because placedAtomId is only read
    // after the command has run.
    const core::PlaceAtomCommand& placement = *command;  // kept alive on the undo stack
    // A refused command leaves the canvas untouched and skips the refresh.
    if (!executeUnlessRefused(session.canvas->window(), *session.document, std::move(command)))
        return;
    // Only the new atom is added, so a selection on the canvas survives the click.
    const core::AtomId id = placement.placedAtomId;
    // The atom starts with default overrides; its hydrogen label count depends on whether implicit
    // hydrogens are currently shown.
    session.canvas->addAtom(id, element, point, core::AtomPropertyOverrides{},
                            ui_qt::implicitHydrogenLabelCount(structure, id, refresh.implicitHydrogensShown()),
                            core::hasValenceProblem(structure, id));
    refresh.refreshUi();
}

void EditRequests::bondAtoms(TabSession& session, core::AtomId begin, core::AtomId end)
{
    const std::optional<core::BondType> type = window.bondSidebar->activeBondType();
    core::Structure& structure = session.document->structure;
    // A bond needs an active bond type and both end atoms still present in the structure.
    if (session.busy || !type || !structure.findAtom(begin) || !structure.findAtom(end))
        return;
    std::unique_ptr<core::Command> command = makeBondBetweenCommand(structure, begin, end, *type);
    // A null command makes no bond, and the ghost preview and window are left as they were.
    if (!command)
        return;
    executeAndRebuild(session, std::move(command));
    session.canvas->clearGhostPreview();
    refresh.refreshUi();
}

void EditRequests::onBondDraggedToPoint(TabSession& session, core::AtomId atom, QPointF point)
{
    // Both an element and a bond type are required here, because growBondFromAtom dereferences
    // activeBondType without checking it.
    if (session.busy || window.elementSidebar->currentElement().isEmpty() || !window.bondSidebar->activeBondType())
        return;
    growBondFromAtom(session, atom, point);
    session.canvas->clearGhostPreview();
    refresh.refreshUi();
}

void EditRequests::growBondFromAtom(TabSession& session, core::AtomId atom, QPointF point)
{
    // Precondition: the bond sidebar must have an active bond type, which onBondDraggedToPoint
    // checks before calling.
    auto grow = makeGrowBondCommand(session.document->structure, atom,
                                    window.elementSidebar->currentElement().toStdString(), {point.x(), point.y()},
                                    *window.bondSidebar->activeBondType());
    // A null grow command changes nothing, but the caller still clears the preview and refreshes.
    if (grow)
        executeAndRebuild(session, std::move(grow));
}

void EditRequests::retypeAtom(TabSession& session, core::AtomId atom, const QString& element)
{
    core::Structure& structure = session.document->structure;
    if (session.busy || element.isEmpty() || !structure.findAtom(atom))
        return;
    auto relabel = std::make_unique<core::RelabelAtomCommand>(&structure, atom, element.toStdString());
    // An atom that already has this element is neither executed nor rebuilt.
    if (relabel->isNoOp())
        return;
    executeAndRebuild(session, std::move(relabel));
    refresh.refreshUi();
}

void EditRequests::onRelabelCommitted(TabSession& session, core::AtomId atom, const QString& element)
{
    core::Structure& structure = session.document->structure;
    if (session.busy || !structure.findAtom(atom))
        return;
    // Unlike retypeAtom, the element is neither checked for emptiness nor for being unchanged; the
    // text is passed on as it is.
    executeAndRebuild(session,
                      std::make_unique<core::RelabelAtomCommand>(&structure, atom, element.toStdString()));
    refresh.refreshUi();
}

void EditRequests::onBondRetypeRequested(TabSession& session, core::BondId bond, core::BondType type)
{
    if (session.busy)
        return;
    std::unique_ptr<core::Command> retype = makeBondRetypeCommand(session.document->structure, bond, type);
    if (!retype)
        return;
    executeAndRebuild(session, std::move(retype));
    session.canvas->clearGhostPreview();
    refresh.refreshUi();
}

void EditRequests::moveSelection(TabSession& session, const QList<core::AtomId>& atoms, QPointF offset)
{
    if (session.busy || atoms.isEmpty())
        return;
    // The QList of ids is copied into the std::vector that the command maker takes.
    const std::vector<core::AtomId> ids(atoms.begin(), atoms.end());
    executeAndRebuild(session, makeMoveAtomsCommand(session.document->structure, ids, offset.x(), offset.y()));
    refresh.refreshUi();
}

void EditRequests::openAtomPropertyPopover(TabSession& session, core::AtomId atom, QPoint globalPoint)
{
    const core::Structure& structure = session.document->structure;
    const core::AtomRecord* record = structure.findAtom(atom);
    if (session.busy || !record)
        return;
    // The popover is parented to the main window and opens with the atom's current symbol, its
    // overrides and its automatically counted hydrogens.
    auto* popover = new ui_qt::AtomPropertyOverridePopover(atom, QString::fromStdString(record->symbol),
                                                           structure.atomPropertyOverrides(atom),
                                                           core::automaticHydrogenCount(structure, atom), &window);
    // The session is captured by pointer. Because the canvas is the connection's context object,
    // Qt drops the connection once that canvas is destroyed.
    TabSession* target = &session;
    QObject::connect(popover, &ui_qt::AtomPropertyOverridePopover::applied, session.canvas,
                     [this, target](core::AtomId id, const core::AtomPropertyOverrides& overrides) {
                         onAtomPropertiesApplied(*target, id, overrides);
                     });
    QPoint topLeft = globalPoint;
    // When a screen is found, the top-left corner is shifted so the whole popover fits within that
    // screen's available area; otherwise it opens at the point itself.
    if (const QScreen* screen = ui_qt::screenForPopup(globalPoint))
        topLeft = ui_qt::clampIntoArea(globalPoint, popover->size(), screen->availableGeometry());
    popover->move(topLeft);
    popover->show();
}

void EditRequests::onAtomPropertiesApplied(TabSession& session, core::AtomId atom,
                                           const core::AtomPropertyOverrides& overrides)
{
    core::Structure& structure = session.document->structure;
    // The atom may have been deleted while the popover was open, so it is looked up again before
    // the command is built.
    if (!structure.findAtom(atom))
        return;
    executeAndRebuild(session, std::make_unique<core::SetAtomPropertiesCommand>(&structure, atom, overrides));
    refresh.refreshUi();
}

void EditRequests::onComponentSelectionRequested(TabSession& session, core::AtomId atom)
{
    // Only the selection changes, so no busy check or command is needed; the whole connected
    // fragment is toggled.
    const std::vector<core::AtomId> fragment = session.document->structure.fragmentAtomIds(atom);
    session.canvas->toggleSelection(QList<core::AtomId>(fragment.begin(), fragment.end()));
}

void EditRequests::onRingTemplateRequested(TabSession& session, QPointF point)
{
    if (session.busy)
        return;
    // The helper edits the document and the canvas itself, so no rebuild follows here.
    placeRingAtPoint(*session.document, *session.canvas, point, refresh.implicitHydrogensShown());
    refresh.refreshUi();
}

void EditRequests::onRingTemplateOnAtomRequested(TabSession& session, core::AtomId atom)
{
    if (session.busy)
        return;
    attachRingToAtom(*session.document, *session.canvas, atom, refresh.implicitHydrogensShown());
    refresh.refreshUi();
}

void EditRequests::onRingTemplateOnBondRequested(TabSession& session, core::BondId bond)
{
    if (session.busy)
        return;
    fuseRingOntoBond(*session.document, *session.canvas, bond, refresh.implicitHydrogensShown());
    refresh.refreshUi();
}

void EditRequests::deleteSelection()
{
    // makeRemoveAtomsCommand matches the SelectionCommand pointer type.
    applyToSelection(&makeRemoveAtomsCommand);
}

void EditRequests::duplicateSelection()
{
    applyToSelection(&makeDuplicateCommand);
}

void EditRequests::undo()
{
    // The member-function pointer lets undo and redo share one path.
    stepHistory(&core::Document::undo);
}

void EditRequests::redo()
{
    stepHistory(&core::Document::redo);
}

void EditRequests::executeAndRebuild(TabSession& session, std::unique_ptr<core::Command> command)
{
    // Whether or not the command was refused, the canvas is rebuilt so that it matches the
    // document.
    executeUnlessRefused(session.canvas->window(), *session.document, std::move(command));
    refresh.rebuild(session);
}

void EditRequests::applyToSelection(SelectionCommand makeCommand)
{
    TabSession* session = sessions.findCurrent();
    if (!session)
        return;
    // With nothing selected or targeted, the action does nothing, so a pending relabel is left
    // unfinished.
    const std::vector<core::AtomId> atoms = selectedOrTargetAtoms(*session->canvas);
    if (atoms.empty())
        return;
    // A symbol still being typed is committed first, as its own step.
    session->canvas->finishRelabel();
    executeAndRebuild(*session, makeCommand(session->document->structure, atoms));
    refresh.refreshUi();
}

void EditRequests::stepHistory(void (core::Document::*step)())
{
    TabSession* session = sessions.findCurrent();
    if (!session)
        return;
    try {
        (session->document.get()->*step)();
    } catch (const std::exception&) {
        // The document keeps the command on its stack; the canvas shows what it kept.
    }
    // The rebuild also runs after a failed step, so the canvas shows whatever the document now
    // holds.
    refresh.rebuild(*session);
    refresh.refreshUi();
}

}  // namespace app

/*
 * Recomputes the window's state from the current tab's session. refreshUi enables the undo, redo,
 * selection and file actions only while the session is not busy, fills the mass panel from the
 * selection or the whole structure, refreshes the tab's unsaved marker and shows the autosave
 * warning at most once per TabRefresh. refreshIfCurrent and endBusy send per-session changes
 * through refreshUi, but only for the current tab. The rebuilding flag, set by rebuild for the
 * length of populateCanvas, holds those refreshes back so callers refresh once afterwards.
 * setImplicitHydrogensShown repopulates each idle canvas and puts back its selection and relabel
 * target.
 */
#include "app/tab_refresh.h"

#include "app/canvas_population.h"
#include "app/shell_text.h"
#include "app/tab_sessions.h"

#include "core/perception/structure_summary.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/exact_mass_panel.h"
#include "ui_qt/layout_progress_indicator.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <QAction>
#include <QList>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace app {

namespace {

// Fills the panel with the formula, exact mass and average weight of the selected atoms, or of the
// whole structure when nothing is selected; an empty structure or an invalid summary leaves the
// panel cleared.
void showSummary(ui_qt::ExactMassPanel& panel, const core::Structure& structure,
                 const std::vector<core::AtomId>& selection)
{
    // An empty structure is handled before either summarizer is called, so neither is ever called
    // on one from here.
    if (structure.atoms.empty()) {
        panel.clear();
        return;
    }
    const core::StructureSummary summary =
        selection.empty() ? core::summarizeMolecule(structure) : core::summarizeSelection(structure, selection);
    if (summary.valid)
        panel.setContent(QString::fromStdString(summary.formula), summary.exactMass,
                         summary.averageMolecularWeight);
    else
        panel.clear();
}

}  // namespace

TabRefresh::TabRefresh(ui_qt::MainWindow& window, TabSessions& sessions) : window(window), sessions(sessions) {}

void TabRefresh::refreshUi()
{
    // Null while the tab widget and the sessions are out of step; nothing is refreshed then.
    TabSession* session = sessions.findCurrent();
    if (!session)
        return;
    const core::Document& document = *session->document;
    // Every action this method sets is gated on this flag, so a busy session leaves them all
    // disabled until endBusy clears it.
    const bool idle = !session->busy;
    window.undoAction->setEnabled(idle && !document.undoStack.empty());
    window.redoAction->setEnabled(idle && !document.redoStack.empty());

    // This one atom list decides both the delete and duplicate actions and what the mass panel
    // summarises.
    const std::vector<core::AtomId> selection = selectedOrTargetAtoms(*session->canvas);
    window.deleteSelectionAction->setEnabled(idle && !selection.empty());
    window.duplicateSelectionAction->setEnabled(idle && !selection.empty());
    for (QAction* action : {window.pasteStructureAction, window.cleanupAction, window.saveAction,
                            window.openAction, window.importAction, window.exportAction})
        action->setEnabled(idle);

    showSummary(*window.massPanel, document.structure, selection);
    // The session was just found, so indexOf gives a valid index here; refreshModifiedMarker
    // checks it anyway.
    refreshModifiedMarker(sessions.indexOf(*session));
    showAutosaveWarningOnce();
}

void TabRefresh::refreshModifiedMarker(int index)
{
    // Out-of-range indices, including the -1 that indexOf gives for a session it does not hold,
    // are ignored.
    if (!sessions.contains(index))
        return;
    window.refreshTabText(index, sessions.at(index).document->isModified());
}

void TabRefresh::refreshIfCurrent(const TabSession& session)
{
    // isCurrent compares against findCurrent, so nothing refreshes while tabs and sessions are out
    // of step either.
    if (!rebuilding && sessions.isCurrent(session))
        refreshUi();
}

void TabRefresh::showAutosaveWarningOnce()
{
    // Once shown, the warning never appears again from this TabRefresh, even if more journals fail
    // later.
    if (autosaveWarningShown)
        return;
    const auto& all = sessions.all();
    // One session whose journal failed is enough; the notice does not say which tab it is.
    const bool anyFailed =
        std::any_of(all.begin(), all.end(), [](const auto& session) { return session->document->journalFailed; });
    if (!anyFailed)
        return;
    // The flag is set before the notice is shown, so any refresh that runs while the notice is
    // open already finds it set.
    autosaveWarningShown = true;
    ui_qt::showNotice(
        &window, tabManagerText("Autosave Unavailable"),
        tabManagerText("Your work is no longer being autosaved \u2014 the recovery file could not be written. "
                       "Recent changes will not survive a crash."),
        ui_qt::NoticeTone::Refused, QString());
}

void TabRefresh::endBusy(TabSession& session)
{
    // The delay timer is stopped and the card hidden whether or not the delay had run out.
    session.progressTimer->stop();
    session.progressIndicator->hide();
    session.busy = false;
    // busy is cleared before the refresh, so refreshUi can re-enable the actions.
    refreshIfCurrent(session);
}

void TabRefresh::setImplicitHydrogensShown()
{
    // Read once, so every canvas in the loop is drawn with the same state.
    const bool shown = implicitHydrogensShown();
    for (const auto& session : sessions.all()) {
        // Busy sessions are skipped, so their canvases keep the labels they were drawn with.
        if (session->busy)
            continue;
        ui_qt::DrawingCanvas& canvas = *session->canvas;
        // The relabel target and selection are copied before populateCanvas, which clears the
        // canvas's selection, and are restored after it.
        const std::optional<core::AtomId> target = canvas.relabelTarget();
        const QList<core::AtomId> selected(canvas.selectedAtoms().cbegin(), canvas.selectedAtoms().cend());
        populateCanvas(*session->document, canvas, shown);
        canvas.restoreSelection(target, selected);
    }
}

bool TabRefresh::implicitHydrogensShown() const
{
    // The setting is read from the action each time, so rebuild and setImplicitHydrogensShown both
    // follow its current checked state.
    return window.implicitHydrogensAction->isChecked();
}

void TabRefresh::rebuild(TabSession& session)
{
    // The rebuild clears the canvas's selection, whose signal would refresh the window
    // (and summarise the whole structure) halfway; every caller refreshes it once the
    // canvas is rebuilt.
    const QScopedValueRollback<bool> duringRebuild(rebuilding, true);
    // rebuilding returns to its earlier value when the rollback leaves scope, even if
    // populateCanvas throws.
    populateCanvas(*session.document, *session.canvas, implicitHydrogensShown());
}

}  // namespace app

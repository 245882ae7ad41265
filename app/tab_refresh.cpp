// Keeping the window in step with the current tab: actions, mass panel, unsaved
// markers, the one-time autosave warning, the tools and the hydrogen labels.
#include "app/tab_manager.h"

#include "app/canvas_population.h"

#include "core/structure_summary.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/layout_progress_indicator.h"
#include "ui_qt/main_window.h"
#include "ui_qt/exact_mass_panel.h"
#include "ui_qt/notice_window.h"
#include "ui_qt/prompts.h"

#include <QAction>
#include <QList>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace app {

namespace {

void showSummary(ui_qt::ExactMassPanel& panel, const core::Structure& structure,
                 const std::vector<core::AtomId>& selection)
{
    if (structure.atoms.empty()) {
        panel.clear();
        return;
    }
    const core::StructureSummary summary =
        selection.empty() ? core::summarizeMolecule(structure) : core::summarizeSelection(structure, selection);
    if (summary.valid)
        panel.setContent(QString::fromStdString(summary.formula), summary.exactMass, summary.averageMolecularWeight);
    else
        panel.clear();
}

} // namespace

void TabManager::refreshUi()
{
    TabSession* session = findCurrentSession();
    if (!session)
        return;
    const core::Document& document = *session->document;
    const bool idle = !session->busy;
    window->undoAction->setEnabled(idle && !document.undoStack.empty());
    window->redoAction->setEnabled(idle && !document.redoStack.empty());

    const std::vector<core::AtomId> selection = selectedOrTargetAtoms(*session->canvas);
    window->deleteSelectionAction->setEnabled(idle && !selection.empty());
    window->duplicateSelectionAction->setEnabled(idle && !selection.empty());
    for (QAction* action : {window->pasteStructureAction, window->cleanupAction, window->saveAction, window->openAction,
                            window->importAction, window->exportAction})
        action->setEnabled(idle);

    showSummary(*window->massPanel, document.structure, selection);
    refreshModifiedMarker(sessionIndex(*session));
    showAutosaveWarningOnce();
}

void TabManager::refreshModifiedMarker(int index)
{
    if (index < 0 || index >= static_cast<int>(sessions.size()))
        return;
    window->refreshTabText(index, sessions[static_cast<std::size_t>(index)]->document->isModified());
}

void TabManager::showAutosaveWarningOnce()
{
    if (autosaveWarningShown)
        return;
    const bool anyFailed = std::any_of(sessions.begin(), sessions.end(),
                                       [](const auto& session) { return session->document->journalFailed; });
    if (!anyFailed)
        return;
    autosaveWarningShown = true;
    ui_qt::showNotice(window, tr("Autosave Unavailable"),
                      tr("Your work is no longer being autosaved \u2014 the recovery file could not be written. "
                         "Recent changes will not survive a crash."),
                      ui_qt::NoticeTone::Refused, QString());
}

void TabManager::endBusy(TabSession& session)
{
    session.progressTimer->stop();
    session.progressIndicator->hide();
    session.busy = false;
    if (findCurrentSession() == &session)
        refreshUi();
}

void TabManager::applyToolState(TabSession& session)
{
    session.canvas->setActiveElement(window->elementSidebar->currentElement());
    session.canvas->setActiveBondType(window->bondSidebar->activeBondType());
    session.canvas->setRingTemplateMode(window->bondSidebar->ringTemplateMode());
}

void TabManager::applyToolStateToAllCanvases()
{
    const bool noTool = window->elementSidebar->currentElement().isEmpty()
                        && !window->bondSidebar->activeBondType() && !window->bondSidebar->ringTemplateMode();
    window->bondSidebar->setSelectionToolChecked(noTool);
    for (const auto& session : sessions)
        applyToolState(*session);
    if (TabSession* session = findCurrentSession())
        updateGhostPreview(*session);
}

void TabManager::setImplicitHydrogensShown()
{
    const bool shown = implicitHydrogensShown();
    for (const auto& session : sessions) {
        if (session->busy)
            continue;
        ui_qt::DrawingCanvas& canvas = *session->canvas;
        const std::optional<core::AtomId> target = canvas.relabelTarget();
        const QList<core::AtomId> selected(canvas.selectedAtoms().cbegin(), canvas.selectedAtoms().cend());
        populateCanvas(*session->document, canvas, shown);
        canvas.restoreSelection(target, selected);
    }
}

bool TabManager::implicitHydrogensShown() const
{
    return window->implicitHydrogensAction->isChecked();
}

} // namespace app

/*
 * Implements the tab controller: creating, closing and routing tabs, each of which is a session
 * held by TabSessions. The constructor builds the collaborators in field order, each taking
 * references to those built before it, then binds the window's existing first canvas to a new
 * journalled document. Canvas, palette and action signals are wired to members, and most members
 * forward to one collaborator: TabRefresh for window state, ToolState for tools and hover,
 * EditRequests for edits, BackgroundJobs for clean-up and paste, NativeFileFlows and
 * FormatFileFlows for files. Journals are released at aboutToQuit and again in the destructor.
 */
#include "app/tab_manager.h"

#include "app/background_jobs.h"
#include "app/incoming_structures.h"
#include "app/inchi_key_copy.h"
#include "app/edit_requests.h"
#include "app/format_file_flows.h"
#include "app/journaled_document.h"
#include "app/native_file_flows.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"
#include "app/tool_state.h"

#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/layout_progress_indicator.h"
#include "ui_qt/main_window.h"
#include "ui_qt/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

namespace app {

// Members are initialised in their declaration order in the header (sessions, refresh, tools,
// edits, jobs, files, formats), which is the order these references need; reordering the fields
// would hand collaborators references to objects not yet constructed.
TabManager::TabManager(ui_qt::MainWindow* window, QObject* parent)
    : QObject(parent),
      window(window),
      sessions(std::make_unique<TabSessions>(*window->tabs)),
      refresh(std::make_unique<TabRefresh>(*window, *sessions)),
      tools(std::make_unique<ToolState>(*window, *sessions)),
      edits(std::make_unique<EditRequests>(*window, *sessions, *refresh)),
      jobs(std::make_unique<BackgroundJobs>(*sessions, *refresh)),
      files(std::make_unique<NativeFileFlows>(*this, *window, *sessions, *refresh)),
      formats(std::make_unique<FormatFileFlows>(*window, *sessions, *refresh))
{
    // The first tab reuses the canvas the window already shows, so no tab is added here; the
    // journal lock is moved in afterwards because createTabSession takes only the document.
    JournaledDocument first = newDocumentWithJournal();
    TabSession& session = createTabSession(window->currentCanvas(), std::move(first.document));
    session.journalLock = std::move(first.journalLock);
    connectWindow();
    refreshUi();
    // Releases the journals when the application announces its exit; the destructor calls
    // releaseJournals as well.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TabManager::releaseJournals);
}

TabManager::~TabManager()
{
    releaseJournals();
}

TabManager::TabSession& TabManager::createTabSession(ui_qt::DrawingCanvas* canvas,
                                                     std::unique_ptr<core::Document> document)
{
    // The returned reference stays valid while other tabs come and go, since each session is held
    // by its own unique_ptr.
    TabSession& session = sessions->append(canvas, std::move(document));
    ui_qt::LayoutProgressIndicator* indicator = session.progressIndicator;
    // The progress indicator appears only when the session's timer fires; raise() puts it above
    // its sibling widgets so the canvas does not hide it.
    connect(session.progressTimer, &QTimer::timeout, indicator, [indicator] {
        indicator->raise();
        indicator->show();
    });
    // The lambda holds the session by reference, and using the indicator as context ties the
    // connection's life to the indicator that belongs to that session.
    connect(indicator, &ui_qt::LayoutProgressIndicator::cancelRequested, indicator,
            [this, &session] { onLayoutCancelRequested(session); });
    connectCanvas(session);
    // A new canvas takes the palettes' current tool at once instead of waiting for the next
    // palette change.
    applyToolState(session);
    return session;
}

void TabManager::newTab()
{
    // The canvas tab is added first so that, as createTabSession requires, it is already the last
    // tab when the session is appended.
    ui_qt::DrawingCanvas* canvas = window->addCanvasTab(QString());
    JournaledDocument fresh = newDocumentWithJournal();
    TabSession& session = createTabSession(canvas, std::move(fresh.document));
    session.journalLock = std::move(fresh.journalLock);
    refreshUi();
}

void TabManager::closeTab(int index)
{
    // Indices without a session, for example -1 from an empty tab widget, are ignored.
    if (!sessions->contains(index))
        return;
    TabSession& session = sessions->at(index);
    // Only a modified document prompts. Cancel keeps the tab open; Save first cancels the tab's
    // background job and closes the tab only if the save succeeds; Don't Save closes without
    // writing.
    if (session.document->isModified()) {
        switch (ui_qt::askSaveBeforeClosingTab(window, window->tabName(index))) {
        case ui_qt::UnsavedTabChoice::Cancel:
            return;
        case ui_qt::UnsavedTabChoice::Save:
            jobs->cancel(session);
            if (!save(session))
                return;
            break;
        case ui_qt::UnsavedTabChoice::DontSave:
            break;
        }
    }
    cancelPendingJobs(session);
    // Closing the only tab first opens a fresh one, so the window never has zero tabs. Because
    // newTab appends at the end, index still names the tab being closed.
    if (sessions->count() == 1)
        newTab();
    discardSessionJournal(session);
    window->removeCanvasTab(index);
    // The session is erased only after its tab page is removed, which puts session indices and tab
    // indices back in step before refreshUi runs.
    sessions->erase(index);
    refreshUi();
}

void TabManager::closeInitialBlankTab()
{
    // Needs another tab to exist, so closing the start-up tab never goes through closeTab's
    // replace-the-last-tab path.
    if (sessions->count() < 2)
        return;
    const core::Document& first = *sessions->at(0).document;
    // Only an unmodified first tab without atoms is closed; since it is unmodified, closeTab does
    // not ask about saving.
    if (!first.isModified() && first.structure.atoms.empty())
        closeTab(0);
}

TabManager::TabSession& TabManager::currentSession()
{
    // Never returns null, unlike findCurrent; callers that may run while a tab is being added or
    // removed should use findCurrent instead.
    return sessions->current();
}

const std::vector<std::unique_ptr<TabManager::TabSession>>& TabManager::tabSessions() const
{
    return sessions->all();
}

// Each canvas signal is forwarded together with the session that owns the canvas, captured by
// address, which stays stable because sessions live behind unique_ptr; using this as context ends
// the connections with the manager or the canvas.
void TabManager::connectCanvas(TabSession& session)
{
    using Canvas = ui_qt::DrawingCanvas;
    Canvas* canvas = session.canvas;
    TabSession* target = &session;
    connect(canvas, &Canvas::canvasClicked, this,
            [this, target](QPointF point) { placeAtomAtPoint(*target, point); });
    connect(canvas, &Canvas::bondDraggedToAtom, this,
            [this, target](core::AtomId begin, core::AtomId end) { bondAtoms(*target, begin, end); });
    connect(canvas, &Canvas::bondDraggedToEmptySpace, this,
            [this, target](core::AtomId atom, QPointF point) { onBondDraggedToPoint(*target, atom, point); });
    connect(canvas, &Canvas::atomRetypeRequested, this,
            [this, target](core::AtomId atom, const QString& element) { retypeAtom(*target, atom, element); });
    connect(canvas, &Canvas::bondRetypeRequested, this, [this, target](core::BondId bond, core::BondType type) {
        onBondRetypeRequested(*target, bond, type);
    });
    // Ring templates, hover-leave and selection changes call the collaborators directly instead of
    // going through TabManager members.
    connect(canvas, &Canvas::ringTemplateRequested, this,
            [this, target](QPointF point) { edits->onRingTemplateRequested(*target, point); });
    connect(canvas, &Canvas::ringTemplateOnAtomRequested, this,
            [this, target](core::AtomId atom) { edits->onRingTemplateOnAtomRequested(*target, atom); });
    connect(canvas, &Canvas::ringTemplateOnBondRequested, this,
            [this, target](core::BondId bond) { edits->onRingTemplateOnBondRequested(*target, bond); });
    connect(canvas, &Canvas::atomHoverEntered, this,
            [this, target](core::AtomId atom) { onAtomHoverEntered(*target, atom); });
    connect(canvas, &Canvas::atomHoverLeft, this, [this, target] { tools->onAtomHoverLeft(*target); });
    // A committed ghost preview takes the same path as a bond dragged into empty space.
    connect(canvas, &Canvas::ghostPreviewCommitted, this,
            [this, target](core::AtomId atom, QPointF point) { onBondDraggedToPoint(*target, atom, point); });
    connect(canvas, &Canvas::atomRightClicked, this,
            [this, target](core::AtomId atom, QPoint global) { openAtomPropertyPopover(*target, atom, global); });
    connect(canvas, &Canvas::relabelCommitted, this, [this, target](core::AtomId atom, const QString& element) {
        onRelabelCommitted(*target, atom, element);
    });
    connect(canvas, &Canvas::selectionMoveCommitted, this,
            [this, target](const QList<core::AtomId>& atoms, QPointF offset) {
                moveSelection(*target, atoms, offset);
            });
    // The window is refreshed only if this session's tab is the current one; a background tab's
    // selection changes nothing visible.
    connect(canvas, &Canvas::selectionChanged, this, [this, target] { refresh->refreshIfCurrent(*target); });
    connect(canvas, &Canvas::componentSelectionRequested, this,
            [this, target](core::AtomId atom) { onComponentSelectionRequested(*target, atom); });
}

void TabManager::connectWindow()
{
    // Actions reach the current tab only when there is one: while a tab is being
    // added or removed there is none, and a slot must not throw.
    auto onCurrent = [this](void (TabManager::*handler)(TabSession&)) {
        // The current session is looked up each time the action fires, not when it is connected;
        // for example, Paste pressed while no tab is current does nothing.
        return [this, handler] {
            if (TabSession* session = sessions->findCurrent())
                (this->*handler)(*session);
        };
    };
    // Same as onCurrent, but for the canvas's own zoom members, called on the current tab's
    // canvas.
    auto onCurrentCanvas = [this](void (ui_qt::DrawingCanvas::*zoom)()) {
        return [this, zoom] {
            if (TabSession* session = sessions->findCurrent())
                (session->canvas->*zoom)();
        };
    };
    connect(window->implicitHydrogensAction, &QAction::toggled, this, &TabManager::setImplicitHydrogensShown);
    connect(window->undoAction, &QAction::triggered, this, &TabManager::undo);
    connect(window->redoAction, &QAction::triggered, this, &TabManager::redo);
    connect(window->deleteSelectionAction, &QAction::triggered, this, &TabManager::deleteSelection);
    connect(window->duplicateSelectionAction, &QAction::triggered, this, &TabManager::duplicateSelection);
    connect(window->zoomInAction, &QAction::triggered, this, onCurrentCanvas(&ui_qt::DrawingCanvas::zoomIn));
    connect(window->zoomOutAction, &QAction::triggered, this, onCurrentCanvas(&ui_qt::DrawingCanvas::zoomOut));

    connect(window->pasteStructureAction, &QAction::triggered, this, onCurrent(&TabManager::dispatchPaste));
    // copyInchiKey does its own current-session lookup, so it needs no wrapper.
    connect(window->copyInchiKeyAction, &QAction::triggered, this, &TabManager::copyInchiKey);
    connect(window->cleanupAction, &QAction::triggered, this, onCurrent(&TabManager::dispatchCleanup));
    // save returns bool, which does not match onCurrent's void(TabSession&) member type, hence the
    // explicit lambda with the same null check.
    connect(window->saveAction, &QAction::triggered, this, [this] {
        if (TabSession* session = sessions->findCurrent())
            save(*session);
    });
    connect(window->openAction, &QAction::triggered, this, &TabManager::promptOpen);
    connect(window->importAction, &QAction::triggered, this, &TabManager::promptImport);
    connect(window->exportAction, &QAction::triggered, this, &TabManager::promptExport);

    ui_qt::BondSidebar* bonds = window->bondSidebar;
    // The palette lambdas reach ToolState through this raw pointer; the object is owned by this
    // manager, which is also the connections' context.
    ToolState* toolState = tools.get();
    connect(bonds, &ui_qt::BondSidebar::bondTypeSelected, this, &TabManager::applyToolStateToAllCanvases);
    connect(bonds, &ui_qt::BondSidebar::bondSelectionCleared, this, &TabManager::applyToolStateToAllCanvases);
    connect(window->elementSidebar, &ui_qt::ElementSidebar::elementSelected, this,
            [toolState](const QString& symbol) { toolState->onElementSelected(symbol); });
    connect(bonds, &ui_qt::BondSidebar::selectionToolChosen, this,
            [toolState] { toolState->onSelectionToolChosen(); });
    // A chosen ring template is handled like the selection tool: both clear the element choice and
    // reapply the tools.
    connect(bonds, &ui_qt::BondSidebar::ringTemplateChosen, this,
            [toolState] { toolState->onSelectionToolChosen(); });
    connect(bonds, &ui_qt::BondSidebar::ringTemplateCleared, this, &TabManager::applyToolStateToAllCanvases);

    connect(window->newTabAction, &QAction::triggered, this, &TabManager::newTab);
    // Closes the current tab; closeTab ignores -1 when no tab is current.
    connect(window->closeTabAction, &QAction::triggered, this, [this] { closeTab(window->tabs->currentIndex()); });
    connect(window->tabs, &QTabWidget::tabCloseRequested, this, &TabManager::closeTab);
    // While a tab is being added or removed the tab widget reports a current tab
    // that the sessions do not match yet; refreshUi skips those reports.
    connect(window->tabs, &QTabWidget::currentChanged, this, &TabManager::refreshUi);
}

// Each of the members below hands its work to the collaborator that owns that job.

void TabManager::copyInchiKey()
{
    // Works on the current tab's structure; does nothing when there is no current session.
    if (TabSession* session = sessions->findCurrent())
        copyInchiKeyOfStructure(window, session->document->structure);
}

void TabManager::refreshUi()
{
    refresh->refreshUi();
}
void TabManager::refreshModifiedMarker(int index)
{
    refresh->refreshModifiedMarker(index);
}
void TabManager::endBusy(TabSession& session)
{
    refresh->endBusy(session);
}
void TabManager::setImplicitHydrogensShown()
{
    refresh->setImplicitHydrogensShown();
}
// Reached both from aboutToQuit and from the destructor.
void TabManager::releaseJournals()
{
    sessions->releaseJournals();
}

void TabManager::applyToolState(TabSession& session)
{
    tools->applyToolState(session);
}
void TabManager::applyToolStateToAllCanvases()
{
    tools->applyToolStateToAllCanvases();
}
void TabManager::onAtomHoverEntered(TabSession& session, core::AtomId atom)
{
    tools->onAtomHoverEntered(session, atom);
}
void TabManager::updateGhostPreview(TabSession& session)
{
    tools->updateGhostPreview(session);
}

void TabManager::placeAtomAtPoint(TabSession& session, QPointF point)
{
    edits->placeAtomAtPoint(session, point);
}
void TabManager::bondAtoms(TabSession& session, core::AtomId begin, core::AtomId end)
{
    edits->bondAtoms(session, begin, end);
}
void TabManager::onBondDraggedToPoint(TabSession& session, core::AtomId atom, QPointF point)
{
    edits->onBondDraggedToPoint(session, atom, point);
}
void TabManager::growBondFromAtom(TabSession& session, core::AtomId atom, QPointF point)
{
    edits->growBondFromAtom(session, atom, point);
}
void TabManager::retypeAtom(TabSession& session, core::AtomId atom, const QString& element)
{
    edits->retypeAtom(session, atom, element);
}
void TabManager::onRelabelCommitted(TabSession& session, core::AtomId atom, const QString& element)
{
    edits->onRelabelCommitted(session, atom, element);
}
void TabManager::onBondRetypeRequested(TabSession& session, core::BondId bond, core::BondType type)
{
    edits->onBondRetypeRequested(session, bond, type);
}
void TabManager::moveSelection(TabSession& session, const QList<core::AtomId>& atoms, QPointF offset)
{
    edits->moveSelection(session, atoms, offset);
}
void TabManager::deleteSelection()
{
    edits->deleteSelection();
}
void TabManager::duplicateSelection()
{
    edits->duplicateSelection();
}
void TabManager::openAtomPropertyPopover(TabSession& session, core::AtomId atom, QPoint globalPoint)
{
    edits->openAtomPropertyPopover(session, atom, globalPoint);
}
void TabManager::onAtomPropertiesApplied(TabSession& session, core::AtomId atom,
                                         const core::AtomPropertyOverrides& overrides)
{
    edits->onAtomPropertiesApplied(session, atom, overrides);
}
void TabManager::onComponentSelectionRequested(TabSession& session, core::AtomId atom)
{
    edits->onComponentSelectionRequested(session, atom);
}
void TabManager::undo()
{
    edits->undo();
}
void TabManager::redo()
{
    edits->redo();
}

bool TabManager::restoreJournal(const std::filesystem::path& journal)
{
    return files->restoreJournal(journal);
}

ui_qt::TabAdditionBatch TabManager::batchTabAdditions()
{
    return ui_qt::TabAdditionBatch(*window->tabs);
}

void TabManager::promptOpen()
{
    files->promptOpen();
}
void TabManager::promptImport()
{
    formats->promptImport();
}
bool TabManager::importFileReportingErrors(const std::filesystem::path& path)
{
    return formats->importFileReportingErrors(path);
}
bool TabManager::importFile(const std::filesystem::path& path)
{
    return formats->importFile(path);
}
void TabManager::promptExport()
{
    formats->promptExport();
}
bool TabManager::exportFileReportingErrors(const std::filesystem::path& path)
{
    return formats->exportFileReportingErrors(path);
}
bool TabManager::exportFile(const std::filesystem::path& path)
{
    return formats->exportFile(path);
}
int TabManager::openFile(const std::filesystem::path& path)
{
    return files->openFile(path);
}
bool TabManager::save(TabSession& session)
{
    return files->save(session);
}
bool TabManager::saveAs(TabSession& session)
{
    return files->saveAs(session);
}
bool TabManager::saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure)
{
    return files->saveToPath(session, path, notifyOnFailure);
}
const TabManager::TabSession* TabManager::sessionForPath(const std::filesystem::path& path,
                                                         const TabSession* excluded) const
{
    return sessions->holding(path, excluded);
}

// The app:: qualification calls the free function; unqualified, the name would find this member,
// which has the same parameters, and the call would recurse forever.
PlacementResult TabManager::placeIncomingStructures(TabSession& session,
                                                    const std::vector<core::ParsedStructure>& structures,
                                                    core::CompositeCommand& composite)
{
    return app::placeIncomingStructures(session, structures, composite);
}

void TabManager::dispatchCleanup(TabSession& session)
{
    jobs->dispatchCleanup(session);
}
void TabManager::dispatchPaste(TabSession& session)
{
    jobs->dispatchPaste(session);
}
// Cancelling from the progress indicator uses the same jobs->cancel as the Save path in closeTab.
void TabManager::onLayoutCancelRequested(TabSession& session)
{
    jobs->cancel(session);
}

}  // namespace app

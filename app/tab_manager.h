#pragma once

#include "app/structure_placement.h"
#include "core/cancellation.h"
#include "core/cleanup_layout_job.h"
#include "core/document.h"
#include "core/parsed_structure.h"
#include "core/structure_types.h"

#include <QFutureWatcher>
#include <QLockFile>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace ui_qt {
class DrawingCanvas;
class LayoutProgressIndicator;
class MainWindow;
} // namespace ui_qt

namespace app {

// The application controller: one session per tab of the main window, binding the
// tab's canvas to its document and the lock of the document's recovery journal. It
// wires the window's actions, palettes and canvases, keeps the actions, mass panel
// and unsaved markers in step with the current tab, and closes the journals at exit.
class TabManager : public QObject
{
    Q_OBJECT

public:
    struct TabSession
    {
        std::unique_ptr<core::Document> document;
        std::unique_ptr<QLockFile> journalLock;
        std::optional<std::filesystem::path> filePath;
        ui_qt::DrawingCanvas* canvas = nullptr;
        ui_qt::LayoutProgressIndicator* progressIndicator = nullptr;
        QTimer* progressTimer = nullptr;
        std::vector<core::CancellationFlag> pendingJobs;
        bool busy = false;
        std::optional<core::AtomId> hoveredAtom;
    };

    // Binds a new journalled document to the window's first tab and wires the window.
    TabManager(ui_qt::MainWindow* window, QObject* parent);
    ~TabManager() override;

    TabManager(const TabManager&) = delete;
    TabManager& operator=(const TabManager&) = delete;

    // The canvas must already be the last tab; the caller moves the journal lock in.
    TabSession& createTabSession(ui_qt::DrawingCanvas* canvas, std::unique_ptr<core::Document> document);
    void newTab();
    void closeTab(int index);

    // The session of the current tab; throws std::out_of_range when tabs and
    // sessions are out of step.
    TabSession& currentSession();
    const std::vector<std::unique_ptr<TabSession>>& tabSessions() const { return sessions; }

    void refreshUi();
    void refreshModifiedMarker(int index);
    void endBusy(TabSession& session);

    void applyToolState(TabSession& session);
    void applyToolStateToAllCanvases();
    void setImplicitHydrogensShown();

    // Closes every journal stream, deletes the journals that stayed empty and
    // releases every lock; the other journals are offered at the next start.
    void releaseJournals();

    // Edit handlers (edit_handlers.cpp): each turns one request of a tab's canvas,
    // popover or the window into a command on that tab's document.
    void placeAtomAtPoint(TabSession& session, QPointF point);
    void bondAtoms(TabSession& session, core::AtomId begin, core::AtomId end);
    void onBondDraggedToPoint(TabSession& session, core::AtomId atom, QPointF point);
    void growBondFromAtom(TabSession& session, core::AtomId atom, QPointF point);
    void retypeAtom(TabSession& session, core::AtomId atom, const QString& element);
    void onRelabelCommitted(TabSession& session, core::AtomId atom, const QString& element);
    void onBondRetypeRequested(TabSession& session, core::BondId bond, core::BondType type);
    void moveSelection(TabSession& session, const QList<core::AtomId>& atoms, QPointF offset);
    void deleteSelection();
    void duplicateSelection();
    void openAtomPropertyPopover(TabSession& session, core::AtomId atom, QPoint globalPoint);
    void onAtomPropertiesApplied(TabSession& session, core::AtomId atom, const core::AtomPropertyOverrides& overrides);
    void onComponentSelectionRequested(TabSession& session, core::AtomId atom);
    void onAtomHoverEntered(TabSession& session, core::AtomId atom);
    void updateGhostPreview(TabSession& session);
    void undo();
    void redo();

    // Ring templates (ring_handlers.cpp): a benzene as one step, then a rebuild.
    void onRingTemplateRequested(TabSession& session, QPointF point);
    void onRingTemplateOnAtomRequested(TabSession& session, core::AtomId atom);
    void onRingTemplateOnBondRequested(TabSession& session, core::BondId bond);
    void placeRingAtPoint(core::Document& document, ui_qt::DrawingCanvas& canvas, QPointF point,
                          bool implicitHydrogensShown);
    void attachRingToAtom(core::Document& document, ui_qt::DrawingCanvas& canvas, core::AtomId atom,
                          bool implicitHydrogensShown);
    void fuseRingOntoBond(core::Document& document, ui_qt::DrawingCanvas& canvas, core::BondId bond,
                          bool implicitHydrogensShown);

    // Session restore: replays one journal into a new tab.
    bool restoreJournal(const std::filesystem::path& journal);
    // Closes the start-up tab once restored tabs make it redundant.
    void closeInitialBlankTab();

    // Native open and save (native_file_flows.cpp).
    void promptOpen();
    // A core::NativeReadStatus value; a file a tab already holds brings that tab forward.
    int openFile(const std::filesystem::path& path);
    // Saves in place, else through Save As; false when nothing was saved.
    bool save(TabSession& session);
    bool saveAs(TabSession& session);
    bool saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure);
    // The first session other than the excluded one whose file is the same file.
    const TabSession* sessionForPath(const std::filesystem::path& path, const TabSession* excluded) const;

    // Builds the commands that bring parsed structures in beside the session's drawing.
    PlacementResult placeIncomingStructures(TabSession& session, const std::vector<core::ParsedStructure>& structures,
                                            core::CompositeCommand& composite);

private:
    // Clean-up and paste run on the thread pool while the tab is busy (background_jobs.cpp).
    void dispatchCleanup(TabSession& session);
    void dispatchPaste(TabSession& session);
    core::CancellationFlag beginJob(TabSession& session);
    // Bookkeeping when a job ends; false when it was cancelled and changes nothing.
    bool finishJob(TabSession& session, const core::CancellationFlag& flag, QFutureWatcherBase& watcher);
    void applyCleanupResult(TabSession& session, const core::CancellationFlag& flag,
                            QFutureWatcher<core::CleanupLayoutResult>& watcher);
    void applyPasteResult(TabSession& session, const core::CancellationFlag& flag,
                          QFutureWatcher<std::vector<core::ParsedStructure>>& watcher);
    // Each false when there was nothing to apply.
    bool applyCleanup(TabSession& session, const core::CleanupLayoutResult& result);
    bool applyPaste(TabSession& session, const std::vector<core::ParsedStructure>& structures);
    void refreshAfterJob(TabSession& session);
    void onLayoutCancelRequested(TabSession& session);

    void connectCanvas(TabSession& session);
    void connectWindow();

    // The current session, or null while the tab widget and the sessions are
    // briefly out of step (a tab being added or removed).
    TabSession* findCurrentSession();
    int sessionIndex(const TabSession& session) const;
    bool implicitHydrogensShown() const;

    void executeAndRebuild(TabSession& session, std::unique_ptr<core::Command> command);
    void rebuild(TabSession& session);

    void onAtomHoverLeft(TabSession& session);
    void onCanvasSelectionChanged(const TabSession& session);
    void onElementSelected(const QString& symbol);
    void onSelectionToolChosen();
    void showAutosaveWarningOnce();

    ui_qt::MainWindow* window;
    std::vector<std::unique_ptr<TabSession>> sessions;
    bool autosaveWarningShown = false;
};

} // namespace app

#pragma once

#include "app/structure_placement.h"
#include "app/tab_session.h"

#include "core/document/parsed_structure.h"
#include "core/model/structure_types.h"
#include "ui_qt/tab_addition_batch.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace core {
class CompositeCommand;
}

namespace ui_qt {
class DrawingCanvas;
class MainWindow;
}  // namespace ui_qt

namespace app {

class BackgroundJobs;
class EditRequests;
class FormatFileFlows;
class NativeFileFlows;
class TabRefresh;
class TabSessions;
class ToolState;

// The application controller: one session per tab of the main window, binding the
// tab's canvas to its document and the lock of the document's recovery journal. It
// wires the window's actions, palettes and canvases to the collaborators below,
// each of which owns one job, and closes the journals at exit.
class TabManager : public QObject {
    Q_OBJECT

public:
    using TabSession = app::TabSession;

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
    // The sessions in tab order, for reading.
    const std::vector<std::unique_ptr<TabSession>>& tabSessions() const;

    void refreshUi();
    void refreshModifiedMarker(int index);
    void endBusy(TabSession& session);

    void applyToolState(TabSession& session);
    void applyToolStateToAllCanvases();
    void setImplicitHydrogensShown();

    // Closes every journal stream, deletes the journals that stayed empty and
    // releases every lock; the other journals are offered at the next start.
    void releaseJournals();

    // Edit handlers: each turns one request of a tab's canvas, popover or the
    // window into a command on that tab's document.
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
    void onAtomPropertiesApplied(TabSession& session, core::AtomId atom,
                                 const core::AtomPropertyOverrides& overrides);
    void onComponentSelectionRequested(TabSession& session, core::AtomId atom);
    void onAtomHoverEntered(TabSession& session, core::AtomId atom);
    void updateGhostPreview(TabSession& session);
    void undo();
    void redo();
    // Copy InChIKey on the current tab; never refused for a busy tab.
    void copyInchiKey();

    // Session restore: replays one journal into a new tab.
    bool restoreJournal(const std::filesystem::path& journal);
    // While the result lives, tabs are added at a cost that grows only with their
    // number; the tab bar and the pages come back when it ends.
    ui_qt::TabAdditionBatch batchTabAdditions();
    // Closes the start-up tab once restored tabs make it redundant.
    void closeInitialBlankTab();

    // Native open and save.
    void promptOpen();
    // A core::NativeReadStatus value; a file a tab already holds brings that tab forward.
    int openFile(const std::filesystem::path& path);
    // Saves in place, else through Save As; false when nothing was saved.
    bool save(TabSession& session);
    bool saveAs(TabSession& session);
    bool saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure);
    // The first session other than the excluded one whose file is the same file.
    const TabSession* sessionForPath(const std::filesystem::path& path, const TabSession* excluded) const;

    // Import and export of the exchange formats.
    void promptImport();
    bool importFileReportingErrors(const std::filesystem::path& path);
    // True when something was placed.
    bool importFile(const std::filesystem::path& path);
    void promptExport();
    bool exportFileReportingErrors(const std::filesystem::path& path);
    // True when the file was written.
    bool exportFile(const std::filesystem::path& path);

    // Builds the commands that bring parsed structures in beside the session's drawing.
    PlacementResult placeIncomingStructures(TabSession& session,
                                            const std::vector<core::ParsedStructure>& structures,
                                            core::CompositeCommand& composite);

private:
    // Clean-up and paste run on the thread pool while the tab is busy.
    void dispatchCleanup(TabSession& session);
    void dispatchPaste(TabSession& session);
    void onLayoutCancelRequested(TabSession& session);

    void connectCanvas(TabSession& session);
    void connectWindow();

    ui_qt::MainWindow* window;
    std::unique_ptr<TabSessions> sessions;
    std::unique_ptr<TabRefresh> refresh;
    std::unique_ptr<ToolState> tools;
    std::unique_ptr<EditRequests> edits;
    std::unique_ptr<BackgroundJobs> jobs;
    std::unique_ptr<NativeFileFlows> files;
    std::unique_ptr<FormatFileFlows> formats;
};

}  // namespace app

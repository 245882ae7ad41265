#pragma once

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabSessions;
struct TabSession;

// Keeps the window in step with the current tab: the actions' enabled states, the
// mass panel, the unsaved markers, the one-time autosave warning, and the canvases'
// hydrogen labels.
class TabRefresh {
public:
    TabRefresh(ui_qt::MainWindow& window, TabSessions& sessions);

    void refreshUi();
    void refreshModifiedMarker(int index);
    // Refreshes the window only while the session is the current one, and not while a
    // canvas is being rebuilt.
    void refreshIfCurrent(const TabSession& session);
    void endBusy(TabSession& session);

    // Redraws every idle canvas with the Implicit Hydrogens state, keeping its
    // selection and relabel target.
    void setImplicitHydrogensShown();
    bool implicitHydrogensShown() const;
    // Redraws the session's canvas from its document; the caller refreshes the window.
    void rebuild(TabSession& session);

private:
    void showAutosaveWarningOnce();

    ui_qt::MainWindow& window;
    TabSessions& sessions;
    bool autosaveWarningShown = false;
    bool rebuilding = false;
};

}  // namespace app

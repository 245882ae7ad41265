#pragma once

#include "core/document/file_replacement.h"

#include <QLockFile>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>

namespace core {
class Document;
}

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabManager;
class TabRefresh;
class TabSessions;
struct TabSession;

// Opening and saving native structure files from the File menu and the close
// prompt, and restoring a journal an earlier run left behind into a tab.
class NativeFileFlows {
public:
    NativeFileFlows(TabManager& manager, ui_qt::MainWindow& window, TabSessions& sessions, TabRefresh& refresh);

    void promptOpen();
    // A core::NativeReadStatus value; a file a tab already holds brings that tab forward.
    int openFile(const std::filesystem::path& path);
    // Saves in place, else through Save As; false when nothing was saved.
    bool save(TabSession& session);
    bool saveAs(TabSession& session);
    bool saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure);

    // Replays one journal into a new tab; false when it cannot be locked or read.
    bool restoreJournal(const std::filesystem::path& journal);

private:
    // Writes the tab's document to the path and, once written, makes that path the
    // tab's file and clears its unsaved marker.
    core::FileReplaceResult writeToPath(TabSession& session, const std::filesystem::path& path);
    void showCouldNotSave(const QString& text);
    // A new current tab, named after its file when it has one, drawn from the
    // document; the tab takes the journal's lock.
    void addDocumentTab(std::unique_ptr<core::Document> document, std::unique_ptr<QLockFile> lock,
                        const std::optional<std::filesystem::path>& filePath);

    ui_qt::MainWindow& window;
    TabManager& manager;
    TabSessions& sessions;
    TabRefresh& refresh;
};

// The sentence the Could Not Open box gives for a core::NativeReadStatus value.
QString couldNotOpenReason(int status);

}  // namespace app

#pragma once

#include <filesystem>

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabRefresh;
class TabSessions;

// Importing and exporting the exchange formats from the File menu: the plug-in
// chosen by the file's extension reads or writes the current tab's structure, an
// import lands beside the drawing as one undoable step, and an export replaces its
// target whole or not at all.
class FormatFileFlows {
public:
    FormatFileFlows(ui_qt::MainWindow& window, TabSessions& sessions, TabRefresh& refresh);

    void promptImport();
    // Turns whatever escapes the import into a notice.
    bool importFileReportingErrors(const std::filesystem::path& path);
    // True when something was placed.
    bool importFile(const std::filesystem::path& path);

    void promptExport();
    bool exportFileReportingErrors(const std::filesystem::path& path);
    // True when the file was written.
    bool exportFile(const std::filesystem::path& path);

private:
    ui_qt::MainWindow& window;
    TabSessions& sessions;
    TabRefresh& refresh;
};

}  // namespace app

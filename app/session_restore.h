#pragma once

#include "ui_qt/prompts.h"

#include <filesystem>
#include <vector>

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabManager;

struct SessionRestoreCounts {
    int restored = 0;
    int discarded = 0;
    int discardFailed = 0;
    int restoreFailed = 0;
};

// Asks whether to restore the journals an earlier run left behind (nothing when
// there are none), applies the answer and reports what failed.
void offerSessionRestore(ui_qt::MainWindow* window, TabManager& manager,
                         const std::vector<std::filesystem::path>& journals);

SessionRestoreCounts applySessionRestoreChoice(TabManager& manager,
                                               const std::vector<std::filesystem::path>& journals,
                                               ui_qt::SessionRestoreChoice choice);

}  // namespace app

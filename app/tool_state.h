#pragma once

#include "core/model/structure_types.h"

#include <QString>

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabSessions;
struct TabSession;

// The tool the palettes choose, copied into every canvas so that all tabs offer
// the same one, and the ghost preview of that tool at the hovered atom.
class ToolState {
public:
    ToolState(ui_qt::MainWindow& window, TabSessions& sessions);

    void applyToolState(TabSession& session);
    void applyToolStateToAllCanvases();
    // A chosen element leaves ring template mode.
    void onElementSelected(const QString& symbol);
    // The selection tool and the ring tool clear the element.
    void onSelectionToolChosen();

    void onAtomHoverEntered(TabSession& session, core::AtomId atom);
    void onAtomHoverLeft(TabSession& session);
    void updateGhostPreview(TabSession& session);

private:
    ui_qt::MainWindow& window;
    TabSessions& sessions;
};

}  // namespace app

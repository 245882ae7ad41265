#pragma once

#include "core/document/document.h"
#include "core/model/cancellation.h"
#include "core/model/structure_types.h"

#include <QLockFile>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace ui_qt {
class DrawingCanvas;
class LayoutProgressIndicator;
}  // namespace ui_qt

namespace app {

// One tab of the window: its canvas, its document and the lock of the document's
// recovery journal. The canvas, the progress card and its timer belong to the tab
// widget's object tree; the session owns the document and the lock.
struct TabSession {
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

}  // namespace app

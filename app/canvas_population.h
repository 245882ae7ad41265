#pragma once

#include "core/model/structure_types.h"

#include <vector>

namespace core {
class Document;
}

namespace ui_qt {
class DrawingCanvas;
}

namespace app {

// Redraws a canvas from its document's structure: every atom with its label data,
// then every bond as the structure wants it drawn. Leaves nothing selected.
void populateCanvas(const core::Document& document, ui_qt::DrawingCanvas& canvas, bool implicitHydrogensShown);

// The selected atoms in ascending id order; with none selected, the relabel target
// alone when there is one.
std::vector<core::AtomId> selectedOrTargetAtoms(const ui_qt::DrawingCanvas& canvas);

}  // namespace app

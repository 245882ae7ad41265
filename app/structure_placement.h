#pragma once

#include "core/layout/placement_geometry.h"
#include "core/model/scene_units.h"

#include <QRectF>

#include <vector>

namespace core {
class CompositeCommand;
struct ParsedStructure;
struct Structure;
}  // namespace core

namespace app {

// Space left between what is drawn and a new structure, and between new structures.
constexpr double kIncomingStructureGap = core::kSceneBondLength;

// Where one incoming box goes: the offset to add and the box once moved.
struct PlacementFit {
    double dx = 0.0;
    double dy = 0.0;
    bool overlaps = false;
    bool doesNotFit = false;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Where a whole arrival went, for the caller's notices and for scrolling it into view.
struct PlacementResult {
    bool placed = false;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool doesNotFit = false;
    bool overlaps = false;
};

// The parts of a canvas that placement reads.
struct PlacementArea {
    QRectF visible;
    QRectF placement;
    double margin = 0.0;
};

// Puts the box (scene units) to the right of the content, centred on it vertically,
// or in the middle of the visible area when nothing is drawn, then pushes it back
// inside the placement rectangle; the left and top edges win when it is too big.
PlacementFit fitIncomingStructure(const core::BoundingBox& incoming, const core::BoundingBox& content,
                                  const QRectF& visible, const QRectF& placement, double gap, double margin);

// Scales each parsed structure to scene units and places it beside the structure's
// content, each one after the one before, filling the composite with the commands
// that create them. Nothing is executed here.
PlacementResult placeParsedStructures(const core::Structure& structure, const PlacementArea& area,
                                      const std::vector<core::ParsedStructure>& incoming,
                                      core::CompositeCommand& composite);

}  // namespace app

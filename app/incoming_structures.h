#pragma once

#include "app/structure_placement.h"

#include <vector>

class QWidget;

namespace core {
class CompositeCommand;
struct ParsedStructure;
}  // namespace core

namespace app {

struct TabSession;

// Where incoming structures come from; the notices about their placement say it.
enum class IncomingSource {
    Paste,
    Import,
};

// Builds the commands that bring parsed structures in beside the session's
// drawing, within its canvas's visible and placement areas.
PlacementResult placeIncomingStructures(TabSession& session, const std::vector<core::ParsedStructure>& structures,
                                        core::CompositeCommand& composite);

// Brings the structures in beside the session's drawing as one undoable step and
// scrolls them into view. When none of them has a place, nothing changes and the
// result says nothing was placed. What the document raises while executing passes
// on; the document has put itself back by then.
PlacementResult bringInStructures(TabSession& session, const std::vector<core::ParsedStructure>& structures);

// Tells the user when an arrival is larger than the canvas or may overlap what was
// already drawn.
void showPlacementNotices(QWidget* parent, const PlacementResult& placement, IncomingSource source);

}  // namespace app

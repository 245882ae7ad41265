#pragma once

#include "core/commands/composite_command.h"
#include "core/model/structure_types.h"

#include <memory>

#include <QPointF>

class QWidget;

namespace core {
class Document;
struct Structure;
}  // namespace core

namespace ui_qt {
class DrawingCanvas;
}

namespace app {

// Why a ring tool inserted nothing although its atom or bond exists.
enum class RingRefusal {
    None,
    AtomIsFull,      // the atom to hang the ring from cannot take one more single bond
    BondAtomIsFull,  // an atom of the bond to fuse onto cannot take one more single bond
};

// A benzene ring ready to execute as one step, or the reason there is none. A null
// command with no refusal means the atom or bond is missing, or no hexagon fits.
struct RingTemplatePlan {
    std::unique_ptr<core::CompositeCommand> command;
    RingRefusal refusal = RingRefusal::None;
};

// A Kekulé benzene with its first corner straight above the point: six atoms, then
// six bonds alternating double and single from corner 0.
std::unique_ptr<core::CompositeCommand> makeRingAtPointCommand(core::Structure& structure, double x, double y);

// A benzene whose near corner lies one bond length from the atom in its first
// suggested direction (straight up when none can be suggested), joined to it by a
// single bond.
RingTemplatePlan makeRingOnAtomCommand(core::Structure& structure, core::AtomId atom);

// A benzene sharing the bond, on the side with fewer neighbours. The new double
// bonds keep away from an end that already carries a double or triple bond.
RingTemplatePlan makeFusedRingCommand(core::Structure& structure, core::BondId bond);

// Whether a bond of the atom is double or triple, an aromatic bond counting as the
// Kekulé type perception remembered for it.
bool atomHasMultipleBond(const core::Structure& structure, core::AtomId atom);

// The "No Room For a Ring" notice for a refusal; nothing for RingRefusal::None.
void showRingRefusal(QWidget* parent, RingRefusal refusal);

// The ring tool on a document and its canvas: each plans its benzene, executes it
// as one step and redraws the canvas, or tells the user why there is none.
void placeRingAtPoint(core::Document& document, ui_qt::DrawingCanvas& canvas, QPointF point,
                      bool implicitHydrogensShown);
void attachRingToAtom(core::Document& document, ui_qt::DrawingCanvas& canvas, core::AtomId atom,
                      bool implicitHydrogensShown);
void fuseRingOntoBond(core::Document& document, ui_qt::DrawingCanvas& canvas, core::BondId bond,
                      bool implicitHydrogensShown);

}  // namespace app

#pragma once

#include "core/commands/composite_command.h"
#include "core/layout/placement_geometry.h"
#include "core/model/structure_types.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace core {
class Document;
struct Structure;
}  // namespace core

namespace app {

// Executes the command on the document; false when the document refused it, which
// leaves it as it was: a command that would take it past its limits, told to the
// user in a notice over the parent, or one the structure refuses (a structure whose
// id counters are used up refuses every placement).
bool executeUnlessRefused(QWidget* noticeParent, core::Document& document, std::unique_ptr<core::Command> command);

// The commands behind the edit handlers, built from the structure as it stands.
// Each composite is one undoable step; atoms that do not exist are left out.

// The new bond of a drag between two atoms, or the retype of the bond that already
// joins them; null when that bond would not change.
std::unique_ptr<core::Command> makeBondBetweenCommand(core::Structure& structure, core::AtomId begin,
                                                      core::AtomId end, core::BondType type);

// A new atom at the point bonded to an existing one; null when the atom is missing.
std::unique_ptr<core::CompositeCommand> makeGrowBondCommand(core::Structure& structure, core::AtomId from,
                                                            const std::string& element, core::ScenePoint point,
                                                            core::BondType type);

std::unique_ptr<core::CompositeCommand>
makeMoveAtomsCommand(core::Structure& structure, const std::vector<core::AtomId>& atoms, double dx, double dy);

std::unique_ptr<core::CompositeCommand> makeRemoveAtomsCommand(core::Structure& structure,
                                                               const std::vector<core::AtomId>& atoms);

// Copies of the atoms 20 right and 20 down with their overrides, and copies of the
// bonds between them with the same type and direction; bonds to atoms outside the
// list are not copied. The atoms are copied in ascending id order.
std::unique_ptr<core::CompositeCommand> makeDuplicateCommand(core::Structure& structure,
                                                             const std::vector<core::AtomId>& atoms);

// Where the ghost preview offers a new bond of the type from the atom, best first,
// one bond length away; empty when the atom is missing or has no room for it.
std::vector<core::ScenePoint> ghostCandidatePoints(const core::Structure& structure, core::AtomId atom,
                                                   core::BondType type);

}  // namespace app

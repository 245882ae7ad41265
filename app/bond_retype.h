#pragma once

#include "core/commands/bond_commands.h"
#include "core/commands/command.h"
#include "core/model/structure_types.h"

#include <memory>

namespace core {
struct Structure;
}

namespace app {

// The command that gives a bond the requested type; null when nothing is to be
// done. A single bond asked of an aromatic bond drawn double makes the whole
// aromatic system of its fragment explicit, as drawn, with that bond single; any
// other request on an aromatic bond drawn single or double does nothing.
std::unique_ptr<core::Command> makeBondRetypeCommand(core::Structure& structure, core::BondId bond,
                                                     core::BondType type);

// A plain retype; null when the bond is missing or would not change.
std::unique_ptr<core::ChangeBondTypeCommand> makeBondTypeCommand(core::Structure& structure, core::BondId bond,
                                                                 core::BondType type);

}  // namespace app

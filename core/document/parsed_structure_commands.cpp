/*
 * Builds a parsed structure into a composite command. Each atom's placement comes first, followed
 * by its property command, and the bonds come after all atoms. Bonds refer to placements by
 * pointer, since atom ids exist only after the composite runs.
 */
#include "core/document/parsed_structure_commands.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/parsed_structure.h"

#include <memory>

namespace core {

std::vector<PlaceAtomCommand*> addParsedStructureCommands(const ParsedStructure& parsed,
                                                          const ParsedPlacement& placement,
                                                          CompositeCommand& composite)
{
    std::vector<PlaceAtomCommand*> placements;
    placements.reserve(parsed.atoms.size());
    for (const ParsedAtom& atom : parsed.atoms) {
        auto place = std::make_unique<PlaceAtomCommand>(composite.structure, atom.symbol,
                                                        atom.x * placement.scale + placement.dx,
                                                        atom.y * placement.scale + placement.dy);
        // The raw pointer stays valid after the unique_ptr moves into the composite, which owns
        // the command from then on. The property command, the bond commands and the returned list
        // all use it.
        PlaceAtomCommand* placed = place.get();
        placements.push_back(placed);
        composite.add(std::move(place));
        if (hasAnyOverride(atom.overrides)) {
            composite.add(std::make_unique<SetAtomPropertiesCommand>(composite.structure, placed, atom.overrides));
        }
    }
    for (const ParsedBond& bond : parsed.bonds) {
        // A bond with an end at or past the atom count (for example end 5 with three atoms) is
        // dropped instead of indexing past placements.
        if (bond.begin >= placements.size() || bond.end >= placements.size()) {
            continue;
        }
        composite.add(std::make_unique<PlaceBondCommand>(composite.structure, placements[bond.begin],
                                                         placements[bond.end], bond.kind));
    }
    return placements;
}

}  // namespace core

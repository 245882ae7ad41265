/*
 * Builds a parsed structure straight into a Structure with its mutators and runs aromaticity
 * perception once at the end. editorFormsEveryAromaticRing reuses that build to check that every
 * bond left aromatic received a Kekulé type.
 */
#include "core/document/scratch_structure.h"

#include "core/document/parsed_structure.h"
#include "core/model/structure.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

#include <exception>

namespace core {

std::vector<AtomId> buildPerceivedStructure(const ParsedStructure& parsed, Structure& scratch)
{
    std::vector<AtomId> ids;
    ids.reserve(parsed.atoms.size());
    for (const ParsedAtom& atom : parsed.atoms) {
        ids.push_back(scratch.addAtom(atom.symbol, atom.x, atom.y));
        // Overrides are applied right after their atom and before any bond, in the same order
        // addParsedStructureCommands issues its commands.
        if (hasAnyOverride(atom.overrides)) {
            scratch.applyAtomPropertyOverrides(ids.back(), atom.overrides);
        }
    }
    for (const ParsedBond& bond : parsed.bonds) {
        if (bond.begin < ids.size() && bond.end < ids.size()) {
            scratch.addBond(ids[bond.begin], ids[bond.end], bond.kind);
        }
    }
    // Perception runs once, after every bond is in place, rather than after each mutation.
    perceiveAromaticity(scratch);
    return ids;
}

bool editorFormsEveryAromaticRing(const ParsedStructure& parsed)
{
    try {
        Structure scratch;
        buildPerceivedStructure(parsed, scratch);
        // A bond perception keeps aromatic without a Kekulé type lies in a system
        // that no placement of hydrogens gave one.
        for (const auto& [id, bond] : scratch.bonds) {
            if (bond.type == BondType::Aromatic && !scratch.kekuleTypes.contains(id)) {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        // Any exception raised by the build counts as the rings not being formed.
        return false;
    }
}

}  // namespace core

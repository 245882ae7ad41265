#include "formats/inchi/structure_inchi.h"

#include "core/model/structure.h"

namespace formats_inchi {

core::InchiOutput standardInchiOf(const core::Structure& structure)
{
    // The bridge works on its own copy and updates that copy's property cache
    // without strict checks, so an over-valent drawing still gets its InChI.
    return core::moleculeToInchi(structure.molecule);
}

std::string inchiKeyForStructure(const core::Structure& structure)
{
    if (structure.atoms.empty()) {
        return {};
    }
    try {
        const auto output = standardInchiOf(structure);
        return output.inchi.empty() ? std::string() : core::inchiToInchiKey(output.inchi);
    } catch (...) {
        return {};
    }
}

}  // namespace formats_inchi

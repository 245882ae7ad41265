#pragma once

// Everything aromaticity perception may write in a structure, in a form tests
// can compare before and after an edit and its undo.

#include <map>
#include <ostream>
#include <tuple>

#include "core/model/structure.h"

namespace test_support {

// Everything perception may write, in a comparable form.
struct PerceivedState {
    std::map<core::BondId, core::BondType> recordTypes;
    std::map<core::BondId, std::tuple<int, bool, int>> libraryBonds;        // type, aromatic, direction
    std::map<core::AtomId, std::tuple<bool, unsigned, bool>> libraryAtoms;  // aromatic, Hs, no-implicit
    core::KekuleTypeMap kekuleTypes;
    core::HydrogenCountMap automaticHydrogens;
    core::HydrogenCountMap overriddenAutomaticHydrogens;

    bool operator==(const PerceivedState&) const = default;
};

inline void PrintTo(const PerceivedState& state, std::ostream* out)
{
    for (const auto& [id, type] : state.recordTypes) {
        const auto [libraryType, aromatic, direction] = state.libraryBonds.at(id);
        *out << "\n bond " << id << ": record " << static_cast<int>(type) << ", library " << libraryType
             << (aromatic ? " aromatic" : "") << " dir " << direction;
        if (const auto kekule = state.kekuleTypes.find(id); kekule != state.kekuleTypes.end()) {
            *out << ", Kekule " << static_cast<int>(kekule->second);
        }
    }
    for (const auto& [id, atom] : state.libraryAtoms) {
        const auto [aromatic, hydrogens, noImplicit] = atom;
        *out << "\n atom " << id << ":" << (aromatic ? " aromatic" : "") << " H " << hydrogens
             << (noImplicit ? " fixed" : "") << " auto " << state.automaticHydrogens.contains(id) << " shown "
             << state.overriddenAutomaticHydrogens.contains(id);
    }
}

inline PerceivedState stateOf(const core::Structure& structure)
{
    PerceivedState state;
    for (const auto& [id, bond] : structure.bonds) {
        state.recordTypes[id] = bond.type;
        const RDKit::Bond* library = structure.molecule.getBondWithIdx(structure.bondIndexById.at(id));
        state.libraryBonds[id] = {library->getBondType(), library->getIsAromatic(), library->getBondDir()};
    }
    for (const auto& [id, index] : structure.atomIndexById) {
        const RDKit::Atom* atom = structure.molecule.getAtomWithIdx(index);
        state.libraryAtoms[id] = {atom->getIsAromatic(), atom->getNumExplicitHs(), atom->getNoImplicit()};
    }
    state.kekuleTypes = structure.kekuleTypes;
    state.automaticHydrogens = structure.automaticHydrogens;
    state.overriddenAutomaticHydrogens = structure.overriddenAutomaticHydrogens;
    return state;
}

// What perception makes of the structure. The Kekulé pattern an aromatic ring is
// shown with follows the order its bonds were drawn in, which no file keeps, so it
// is left out.
inline PerceivedState chemistryOf(const core::Structure& structure)
{
    PerceivedState state = stateOf(structure);
    state.kekuleTypes.clear();
    return state;
}

}  // namespace test_support

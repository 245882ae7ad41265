/*
 * Read-only lookups on a Structure that depend on its invariant that library indexes and the id
 * tables match. The index tables come back as copies, bond types as a fresh map, and attached
 * bonds through the library's adjacency. Fragment membership comes from the library's fragment
 * search, run over a copy of the molecule and mapped back to ids.
 */
#include <algorithm>
#include <exception>

#include <GraphMol/MolOps.h>

#include "core/model/structure.h"

namespace core {

std::vector<AtomId> Structure::atomIdsByIndex() const
{
    return atomIdAtIndex;
}

std::vector<BondId> Structure::bondIdsByIndex() const
{
    return bondIdAtIndex;
}

std::unordered_map<BondId, BondType> Structure::bondTypesById() const
{
    std::unordered_map<BondId, BondType> types;
    types.reserve(bonds.size());
    for (const auto& [id, bond] : bonds) {
        types.emplace(id, bond.type);
    }
    return types;
}

std::vector<BondId> Structure::attachedBondIds(AtomId id) const
{
    const auto found = atomIndexById.find(id);
    if (found == atomIndexById.end()) {
        return {};
    }
    std::vector<BondId> attached;
    // Each bond's library index is turned into its stable id through bondIdAtIndex, so the result
    // has the same order as the library's adjacency.
    for (const RDKit::Bond* bond : molecule.atomBonds(molecule.getAtomWithIdx(found->second))) {
        attached.push_back(bondIdAtIndex[bond->getIdx()]);
    }
    return attached;
}

std::vector<AtomId> Structure::fragmentAtomIds(AtomId id) const
{
    const auto found = atomIndexById.find(id);
    if (found == atomIndexById.end()) {
        return {};
    }
    try {
        // Copying keeps to the structure's rule that library queries run on a copy, so nothing in
        // the structure's molecule is touched.
        const RDKit::RWMol copy(molecule);
        std::vector<int> fragmentByIndex;
        RDKit::MolOps::getMolFrags(copy, fragmentByIndex);
        const int fragment = fragmentByIndex.at(found->second);
        std::vector<AtomId> members;
        for (const auto& [atomId, index] : atomIndexById) {
            if (fragmentByIndex.at(index) == fragment) {
                members.push_back(atomId);
            }
        }
        // atomIndexById is unordered, so this sort is what makes the ids ascending.
        std::sort(members.begin(), members.end());
        return members;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace core

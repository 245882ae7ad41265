#include <algorithm>
#include <exception>
#include <memory>

#include <GraphMol/MolOps.h>

#include "core/model/structure.h"
#include "core/perception/atom_kinds.h"
#include "core/perception/perception.h"
#include "core/perception/perception_memory.h"

namespace core {
namespace {

// Hydrogen counts the library gives the atoms at `indexes` once their fixed
// hydrogen settings are dropped; charge, radicals and isotope stay as set.
std::vector<std::int32_t> libraryHydrogenCounts(const RDKit::RWMol& molecule,
                                                const std::vector<std::uint32_t>& indexes)
{
    RDKit::RWMol copy(molecule);
    for (const std::uint32_t index : indexes) {
        clearHydrogenSettings(*copy.getAtomWithIdx(index));
    }
    copy.updatePropertyCache(false);
    std::vector<std::int32_t> counts;
    counts.reserve(indexes.size());
    for (const std::uint32_t index : indexes) {
        counts.push_back(static_cast<std::int32_t>(copy.getAtomWithIdx(index)->getNumImplicitHs()));
    }
    return counts;
}

// The same, worked out once per kind of atom. Every kind is updated, as the whole
// copy updates every atom, so that it raises where that does.
std::vector<std::int32_t> libraryHydrogenCountsByKind(const RDKit::RWMol& molecule,
                                                      const std::vector<std::uint32_t>& indexes)
{
    std::vector<bool> dropped(molecule.getNumAtoms(), false);
    for (const std::uint32_t index : indexes) {
        dropped.at(index) = true;
    }
    const AtomKinds kinds = atomKinds(molecule, dropped);
    std::vector<std::int32_t> countOfKind;
    countOfKind.reserve(kinds.firstAtomOfKind.size());
    for (const unsigned first : kinds.firstAtomOfKind) {
        const std::unique_ptr<RDKit::RWMol> small = atomWithNeighbours(molecule, first);
        RDKit::Atom& atom = *small->getAtomWithIdx(0);
        if (dropped[first]) {
            clearHydrogenSettings(atom);
        }
        atom.updatePropertyCache(false);
        countOfKind.push_back(static_cast<std::int32_t>(atom.getNumImplicitHs()));
    }
    std::vector<std::int32_t> counts;
    counts.reserve(indexes.size());
    for (const std::uint32_t index : indexes) {
        counts.push_back(countOfKind[kinds.kindOfAtom[index]]);
    }
    return counts;
}

std::vector<std::int32_t> hydrogenCountsOf(const Structure& structure, const std::vector<std::uint32_t>& indexes)
{
    return structure.memory->shortcuts ? libraryHydrogenCountsByKind(structure.molecule, indexes)
                                       : libraryHydrogenCounts(structure.molecule, indexes);
}

}  // namespace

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
        std::sort(members.begin(), members.end());
        return members;
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::int32_t> Structure::automaticHydrogenCount(AtomId id) const
{
    const auto found = atomIndexById.find(id);
    if (found == atomIndexById.end()) {
        return std::nullopt;
    }
    if (const auto fixed = automaticHydrogens.find(id); fixed != automaticHydrogens.end()) {
        return static_cast<std::int32_t>(fixed->second);
    }
    if (const auto shown = overriddenAutomaticHydrogens.find(id); shown != overriddenAutomaticHydrogens.end()) {
        return static_cast<std::int32_t>(shown->second);
    }
    try {
        return hydrogenCountsOf(*this, {found->second}).front();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::unordered_map<AtomId, std::int32_t> Structure::automaticHydrogenCounts(const std::vector<AtomId>& ids) const
{
    std::unordered_map<AtomId, std::int32_t> counts;
    std::vector<AtomId> remainingIds;
    std::vector<std::uint32_t> remainingIndexes;
    for (const AtomId id : ids) {
        const auto found = atomIndexById.find(id);
        if (found == atomIndexById.end()) {
            continue;
        }
        if (const auto fixed = automaticHydrogens.find(id); fixed != automaticHydrogens.end()) {
            counts[id] = static_cast<std::int32_t>(fixed->second);
        } else if (const auto shown = overriddenAutomaticHydrogens.find(id);
                   shown != overriddenAutomaticHydrogens.end()) {
            counts[id] = static_cast<std::int32_t>(shown->second);
        } else {
            remainingIds.push_back(id);
            remainingIndexes.push_back(found->second);
        }
    }
    if (remainingIds.empty()) {
        return counts;
    }
    try {
        const std::vector<std::int32_t> computed = hydrogenCountsOf(*this, remainingIndexes);
        for (std::size_t i = 0; i < remainingIds.size(); ++i) {
            counts[remainingIds[i]] = computed[i];
        }
    } catch (const std::exception&) {
        // One troublesome atom must not cost the others their counts.
        for (const AtomId id : remainingIds) {
            if (const auto count = automaticHydrogenCount(id)) {
                counts[id] = *count;
            }
        }
    }
    return counts;
}

std::vector<AtomId> Structure::pinnedHydrogenAtoms() const
{
    std::vector<AtomId> overridden;
    for (const auto& [id, record] : atoms) {
        if (record.overrides.implicitHCount) {
            overridden.push_back(id);
        }
    }
    if (overridden.empty()) {
        return {};
    }
    const auto automatic = automaticHydrogenCounts(overridden);
    std::vector<AtomId> pinned;
    for (const AtomId id : overridden) {
        const auto count = automatic.find(id);
        const auto wanted = static_cast<std::int64_t>(*atoms.at(id).overrides.implicitHCount);
        if (count == automatic.end() || count->second != wanted) {
            pinned.push_back(id);
        }
    }
    return pinned;
}

}  // namespace core

/*
 * Gives each atom of a structure the hydrogen count it would have without its hydrogen override. A
 * count stored in automaticHydrogens is used first, then one stored in
 * overriddenAutomaticHydrogens. Any other atom's count is worked out by the library on a copy of
 * the molecule with that atom's hydrogen settings cleared, either atom by atom or once per kind of
 * atom when the structure's memory has shortcuts on. pinnedHydrogenAtoms uses the batch form to
 * find the overrides that change an atom's count.
 */
#include "core/perception/automatic_hydrogen_counts.h"

#include <exception>
#include <memory>

#include "core/model/structure.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/shortcuts/atom_kinds.h"
#include "core/perception/shortcuts/perception_memory.h"

namespace core {
namespace {

// Hydrogen counts the library gives the atoms at `indexes` once their fixed
// hydrogen settings are dropped; charge, radicals and isotope stay as set.
std::vector<std::int32_t> libraryHydrogenCounts(const RDKit::RWMol& molecule,
                                                const std::vector<std::uint32_t>& indexes)
{
    // The settings are cleared on a copy, so the structure's molecule keeps its overrides. The
    // non-strict property update then recomputes implicit hydrogens for every atom in the copy.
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
    // at() throws std::out_of_range for an index past the molecule. The callers' catch blocks turn
    // that into a missing count.
    std::vector<bool> dropped(molecule.getNumAtoms(), false);
    for (const std::uint32_t index : indexes) {
        dropped.at(index) = true;
    }
    const AtomKinds kinds = atomKinds(molecule, dropped);
    std::vector<std::int32_t> countOfKind;
    countOfKind.reserve(kinds.firstAtomOfKind.size());
    for (const unsigned first : kinds.firstAtomOfKind) {
        // Each kind is worked out on its first atom, which sits at index 0 of a small molecule
        // with its neighbours. The result stands for every atom of that kind.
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
        // For example, if indexes 3 and 7 share kind 2, both get countOfKind[2].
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

std::optional<std::int32_t> automaticHydrogenCount(const Structure& structure, AtomId id)
{
    // An id with no atom index gets no count at all, not zero.
    const auto found = structure.atomIndexById.find(id);
    if (found == structure.atomIndexById.end()) {
        return std::nullopt;
    }
    // A count in automaticHydrogens takes precedence over one in overriddenAutomaticHydrogens. A
    // stored count is returned without any library work.
    if (const auto fixed = structure.automaticHydrogens.find(id); fixed != structure.automaticHydrogens.end()) {
        return static_cast<std::int32_t>(fixed->second);
    }
    if (const auto shown = structure.overriddenAutomaticHydrogens.find(id);
        shown != structure.overriddenAutomaticHydrogens.end()) {
        return static_cast<std::int32_t>(shown->second);
    }
    // Any library exception leaves this atom without a count.
    try {
        return hydrogenCountsOf(structure, {found->second}).front();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::unordered_map<AtomId, std::int32_t> automaticHydrogenCounts(const Structure& structure,
                                                                 const std::vector<AtomId>& ids)
{
    std::unordered_map<AtomId, std::int32_t> counts;
    std::vector<AtomId> remainingIds;
    std::vector<std::uint32_t> remainingIndexes;
    for (const AtomId id : ids) {
        const auto found = structure.atomIndexById.find(id);
        if (found == structure.atomIndexById.end()) {
            // Unknown ids are left out of the returned map.
            continue;
        }
        if (const auto fixed = structure.automaticHydrogens.find(id);
            fixed != structure.automaticHydrogens.end()) {
            counts[id] = static_cast<std::int32_t>(fixed->second);
        } else if (const auto shown = structure.overriddenAutomaticHydrogens.find(id);
                   shown != structure.overriddenAutomaticHydrogens.end()) {
            counts[id] = static_cast<std::int32_t>(shown->second);
        } else {
            remainingIds.push_back(id);
            remainingIndexes.push_back(found->second);
        }
    }
    // When every count was stored, this returns before copying the molecule.
    if (remainingIds.empty()) {
        return counts;
    }
    try {
        const std::vector<std::int32_t> computed = hydrogenCountsOf(structure, remainingIndexes);
        // computed is parallel to remainingIndexes, and so to remainingIds, which maps each count
        // back to its id.
        for (std::size_t i = 0; i < remainingIds.size(); ++i) {
            counts[remainingIds[i]] = computed[i];
        }
    } catch (const std::exception&) {
        // One troublesome atom must not cost the others their counts.
        for (const AtomId id : remainingIds) {
            // After a batch failure, each atom is retried alone. Atoms that still fail are left
            // out of the map.
            if (const auto count = automaticHydrogenCount(structure, id)) {
                counts[id] = *count;
            }
        }
    }
    return counts;
}

std::vector<AtomId> pinnedHydrogenAtoms(const Structure& structure)
{
    std::vector<AtomId> overridden;
    for (const auto& [id, record] : structure.atoms) {
        if (record.overrides.implicitHCount) {
            overridden.push_back(id);
        }
    }
    if (overridden.empty()) {
        return {};
    }
    const auto automatic = automaticHydrogenCounts(structure, overridden);
    std::vector<AtomId> pinned;
    for (const AtomId id : overridden) {
        const auto count = automatic.find(id);
        // The override is widened to 64 bits before the comparison. For example, an override of 2
        // against an automatic count of 1 pins the atom, and a count of 2 does not.
        const auto wanted = static_cast<std::int64_t>(*structure.atoms.at(id).overrides.implicitHCount);
        // An atom whose automatic count could not be found is always treated as pinned.
        if (count == automatic.end() || count->second != wanted) {
            pinned.push_back(id);
        }
    }
    return pinned;
}

}  // namespace core

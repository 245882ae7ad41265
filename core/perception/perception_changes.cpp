#include "core/perception/perception_changes.h"

#include "core/model/aromatic_flags.h"
#include "core/model/structure.h"
#include "core/perception/structure_perception.h"

namespace core {
namespace {

template <typename Key, typename Value>
MapChanges<Key, Value> changesBetween(const std::unordered_map<Key, Value>& before,
                                      const std::unordered_map<Key, Value>& after)
{
    MapChanges<Key, Value> changes;
    std::size_t kept = 0;
    for (const auto& [key, value] : after) {
        const auto earlier = before.find(key);
        if (earlier == before.end()) {
            changes.addedKeys.push_back(key);
            continue;
        }
        ++kept;
        if (earlier->second != value) {
            changes.previousEntries.emplace_back(key, earlier->second);
        }
    }
    // Entries the run took out; most runs take out none, and then the walk above
    // met every earlier key.
    if (kept != before.size()) {
        for (const auto& [key, value] : before) {
            if (!after.contains(key)) {
                changes.previousEntries.emplace_back(key, value);
            }
        }
    }
    // A step is kept for as long as the history is; spare capacity would be kept too.
    changes.previousEntries.shrink_to_fit();
    changes.addedKeys.shrink_to_fit();
    return changes;
}

template <typename Key, typename Value>
void revert(std::unordered_map<Key, Value>& map, const MapChanges<Key, Value>& changes)
{
    for (const Key& key : changes.addedKeys) {
        map.erase(key);
    }
    for (const auto& [key, value] : changes.previousEntries) {
        map.insert_or_assign(key, value);
    }
}

// The atoms of every entry put back wait for perception, as after an edit of them.
template <typename Value>
void markAtomsOf(Structure& structure, const MapChanges<AtomId, Value>& changes)
{
    for (const AtomId id : changes.addedKeys) {
        structure.waitingPerception.markAtom(id);
    }
    for (const auto& [id, value] : changes.previousEntries) {
        structure.waitingPerception.markAtom(id);
    }
}

void markBond(Structure& structure, BondId id)
{
    if (const BondRecord* record = structure.findBond(id)) {
        structure.waitingPerception.markAtom(record->begin);
        structure.waitingPerception.markAtom(record->end);
    } else {
        structure.waitingPerception.markRemovedBond(id);
    }
}

// Only the end atoms of the bonds whose types came back can change whether they
// carry an aromatic bond: a walk over every atom would cost the whole drawing per undo.
void refreshEndAtomFlags(Structure& structure, const std::vector<std::pair<BondId, BondType>>& restoredTypes)
{
    for (const auto& [id, type] : restoredTypes) {
        const BondRecord* record = structure.findBond(id);
        if (record == nullptr) {
            continue;
        }
        for (const AtomId end : {record->begin, record->end}) {
            refreshAtomAromaticFlag(structure.molecule, structure.atomIndexById.at(end));
        }
    }
}

}  // namespace

PerceptionMapChanges mapChanges(const PerceptionDelta& delta, const Structure& structure)
{
    if (delta.changedEntries) {
        return *delta.changedEntries;
    }
    return {changesBetween(delta.previousKekuleTypes, structure.kekuleTypes),
            changesBetween(delta.previousAutomaticHydrogens, structure.automaticHydrogens),
            changesBetween(delta.previousOverriddenAutomaticHydrogens, structure.overriddenAutomaticHydrogens)};
}

void restorePerceptionChanges(Structure& structure, const PerceptionChanges& changes)
{
    restoreBondTypes(structure, changes.previousBondTypes);
    for (const BondId id : changes.maps.kekuleTypes.addedKeys) {
        markBond(structure, id);
    }
    for (const auto& [id, type] : changes.maps.kekuleTypes.previousEntries) {
        markBond(structure, id);
    }
    markAtomsOf(structure, changes.maps.automaticHydrogens);
    markAtomsOf(structure, changes.maps.overriddenAutomaticHydrogens);
    revert(structure.kekuleTypes, changes.maps.kekuleTypes);
    refreshEndAtomFlags(structure, changes.previousBondTypes);
    // The molecule's hydrogens go from the current map to the earlier one, which
    // needs both at once; the map holds only the ring atoms given a hydrogen, so it is small.
    HydrogenCountMap previousHydrogens = structure.automaticHydrogens;
    revert(previousHydrogens, changes.maps.automaticHydrogens);
    applyAutomaticHydrogens(structure, previousHydrogens);
    structure.automaticHydrogens = std::move(previousHydrogens);
    revert(structure.overriddenAutomaticHydrogens, changes.maps.overriddenAutomaticHydrogens);
}

}  // namespace core

#pragma once

// The record of one perception run that undo puts back.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/structure_types.h"

namespace core {

// The entries of one perception map that a run changed: the values they held
// before it (entries it changed or took out) and the keys it added.
template <typename Key, typename Value>
struct MapChanges {
    std::vector<std::pair<Key, Value>> previousEntries;
    std::vector<Key> addedKeys;
};

// The entries of the three perception maps that one run changed.
struct PerceptionMapChanges {
    MapChanges<BondId, BondType> kekuleTypes;
    MapChanges<AtomId, std::uint32_t> automaticHydrogens;
    MapChanges<AtomId, std::uint32_t> overriddenAutomaticHydrogens;
};

// What one perception run changed, so that undo can put the previous state back.
// An invalid delta means the run changed nothing and there is nothing to undo; a
// valid one may still be empty in content.
struct PerceptionDelta {
    bool valid = false;
    std::vector<std::pair<BondId, BondType>> previousBondTypes;
    KekuleTypeMap previousKekuleTypes;
    HydrogenCountMap previousAutomaticHydrogens;
    HydrogenCountMap previousOverriddenAutomaticHydrogens;
    // A run over the waiting fragments alone gives the entries it changed instead
    // of the earlier maps, which then stay empty.
    std::optional<PerceptionMapChanges> changedEntries;
};

}  // namespace core

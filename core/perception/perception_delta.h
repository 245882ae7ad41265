#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/structure_types.h"

namespace core {

// What one perception run changed, so that undo can put the previous state back.
// An invalid delta means the run changed nothing and there is nothing to undo; a
// valid one may still be empty in content.
struct PerceptionDelta {
    bool valid = false;
    std::vector<std::pair<BondId, BondType>> previousBondTypes;
    KekuleTypeMap previousKekuleTypes;
    HydrogenCountMap previousAutomaticHydrogens;
    HydrogenCountMap previousOverriddenAutomaticHydrogens;
};

}  // namespace core

#pragma once

// What a perception run changed, entry by entry, and putting it back on undo.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/structure_types.h"
#include "core/perception/perception_delta.h"

namespace core {

struct Structure;

// What perception changed after an edit, entry by entry, so that an undo step
// holds as much as its edit changed rather than copies of whole maps. The map
// changes are put back onto the maps the run left in the structure.
struct PerceptionChanges {
    std::vector<std::pair<BondId, BondType>> previousBondTypes;
    PerceptionMapChanges maps;
};

// The map entries a valid run changed: its delta's earlier maps against the maps
// it left in the structure.
PerceptionMapChanges mapChanges(const PerceptionDelta& delta, const Structure& structure);
// Puts the maps back as they were before the recorded run, and the bond records
// that run retyped. Gives what applying the run's whole delta gives, as long as
// the maps are still those the run left.
void restorePerceptionChanges(Structure& structure, const PerceptionChanges& changes);
// Gives each listed bond that still exists its earlier record and library type;
// beside perception's own bond writes (structure_perception.cpp).
void restoreBondTypes(Structure& structure, const std::vector<std::pair<BondId, BondType>>& previousTypes);

}  // namespace core

#pragma once

// The automatic hydrogen counts of a structure's atoms: what perception fixed, or
// what the chemistry library gives an atom once its hydrogen override is dropped.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/model/structure_types.h"

namespace core {

struct Structure;

// The hydrogen count the atom would have without its implicitHCount override.
std::optional<std::int32_t> automaticHydrogenCount(const Structure& structure, AtomId id);
std::unordered_map<AtomId, std::int32_t> automaticHydrogenCounts(const Structure& structure,
                                                                 const std::vector<AtomId>& ids);
// Atoms whose implicitHCount override differs from their automatic count.
std::vector<AtomId> pinnedHydrogenAtoms(const Structure& structure);

}  // namespace core

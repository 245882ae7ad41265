#pragma once

// The bond types the canvas draws: aromatic bonds as a Kekulé pattern.

#include "core/model/structure_types.h"

#include <unordered_map>

namespace core {

struct Structure;

// The type to draw for every bond: aromatic bonds as a Kekulé pattern that follows
// the given drawn types where they exist.
std::unordered_map<BondId, BondType> displayBondTypes(const Structure& structure, const KekuleTypeMap& kekule);

}  // namespace core

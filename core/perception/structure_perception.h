#pragma once

// core/perception: what a drawing implies, asked of the chemistry library:
// aromaticity, automatic hydrogens, valence, display bonds, CIP labels and the
// structure summary, with the ring searches and the memos that answer them with
// less work (perception_memory.h). Builds on model/.

#include "core/model/structure_types.h"

namespace core {

struct PerceptionDelta;
struct Structure;

// Aromaticity perception of the structure with its automatic hydrogens. Never
// raises; an invalid delta means nothing changed.
PerceptionDelta perceiveAromaticity(Structure& structure);
// Puts back the state before the run that gave the delta.
void applyPerceptionDelta(Structure& structure, const PerceptionDelta& delta);
// Brings the molecule's hydrogen settings from the current automaticHydrogens to
// newHydrogens; the caller assigns the map itself.
void applyAutomaticHydrogens(Structure& structure, const HydrogenCountMap& newHydrogens);

}  // namespace core

#pragma once

// core/perception: what a drawing implies, asked of the chemistry library, each a
// free function of a structure: aromaticity and automatic hydrogens (here),
// valence, display bonds, CIP labels and the structure summary. The ways to the
// same answers with less work are in perception/shortcuts/ (perception_memory.h).
// Builds on perception/shortcuts/ and model/.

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

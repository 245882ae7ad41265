#pragma once

// Perception of only the fragments that edits touched since the last run, merged
// into the whole structure.

#include <optional>

#include "core/perception/perception_delta.h"

namespace core {

struct Structure;

// One perception run over the whole structure (structure_perception.cpp). When
// automatic hydrogens are placed outside it, its ring systems take the Kekulé
// form that a run over a larger whole would give them.
PerceptionDelta perceiveStructure(Structure& structure, bool hydrogensPlacedOutside);

// Perceives only the fragments that hold an atom waiting for perception, on a
// structure made of just those fragments with the same ids, atoms and bonds in
// the same order, and merges what it finds into the structure. Gives what a run
// over the whole structure gives, with the changed map entries alone. None, with
// nothing changed, when the whole structure is to be perceived instead: everything
// waits, the structure has no bonds, the waiting fragments make up most of it, or
// whether any automatic hydrogen is placed changed. Raises as a run does.
std::optional<PerceptionDelta> perceiveWaitingFragments(Structure& structure);

// After a successful run with shortcuts, whose delta holds its changed entries:
// only the atoms of what it changed wait for the next run.
void settleWaitingPerception(Structure& structure, const PerceptionDelta& delta);

}  // namespace core

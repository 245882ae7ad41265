#pragma once

// Aromaticity perception of a molecule's ring systems, each system taken from the
// memo where an earlier run worked it out, the library's own steps run only on
// the systems the memo does not know, restricted to them.

#include <GraphMol/RWMol.h>

#include "core/perception/shortcuts/ring_system_memo.h"

namespace core {

// Runs the steps from the Kekulé form to the hydrogens' Kekulé form on the
// working molecule, whose rings are given, and leaves its atoms and bonds as the
// library's aromaticity perception of the whole molecule would. The molecule's
// own ring information and property cache are left as the steps need them.
// Automatic hydrogens placed outside the molecule count as placed in it.
SystemOutcome perceiveRingSystems(RingSystemMemo& memo, RDKit::RWMol& working, const RDKit::RingInfo& rings,
                                  const PerceptionInputs& inputs, bool hydrogensPlacedOutside);

}  // namespace core

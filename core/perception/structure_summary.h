#pragma once

// Formula and masses of a structure or of selected atoms.

#include "core/model/structure_types.h"

#include <string>
#include <vector>

namespace core {

// Formula and masses of a structure or a selection, as the chemistry library gives
// them: no rounding, no formatting.
struct StructureSummary {
    double exactMass = 0.0;
    double averageMolecularWeight = 0.0;
    std::string formula;
    bool valid = false;
};

struct Structure;

// The whole structure. Falls back to a strict valence update where full
// sanitisation fails; invalid when that fails too. Never raises.
StructureSummary summarizeMolecule(const Structure& structure);

// The selected atoms alone, each with the hydrogens it has in the whole structure.
// Ids without an atom and repeated ids are ignored. Never raises.
StructureSummary summarizeSelection(const Structure& structure, const std::vector<AtomId>& ids);

}  // namespace core

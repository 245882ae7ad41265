#pragma once

#include <string>

namespace core {

// Formula and masses of a structure or a selection, as the chemistry library gives
// them: no rounding, no formatting.
struct StructureSummary {
    double exactMass = 0.0;
    double averageMolecularWeight = 0.0;
    std::string formula;
    bool valid = false;
};

}  // namespace core

#pragma once

#include "core/layout/layout_job.h"

#include <optional>
#include <string>

namespace formats_smiles {

// One SMILES string read by the library, sanitised, as the SMILES reader and a paste
// read it; none when the library cannot read it. Never throws.
std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles);

}  // namespace formats_smiles

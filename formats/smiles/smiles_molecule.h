#pragma once

#include "core/layout/layout_job.h"

#include <optional>
#include <string>

namespace formats_smiles {

// One SMILES string read by the library, sanitised, as the SMILES reader and a paste
// read it; none when the library cannot read it. Its rings written aromatic reach
// the editor aromatic wherever sanitising kekulized them out of aromaticity or
// found no Kekulé form at all, so that the editor gives them the hydrogens it gives
// the same rings drawn (the NH of c1ccnc1); a ring the editor gives no form either
// leaves the SMILES unread. Never throws.
std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles);

}  // namespace formats_smiles

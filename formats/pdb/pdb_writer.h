#pragma once

#include "core/document/format_plugin.h"

namespace core {
struct Structure;
}

namespace formats_pdb {

// The structure as a PDB block, refusing what the format cannot carry and noting a
// layout its three decimals change. Never throws.
core::ExportResult writePdb(const core::Structure& structure);

}  // namespace formats_pdb

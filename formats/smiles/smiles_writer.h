#pragma once

#include "core/document/format_plugin.h"

namespace core {
struct Structure;
}

namespace formats_smiles {

// Canonical isomeric SMILES without a line end; every success reports the dropped
// layout. Never throws.
core::ExportResult writeSmiles(const core::Structure& structure);

}  // namespace formats_smiles

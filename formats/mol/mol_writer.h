#pragma once

#include "core/document/format_plugin.h"

namespace core {
struct Structure;
}

namespace formats_mol {

// One V3000 connection table for the whole structure. Never throws.
core::ExportResult writeMolBlock(const core::Structure& structure);

// One V3000 SD record per disconnected fragment, in the library's fragment order.
// Never throws.
core::ExportResult writeSdRecords(const core::Structure& structure);

}  // namespace formats_mol

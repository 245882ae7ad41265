#pragma once

#include "core/document/format_plugin.h"

namespace core {
struct Structure;
}

namespace formats_inchi {

// One standard InChI and a line end, refusing what an InChI cannot record about the
// drawing. Never throws.
core::ExportResult writeInchi(const core::Structure& structure);

}  // namespace formats_inchi

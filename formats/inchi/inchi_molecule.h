#pragma once

#include "core/layout/layout_job.h"

#include <optional>
#include <string>

namespace formats_inchi {

// Reads one InChI string ("InChI=..." only) as the InChI reader and a paste read it:
// its mobile hydrogens where a chemist draws them (core::usualTautomer), and only
// the hydrogen counts the editor would not reach by itself pinned. None when the
// library cannot read it. The InChI library is not re-entrant: GUI thread only.
// Never throws.
std::optional<core::LayoutJob> layoutJobFromInchi(const std::string& inchi);

}  // namespace formats_inchi

#pragma once

#include "core/parsed_structure.h"

#include <vector>

namespace formats_common {

// The hydrogen count a file states for one atom, if it states one.
struct FileHydrogenCount {
    int count = 0;
    bool given = false;
};

// Keeps a file's hydrogen count as an override only where the editor would arrive
// at another count by itself: each given count is compared with the automatic count
// of the same atom in a scratch structure built from the parsed one. Entries pair
// with atoms by position; a count outside 0..255 is treated as not given. The
// structure model's exceptions (an unknown element, say) pass to the caller.
void reconcileHydrogenCounts(core::ParsedStructure& parsed, const std::vector<FileHydrogenCount>& counts);

}  // namespace formats_common

#pragma once

namespace formats_common {

// The hydrogen count a file states for one atom, if it states one.
struct FileHydrogenCount {
    int count = 0;
    bool given = false;
};

}  // namespace formats_common

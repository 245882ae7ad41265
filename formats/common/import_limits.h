#pragma once

#include <cstddef>

namespace formats_common {

// The largest drawing the PDB, InChI, CML and CDXML imports bring in; a file with
// more atoms is refused whole.
inline constexpr std::size_t kMostImportedAtoms = 1000;

}  // namespace formats_common

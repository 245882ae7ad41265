#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace formats_inchi {

// The number of atoms other than hydrogen that an InChI's formula layer names
// (components such as "2C2H4O2" counted as often as their multiplier says), or
// nothing when the text has no formula layer of the usual shape. It lets a
// string too large to draw be told apart before the InChI library reads it: the
// library itself refuses strings of 1024 atoms or more without saying why.
std::optional<std::size_t> formulaHeavyAtomCount(std::string_view inchi);

}  // namespace formats_inchi

#pragma once

#include "core/document/format_plugin.h"

#include <cstdint>
#include <string>

namespace formats_mol {

// The most entries one atom's query may hold. An atom list names each element at
// most once, so no honest list is longer than the periodic table; a longer query is
// refused before the library builds it.
inline constexpr std::uint64_t kMostAtomQueryEntries = 118;

// Every record of an SD (or MOL) text as one parsed structure each, or the refusal
// of the whole file that names the first record at fault. Never raises.
core::ImportResult readMol(const std::string& text);

}  // namespace formats_mol

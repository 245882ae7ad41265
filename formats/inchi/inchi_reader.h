#pragma once

#include "core/document/format_plugin.h"

#include <cstddef>
#include <string>

namespace formats_inchi {

// A file may bring at most this many InChI strings.
inline constexpr std::size_t kMaxInchiStrings = 1000;

// Every line that begins "InChI=", each laid out as a pasted InChI is, or the
// refusal of the whole file. Never throws.
core::ImportResult readInchi(const std::string& text);

}  // namespace formats_inchi

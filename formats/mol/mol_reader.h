#pragma once

#include "core/document/format_plugin.h"

#include <string>

namespace formats_mol {

// Every record of an SD (or MOL) text as one parsed structure each, or the refusal
// of the whole file that names the first record at fault. Never raises.
core::ImportResult readMol(const std::string& text);

}  // namespace formats_mol

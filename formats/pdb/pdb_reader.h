#pragma once

#include "core/document/format_plugin.h"

#include <string>

namespace formats_pdb {

// One parsed structure per record of a PDB text (the first model of an ensemble),
// with notes on what was left out, or the refusal of the whole file. Never throws.
core::ImportResult readPdb(const std::string& text);

}  // namespace formats_pdb

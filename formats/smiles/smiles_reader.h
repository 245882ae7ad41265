#pragma once

#include "core/document/format_plugin.h"

#include <string>

namespace formats_smiles {

// The file's one SMILES, laid out as a pasted SMILES is, or the refusal that names
// the atom the library rejected. Never throws.
core::ImportResult readSmiles(const std::string& text);

}  // namespace formats_smiles

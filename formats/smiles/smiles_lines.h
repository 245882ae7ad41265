#pragma once

#include <string_view>
#include <vector>

namespace formats_smiles {

// The lines of a text that hold more than spaces and tabs, as they stand, in
// order. Lines end at CR or LF. A SMILES file or paste holds one structure on
// one line; blank lines carry none, wherever they stand.
std::vector<std::string_view> smilesLines(std::string_view text);

}  // namespace formats_smiles

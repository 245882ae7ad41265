#pragma once

#include <cstdint>
#include <string_view>

namespace formats_smiles {

// The atoms a SMILES string writes, counted from its text before the library parses
// it: each bracket atom, each organic-subset symbol outside brackets and each "*".
// The string ends at its first blank, where its name begins.
std::uint64_t countWrittenAtoms(std::string_view smiles);

}  // namespace formats_smiles

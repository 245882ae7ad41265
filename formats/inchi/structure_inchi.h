#pragma once

#include "core/inchi/inchi_bridge.h"

#include <string>

namespace core {
struct Structure;
}

// The InChI library over the editor's structure. The library keeps global state:
// GUI thread only.
namespace formats_inchi {

// The standard InChI of the structure's molecule, without options, with the
// library's own message; an empty InChI when the library cannot describe it.
core::InchiOutput standardInchiOf(const core::Structure& structure);

// The InChIKey of the whole structure, pinned hydrogen counts and stray wedges
// notwithstanding (the caller says what the key leaves out); empty for a
// structure without atoms and on any failure.
std::string inchiKeyForStructure(const core::Structure& structure);

}  // namespace formats_inchi

#pragma once

#include "core/document/parsed_structure.h"

namespace RDKit {
class ROMol;
}  // namespace RDKit

namespace formats_common {

// Reads a molecule through its default conformer (which it must have; the library
// raises otherwise) into the editor's frame. The property cache must be up to date.
core::ParsedStructure toParsedStructure(const RDKit::ROMol& molecule);

}  // namespace formats_common

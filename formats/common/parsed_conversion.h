#pragma once

#include "core/document/parsed_structure.h"

namespace RDKit {
class Bond;
class ROMol;
}  // namespace RDKit

namespace formats_common {

// The bond's drawn kind as the integer value of core::BondType.
int bondKindOf(const RDKit::Bond& bond);

// Reads a molecule through its default conformer (which it must have; the library
// raises otherwise) into the editor's frame. The property cache must be up to date.
core::ParsedStructure toParsedStructure(const RDKit::ROMol& molecule);

}  // namespace formats_common

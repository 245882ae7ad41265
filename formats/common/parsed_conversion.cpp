/*
 * Passes a library molecule straight to the core's conversion into the editor's parsed structure.
 */
#include "formats/common/parsed_conversion.h"

namespace formats_common {

core::ParsedStructure toParsedStructure(const RDKit::ROMol& molecule)
{
    return core::moleculeToParsedStructure(molecule);
}

}  // namespace formats_common

#include "formats/common/parsed_conversion.h"

namespace formats_common {

int bondKindOf(const RDKit::Bond& bond)
{
    return static_cast<int>(core::parsedBondKind(bond));
}

core::ParsedStructure toParsedStructure(const RDKit::ROMol& molecule)
{
    return core::moleculeToParsedStructure(molecule);
}

}  // namespace formats_common

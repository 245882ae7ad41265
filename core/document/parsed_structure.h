#pragma once

#include "core/model/structure_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RDKit {
class Bond;
class ROMol;
}  // namespace RDKit

namespace core {

// An atom on its way into the editor, in layout units (a bond is about 1.5 long)
// with y growing downwards.
struct ParsedAtom {
    std::string symbol;
    double x = 0.0;
    double y = 0.0;
    AtomPropertyOverrides overrides;

    bool operator==(const ParsedAtom&) const = default;
};

inline bool hasAnyOverride(const AtomPropertyOverrides& overrides)
{
    return overrides.charge || overrides.radicalElectrons || overrides.implicitHCount || overrides.isotope;
}

// A bond between two entries of ParsedStructure::atoms; Wedge and Hash start their
// stereo mark at begin.
struct ParsedBond {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    BondType kind = BondType::Single;

    bool operator==(const ParsedBond&) const = default;
};

// A structure read from text or a file and laid out, with no ids and no library
// molecule, so that it can cross threads and wait in import results.
struct ParsedStructure {
    std::vector<ParsedAtom> atoms;
    std::vector<ParsedBond> bonds;

    bool operator==(const ParsedStructure&) const = default;
};

// Formatting a file carried that the editor cannot keep.
enum class FormattingFeature : std::int32_t {
    Colors = 0,
    ArrowStyles = 1,
    Layout = 2,
    ReactionArrows = 3,
    AtomMapping = 4,
};

// The word shown to the user for a feature; empty for a value outside the enumeration.
std::string formattingFeatureName(FormattingFeature feature);

// A bond's drawn kind: a wedge or hash direction wins over the bond's order, so a
// wedged double bond is a Wedge.
BondType parsedBondKind(const RDKit::Bond& bond);

// Reads a laid-out molecule through its default conformer. A hydrogen count becomes
// an override only where the molecule pins it and the editor would not arrive at
// the same count by itself (restated_hydrogen_counts.h).
ParsedStructure moleculeToParsedStructure(const RDKit::ROMol& molecule);

// The same reading with every count the molecule pins kept as an override.
ParsedStructure moleculeToPinnedParsedStructure(const RDKit::ROMol& molecule);

}  // namespace core

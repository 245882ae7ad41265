#pragma once

#include "formats/cml/cml_records.h"

#include <string>
#include <unordered_map>

// What the building of one CML molecule and its stereochemistry share.
namespace formats_cml {

enum class PositionMode {
    None,
    TwoD,
    ThreeD
};

// What every check of one build needs to word its refusal.
struct BuildContext {
    const CmlMolecule& source;
    // describeMolecule of this molecule.
    std::string moleculeName;
    // Atom ids, compared exactly, to atom indexes; atoms without an id are not here.
    std::unordered_map<std::string, unsigned int> idMap;
    PositionMode mode = PositionMode::None;

    std::string atomName(std::size_t index) const { return describeAtom(source.atoms[index], index); }
};

}  // namespace formats_cml

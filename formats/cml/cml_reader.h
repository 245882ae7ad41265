#pragma once

#include "formats/cml/cml_records.h"
#include "formats/common/xml_reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The walk over a CML document that collects its molecules into records. Every
// function throws a Refusal for what it cannot read.
namespace formats_cml {

// Appends every molecule with an atom array found below the node, refusing reactions
// wherever they stand. Molecules nested in molecules follow their parent.
void collectMolecules(const formats_common::XmlTree& node, std::vector<CmlMolecule>& molecules);

// Refuses CML 1's "builtin" children.
void refuseCml1Builtins(const formats_common::XmlTree& node);

// The atoms of one "atomArray": its array form first, then its "atom" children.
void readAtoms(const formats_common::XmlTree& atomArray, CmlMolecule& molecule);
void readAtomArray(const formats_common::XmlTree& atomArray, CmlMolecule& molecule);
// One column of the array form: a value per listed id, or nothing when the array
// does not give the attribute.
std::optional<std::vector<std::string>> readAtomArrayColumn(const formats_common::XmlTree& atomArray,
                                                            std::size_t idCount, std::string_view attribute);

// The bonds of one "bondArray": its array form first, then its "bond" children.
void readBonds(const formats_common::XmlTree& bondArray, CmlMolecule& molecule);

}  // namespace formats_cml

#pragma once

#include "core/document/format_plugin.h"
#include "formats/cml/cml_records.h"
#include "formats/common/xml_reading.h"

#include <string>
#include <vector>

// Reading a CML document: every molecule with an atom array, each value checked,
// built into one parsed structure each, or the refusal of the whole file.
namespace formats_cml {

// Never throws; every refusal has a sentence.
core::ImportResult readCml(const std::string& text);

// Appends every molecule with an atom array found below the node, refusing reactions
// wherever they stand (throws a Refusal). Molecules nested in molecules follow their
// parent.
void collectMolecules(const formats_common::XmlTree& node, std::vector<CmlMolecule>& molecules);

}  // namespace formats_cml

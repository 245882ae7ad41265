#pragma once

#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/cdxml/cdxml_records.h"

#include <optional>
#include <string>
#include <string_view>

// Reading one "n" element of a fragment into an atom record, refusing every
// attribute and node type the editor cannot draw as one structure.
namespace formats_cdxml {

// A node of type "Element" (the default).
CdxmlNode readNodeAttributes(const formats_common::XmlTree& node, int id, const FragmentContext& context);

// Refuses a node type that is neither an atom, an attachment point nor an
// abbreviation, saying what the node stands for.
[[noreturn]] void refuseNodeType(std::string_view nodeType, const formats_common::XmlTree& node, int id,
                                 const FragmentContext& context);

// The node's drawn label: the texts of its "t"/"s" children, joined and trimmed.
std::string nodeLabelText(const formats_common::XmlTree& node);

}  // namespace formats_cdxml

#pragma once

#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/cdxml/cdxml_records.h"

#include <string>
#include <string_view>

// Reading one "fragment" element (and, through its abbreviations, the fragments
// nested in it) into checked atom and bond records.
namespace formats_cdxml {

// Abbreviations are expanded in place; the fragment's node ids join the file's set.
CdxmlFragment readFragment(const formats_common::XmlTree& fragmentElement, FragmentContext& context);

// Every stored wedge starts at the bond's begin atom.
CdxmlBond readBond(const formats_common::XmlTree& bondElement, const FragmentContext& context);

// The "B" or "E" id of a bond.
int readBondEnd(const formats_common::XmlTree& bondElement, std::string_view end, const FragmentContext& context);

// Words that follow a quoted bond order the editor cannot draw; may be empty.
std::string explainBondOrder(std::string_view order);

}  // namespace formats_cdxml

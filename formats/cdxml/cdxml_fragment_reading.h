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

}  // namespace formats_cdxml

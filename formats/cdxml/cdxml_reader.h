#pragma once

#include "core/format_plugin.h"
#include "formats/cdxml/cdxml_brackets.h"
#include "formats/common/xml_reading.h"

#include <string>
#include <vector>

// Reading a ChemDraw XML file into one parsed structure per drawn fragment, or
// refusing the whole file with one sentence.
namespace formats_cdxml {

// What the walk over the document finds outside the fragments themselves.
struct CdxmlDocument {
    // Top-level fragments, in document order; they point into the parsed tree.
    std::vector<const formats_common::XmlTree*> fragments;
    bool hasReaction = false;
    bool hasAtomMap = false;
    std::vector<CdxmlBracket> brackets;
};

// Never throws; every refusal has a sentence.
core::ImportResult readCdxml(const std::string& text);

// Walks the element's children, not into fragments, text or nodes.
void scanDocument(const formats_common::XmlTree& element, CdxmlDocument& document);

// Whether an arrow or curve draws a head at either end.
bool hasArrowhead(const formats_common::XmlTree& element);

// Adds the element nodes anywhere below the element, nested abbreviations included.
void countElementNodes(const formats_common::XmlTree& element, std::int64_t& count);

}  // namespace formats_cdxml

#pragma once

#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/cdxml/cdxml_records.h"

#include <optional>
#include <string>
#include <vector>

// Abbreviations ("Ph", "OMe"): a node that stands for a whole fragment kept inside
// it, expanded into plain atoms joined to the rest through its attachment points.
namespace formats_cdxml {

struct CdxmlAbbreviation {
    int id = 0;
    std::string label;
    // Bond ids by ExternalConnectionNum (counting from 1); -1 for an unreadable token.
    std::vector<int> bondOrdering;
    CdxmlFragment inner;
};

// Reads an abbreviation node with its one inner fragment, whose own abbreviations
// are expanded as it is read.
CdxmlAbbreviation readAbbreviation(const formats_common::XmlTree& node, int id, FragmentContext& context);

// Resolves and merges every abbreviation of a fragment, in the order met. bondIds
// runs in step with fragment.bonds and grows with it. Time grows with the size of
// the fragment and its abbreviations, never with their product.
void expandAbbreviations(CdxmlFragment& fragment, std::vector<std::optional<int>>& bondIds,
                         std::vector<CdxmlAbbreviation>& abbreviations, const FragmentContext& context);

}  // namespace formats_cdxml

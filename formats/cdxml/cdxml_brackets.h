#pragma once

#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/cdxml/cdxml_records.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Brackets around part of a structure: a group repeated a whole number of times is
// expanded into that many copies laid out in a row; every other bracket is dropped
// with a note that the part was imported once, as drawn.
namespace formats_cdxml {

// One "bracketedgroup" element.
struct CdxmlBracket {
    std::string usage;
    std::optional<std::string> repeatCount;
    std::string sruLabel;
    // The whole-number tokens of BracketedObjectIDs, in file order.
    std::vector<int> objectIds;
};

// Every bracket of a file, which fragments have used, and where each object id is named.
struct FileBrackets {
    explicit FileBrackets(std::vector<CdxmlBracket> brackets);

    std::vector<CdxmlBracket> brackets;
    std::vector<bool> used;
    std::unordered_map<int, std::vector<std::size_t>> bracketsNaming;
    // Above every node id and every bracketed object id, so no copy is ever bracketed.
    int largestObjectId = 0;
};

// The file-wide numbers that expanding groups changes.
struct ExpansionBudget {
    std::unordered_set<int>& fileIds;
    std::int64_t nextFreeId = 2;
    std::int64_t atomTotal = 0;
};

CdxmlBracket readBracket(const formats_common::XmlTree& bracketElement);

// Expands the repeated groups of one fragment and drops its other brackets,
// adding one note for the dropped ones.
void applyBrackets(CdxmlFragment& fragment, FileBrackets& fileBrackets, ExpansionBudget& budget,
                   const std::string& fragmentName, std::vector<std::string>& notes);

}  // namespace formats_cdxml

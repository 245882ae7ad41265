#pragma once

#include "core/document/format_plugin.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the two XML readers share: a nesting pre-scan over the raw bytes, reading a
// file into a property tree with the refusals that belong to it, attribute lookup,
// and the local part of a name. None of it throws.
namespace formats_common {

using XmlTree = boost::property_tree::ptree;

// What the parser would build of the text, counted before any parser runs: the
// deepest element nesting and the number of nodes (elements, attributes, comments
// and character-data sections). Lower bounds for malformed text: the scan stops
// where the markup breaks, or at the first NUL.
struct XmlNestingScan {
    std::uint64_t deepest = 0;
    std::uint64_t nodes = 0;
};
XmlNestingScan scanXmlNesting(std::string_view text);

// A file's tree, or the refusal that ends its import.
struct XmlDocument {
    XmlTree tree;
    std::optional<core::ImportResult> refusal;
};

// Refuses, before parsing, text nested over 100 levels deep, larger than 64 MiB or
// holding over 200,000 elements, attributes and comments; then parses,
// refusing markup that breaks.
// generalSentence is the reader's sentence for a file it cannot read.
XmlDocument readXmlDocument(const std::string& text, std::string_view generalSentence);

// The value of the node's first attribute whose local name is the given one.
std::optional<std::string> findAttribute(const XmlTree& node, std::string_view name);

// True for the children that hold attributes and comments rather than elements.
bool isMetadataKey(std::string_view key);

// The part of an element name after its first ":".
std::string_view localName(std::string_view key);

}  // namespace formats_common

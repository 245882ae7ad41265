#pragma once

#include "core/format_plugin.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RDKit {
class RWMol;
}

// What the two XML readers share: a nesting pre-scan over the raw bytes, reading a
// file into a property tree with the refusals that belong to it, attribute lookup,
// and number parsing. Only sanitizeWithOperations throws.
namespace formats_common {

using XmlTree = boost::property_tree::ptree;

// The deepest element nesting in the text, read before any parser runs. A lower
// bound for malformed text: the scan stops where the markup breaks.
std::uint64_t maxElementDepth(std::string_view text);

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

// Whitespace here is space, tab, line feed and carriage return.
std::string_view trimAsciiWhitespace(std::string_view text);

// A real number in fixed or scientific notation, trimmed, with an optional "+";
// infinities and not-a-number pass, each caller decides about them.
std::optional<double> parseReal(std::string_view text);

// A real number that is whole and at most 1e9 in magnitude.
std::optional<int> parseWholeNumber(std::string_view text);

// Splits at runs of whitespace, vertical tab and form feed included.
std::vector<std::string> splitOnWhitespace(std::string_view text);

// The library's sanitisation with the given operations, after a lenient update of
// the property cache. Throws what sanitisation throws.
void sanitizeWithOperations(RDKit::RWMol& molecule, unsigned int operations);

// Sanitises a molecule built from a file: all steps but radical detection on a copy
// that then replaces it. A neutral nitrogen with four bonds is read as the charged
// one first (chargeFourBondNitrogens). An aromatic ring with no Kekulé form is kept aromatic when
// the file itself drew aromatic bonds; otherwise, and for every other failure, the
// library's exception passes on for the reader to explain.
void sanitizeBuiltMolecule(RDKit::RWMol& molecule, bool fileGaveAromaticBond);

// Perceives stereo from the file's chiral tags and wedges; the library's clean-up
// drops wedges it finds no use for, but the drawing keeps them.
void perceiveStereoKeepingWedges(RDKit::RWMol& molecule);

// Every sanitisation step but radical detection.
constexpr unsigned int kSanitizeAllButRadicals = 0xFFFFFEF;
// As above, and without kekulisation: for aromatic rings a file draws with no
// Kekulé form.
constexpr unsigned int kSanitizeAllButRadicalsAndKekulize = 0xFFFFFE7;

}  // namespace formats_common

/*
 * Reads XML text into a Boost property tree after guarding it with a cheap pre-scan.
 * readXmlDocument runs NestingScanner over the raw text and refuses the file by depth, then by
 * size, then by node count; only then does read_xml build the tree. Any exception from the parser
 * becomes a refusal with an empty tree. The scanner only counts: when it cannot follow the markup
 * it stops and leaves the error to the parser. findAttribute, isMetadataKey and localName serve
 * callers that walk the finished tree, where attributes sit under the "<xmlattr>" child.
 */
#include "formats/common/xml_reading.h"

#include "core/document/file_io.h"

#include "formats/common/plugin_results.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

namespace formats_common {

namespace {

// Depth beyond which readXmlDocument refuses a file: 100 levels pass, 101 do not.
constexpr std::uint64_t kDeepestNesting = 100;
// Each element, attribute and comment becomes a node of the parser and of the
// tree, some hundreds of bytes each whatever its text: their number, not the
// file's size, decides the memory a small file can take. A drawing of a thousand
// atoms with every label and style needs some tens of thousands; this many take
// under a hundred megabytes.
constexpr std::uint64_t kMostNodes = 200'000;

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name ends at space, "/", ">" or "?", so in "<a/>" the name is "a".
bool endsTagName(char c)
{
    return isXmlSpace(c) || c == '/' || c == '>' || c == '?';
}

bool endsAttributeName(char c)
{
    // "!" and "<" also end a name here, so scanAttribute then fails on the missing "=" and the
    // scan stops.
    return isXmlSpace(c) || c == '!' || c == '/' || c == '<' || c == '=' || c == '>' || c == '?';
}

// One pass over the raw bytes up to the first NUL, counting the nodes the parser
// will make and the depth of the elements. Anything the scan cannot follow ends it; the parser reports the error.
class NestingScanner {
public:
    // Only the text before the first NUL is scanned, so for text holding a NUL the counts are
    // lower bounds.
    explicit NestingScanner(std::string_view text) : text(text.substr(0, text.find('\0'))) {}

    XmlNestingScan run()
    {
        // Bytes outside markup are skipped one at a time; only a "<" starts counting.
        while (position < text.size()) {
            if (text[position] != '<') {
                ++position;
                continue;
            }
            // Breaking keeps the counts gathered so far, which is why they are lower bounds for
            // broken text.
            if (!scanMarkup()) {
                break;
            }
        }
        return result;
    }

private:
    bool startsWith(std::string_view prefix) const { return text.substr(position).starts_with(prefix); }

    void skipSpace()
    {
        while (position < text.size() && isXmlSpace(text[position])) {
            ++position;
        }
    }

    // Moves past the first terminator at or after `from`; false when there is none.
    bool skipPast(std::size_t from, std::string_view terminator)
    {
        const std::size_t found = text.find(terminator, from);
        if (found == std::string_view::npos) {
            return false;
        }
        position = found + terminator.size();
        return true;
    }

    // At a "<"; false when the scan must stop.
    bool scanMarkup()
    {
        if (startsWith("</")) {
            return scanEndTag();
        }
        if (startsWith("<?")) {
            // Processing instructions, including the XML declaration, add no node.
            return skipPast(position + 2, "?>");
        }
        if (startsWith("<!--")) {
            // Comments are counted because the tree keeps them as "<xmlcomment>" children.
            ++result.nodes;
            return skipPast(position + 4, "-->");
        }
        if (startsWith("<![CDATA[")) {
            ++result.nodes;
            return skipPast(position + 9, "]]>");
        }
        // The bound check makes sure the character after "<!DOCTYPE" exists before testing it for
        // whitespace.
        if (startsWith("<!DOCTYPE") && position + 9 < text.size() && isXmlSpace(text[position + 9])) {
            return scanDoctype();
        }
        if (startsWith("<!")) {
            // Any other "<!" declaration ends at its first ">" and counts nothing.
            return skipPast(position + 2, ">");
        }
        return scanStartTag();
    }

    bool scanEndTag()
    {
        position += 2;
        // The end tag's name is skipped, not matched against an open element; only the closing ">"
        // is checked.
        while (position < text.size() && !endsTagName(text[position])) {
            ++position;
        }
        skipSpace();
        if (position >= text.size() || text[position] != '>') {
            return false;
        }
        ++position;
        // An end tag at depth 0 leaves depth at 0 instead of wrapping the unsigned counter.
        if (depth > 0) {
            --depth;
        }
        return true;
    }

    bool scanDoctype()
    {
        // Steps over "<!DOCTYPE" and the whitespace character checked after it.
        position += 10;
        int subsetDepth = 0;
        // Square brackets are counted so that a ">" inside an internal subset does not end the
        // doctype: in "<!DOCTYPE r [<!ENTITY e 'v'>]>" the inner ">" is seen at subset depth 1.
        for (; position < text.size(); ++position) {
            const char c = text[position];
            if (c == '[') {
                ++subsetDepth;
            } else if (c == ']' && subsetDepth > 0) {
                --subsetDepth;
            } else if (c == '>' && subsetDepth == 0) {
                ++position;
                return true;
            }
        }
        return false;
    }

    bool scanStartTag()
    {
        ++position;
        const std::size_t nameStart = position;
        while (position < text.size() && !endsTagName(text[position])) {
            ++position;
        }
        // A "<" followed at once by space, "/", ">" or "?" has no name, and the scan stops.
        if (position == nameStart) {
            return false;
        }
        // The element is counted once its name is read, whether it ends with ">" or "/>".
        ++result.nodes;
        skipSpace();
        while (position < text.size()) {
            const char c = text[position];
            if (c == '>') {
                ++position;
                // Only ">" opens a level, because "/>" closes at once: "<a><b/></a>" reaches depth
                // 1 and counts 2 nodes.
                ++depth;
                result.deepest = std::max(result.deepest, depth);
                return true;
            }
            if (startsWith("/>")) {
                position += 2;
                return true;
            }
            // None of these characters can start an attribute here, so the tag cannot be followed
            // any further.
            if (c == '!' || c == '/' || c == '<' || c == '=' || c == '?') {
                return false;
            }
            if (!scanAttribute()) {
                return false;
            }
        }
        // The text ended inside the start tag.
        return false;
    }

    bool scanAttribute()
    {
        // The attribute is counted before its syntax is checked, so a broken one still adds a
        // node.
        ++result.nodes;
        while (position < text.size() && !endsAttributeName(text[position])) {
            ++position;
        }
        skipSpace();
        if (position >= text.size() || text[position] != '=') {
            return false;
        }
        ++position;
        skipSpace();
        if (position >= text.size() || (text[position] != '"' && text[position] != '\'')) {
            return false;
        }
        const char quote = text[position];
        // The value ends at the next matching quote, so "<" or ">" inside it are passed over.
        const std::size_t closing = text.find(quote, position + 1);
        if (closing == std::string_view::npos) {
            return false;
        }
        position = closing + 1;
        skipSpace();
        return true;
    }

    std::string_view text;
    std::size_t position = 0;
    std::uint64_t depth = 0;
    XmlNestingScan result;
};

}  // namespace

XmlNestingScan scanXmlNesting(std::string_view text)
{
    return NestingScanner(text).run();
}

XmlDocument readXmlDocument(const std::string& text, std::string_view generalSentence)
{
    XmlDocument document;
    const XmlNestingScan scan = scanXmlNesting(text);
    // The checks run in this order, so a file that is both too deep and too large gets the depth
    // refusal.
    if (scan.deepest > kDeepestNesting) {
        document.refusal = refusedImport("This file nests its elements " + std::to_string(scan.deepest) +
                                         " levels deep, far more than any chemistry file needs, so none of it was "
                                         "imported.");
        return document;
    }
    // Trees of these sizes would take gigabytes; no chemistry file comes near them.
    if (text.size() > core::kLargestReadableFile) {
        document.refusal =
            refusedImport("This file is larger than " + std::to_string(core::kLargestReadableFile >> 20) +
                          " MB, far larger than any chemistry file, so none of it was imported.");
        return document;
    }
    if (scan.nodes > kMostNodes) {
        document.refusal = refusedImport("This file holds more than " + std::to_string(kMostNodes) +
                                         " elements, attributes and comments, far more than any chemistry "
                                         "file needs, so none of it was imported.");
        return document;
    }
    try {
        std::istringstream stream(text);
        // No flag set: character data is joined and kept untrimmed, and comments stay.
        constexpr int kKeepTextAndComments = 0;
        // read_xml fills document.tree directly, so a failure can leave a partial tree behind.
        boost::property_tree::read_xml(stream, document.tree, kKeepTextAndComments);
    } catch (const boost::property_tree::xml_parser_error& error) {
        // Clearing the tree means a refused document always carries an empty one, whatever
        // read_xml left in it.
        document.tree.clear();
        document.refusal = refusedImport("This file is not well-formed XML: its markup breaks on line " +
                                             std::to_string(error.line()) + ", so none of it was imported.",
                                         error.message());
    } catch (const std::exception& error) {
        document.tree.clear();
        // Any other exception, std::bad_alloc among them, gets the caller's own sentence, with the
        // exception's text as the detail.
        document.refusal = refusedImport(std::string(generalSentence), error.what());
    }
    return document;
}

std::optional<std::string> findAttribute(const XmlTree& node, std::string_view name)
{
    // With the flags used here, read_xml stores a node's attributes as children of a single
    // "<xmlattr>" child.
    const auto attributes = node.find("<xmlattr>");
    if (attributes == node.not_found()) {
        return std::nullopt;
    }
    for (const auto& [key, attribute] : attributes->second) {
        // Matching by local name means "xlink:href" and "href" both answer to "href"; the first
        // one in document order wins.
        if (localName(key) == name) {
            return attribute.data();
        }
    }
    return std::nullopt;
}

bool isMetadataKey(std::string_view key)
{
    return key == "<xmlattr>" || key == "<xmlcomment>";
}

std::string_view localName(std::string_view key)
{
    // Only the first colon counts: "a:b:c" gives "b:c", and a key with no colon comes back whole.
    const std::size_t colon = key.find(':');
    return colon == std::string_view::npos ? key : key.substr(colon + 1);
}

}  // namespace formats_common

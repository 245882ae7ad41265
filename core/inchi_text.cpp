/*
 * Finds the InChI lines in a text and tells whether an AuxInfo line carries coordinates. Lines are
 * split on '\n', lose a final '\r' and are trimmed of spaces and tabs, so CRLF and indented text
 * read the same.
 */
#include "core/inchi_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace core {

namespace {

constexpr std::string_view kInchiPrefix = "InChI=";
constexpr std::string_view kAuxInfoPrefix = "AuxInfo=";
constexpr std::string_view kCoordinateLayer = "/rC:";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Always returns at least one view. Empty text gives one empty line, and a trailing newline gives
// a final empty line. The views point into `text`, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

bool startsWithInchiPrefix(const std::string& text)
{
    return std::string_view(text).starts_with(kInchiPrefix);
}

std::string trimInchiLine(const std::string& line)
{
    std::string_view view(line);
    // Only a '\r' that is the very last character is removed, and this happens before trimming.
    if (view.ends_with('\r')) {
        view.remove_suffix(1);
    }
    const auto first = view.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = view.find_last_not_of(" \t");
    // For "  InChI=1S/H2O  " first is 2 and last is 13, so the 12 characters of the InChI are
    // kept.
    return std::string(view.substr(first, last - first + 1));
}

std::vector<std::pair<std::size_t, std::string>> findInchiLines(const std::string& text)
{
    std::string_view view(text);
    if (view.size() > 2 && view.starts_with(kUtf8ByteOrderMark)) {
        view.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::vector<std::pair<std::size_t, std::string>> found;
    // Numbering starts at 1 and counts blank lines too, so each number is the line's place in the
    // text after any byte order mark.
    std::size_t number = 0;
    for (const std::string_view line : splitLines(view)) {
        ++number;
        std::string trimmed = trimInchiLine(std::string(line));
        // The prefix match is case sensitive and must begin the trimmed line.
        if (startsWithInchiPrefix(trimmed)) {
            found.emplace_back(number, std::move(trimmed));
        }
    }
    return found;
}

bool hasAuxInfoCoordinates(const std::string& text)
{
    for (const std::string_view line : splitLines(text)) {
        const std::string trimmed = trimInchiLine(std::string(line));
        const std::string_view view(trimmed);
        if (!view.starts_with(kAuxInfoPrefix)) {
            continue;
        }
        const std::size_t layer = view.find(kCoordinateLayer);
        if (layer == std::string_view::npos) {
            continue;
        }
        // The coordinates run from just after "/rC:" up to the next '/' or the end of the line. A
        // layer holding only separators has no digit and so counts as no coordinates.
        std::string_view coordinates = view.substr(layer + kCoordinateLayer.size());
        coordinates = coordinates.substr(0, coordinates.find('/'));
        if (std::any_of(coordinates.begin(), coordinates.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return true;
        }
    }
    return false;
}

}  // namespace core

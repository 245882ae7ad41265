/*
 * Finds and checks InChI text by plain string matching, without reading any chemistry. forEachLine
 * hands each line out as a view into the caller's string, and trimmedLine strips it before any
 * prefix is compared. countInchiLines, findInchiLines and firstLineBesideInchis all drop a leading
 * byte order mark first and number lines the same way, so a count, a found line and a refused line
 * refer to the same lines.
 */
#include "core/inchi/inchi_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace core {

namespace {

constexpr std::string_view kInchiPrefix = "InChI=";
constexpr std::string_view kStandardInchiPrefix = "InChI=1S/";
constexpr std::string_view kAuxInfoPrefix = "AuxInfo=";
constexpr std::string_view kInchiKeyPrefix = "InChIKey=";
constexpr std::string_view kCoordinateLayer = "/rC:";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Calls the visitor with each line (split at LF) and its number from 1, without
// copying: a file of millions of lines costs no memory of its own.
template <typename Visitor>
void forEachLine(std::string_view text, Visitor&& visit)
{
    std::size_t start = 0;
    // A trailing LF still yields one more, empty line: "a\nb\n" visits (1,"a"), (2,"b"), (3,""),
    // and empty text visits (1,"").
    for (std::size_t number = 1;; ++number) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            visit(number, text.substr(start));
            return;
        }
        visit(number, text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view trimmedLine(std::string_view line)
{
    // Only one CR goes, so CRLF files read like LF ones; "  InChI=1S/H2O\t\r" becomes
    // "InChI=1S/H2O".
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    // The mark is dropped only at the very start, so that the first line can still match a prefix.
    if (text.size() > 2 && text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    return text;
}

}  // namespace

bool startsWithInchiPrefix(const std::string& text)
{
    return std::string_view(text).starts_with(kInchiPrefix);
}

bool isStandardInchi(std::string_view text)
{
    return text.starts_with(kStandardInchiPrefix);
}

bool hasMobileHydrogenGroups(std::string_view inchi)
{
    // Layers are separated by "/"; the main hydrogen layer and the one of a
    // reconnected structure both begin with "h". Elsewhere "(" opens a branch of
    // the connection table, so only these layers are looked at.
    for (std::size_t start = inchi.find('/'); start != std::string_view::npos;) {
        // With no later "/", end stays npos and is passed as the length, which takes the rest of
        // the text as the last layer.
        const std::size_t end = inchi.find('/', start + 1);
        const std::string_view layer =
            inchi.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        // The formula layer begins with an upper-case letter, so it never passes this test.
        if (layer.starts_with('h') && layer.find('(') != std::string_view::npos) {
            return true;
        }
        start = end;
    }
    return false;
}

std::size_t countInchiLines(const std::string& text)
{
    std::size_t count = 0;
    forEachLine(withoutByteOrderMark(text), [&](std::size_t, std::string_view line) {
        // Applies exactly the test findInchiLines keeps lines by, but builds no strings.
        count += trimmedLine(line).starts_with(kInchiPrefix) ? 1 : 0;
    });
    return count;
}

std::vector<std::pair<std::size_t, std::string>> findInchiLines(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    forEachLine(withoutByteOrderMark(text), [&](std::size_t number, std::string_view line) {
        const std::string_view trimmed = trimmedLine(line);
        if (trimmed.starts_with(kInchiPrefix)) {
            found.emplace_back(number, std::string(trimmed));
        }
    });
    return found;
}

std::size_t firstLineBesideInchis(const std::string& text)
{
    std::size_t first = 0;
    forEachLine(withoutByteOrderMark(text), [&](std::size_t number, std::string_view line) {
        const std::string_view trimmed = trimmedLine(line);
        // Blank lines and the companion lines are expected, so a file holding only these gives 0.
        const bool expected = trimmed.empty() || trimmed.starts_with(kInchiPrefix) ||
                              trimmed.starts_with(kAuxInfoPrefix) || trimmed.starts_with(kInchiKeyPrefix);
        // Checking first keeps the earliest unexpected line; later ones never overwrite it.
        if (first == 0 && !expected) {
            first = number;
        }
    });
    return first;
}

bool hasAuxInfoCoordinates(const std::string& text)
{
    bool found = false;
    forEachLine(text, [&](std::size_t, std::string_view line) {
        const std::string_view view = trimmedLine(line);
        // Once found, later lines are still visited but skipped at once.
        if (found || !view.starts_with(kAuxInfoPrefix)) {
            return;
        }
        const std::size_t layer = view.find(kCoordinateLayer);
        if (layer == std::string_view::npos) {
            return;
        }
        std::string_view coordinates = view.substr(layer + kCoordinateLayer.size());
        // Cut at the next "/" so digits of later layers do not count; "/rC:;;/..." gives false.
        coordinates = coordinates.substr(0, coordinates.find('/'));
        found = std::any_of(coordinates.begin(), coordinates.end(),
                            [](unsigned char c) { return std::isdigit(c) != 0; });
    });
    return found;
}

}  // namespace core

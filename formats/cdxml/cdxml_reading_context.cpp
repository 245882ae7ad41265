#include "formats/cdxml/cdxml_reading_context.h"

#include "formats/common/import_limits.h"
#include "formats/common/number_text.h"
#include "formats/common/text_values.h"

#include <cmath>

namespace formats_cdxml {

namespace {

constexpr double kSameChannel = 0.001;
constexpr CdxmlColor kBlack{0.0, 0.0, 0.0};
constexpr CdxmlColor kWhite{1.0, 1.0, 1.0};
// The table's second entry, colour index 3, is the drawing's foreground.
constexpr int kForegroundIndex = 3;
constexpr int kFirstTableIndex = 2;
constexpr int kPositionDecimals = 6;

double channelOrZero(const formats_common::XmlTree& color, std::string_view name)
{
    const std::optional<std::string> text = formats_common::findAttribute(color, name);
    if (!text) {
        return 0.0;
    }
    const std::optional<double> value = formats_common::parseReal(*text);
    return value && std::isfinite(*value) ? *value : 0.0;
}

bool sameColor(const CdxmlColor& first, const CdxmlColor& second)
{
    return std::fabs(first.r - second.r) <= kSameChannel && std::fabs(first.g - second.g) <= kSameChannel &&
           std::fabs(first.b - second.b) <= kSameChannel;
}

// Indexes 0 and 1 are black and white; the table starts at 2.
std::optional<CdxmlColor> colorAt(const ColorTable& table, int index)
{
    if (index == 0) {
        return kBlack;
    }
    if (index == 1) {
        return kWhite;
    }
    if (index >= kFirstTableIndex && static_cast<std::size_t>(index - kFirstTableIndex) < table.size()) {
        return table[static_cast<std::size_t>(index - kFirstTableIndex)];
    }
    // The two entries every drawing program writes first, when the table leaves them out.
    if (index == kFirstTableIndex) {
        return kWhite;
    }
    if (index == kForegroundIndex) {
        return kBlack;
    }
    return std::nullopt;
}

}  // namespace

ColorTable readColorTable(const formats_common::XmlTree& cdxmlElement)
{
    ColorTable table;
    for (const auto& [key, colorTable] : cdxmlElement) {
        if (key != "colortable") {
            continue;
        }
        table.clear();
        for (const auto& [colorKey, color] : colorTable) {
            if (colorKey == "color") {
                table.push_back({channelOrZero(color, "r"), channelOrZero(color, "g"), channelOrZero(color, "b")});
            }
        }
    }
    return table;
}

bool differsFromForeground(const ColorTable& table, std::string_view colorText)
{
    const std::optional<int> index = formats_common::parseWholeNumber(colorText);
    if (!index || *index < 0) {
        return true;
    }
    const std::optional<CdxmlColor> color = colorAt(table, *index);
    if (!color) {
        return true;
    }
    const CdxmlColor foreground = table.size() >= 2 ? table[1] : kBlack;
    return !sameColor(*color, foreground);
}

std::string describeFragment(std::size_t index, std::size_t fragmentCount)
{
    if (fragmentCount == 1) {
        return "This file";
    }
    return "Structure " + std::to_string(index + 1) + " of this file";
}

std::optional<Point> parsePosition(const CdxmlNode& node)
{
    if (!node.position) {
        return std::nullopt;
    }
    const std::vector<std::string> tokens = formats_common::splitOnWhitespace(*node.position);
    if (tokens.size() != 2) {
        return std::nullopt;
    }
    const auto x = formats_common::parseReal(tokens[0]);
    const auto y = formats_common::parseReal(tokens[1]);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        return std::nullopt;
    }
    return Point{*x, *y};
}

std::string formatPosition(const Point& point)
{
    return formats_common::formatFixed(point.x, kPositionDecimals) + " " +
           formats_common::formatFixed(point.y, kPositionDecimals);
}

std::optional<std::string> trimmedAttribute(const formats_common::XmlTree& element, std::string_view name)
{
    const std::optional<std::string> value = formats_common::findAttribute(element, name);
    if (!value) {
        return std::nullopt;
    }
    return std::string(formats_common::trimAsciiWhitespace(*value));
}

std::string describeAtom(std::int64_t id)
{
    return "the atom with id " + std::to_string(id);
}

void throwAtomLimitRefusal(std::int64_t atomCount)
{
    throw Refusal(formats_common::atomLimitSentence(static_cast<std::uint64_t>(atomCount)));
}

}  // namespace formats_cdxml

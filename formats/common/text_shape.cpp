#include "formats/common/text_shape.h"

namespace formats_common {

namespace {

// Enough of the file to tell how it was saved.
constexpr std::size_t kBytesLookedAt = 4096;

}  // namespace

bool isUtf16Text(std::string_view text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return true;
    }
    const std::string_view start = text.substr(0, kBytesLookedAt);
    bool nulOnEven = false;
    bool nulOnOdd = false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (start[i] == '\0') {
            (i % 2 == 0 ? nulOnEven : nulOnOdd) = true;
        }
    }
    return nulOnEven != nulOnOdd;
}

bool endsLinesWithCarriageReturnsOnly(std::string_view text)
{
    // A carriage return after the last line alone still leaves one readable line.
    const std::size_t lastText = text.find_last_not_of(" \t\r");
    const std::string_view lines = text.substr(0, lastText == std::string_view::npos ? 0 : lastText);
    return lines.find('\r') != std::string_view::npos && text.find('\n') == std::string_view::npos;
}

}  // namespace formats_common

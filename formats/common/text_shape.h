#pragma once

#include <string_view>

// What the bytes of a text file say about how it was saved, for the readers of
// line-oriented formats, which read UTF-8 (or ASCII) with LF or CR LF line ends.
namespace formats_common {

inline constexpr std::string_view kUtf16Text =
    "This file is saved as UTF-16 text, and Tessaform reads text files saved as UTF-8, so nothing was imported. "
    "Save it again as UTF-8 and import it.";
inline constexpr std::string_view kCarriageReturnLineEnds =
    "This file ends its lines with carriage returns alone, as old Mac OS programs did, and Tessaform reads lines "
    "ended by line feeds, so nothing was imported. Save it again with Windows or Unix line ends and import it.";

// UTF-16 in either byte order: a byte-order mark, or NUL bytes that all stand on
// even or all on odd positions, as they do beside ASCII characters.
bool isUtf16Text(std::string_view text);

// Lines parted by carriage returns and not a single line feed, which a reader of
// lines would take for one line.
bool endsLinesWithCarriageReturnsOnly(std::string_view text);

}  // namespace formats_common

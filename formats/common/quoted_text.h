#pragma once

#include <string>
#include <string_view>

namespace formats_common {

// Text from a file, in double quotes, for a sentence shown to the user. Control
// characters (a NUL from "&#0;", a line end) become the replacement character, so
// that the sentence is shown whole and on one line.
std::string quotedFileText(std::string_view text);

}  // namespace formats_common

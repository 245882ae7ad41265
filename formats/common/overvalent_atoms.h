#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {
struct Structure;
}

namespace formats_common {

// The canvas lets a chemist draw an atom with more bonds than its element forms,
// and marks it; every reader refuses a file that holds one, as the chemistry
// library does. A writer refuses such a drawing first, in the readers' words,
// rather than write a file the editor cannot open again. The atom is named by the
// id the property popover shows.
std::optional<std::string> overvalentAtomRefusal(const core::Structure& structure, std::string_view formatName);

}  // namespace formats_common

/*
 * Reads an unsigned count from a fixed-width field of a connection-table line.
 */
#include "formats/mol/mol_fields.h"

#include <algorithm>
#include <charconv>

namespace formats_mol {

std::uint64_t fieldCount(std::string_view line, std::size_t at, std::size_t width)
{
    if (at >= line.size()) {
        return 0;
    }
    std::string_view field = line.substr(at, width);
    // from_chars takes no leading spaces, so they are skipped first. A blank field becomes empty,
    // and the parse then leaves count at 0.
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    std::uint64_t count = 0;
    std::from_chars(field.data(), field.data() + field.size(), count);
    return count;
}

}  // namespace formats_mol

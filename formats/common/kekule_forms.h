#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {
struct Structure;
}

namespace formats_common {

// The canvas keeps an aromatic ring it finds no alternating single/double form for
// aromatic, as drawn. A SMILES with such a ring is no valid SMILES: its lower-case
// atoms stand for a Kekulé form, and the library, as Open Babel, refuses the text.
// A writer whose reader needs that form refuses such a drawing first, in the
// readers' words ("This structure has an aromatic ring with no alternating
// single/double form, which Tessaform cannot read back from SMILES, so it was not
// saved."), or an aromatic atom in no ring in the same words as the readers'
// ("marks atom 4 as aromatic, but it is not in a ring that can be aromatic"). A
// failure other than the library's Kekulé failures passes on.
std::optional<std::string> missingKekuleFormRefusal(const core::Structure& structure, std::string_view formatName);

}  // namespace formats_common

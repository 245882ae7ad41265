#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace core {
struct Structure;
}

namespace RDKit {
class ROMol;
}

namespace formats_common {

// A writer refuses a drawing up front when its format's reader would refuse the
// text it wrote, rather than write a file the editor cannot open again. The
// sentence explains the library's failure on the drawing's molecule in the readers'
// words, naming atoms by the ids the property popover shows: "This structure gives
// atom 3 more bonds than an uncharged carbon can form, which Tessaform cannot read
// back from SMILES, so it was not saved." `checked` is the copy of the structure's
// molecule the library failed on, atom for atom, as the library left it.
std::string readBackRefusal(const core::Structure& structure, const RDKit::ROMol& checked,
                            const std::exception& failure, std::string_view formatName);

}  // namespace formats_common

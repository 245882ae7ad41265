#pragma once

#include "core/inchi/inchi_bridge.h"
#include "formats/inchi/inchi_unrecorded_features.h"

#include <optional>
#include <string>

namespace core {
struct Structure;
}

// The InChI library over the editor's structure. The library keeps global state:
// GUI thread only.
namespace formats_inchi {

// Which drawings get their InChI along with the check: the export's, only those
// the check lets through; the key's, every drawing with atoms, since Copy InChIKey
// copies the key of a drawing whatever it leaves out.
enum class InchiFor {
    Export,
    Key
};

// The check of the drawing (checkInchiOutput) and, where `purpose` asks for it,
// the standard InChI of the structure's molecule, without options, with the
// library's own message (an empty InChI when the library cannot describe it).
// With the structure's shortcuts the check's R/S labelling and the InChI's input
// share one copy of the molecule.
struct CheckedInchi {
    InchiOutputCheck check;
    std::optional<core::InchiOutput> output;  // none where `purpose` asks for none
};
CheckedInchi checkedStandardInchiOf(const core::Structure& structure, InchiFor purpose);

// What Copy InChIKey needs, from one checkedStandardInchiOf: the check, and the
// InChIKey of the whole structure, pinned hydrogen counts and stray wedges
// notwithstanding (the check says what the key leaves out).
struct CheckedInchiKey {
    InchiOutputCheck check;
    std::string key;  // empty for a structure without atoms and where the library gives none
};
CheckedInchiKey checkedInchiKeyOf(const core::Structure& structure);

}  // namespace formats_inchi

#pragma once

#include <optional>
#include <unordered_map>

#include "core/model/structure_types.h"

namespace core {
class Structure;
}

namespace ui_qt {

// The hydrogen count to show beside an atom, absent for none. An override that
// differs from what the structure would compute is always shown; one that equals
// it looks like a computed count and follows `showImplicitHydrogens`.
std::optional<int> implicitHydrogenLabelCount(const core::Structure& structure, core::AtomId atom,
                                              bool showImplicitHydrogens);

// The same count for every atom of the structure at once, with the hydrogens worked
// out on one copy of the molecule; atoms without a label are left out.
std::unordered_map<core::AtomId, int> implicitHydrogenLabelCounts(const core::Structure& structure,
                                                                  bool showImplicitHydrogens);

}  // namespace ui_qt

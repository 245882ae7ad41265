#include "ui_qt/implicit_hydrogen_label.h"

#include "core/structure.h"

namespace ui_qt {

std::optional<int> implicitHydrogenLabelCount(const core::Structure& structure, core::AtomId atom,
                                              bool showImplicitHydrogens)
{
    if (const core::AtomRecord* record = structure.findAtom(atom); record && record->symbol == "H") {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> manual = structure.atomPropertyOverrides(atom).implicitHCount;
    if (!manual && !showImplicitHydrogens) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> computed = structure.automaticHydrogenCount(atom);
    if (manual) {
        const int pinned = static_cast<int>(*manual);
        const bool looksComputed = computed && *computed == pinned;
        if (!looksComputed) {
            return pinned;
        }
        return showImplicitHydrogens && pinned != 0 ? std::optional<int>(pinned) : std::nullopt;
    }
    return computed && *computed != 0 ? std::optional<int>(*computed) : std::nullopt;
}

}  // namespace ui_qt

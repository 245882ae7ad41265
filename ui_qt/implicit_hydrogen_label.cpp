/*
 * Works out the hydrogen count drawn beside an atom, for one atom or for a whole structure. Both
 * paths skip hydrogen atoms and skip atoms with no manual count while implicit hydrogens are
 * hidden. They then let labelCount weigh any manual override against the computed count. The batch
 * path gathers its atoms first, so their counts come from one call to automaticHydrogenCounts.
 */
#include "ui_qt/implicit_hydrogen_label.h"

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"

#include <vector>

namespace ui_qt {

namespace {

bool isHydrogen(const core::Structure& structure, core::AtomId atom)
{
    const core::AtomRecord* record = structure.findAtom(atom);
    return record && record->symbol == "H";
}

// Whether the count the structure computes is needed at all.
bool needsLabel(const std::optional<std::uint32_t>& manual, bool showImplicitHydrogens)
{
    return manual || showImplicitHydrogens;
}

// The manual count wins outright, even at 0, when no computed count matches it. For example,
// manual 2 with computed 3 gives 2. Manual 3 with computed 3 is treated like a computed count and
// shows only while implicit hydrogens are on.
std::optional<int> labelCount(const std::optional<std::uint32_t>& manual,
                              const std::optional<std::int32_t>& computed, bool showImplicitHydrogens)
{
    if (manual) {
        const int pinned = static_cast<int>(*manual);
        const bool looksComputed = computed && *computed == pinned;
        if (!looksComputed) {
            return pinned;
        }
        return showImplicitHydrogens && pinned != 0 ? std::optional<int>(pinned) : std::nullopt;
    }
    // Reached only without a manual count, which needsLabel lets through only while implicit
    // hydrogens are shown; a computed 0 or a missing count gives no label.
    return computed && *computed != 0 ? std::optional<int>(*computed) : std::nullopt;
}

}  // namespace

std::optional<int> implicitHydrogenLabelCount(const core::Structure& structure, core::AtomId atom,
                                              bool showImplicitHydrogens)
{
    if (isHydrogen(structure, atom)) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> manual = structure.atomPropertyOverrides(atom).implicitHCount;
    if (!needsLabel(manual, showImplicitHydrogens)) {
        return std::nullopt;
    }
    return labelCount(manual, core::automaticHydrogenCount(structure, atom), showImplicitHydrogens);
}

std::unordered_map<core::AtomId, int> implicitHydrogenLabelCounts(const core::Structure& structure,
                                                                  bool showImplicitHydrogens)
{
    std::vector<core::AtomId> labelled;
    for (const auto& [id, record] : structure.atoms) {
        if (record.symbol != "H" && needsLabel(record.overrides.implicitHCount, showImplicitHydrogens)) {
            labelled.push_back(id);
        }
    }
    const std::unordered_map<core::AtomId, std::int32_t> computed =
        core::automaticHydrogenCounts(structure, labelled);
    std::unordered_map<core::AtomId, int> counts;
    for (const core::AtomId id : labelled) {
        const auto count = computed.find(id);
        // An atom absent from the computed map is passed on as having no computed count.
        const auto label =
            labelCount(structure.atoms.at(id).overrides.implicitHCount,
                       count == computed.end() ? std::nullopt : std::optional<std::int32_t>(count->second),
                       showImplicitHydrogens);
        if (label) {
            counts.emplace(id, *label);
        }
    }
    return counts;
}

}  // namespace ui_qt

#include "formats/common/hydrogen_counts.h"

#include "core/atom_commands.h"
#include "core/composite_command.h"
#include "core/document.h"
#include "core/parsed_structure_commands.h"

#include <algorithm>
#include <memory>

namespace formats_common {

namespace {

constexpr int kLargestHydrogenCount = 255;

bool usable(const FileHydrogenCount& entry)
{
    return entry.given && entry.count >= 0 && entry.count <= kLargestHydrogenCount;
}

}  // namespace

void reconcileHydrogenCounts(core::ParsedStructure& parsed, const std::vector<FileHydrogenCount>& counts)
{
    const std::size_t paired = std::min(parsed.atoms.size(), counts.size());
    std::vector<std::size_t> givenAtoms;
    for (std::size_t i = 0; i < paired; ++i) {
        if (usable(counts[i])) {
            givenAtoms.push_back(i);
        }
    }
    if (givenAtoms.empty()) {
        return;
    }

    // The scratch structure shows what the editor makes of each atom when the file's
    // count is left out.
    core::ParsedStructure withoutFileCounts = parsed;
    for (std::size_t i : givenAtoms) {
        withoutFileCounts.atoms[i].overrides.implicitHCount.reset();
    }
    core::Document scratch;
    auto composite = std::make_unique<core::CompositeCommand>(&scratch.structure);
    const std::vector<core::PlaceAtomCommand*> placements =
        core::addParsedStructureCommands(withoutFileCounts, {}, *composite);
    scratch.execute(std::move(composite));

    std::vector<core::AtomId> ids;
    ids.reserve(givenAtoms.size());
    for (std::size_t i : givenAtoms) {
        ids.push_back(placements[i]->placedAtomId);
    }
    const auto automatic = scratch.structure.automaticHydrogenCounts(ids);
    for (std::size_t k = 0; k < givenAtoms.size(); ++k) {
        const std::size_t i = givenAtoms[k];
        const auto found = automatic.find(ids[k]);
        const int fileCount = counts[i].count;
        std::optional<std::uint32_t>& override = parsed.atoms[i].overrides.implicitHCount;
        if (found == automatic.end() || found->second != fileCount) {
            override = static_cast<std::uint32_t>(fileCount);
        } else {
            override.reset();
        }
    }
}

}  // namespace formats_common

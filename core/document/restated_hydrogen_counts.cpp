/*
 * Decides which incoming hydrogen counts are merely restated. It builds a copy of the structure
 * without those counts in a scratch document, then asks for the automatic count of each such atom.
 * The override is cleared wherever the two counts agree. ScratchBuild chooses whether the scratch
 * is built through the editing commands or the direct mutators; both return ids in atom order,
 * which map parsed indices onto scratch atoms.
 */
#include "core/document/restated_hydrogen_counts.h"

#include "core/commands/atom_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure.h"
#include "core/document/parsed_structure_commands.h"
#include "core/document/scratch_structure.h"
#include "core/perception/automatic_hydrogen_counts.h"

#include <exception>
#include <memory>

namespace core {

namespace {

// The ids the atoms get in the scratch structure, in atom order.
std::vector<AtomId> buildThroughCommands(const ParsedStructure& parsed, Document& scratch)
{
    auto composite = std::make_unique<CompositeCommand>(&scratch.structure);
    const std::vector<PlaceAtomCommand*> placements = addParsedStructureCommands(parsed, {}, *composite);
    scratch.execute(std::move(composite));
    std::vector<AtomId> ids;
    ids.reserve(placements.size());
    for (const PlaceAtomCommand* placement : placements) {
        // placedAtomId is read only after execute, because the composite assigns ids when it runs.
        ids.push_back(placement->placedAtomId);
    }
    return ids;
}

}  // namespace

void releaseRestatedHydrogenCounts(ParsedStructure& parsed, ScratchBuild build)
{
    std::vector<std::size_t> counted;
    for (std::size_t i = 0; i < parsed.atoms.size(); ++i) {
        if (parsed.atoms[i].overrides.implicitHCount) {
            counted.push_back(i);
        }
    }
    // With no counts there is nothing to compare, so no scratch structure is built.
    if (counted.empty()) {
        return;
    }
    // The copy keeps every other override, so charges, radicals and isotopes still shape the
    // automatic counts.
    ParsedStructure withoutCounts = parsed;
    for (const std::size_t i : counted) {
        withoutCounts.atoms[i].overrides.implicitHCount.reset();
    }
    try {
        Document scratch;
        const std::vector<AtomId> ids = build == ScratchBuild::ThroughCommands
                                            ? buildThroughCommands(withoutCounts, scratch)
                                            : buildPerceivedStructure(withoutCounts, scratch.structure);
        std::vector<AtomId> countedIds;
        countedIds.reserve(counted.size());
        for (const std::size_t i : counted) {
            // ids has one entry per parsed atom, so ids[i] is the scratch atom of parsed atom i.
            countedIds.push_back(ids[i]);
        }
        const auto automatic = automaticHydrogenCounts(scratch.structure, countedIds);
        for (std::size_t k = 0; k < counted.size(); ++k) {
            std::optional<std::uint32_t>& count = parsed.atoms[counted[k]].overrides.implicitHCount;
            const auto found = automatic.find(countedIds[k]);
            // A missing or negative automatic count keeps the override. For example, an atom
            // arriving with count 2 whose automatic count is 2 loses its override, while one whose
            // automatic count is 1 keeps 2. Dereferencing count is valid because counted holds
            // only atoms that have one.
            if (found != automatic.end() && found->second >= 0 &&
                static_cast<std::uint32_t>(found->second) == *count) {
                count.reset();
            }
        }
    } catch (const std::exception&) {
        // Counts of a structure the editor cannot build stay as they came.
    }
}

}  // namespace core

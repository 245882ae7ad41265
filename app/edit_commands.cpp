/*
 * Builds core commands for canvas edits from the structure as it stands, and runs them on a
 * document with refusals handled. Most builders wrap their steps in a CompositeCommand so an edit
 * undoes as one step, and they skip atoms the structure no longer holds. Where a step refers to an
 * atom that does not exist yet, it names the pending PlaceAtomCommand instead of an id. Such steps
 * must follow their placement inside the composite.
 */
#include "app/edit_commands.h"

#include "app/bond_retype.h"
#include "app/document_limit_notice.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/document/document.h"
#include "core/document/document_growth.h"
#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/perception/valence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace app {

namespace {

// The duplicate sits this far right and down of the original, in scene units.
constexpr double kDuplicateOffset = 20.0;

// This is a linear scan over all bonds that matches either direction and returns the first bond
// found.
const core::BondRecord* bondBetween(const core::Structure& structure, core::AtomId a, core::AtomId b)
{
    for (const auto& [id, bond] : structure.bonds) {
        if ((bond.begin == a && bond.end == b) || (bond.begin == b && bond.end == a))
            return &bond;
    }
    return nullptr;
}

}  // namespace

// A limit refusal is shown as a notice over the parent. An invalid_argument is swallowed with no
// notice. Any other exception is not caught and propagates.
bool executeUnlessRefused(QWidget* noticeParent, core::Document& document, std::unique_ptr<core::Command> command)
{
    try {
        document.execute(std::move(command));
        return true;
    } catch (const core::DocumentLimitError& refusal) {
        showDocumentLimitRefusal(noticeParent, drawingLimitTitle(), refusal.excess);
        return false;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::unique_ptr<core::Command> makeBondBetweenCommand(core::Structure& structure, core::AtomId begin,
                                                      core::AtomId end, core::BondType type)
{
    // An existing bond between the two atoms, in either direction, is retyped through
    // makeBondRetypeCommand, so the aromatic rules apply and a retype that changes nothing gives
    // null.
    if (const core::BondRecord* existing = bondBetween(structure, begin, end))
        return makeBondRetypeCommand(structure, existing->id, type);
    return std::make_unique<core::PlaceBondCommand>(&structure, begin, end, type);
}

std::unique_ptr<core::CompositeCommand> makeGrowBondCommand(core::Structure& structure, core::AtomId from,
                                                            const std::string& element, core::ScenePoint point,
                                                            core::BondType type)
{
    if (!structure.findAtom(from))
        return nullptr;
    auto grow = std::make_unique<core::CompositeCommand>(&structure);
    // The new atom has no id until its placement runs. The bond therefore gets the placement
    // command, and the placement is added first so that it executes before the bond.
    auto placement = std::make_unique<core::PlaceAtomCommand>(&structure, element, point.x, point.y);
    auto bond = std::make_unique<core::PlaceBondCommand>(&structure, from, placement.get(), type);
    grow->add(std::move(placement));
    grow->add(std::move(bond));
    return grow;
}

std::unique_ptr<core::CompositeCommand>
makeMoveAtomsCommand(core::Structure& structure, const std::vector<core::AtomId>& atoms, double dx, double dy)
{
    // The composite is returned even when no atom exists, in which case it has no children.
    auto move = std::make_unique<core::CompositeCommand>(&structure);
    for (const core::AtomId atom : atoms) {
        if (structure.findAtom(atom))
            move->add(std::make_unique<core::MoveAtomCommand>(&structure, atom, dx, dy));
    }
    return move;
}

std::unique_ptr<core::CompositeCommand> makeRemoveAtomsCommand(core::Structure& structure,
                                                               const std::vector<core::AtomId>& atoms)
{
    auto remove = std::make_unique<core::CompositeCommand>(&structure);
    // Each removal is a separate child, in the order the caller gave the atoms.
    for (const core::AtomId atom : atoms) {
        if (structure.findAtom(atom))
            remove->add(std::make_unique<core::RemoveAtomCommand>(&structure, atom));
    }
    return remove;
}

std::unique_ptr<core::CompositeCommand> makeDuplicateCommand(core::Structure& structure,
                                                             const std::vector<core::AtomId>& atoms)
{
    // Sorting fixes the order in which the copies are placed, whatever order the selection came
    // in.
    std::vector<core::AtomId> ascending = atoms;
    std::sort(ascending.begin(), ascending.end());
    auto duplicate = std::make_unique<core::CompositeCommand>(&structure);
    std::unordered_map<core::AtomId, core::PlaceAtomCommand*> copies;
    for (const core::AtomId atom : ascending) {
        const core::AtomRecord* record = structure.findAtom(atom);
        // An id listed twice is copied only once, because the map already holds it.
        if (!record || copies.contains(atom))
            continue;
        auto copy = std::make_unique<core::PlaceAtomCommand>(
            &structure, record->symbol, record->x + kDuplicateOffset, record->y + kDuplicateOffset);
        core::PlaceAtomCommand* pending = copy.get();
        copies.emplace(atom, pending);
        duplicate->add(std::move(copy));
        // Overrides are set only when they differ from the defaults, and they apply to the pending
        // copy.
        if (record->overrides != core::AtomPropertyOverrides{})
            duplicate->add(
                std::make_unique<core::SetAtomPropertiesCommand>(&structure, pending, record->overrides));
    }
    // Every bond in the structure is checked, so the copied bonds follow the hash map's order. A
    // bond is copied only when both its ends were copied, and it keeps begin and end as they were.
    for (const auto& [id, bond] : structure.bonds) {
        const auto begin = copies.find(bond.begin);
        const auto end = copies.find(bond.end);
        if (begin != copies.end() && end != copies.end())
            duplicate->add(
                std::make_unique<core::PlaceBondCommand>(&structure, begin->second, end->second, bond.type));
    }
    return duplicate;
}

std::vector<core::ScenePoint> ghostCandidatePoints(const core::Structure& structure, core::AtomId atom,
                                                   core::BondType type)
{
    const core::AtomRecord* record = structure.findAtom(atom);
    // An atom that has no room for another bond of this type gets no candidates.
    if (!record || !core::canAddBond(structure, atom, type))
        return {};
    std::vector<core::ScenePoint> points;
    // Each suggested direction, in degrees, becomes a point one scene bond length away along it,
    // in the order the directions were suggested.
    for (const double degrees : core::suggestedBondDirections(structure, atom, type)) {
        const double radians = core::radiansFromDegrees(degrees);
        points.push_back({record->x + core::kSceneBondLength * std::cos(radians),
                          record->y + core::kSceneBondLength * std::sin(radians)});
    }
    return points;
}

}  // namespace app

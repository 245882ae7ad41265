/*
 * Builds the commands that retype a bond. makeBondRetypeCommand looks the bond up and sends most
 * requests to makeBondTypeCommand, which returns null for a retype that changes nothing. The
 * exception is a Single or Double request on an aromatic bond. That case computes the bonds'
 * display types and goes ahead only when Single is asked of a bond drawn Double.
 * makeAromaticSystemExplicit then puts every aromatic bond of that fragment into one composite, so
 * the whole system becomes explicit as one undoable step.
 */
#include "app/bond_retype.h"

#include "core/commands/composite_command.h"
#include "core/model/structure.h"
#include "core/perception/display_bonds.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace app {

namespace {

using core::BondType;

bool isKekuleType(BondType type)
{
    return type == BondType::Single || type == BondType::Double;
}

// A bond missing from the display map counts as Aromatic, so it never passes the drawn-Double test
// below.
BondType drawnType(const std::unordered_map<core::BondId, BondType>& displayTypes, core::BondId bond)
{
    const auto drawn = displayTypes.find(bond);
    return drawn != displayTypes.end() ? drawn->second : BondType::Aromatic;
}

// One retype per aromatic bond of the fragment, ascending by id: the clicked bond
// single, a remembered wedge or hash back as it was drawn, the rest as drawn now.
std::unique_ptr<core::Command>
makeAromaticSystemExplicit(core::Structure& structure, const core::BondRecord& clicked,
                           const std::unordered_map<core::BondId, BondType>& displayTypes)
{
    // A bond belongs to the fragment when its begin atom is in it, and the fragment is taken from
    // the clicked bond's begin atom.
    const std::vector<core::AtomId> fragment = structure.fragmentAtomIds(clicked.begin);
    const std::unordered_set<core::AtomId> inFragment(fragment.begin(), fragment.end());
    std::vector<core::BondId> aromatic;
    for (const auto& [id, bond] : structure.bonds) {
        if (bond.type == BondType::Aromatic && inFragment.contains(bond.begin))
            aromatic.push_back(id);
    }
    // The bonds are sorted so the retypes are added in ascending id order, whatever the hash map's
    // order.
    std::sort(aromatic.begin(), aromatic.end());

    auto composite = std::make_unique<core::CompositeCommand>(&structure);
    for (const core::BondId id : aromatic) {
        std::optional<BondType> target;
        const auto kekule = structure.kekuleTypes.find(id);
        // Precedence: the clicked bond becomes Single. Any other bond with a remembered Wedge or
        // Hash in kekuleTypes gets that back. The rest take their current display type. A bond
        // with none of these gets no retype.
        if (id == clicked.id)
            target = BondType::Single;
        else if (kekule != structure.kekuleTypes.end() &&
                 (kekule->second == BondType::Wedge || kekule->second == BondType::Hash))
            target = kekule->second;
        else if (displayTypes.contains(id))
            target = displayTypes.at(id);
        if (target)
            composite->add(std::make_unique<core::ChangeBondTypeCommand>(&structure, id, *target));
    }
    return composite;
}

}  // namespace

std::unique_ptr<core::Command> makeBondRetypeCommand(core::Structure& structure, core::BondId bond, BondType type)
{
    const core::BondRecord* record = structure.findBond(bond);
    if (record == nullptr)
        return nullptr;
    // Only the Single or Double cases take this branch. Other types asked of an aromatic bond fall
    // through to a plain retype.
    if (record->type == BondType::Aromatic && isKekuleType(type)) {
        const auto displayTypes = core::displayBondTypes(structure, structure.kekuleTypes);
        // Double asked of an aromatic bond, or Single asked of one drawn Single, does nothing and
        // returns null.
        if (type != BondType::Single || drawnType(displayTypes, bond) != BondType::Double)
            return nullptr;
        return makeAromaticSystemExplicit(structure, *record, displayTypes);
    }
    return makeBondTypeCommand(structure, bond, type);
}

std::unique_ptr<core::ChangeBondTypeCommand> makeBondTypeCommand(core::Structure& structure, core::BondId bond,
                                                                 BondType type)
{
    auto command = std::make_unique<core::ChangeBondTypeCommand>(&structure, bond, type);
    // The command is built and then discarded when it would not change the bond, so callers get
    // null instead of an empty undo step.
    if (command->isNoOp())
        return nullptr;
    return command;
}

}  // namespace app

#include "core/commands/bond_commands.h"

#include "core/commands/atom_commands.h"
#include "core/model/errors.h"
#include "core/model/structure.h"

namespace core {

PlaceBondCommand::PlaceBondCommand(Structure* structure, PlaceAtomCommand* beginPlacement,
                                   PlaceAtomCommand* endPlacement, BondType type)
    : structure(structure), beginPlacement(beginPlacement), endPlacement(endPlacement), type(type)
{}

PlaceBondCommand::PlaceBondCommand(Structure* structure, AtomId beginAtomId, AtomId endAtomId, BondType type)
    : structure(structure), beginAtomId(beginAtomId), endAtomId(endAtomId), type(type)
{}

PlaceBondCommand::PlaceBondCommand(Structure* structure, AtomId beginAtomId, PlaceAtomCommand* endPlacement,
                                   BondType type)
    : structure(structure), beginAtomId(beginAtomId), endPlacement(endPlacement), type(type)
{}

AtomId PlaceBondCommand::resolvedBeginAtomId() const
{
    return beginPlacement != nullptr ? beginPlacement->placedAtomId : beginAtomId;
}

AtomId PlaceBondCommand::resolvedEndAtomId() const
{
    return endPlacement != nullptr ? endPlacement->placedAtomId : endAtomId;
}

void PlaceBondCommand::execute()
{
    const AtomId a = resolvedBeginAtomId();
    const AtomId b = resolvedEndAtomId();
    if (placedBondId == 0)
        placedBondId = structure->addBond(a, b, type);
    else
        structure->addBondWithId(placedBondId, a, b, type);
    snapshot.capture(*structure);
}

void PlaceBondCommand::undo()
{
    snapshot.restore(*structure);
    structure->removeBond(placedBondId);
}

JournalRecord PlaceBondCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::PlaceBond;
    record.bondBegin = resolvedBeginAtomId();
    record.bondEnd = resolvedEndAtomId();
    record.bondType = type;
    return record;
}

ChangeBondTypeCommand::ChangeBondTypeCommand(Structure* structure, BondId bondId, BondType type)
    : structure(structure), bondId(bondId), newType(type)
{}

void ChangeBondTypeCommand::replaceBond(BondType type)
{
    structure->removeBond(bondId);
    if (structure->findBond(bondId) != nullptr)
        raiseInvalidArgument("ChangeBondTypeCommand", "bond removal did not take effect");
    structure->addBondWithId(bondId, beginAtomId, endAtomId, type);
}

void ChangeBondTypeCommand::execute()
{
    if (!recorded) {
        const BondRecord* bond = structure->findBond(bondId);
        if (bond == nullptr)
            raiseInvalidArgument("ChangeBondTypeCommand::execute", "unknown bond id");
        oldType = bond->type;
        beginAtomId = bond->begin;
        endAtomId = bond->end;
        recorded = true;
    }
    replaceBond(newType);
    snapshot.capture(*structure);
}

void ChangeBondTypeCommand::undo()
{
    snapshot.restore(*structure);
    replaceBond(oldType);
}

bool ChangeBondTypeCommand::isNoOp() const
{
    const BondRecord* bond = structure->findBond(bondId);
    if (bond == nullptr)
        return true;
    if (bond->type == BondType::Aromatic && (newType == BondType::Single || newType == BondType::Double))
        return true;
    return bond->type == newType;
}

JournalRecord ChangeBondTypeCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::ChangeBondType;
    record.bondId = bondId;
    record.bondType = newType;
    return record;
}

}  // namespace core

/*
 * Carries out the single-atom edits: place, move, relabel, remove and replace property overrides.
 * Each command records on its first execution what undo and redo need, such as the handed-out atom
 * id, the starting position or the removed bonds, and reuses it later. The relabel, removal and
 * property commands end with a perception capture, and their undo restores that snapshot before
 * reverting their own change. A property command may target a placement's atom, whose id is read
 * only when it runs.
 */
#include "core/commands/atom_commands.h"

#include "core/model/errors.h"
#include "core/model/structure.h"

#include <algorithm>
#include <utility>

namespace core {

PlaceAtomCommand::PlaceAtomCommand(Structure* structure, std::string symbol, double x, double y)
    : structure(structure), symbol(std::move(symbol)), x(x), y(y)
{}

void PlaceAtomCommand::execute()
{
    // The first run takes a fresh id; redo reinserts under that id, so later commands naming it
    // stay valid.
    if (placedAtomId == 0)
        placedAtomId = structure->addAtom(symbol, x, y);
    else
        structure->reinsertAtom(placedAtomId, symbol, x, y);
}

void PlaceAtomCommand::undo()
{
    structure->removeAtom(placedAtomId);
}

JournalRecord PlaceAtomCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::PlaceAtom;
    record.symbol = symbol;
    record.x = x;
    record.y = y;
    record.placedAtomId = placedAtomId;
    return record;
}

MoveAtomCommand::MoveAtomCommand(Structure* structure, AtomId atomId, double dx, double dy)
    : structure(structure), atomId(atomId), dx(dx), dy(dy)
{}

void MoveAtomCommand::execute()
{
    if (!originRecorded) {
        // The origin is read only once: with origin (1, 2) and offsets (0.5, -1), every redo lands
        // on (1.5, 1).
        const AtomRecord* atom = structure->findAtom(atomId);
        if (atom == nullptr)
            raiseInvalidArgument("MoveAtomCommand::execute", "unknown atom id");
        originX = atom->x;
        originY = atom->y;
        originRecorded = true;
    }
    structure->moveAtom(atomId, originX + dx, originY + dy);
}

void MoveAtomCommand::undo()
{
    structure->moveAtom(atomId, originX, originY);
}

JournalRecord MoveAtomCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::MoveAtom;
    record.atomId = atomId;
    record.dx = dx;
    record.dy = dy;
    return record;
}

RelabelAtomCommand::RelabelAtomCommand(Structure* structure, AtomId atomId, std::string symbol)
    : structure(structure), atomId(atomId), newSymbol(std::move(symbol))
{}

void RelabelAtomCommand::execute()
{
    // Read before the relabel, which drops the isotope along with the old element.
    savedIsotope = structure->atomPropertyOverrides(atomId).isotope;
    oldSymbol = structure->relabelAtom(atomId, newSymbol);
    snapshot.capture(*structure);
}

void RelabelAtomCommand::undo()
{
    // Reverts in the reverse order of execute: perception first, then the element, then the
    // isotope.
    snapshot.restore(*structure);
    structure->relabelAtom(atomId, oldSymbol);
    if (savedIsotope) {
        AtomPropertyOverrides overrides = structure->atomPropertyOverrides(atomId);
        overrides.isotope = savedIsotope;
        structure->applyAtomPropertyOverrides(atomId, overrides);
    }
}

bool RelabelAtomCommand::isNoOp() const
{
    const AtomRecord* atom = structure->findAtom(atomId);
    // A vanished atom counts as a no-op, so the command is dropped instead of raising.
    return atom == nullptr || atom->symbol == newSymbol;
}

JournalRecord RelabelAtomCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::RelabelAtom;
    record.atomId = atomId;
    record.newSymbol = newSymbol;
    return record;
}

RemoveAtomCommand::RemoveAtomCommand(Structure* structure, AtomId atomId) : structure(structure), atomId(atomId) {}

void RemoveAtomCommand::execute()
{
    // Everything undo needs is read once, before the removal takes the atom's bonds with it.
    if (!recorded) {
        const AtomRecord* atom = structure->findAtom(atomId);
        if (atom == nullptr)
            raiseInvalidArgument("RemoveAtomCommand::execute", "unknown atom id");
        symbol = atom->symbol;
        x = atom->x;
        y = atom->y;
        overrides = atom->overrides;
        for (const BondId id : structure->attachedBondIds(atomId))
            incidentBonds.push_back(*structure->findBond(id));
        // Sorted so undo re-adds the bonds in ascending id order, whatever order attachedBondIds
        // gave.
        std::sort(incidentBonds.begin(), incidentBonds.end(),
                  [](const BondRecord& a, const BondRecord& b) { return a.id < b.id; });
        recorded = true;
    }
    structure->removeAtom(atomId);
    snapshot.capture(*structure);
}

void RemoveAtomCommand::undo()
{
    snapshot.restore(*structure);
    // The atom must be back before its bonds, which need both ends present.
    structure->reinsertAtom(atomId, symbol, x, y);
    structure->applyAtomPropertyOverrides(atomId, overrides);
    for (const BondRecord& bond : incidentBonds)
        structure->addBondWithId(bond.id, bond.begin, bond.end, bond.type);
}

JournalRecord RemoveAtomCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::RemoveAtom;
    record.atomId = atomId;
    return record;
}

SetAtomPropertiesCommand::SetAtomPropertiesCommand(Structure* structure, PlaceAtomCommand* placement,
                                                   AtomPropertyOverrides overrides)
    : structure(structure), placement(placement), newOverrides(overrides)
{}

SetAtomPropertiesCommand::SetAtomPropertiesCommand(Structure* structure, AtomId atomId,
                                                   AtomPropertyOverrides overrides)
    : structure(structure), atomId(atomId), newOverrides(overrides)
{}

AtomId SetAtomPropertiesCommand::targetAtomId() const
{
    // Read at each call, so a placement's target is 0 until the placement has run.
    return placement != nullptr ? placement->placedAtomId : atomId;
}

void SetAtomPropertiesCommand::execute()
{
    // The previous overrides are taken on every execution, so undo reverts to what the last run
    // replaced.
    previousOverrides = structure->applyAtomPropertyOverrides(targetAtomId(), newOverrides);
    snapshot.capture(*structure);
}

void SetAtomPropertiesCommand::undo()
{
    snapshot.restore(*structure);
    structure->applyAtomPropertyOverrides(targetAtomId(), previousOverrides);
}

JournalRecord SetAtomPropertiesCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::SetAtomProperties;
    // The resolved id is journaled, so replay needs no placement pointer.
    record.atomId = targetAtomId();
    record.overrides = newOverrides;
    return record;
}

}  // namespace core

/*
 * Carries out bond placement and bond retyping. A placement reads atom ids from placements when it
 * runs and keeps the bond id handed out at its first run for redo. A retype removes the bond and
 * adds it back under its id, recording its old type and ends once; for a wedge or hash it asks, on
 * a copy of the molecule, which end could be a stereocentre, and may rebuild the bond from end to
 * begin. Both commands capture perception after the edit and restore it before undoing.
 */
#include "core/commands/bond_commands.h"

#include "core/commands/atom_commands.h"
#include "core/model/errors.h"
#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/shortcuts/perception_memory.h"

#include <GraphMol/RWMol.h>

#include <exception>
#include <vector>

namespace core {

namespace {

bool isStereoMark(BondType type)
{
    return type == BondType::Wedge || type == BondType::Hash;
}

// A wedge or hash names the stereocentre at its narrow end, the bond's begin atom;
// drawn from an atom that cannot be a centre, it names nothing, and the InChI and
// SMILES exports refuse or drop it. True when, with the bond the plain single bond
// the mark makes it, only its end atom can be a stereocentre by the perception the
// R/S labelling runs.
bool onlyEndCanBeStereocentre(const Structure& structure, const BondRecord& bond)
{
    const auto index = structure.bondIndexById.find(bond.id);
    const auto begin = structure.atomIndexById.find(bond.begin);
    const auto end = structure.atomIndexById.find(bond.end);
    // Any unknown id keeps the bond as drawn.
    if (index == structure.bondIndexById.end() || begin == structure.atomIndexById.end() ||
        end == structure.atomIndexById.end())
        return false;
    try {
        // A copy, so the structure's molecule is left untouched by the trial retype.
        RDKit::RWMol copy(structure.molecule);
        RDKit::Bond* single = copy.getBondWithIdx(index->second);
        single->setBondType(RDKit::Bond::SINGLE);
        single->setIsAromatic(false);
        single->setBondDir(RDKit::Bond::NONE);
        const std::vector<bool> possible =
            possibleTetrahedralCentresAmong(copy, {begin->second, end->second}, structure.memory->shortcuts);
        // The flags follow the order of the indexes passed, begin then end; a begin that cannot be
        // a centre with an end that can turns the bond round.
        return !possible[0] && possible[1];
    } catch (const std::exception&) {
        // A molecule the perception cannot read keeps the bond as drawn.
        return false;
    }
}

}  // namespace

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
    // Redo re-adds under the first run's id, so later commands still find the bond.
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
    // Ends go to the journal as resolved atom ids; the placed bond id is not recorded.
    record.bondBegin = resolvedBeginAtomId();
    record.bondEnd = resolvedEndAtomId();
    record.bondType = type;
    return record;
}

ChangeBondTypeCommand::ChangeBondTypeCommand(Structure* structure, BondId bondId, BondType type)
    : structure(structure), bondId(bondId), newType(type)
{}

void ChangeBondTypeCommand::replaceBond(BondType type, bool reversed)
{
    structure->removeBond(bondId);
    // Raises rather than add a second bond under an id still present.
    if (structure->findBond(bondId) != nullptr)
        raiseInvalidArgument("ChangeBondTypeCommand", "bond removal did not take effect");
    if (reversed)
        structure->addBondWithId(bondId, endAtomId, beginAtomId, type);
    else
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
        // For example, a wedge asked of a bond whose begin atom cannot be a centre and whose end
        // atom can sets turnedRound, and the bond is rebuilt from end to begin.
        turnedRound = isStereoMark(newType) && onlyEndCanBeStereocentre(*structure, *bond);
        recorded = true;
    }
    replaceBond(newType, turnedRound);
    snapshot.capture(*structure);
}

void ChangeBondTypeCommand::undo()
{
    snapshot.restore(*structure);
    // Undo rebuilds with the recorded ends unreversed, so the original direction returns whether
    // or not execute turned the bond round.
    replaceBond(oldType, false);
}

bool ChangeBondTypeCommand::isNoOp() const
{
    const BondRecord* bond = structure->findBond(bondId);
    // A missing bond is a no-op, so the command is dropped instead of raising the unknown-id error
    // in execute.
    if (bond == nullptr)
        return true;
    if (bond->type == BondType::Aromatic && (newType == BondType::Single || newType == BondType::Double))
        return true;
    if (bond->type != newType)
        return false;
    return !isStereoMark(newType) || !onlyEndCanBeStereocentre(*structure, *bond);
}

JournalRecord ChangeBondTypeCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::ChangeBondType;
    // Only the bond id and new type are journaled; the direction is derived again when replay
    // first executes.
    record.bondId = bondId;
    record.bondType = newType;
    return record;
}

}  // namespace core

#pragma once

#include "core/commands/command.h"
#include "core/model/structure_types.h"

// The single-bond edits; each ends with one perception run and undoes it first.
namespace core {

class PlaceAtomCommand;

// Bonds two atoms. Either end may be a placement of the same composite, whose
// atom id is read when the bond is placed.
class PlaceBondCommand : public Command {
public:
    PlaceBondCommand(Structure* structure, PlaceAtomCommand* beginPlacement, PlaceAtomCommand* endPlacement,
                     BondType type);
    PlaceBondCommand(Structure* structure, AtomId beginAtomId, AtomId endAtomId, BondType type);
    PlaceBondCommand(Structure* structure, AtomId beginAtomId, PlaceAtomCommand* endPlacement, BondType type);

    void execute() override;
    void undo() override;
    JournalRecord journalRecord() const override;

    AtomId resolvedBeginAtomId() const;
    AtomId resolvedEndAtomId() const;

    Structure* structure;
    AtomId beginAtomId = 0;
    PlaceAtomCommand* beginPlacement = nullptr;
    AtomId endAtomId = 0;
    PlaceAtomCommand* endPlacement = nullptr;
    BondType type;
    BondId placedBondId = 0;  // 0 until the first execution
    PerceptionSnapshot snapshot;
};

// Retypes a bond by removing it and adding it back under the same id and with
// the same direction; except that a wedge or hash, which names the stereocentre at
// its begin atom, is turned round when only its end atom can be one.
class ChangeBondTypeCommand : public Command {
public:
    ChangeBondTypeCommand(Structure* structure, BondId bondId, BondType type);

    void execute() override;
    void undo() override;
    // Also true for an aromatic bond made single or double: that takes a
    // composite that retypes the whole ring system. A wedge or hash asked of a bond
    // that already has that type is no no-op when the bond would be turned round.
    bool isNoOp() const override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    BondId bondId;
    BondType newType;
    BondType oldType = BondType::Single;
    AtomId beginAtomId = 0;
    AtomId endAtomId = 0;
    bool recorded = false;
    // Whether execution swaps beginAtomId and endAtomId; decided at the first run
    // from the structure as it then stands, so redo and journal replay agree.
    bool turnedRound = false;
    PerceptionSnapshot snapshot;

private:
    void replaceBond(BondType type, bool reversed);
};

}  // namespace core

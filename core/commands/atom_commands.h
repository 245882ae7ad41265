#pragma once

#include "core/commands/command.h"
#include "core/model/structure_types.h"

#include <optional>
#include <string>
#include <vector>

// The single-atom edits. Each keeps a non-owning pointer to the structure it
// edits; the structure outlives its commands.
namespace core {

// Places a lone atom; runs no perception, since an unbonded atom changes none.
class PlaceAtomCommand : public Command {
public:
    PlaceAtomCommand(Structure* structure, std::string symbol, double x, double y);

    void execute() override;
    void undo() override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    std::string symbol;
    double x;
    double y;
    AtomId placedAtomId = 0;  // 0 until the first execution
};

// Moves an atom by an offset from where it stood at the first execution, so redo
// lands on exactly the same spot. Runs no perception.
class MoveAtomCommand : public Command {
public:
    MoveAtomCommand(Structure* structure, AtomId atomId, double dx, double dy);

    void execute() override;
    void undo() override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    AtomId atomId;
    double dx;
    double dy;
    bool originRecorded = false;
    double originX = 0.0;
    double originY = 0.0;
};

// Changes an atom's element. The structure drops the isotope with the old
// element; undo gives it back.
class RelabelAtomCommand : public Command {
public:
    RelabelAtomCommand(Structure* structure, AtomId atomId, std::string symbol);

    void execute() override;
    void undo() override;
    bool isNoOp() const override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    AtomId atomId;
    std::string newSymbol;
    std::string oldSymbol;
    std::optional<std::uint32_t> savedIsotope;
    PerceptionSnapshot snapshot;
};

// Removes an atom with its bonds; undo brings both back under their old ids.
class RemoveAtomCommand : public Command {
public:
    RemoveAtomCommand(Structure* structure, AtomId atomId);

    void execute() override;
    void undo() override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    AtomId atomId;
    bool recorded = false;
    std::string symbol;
    double x = 0.0;
    double y = 0.0;
    AtomPropertyOverrides overrides;
    std::vector<BondRecord> incidentBonds;  // ascending bond id
    PerceptionSnapshot snapshot;
};

// Replaces an atom's property overrides whole; an absent value clears that one.
class SetAtomPropertiesCommand : public Command {
public:
    // The target is the atom that placement places, read when the command runs.
    SetAtomPropertiesCommand(Structure* structure, PlaceAtomCommand* placement, AtomPropertyOverrides overrides);
    SetAtomPropertiesCommand(Structure* structure, AtomId atomId, AtomPropertyOverrides overrides);

    void execute() override;
    void undo() override;
    JournalRecord journalRecord() const override;

    AtomId targetAtomId() const;

    Structure* structure;
    AtomId atomId = 0;
    PlaceAtomCommand* placement = nullptr;
    AtomPropertyOverrides newOverrides;
    AtomPropertyOverrides previousOverrides;
    PerceptionSnapshot snapshot;
};

}  // namespace core

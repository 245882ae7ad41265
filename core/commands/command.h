#pragma once

// core/commands: undoable edits of a structure (atoms, bonds, composites), the
// perception snapshot each keeps for undo, and the journal records they produce.
// Builds on perception/ (and its shortcuts) and model/.

#include "core/commands/journal_record.h"
#include "core/perception/perception_changes.h"
#include "core/perception/perception_delta.h"

#include <memory>

namespace core {

struct Structure;

// An undoable edit of a structure. The first execute learns what undo and redo
// need (ids handed out, a starting position, removed bonds); later executes reuse
// it, so atoms and bonds keep their ids across undo, redo and journal replay.
class Command {
public:
    virtual ~Command() = default;
    virtual void execute() = 0;
    // Reverts the last execution.
    virtual void undo() = 0;
    // True when executing would change nothing; such a command is dropped unrun.
    virtual bool isNoOp() const { return false; }
    // Describes the command for the recovery journal.
    virtual JournalRecord journalRecord() const = 0;
};

// Suspends aromaticity perception while it holds the structure, so that the
// children of a composite leave perception to the composite's single run.
class BatchGuard {
public:
    explicit BatchGuard(Structure* structure);
    ~BatchGuard();
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;

    // Lowers the batch depth once; later calls do nothing.
    void release();

    Structure* structure;  // null once released
};

// What perception changed after a command's first effective execution, so that
// undo can put the bond types and perception maps back exactly. Only the changed
// entries are kept: a step holds what its edit changed, whatever the drawing's size.
struct PerceptionSnapshot {
    PerceptionChanges changes;
    bool captured = false;
    // Without the structure's shortcuts, the first valid delta whole, applied as
    // it stands: the plain way that tests hold the kept changes against.
    std::unique_ptr<PerceptionDelta> wholeDelta;

    // Runs perception every time. Keeps the bond types of the first valid run and
    // the map changes of the latest run.
    void capture(Structure& structure);
    // Puts back what was kept, if anything; it stays for later undos.
    void restore(Structure& structure) const;
    // Keeps, with the structure's shortcuts, what capture keeps after a run that
    // changed nothing, without running it: for a caller that knows the structure
    // holds nothing perception acts on.
    void keepUnchanged();
};

}  // namespace core

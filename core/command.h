#pragma once

#include "core/journal_record.h"
#include "core/perception_delta.h"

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
// undo can put the bond types and perception maps back exactly.
struct PerceptionSnapshot {
    PerceptionDelta delta;
    bool captured = false;

    // Runs perception every time; keeps only the first valid delta.
    void capture(Structure& structure);
    // Applies the kept delta, if any; the delta stays for later undos.
    void restore(Structure& structure) const;
};

}  // namespace core

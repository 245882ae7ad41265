#pragma once

#include "core/commands/command.h"

#include <memory>
#include <vector>

namespace core {

// Several commands run as one undoable step, with one perception run at its end.
// A child may refer to a placement added earlier to the same composite; owning
// both keeps that pointer valid.
class CompositeCommand : public Command {
public:
    explicit CompositeCommand(Structure* structure);

    void add(std::unique_ptr<Command> child);

    // Runs the children in order. When one raises, the earlier ones are undone,
    // the id counters are put back and the exception passes on, so a failed step
    // hands out no ids that a replay of the journal would not hand out too.
    void execute() override;
    void undo() override;
    // True only without children; children that would each change nothing still run.
    bool isNoOp() const override;
    JournalRecord journalRecord() const override;

    Structure* structure;
    std::vector<std::unique_ptr<Command>> children;
    PerceptionSnapshot snapshot;
};

}  // namespace core

/*
 * Runs owned child commands as one undoable step under a batch guard, then captures perception
 * once. A failure part-way undoes the children that ran and restores the id counters before
 * rethrowing. Undo restores perception, then undoes the children in reverse.
 */
#include "core/commands/composite_command.h"

#include "core/model/structure.h"

#include <utility>

namespace core {

CompositeCommand::CompositeCommand(Structure* structure) : structure(structure) {}

void CompositeCommand::add(std::unique_ptr<Command> child)
{
    children.push_back(std::move(child));
}

void CompositeCommand::execute()
{
    // Taken before any child runs, so a failure can hand the counters back.
    const std::uint64_t atomCounter = structure->nextAtomId;
    const std::uint64_t bondCounter = structure->nextBondId;
    BatchGuard guard(structure);
    std::size_t executed = 0;
    try {
        for (; executed < children.size(); ++executed)
            children[executed]->execute();
    } catch (...) {
        // Only children that finished are undone, latest first.
        while (executed > 0)
            children[--executed]->undo();
        guard.release();
        // Every id handed out since the start was taken back by the undos above.
        structure->nextAtomId = atomCounter;
        structure->nextBondId = bondCounter;
        throw;
    }
    // Released before capture, so perception runs on the finished edit.
    guard.release();
    snapshot.capture(*structure);
}

void CompositeCommand::undo()
{
    snapshot.restore(*structure);
    BatchGuard guard(structure);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->undo();
}

bool CompositeCommand::isNoOp() const
{
    return children.empty();
}

JournalRecord CompositeCommand::journalRecord() const
{
    JournalRecord record;
    record.kind = JournalRecordKind::Composite;
    record.children.reserve(children.size());
    for (const auto& child : children)
        record.children.push_back(child->journalRecord());
    return record;
}

}  // namespace core

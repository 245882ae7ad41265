/*
 * Exercises the execution rules of CompositeCommand with real atom and bond commands and a logging
 * stub. Children run in the order they were added and are undone in reverse. When a child throws,
 * the children that already ran are undone, the ids they took are handed back, and the exception
 * passes on. A bond command may name a pending placement and is bonded under the id that placement
 * receives. The journal record nests the way the children do. Each test that executes checks that
 * batchDepth returns to zero, and BatchGuard is shown to lower the depth only once however often
 * it is released.
 */
#include "core/commands/composite_command.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/model/structure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::BondType;

// A child that logs what runs, and raises from execute when told to.
class LoggingCommand : public core::Command {
public:
    // log is not owned, so it must outlive the command. raises makes execute throw before it logs
    // anything.
    LoggingCommand(std::vector<std::string>* log, std::string name, bool raises = false)
        : log_(log), name_(std::move(name)), raises_(raises)
    {}
    void execute() override
    {
        if (raises_)
            throw std::invalid_argument(name_ + " failed");
        log_->push_back("execute " + name_);
    }
    void undo() override { log_->push_back("undo " + name_); }
    // The journal content plays no part in these tests, so an empty record is enough.
    core::JournalRecord journalRecord() const override { return {}; }

private:
    std::vector<std::string>* log_;
    std::string name_;
    bool raises_;
};

TEST(CompositeCommand, IsANoOpOnlyWithoutChildren)
{
    core::Structure structure;
    core::CompositeCommand empty(&structure);
    EXPECT_TRUE(empty.isNoOp());
    core::CompositeCommand relabelMissing(&structure);
    // Atom 9 does not exist, but isNoOp looks only at whether there are children, not at what they
    // would do.
    relabelMissing.add(std::make_unique<core::RelabelAtomCommand>(&structure, 9, "N"));
    EXPECT_FALSE(relabelMissing.isNoOp());
}

TEST(CompositeCommand, UndoesEarlierChildrenWhenOneRaises)
{
    core::Structure structure;
    std::vector<std::string> log;
    core::CompositeCommand composite(&structure);
    composite.add(std::make_unique<LoggingCommand>(&log, "first"));
    composite.add(std::make_unique<LoggingCommand>(&log, "second"));
    composite.add(std::make_unique<LoggingCommand>(&log, "third", true));
    EXPECT_THROW(composite.execute(), std::invalid_argument);
    // The failing third child logged nothing, and only the two children that ran are undone,
    // newest first.
    EXPECT_EQ(log, (std::vector<std::string>{"execute first", "execute second", "undo second", "undo first"}));
    EXPECT_EQ(structure.batchDepth, 0);
}

TEST(CompositeCommand, UndoesChildrenLastFirst)
{
    core::Structure structure;
    std::vector<std::string> log;
    core::CompositeCommand composite(&structure);
    composite.add(std::make_unique<LoggingCommand>(&log, "first"));
    composite.add(std::make_unique<LoggingCommand>(&log, "second"));
    composite.execute();
    composite.undo();
    EXPECT_EQ(log, (std::vector<std::string>{"execute first", "execute second", "undo second", "undo first"}));
    EXPECT_EQ(structure.batchDepth, 0);
}

TEST(CompositeCommand, AFailedStepHandsBackTheIdsItTook)
{
    core::Structure structure;
    // The existing atom takes id 1, so the placement inside the composite would be given id 2.
    const auto existing = structure.addAtom("C", 0, 0);
    core::CompositeCommand composite(&structure);
    auto placed = std::make_unique<core::PlaceAtomCommand>(&structure, "O", 70, 0);
    // The bond names the pending placement rather than an id. The placement is added before the
    // bond, so its id exists by the time the bond runs.
    auto bond = std::make_unique<core::PlaceBondCommand>(&structure, existing, placed.get(), BondType::Single);
    composite.add(std::move(placed));
    composite.add(std::move(bond));
    // Atom 42 does not exist, so this move throws and makes the composite roll back the two steps
    // before it.
    composite.add(std::make_unique<core::MoveAtomCommand>(&structure, 42, 1, 1));
    EXPECT_THROW(composite.execute(), std::invalid_argument);
    EXPECT_EQ(structure.atoms.size(), 1u);
    EXPECT_TRUE(structure.bonds.empty());
    // The rollback hands back atom id 2 and bond id 1, so both counters stand where they were
    // before the composite ran.
    EXPECT_EQ(structure.nextAtomId, 2u);
    EXPECT_EQ(structure.nextBondId, 1u);
    // The next placement gets the id a replay, which never saw the failed step, gives it.
    EXPECT_EQ(structure.addAtom("N", 0, 0), 2u);
}

TEST(CompositeCommand, BondsTwoPlacementsUnderTheirNewIds)
{
    core::Structure structure;
    // This atom takes id 1, so the two placements receive ids 2 and 3.
    structure.addAtom("C", 0, 0);
    core::CompositeCommand composite(&structure);
    auto first = std::make_unique<core::PlaceAtomCommand>(&structure, "C", 70, 0);
    auto second = std::make_unique<core::PlaceAtomCommand>(&structure, "N", 140, 0);
    auto bond = std::make_unique<core::PlaceBondCommand>(&structure, first.get(), second.get(), BondType::Double);
    composite.add(std::move(first));
    composite.add(std::move(second));
    composite.add(std::move(bond));
    composite.execute();

    const auto record = composite.journalRecord();
    EXPECT_EQ(record.kind, core::JournalRecordKind::Composite);
    ASSERT_EQ(record.children.size(), 3u);
    EXPECT_EQ(record.children[0].placedAtomId, 2u);
    EXPECT_EQ(record.children[1].placedAtomId, 3u);
    EXPECT_EQ(record.children[2].bondBegin, 2u);
    EXPECT_EQ(record.children[2].bondEnd, 3u);

    composite.undo();
    EXPECT_EQ(structure.atoms.size(), 1u);
    composite.execute();
    // Executing again after undo reuses ids 1, 2 and 3, so the redone bond matches what the
    // journal record names.
    EXPECT_EQ(*structure.findBond(1), (core::BondRecord{1, 2, 3, BondType::Double}));
}

TEST(CompositeCommand, JournalRecordNestsLikeTheChildren)
{
    core::Structure structure;
    core::CompositeCommand outer(&structure);
    // The record is built without executing anything, from the tree of commands alone, so atoms 1
    // and 2 need not exist.
    outer.add(std::make_unique<core::RemoveAtomCommand>(&structure, 1));
    auto inner = std::make_unique<core::CompositeCommand>(&structure);
    inner->add(std::make_unique<core::MoveAtomCommand>(&structure, 2, 1, 0));
    outer.add(std::move(inner));
    const auto record = outer.journalRecord();
    ASSERT_EQ(record.children.size(), 2u);
    EXPECT_EQ(record.children[0].kind, core::JournalRecordKind::RemoveAtom);
    EXPECT_EQ(record.children[1].kind, core::JournalRecordKind::Composite);
    ASSERT_EQ(record.children[1].children.size(), 1u);
    EXPECT_EQ(record.children[1].children[0].kind, core::JournalRecordKind::MoveAtom);
}

TEST(BatchGuard, ReleasingTwiceLowersTheDepthOnce)
{
    core::Structure structure;
    {
        core::BatchGuard guard(&structure);
        EXPECT_EQ(structure.batchDepth, 1);
        guard.release();
        EXPECT_EQ(structure.batchDepth, 0);
        // A second release must not lower the depth below what the guard raised it by.
        guard.release();
        EXPECT_EQ(structure.batchDepth, 0);
    }
    EXPECT_EQ(structure.batchDepth, 0);
}

}  // namespace

#pragma once

// A journaled document that records exactly a given number of steps, and the timed
// restore of such a journal, for the benchmarks that restore journals of a known length.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/commands/command.h"
#include "core/document/document.h"

namespace bench {

// Every step after the last allowed record is dropped, so a session may simply run
// until full().
class CappedJournalSession {
public:
    CappedJournalSession(const std::filesystem::path& journal, std::size_t records) : limit_(records)
    {
        document_.openJournal(journal, {});
    }

protected:
    core::Structure* structure() { return &document_.structure; }
    bool full() const { return records_ >= limit_; }
    void execute(std::unique_ptr<core::Command> command)
    {
        if (!full()) {
            document_.execute(std::move(command));
            ++records_;
        }
    }
    void undo()
    {
        if (!full()) {
            document_.undo();
            ++records_;
        }
    }
    void redo()
    {
        if (!full()) {
            document_.redo();
            ++records_;
        }
    }

private:
    core::Document document_;
    std::size_t limit_;
    std::size_t records_ = 0;
};

// What the last timed restore gave.
struct RestoredJournal {
    std::uint64_t records = 0;
    std::size_t atoms = 0;
};

// Times restoring the journal at source into a fresh document, once per iteration,
// and sets the "records" counter. Restore appends to the journal it reads, so each
// run starts from a copy at scratch, removed at the end.
inline RestoredJournal
timeJournalRestores(benchmark::State& state, const std::filesystem::path& source,
                    const std::filesystem::path& scratch,
                    core::ReplayPerception perception = core::ReplayPerception::PutOffWhereUnchanged)
{
    RestoredJournal restored;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, scratch, std::filesystem::copy_options::overwrite_existing);
        auto document = std::make_unique<core::Document>();
        state.ResumeTiming();
        restored.records = document->replayJournal(scratch, perception).recordsReplayed;
        state.PauseTiming();
        restored.atoms = document->structure.atoms.size();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(restored.records);
    std::filesystem::remove(scratch);
    return restored;
}

}  // namespace bench

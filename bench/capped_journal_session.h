#pragma once

// A journaled document that records exactly a given number of steps, for the
// benchmarks that restore journals of a known length.

#include <cstddef>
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

}  // namespace bench

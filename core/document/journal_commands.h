#pragma once

#include "core/commands/command.h"
#include "core/commands/journal_record.h"

#include <memory>

namespace core {

class Document;

// The command a journal record describes, on the document's structure; none for
// UNDO, REDO and an empty record. A placement's recorded id is not handed to the
// command: replay only compares it with the id the atom receives.
std::unique_ptr<Command> commandFromJournalRecord(const JournalRecord& record, Document& document);

}  // namespace core

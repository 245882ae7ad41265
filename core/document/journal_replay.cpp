#include "core/document/journal_replay.h"

#include "core/commands/atom_commands.h"
#include "core/commands/journal_commands.h"
#include "core/document/document.h"
#include "core/document/file_io.h"
#include "core/document/journal_format.h"
#include "core/model/text_fields.h"

#include <fstream>
#include <stdexcept>

namespace core {

namespace {

// Reads the optional "NATIVE_SOURCE " line; otherwise leaves the stream where it
// was, so that the first line is read again as a record. A line cut off before
// its line end is no header: its path may be cut short too.
std::filesystem::path readSourceHeader(std::istream& in)
{
    const std::streampos start = in.tellg();
    std::string line;
    if (readTextLine(in, line, /*requireLineEnd=*/true) && line.starts_with(kNativeSourcePrefix))
        return utf8ToPath(std::string_view(line).substr(kNativeSourcePrefix.size()));
    in.clear();
    in.seekg(start);
    return {};
}

// Runs one record through the document's history; raises when it cannot.
void replayRecord(Document& document, const JournalRecord& record)
{
    if (record.kind == JournalRecordKind::Undo) {
        document.undo();
        return;
    }
    if (record.kind == JournalRecordKind::Redo) {
        document.redo();
        return;
    }
    std::unique_ptr<Command> command = commandFromJournalRecord(record, document);
    if (command == nullptr)
        throw std::runtime_error("journal record produced no command");
    const auto* placement = dynamic_cast<const PlaceAtomCommand*>(command.get());
    const std::uint64_t atomCounter = document.structure.nextAtomId;
    const std::uint64_t bondCounter = document.structure.nextBondId;
    document.execute(std::move(command));
    if (placement != nullptr && record.placedAtomId != 0 && record.placedAtomId != placement->placedAtomId) {
        document.undo();
        document.redoStack.clear();
        document.redoSequenceNumbers.clear();
        // The journal is cut before this record, so the id it took must be free
        // for the next placement, as it will be when this journal is replayed again.
        document.structure.nextAtomId = atomCounter;
        document.structure.nextBondId = bondCounter;
        throw std::runtime_error("journal atom id drifted on replay");
    }
}

}  // namespace

std::filesystem::path journalSourceCopyPath(const std::filesystem::path& journalPath)
{
    std::filesystem::path copy = journalPath;
    copy += ".source";
    return copy;
}

JournalReplayResult Document::replayJournal(const std::filesystem::path& path)
{
    JournalReplayResult result;
    std::error_code sizeError;
    const std::uintmax_t queriedSize = std::filesystem::file_size(path, sizeError);
    const std::uint64_t fileSize = sizeError ? 0 : queriedSize;

    // A pipe in a journal's place would hold the restore until a writer came. A
    // journal is read a record at a time, so its size needs no limit.
    if (admitFileForReading(path) == FileAdmission::NotRegular)
        return result;
    FileReadBuffer file(path);
    std::istream in(&file);
    result.opened = file.isOpen();
    if (!result.opened)
        return result;

    result.sourcePath = readSourceHeader(in);
    if (!result.sourcePath.empty()) {
        const std::filesystem::path copy = journalSourceCopyPath(path);
        std::error_code error;
        const bool haveCopy = std::filesystem::exists(copy, error);
        if (loadNativeFile(haveCopy ? copy : result.sourcePath) != NativeReadStatus::Ok) {
            result.sourceLoadFailed = true;
            return result;
        }
    }

    std::uint64_t recordStart = 0;
    for (;;) {
        const std::streamoff position = in.tellg();
        recordStart = position < 0 ? fileSize : static_cast<std::uint64_t>(position);
        JournalRecord record;
        if (!readJournalRecord(in, record)) {
            result.tailDropped = recordStart < fileSize;
            break;
        }
        try {
            replayRecord(*this, record);
        } catch (...) {
            result.tailDropped = true;
            break;
        }
        ++result.recordsReplayed;
    }
    file.close();

    if (result.tailDropped && !sizeError && recordStart < fileSize) {
        std::error_code error;
        std::filesystem::resize_file(path, recordStart, error);
    }

    journalPath = path;
    adoptJournalStream(std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app | std::ios::binary));
    result.journalReopened = journal != nullptr;
    return result;
}

}  // namespace core

#include "core/document/journal_replay.h"

#include "core/commands/atom_commands.h"
#include "core/document/deferred_perception.h"
#include "core/document/document.h"
#include "core/document/document_limits.h"
#include "core/document/file_append.h"
#include "core/document/file_io.h"
#include "core/document/file_replacement.h"
#include "core/document/journal_commands.h"
#include "core/document/journal_format.h"
#include "core/model/text_fields.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace core {

namespace {

// Reads the optional "NATIVE_SOURCE " line; otherwise leaves the stream where it
// was, so that the first line is read again as a record. A line cut off before
// its line end is no header: its path may be cut short too.
std::filesystem::path readSourceHeader(std::istream& in)
{
    const std::streampos start = in.tellg();
    std::string line;
    if (readJournalLine(in, line) && line.starts_with(kNativeSourcePrefix))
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

// Lines of a record, its children's included.
std::uint64_t lineCount(const JournalRecord& record)
{
    std::uint64_t lines = 1;
    for (const JournalRecord& child : record.children)
        lines += lineCount(child);
    return lines;
}

std::uint64_t placementCount(const JournalRecord& record)
{
    std::uint64_t placements = record.kind == JournalRecordKind::PlaceAtom ? 1 : 0;
    for (const JournalRecord& child : record.children)
        placements += placementCount(child);
    return placements;
}

// What a replay may still run. Each record line is a step, and an undo or redo
// costs a step and the lines of the command it runs again, so that neither a huge
// journal nor a long run of UNDO and REDO over one huge command holds the restore;
// the lines of the commands on the document's two stacks are kept alongside them
// for that. Atoms are counted before a record places them.
class ReplayAllowance {
public:
    std::uint64_t stepsLeft() const { return stepsLeft_; }

    // Whether the record may run on the document without passing a limit.
    bool admits(const JournalRecord& record, const Document& document) const
    {
        switch (record.kind) {
        case JournalRecordKind::Undo:
            return costOfMoving(undoLines_) <= stepsLeft_;
        case JournalRecordKind::Redo:
            return costOfMoving(redoLines_) <= stepsLeft_;
        default:
            return document.structure.atoms.size() + placementCount(record) <= kMostDocumentAtoms;
        }
    }

    // Charges a record that ran on the document; the stacks' sizes tell what it did.
    void charge(const JournalRecord& record, const Document& document)
    {
        switch (record.kind) {
        case JournalRecordKind::Undo:
            stepsLeft_ -= costOfMoving(undoLines_);
            if (document.undoStack.size() < undoLines_.size())
                moveTop(undoLines_, redoLines_);
            break;
        case JournalRecordKind::Redo:
            stepsLeft_ -= costOfMoving(redoLines_);
            if (document.redoStack.size() < redoLines_.size())
                moveTop(redoLines_, undoLines_);
            break;
        default: {
            const std::uint64_t lines = lineCount(record);
            stepsLeft_ -= lines;
            if (document.undoStack.size() > undoLines_.size()) {
                undoLines_.push_back(lines);
                redoLines_.clear();
            }
        }
        }
    }

private:
    static std::uint64_t costOfMoving(const std::vector<std::uint64_t>& lines)
    {
        return 1 + (lines.empty() ? 0 : lines.back());
    }
    static void moveTop(std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to)
    {
        to.push_back(from.back());
        from.pop_back();
    }

    std::uint64_t stepsLeft_ = kMostJournalSteps;
    std::vector<std::uint64_t> undoLines_;
    std::vector<std::uint64_t> redoLines_;
};

// Moves on past the current line, whole or cut off; false when none is left.
bool skipLine(std::istream& in)
{
    using Traits = std::istream::traits_type;
    std::streambuf& buffer = *in.rdbuf();
    if (Traits::eq_int_type(buffer.sgetc(), Traits::eof()))
        return false;
    for (;;) {
        const Traits::int_type next = buffer.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof()) || Traits::to_char_type(next) == '\n')
            return true;
    }
}

void seekTo(std::istream& in, std::uint64_t position)
{
    in.clear();
    in.seekg(static_cast<std::streamoff>(position));
}

// Whether the text from the position on is one line without its line end: all
// that a crash leaves of the record it cut off while it was written. A whole line
// that does not read is a record this version cannot run, and is kept.
bool isTornLastLine(std::istream& in, std::uint64_t position)
{
    using Traits = std::istream::traits_type;
    seekTo(in, position);
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const Traits::int_type next = buffer.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof()))
            return true;
        if (Traits::to_char_type(next) == '\n')
            return false;
    }
}

// Moves on past one edit as the user made it, whether it reads or not: a line
// that begins a composite takes the records its count claims, as far as the file
// goes, since a disk that fills up while an import is written leaves one
// composite cut short. False when no line is left.
bool skipEdit(std::istream& in, int depth)
{
    const std::streampos start = in.tellg();
    std::string line;
    if (!readJournalLine(in, line)) {
        seekTo(in, static_cast<std::uint64_t>(std::streamoff(start)));
        return skipLine(in);
    }
    const std::vector<std::string_view> tokens = splitTokens(line);
    std::optional<std::uint64_t> children;
    if (depth < kMaxCompositeDepth && tokens.size() == 2 && tokens[0] == "COMPOSITE")
        children = parseId(tokens[1]);
    for (std::uint64_t child = 0; children && child < *children; ++child) {
        if (!skipEdit(in, depth + 1))
            break;
    }
    return true;
}

// Edits from the position to the end; a line that begins none counts as one,
// since a damaged record is one lost edit.
std::uint64_t countEdits(std::istream& in, std::uint64_t position)
{
    seekTo(in, position);
    std::uint64_t edits = 0;
    while (skipEdit(in, 0))
        ++edits;
    return edits;
}

// Runs one record as replayRecord does, with the perception run after its edit
// put off where it would change nothing.
void replayPuttingOff(Document& document, const JournalRecord& record, DeferredPerception& perception)
{
    if (!perception.mayPutOff(record)) {
        perception.beforeRecord(record);
        replayRecord(document, record);
        return;
    }
    const std::size_t steps = document.undoStack.size();
    BatchGuard suspended(&document.structure);
    replayRecord(document, record);
    suspended.release();
    if (document.undoStack.size() > steps)
        perception.putOff(*document.undoStack.back());
}

}  // namespace

std::filesystem::path journalUnreplayedPath(const std::filesystem::path& journalPath)
{
    std::filesystem::path aside = journalPath;
    aside += ".unreplayed";
    return aside;
}

std::filesystem::path journalSourceCopyPath(const std::filesystem::path& journalPath)
{
    std::filesystem::path copy = journalPath;
    copy += ".source";
    return copy;
}

JournalReplayResult Document::replayJournal(const std::filesystem::path& path, ReplayPerception perception)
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

    // Records past a limit are not replayed but kept, as damaged ones are: the
    // restored tab holds all it can, and nothing the user made is deleted.
    ReplayAllowance allowance;
    DeferredPerception deferred(structure);
    std::uint64_t recordStart = 0;
    bool unreadable = false;
    for (;;) {
        const std::streamoff position = in.tellg();
        recordStart = position < 0 ? fileSize : static_cast<std::uint64_t>(position);
        if (allowance.stepsLeft() == 0) {
            result.tailDropped = recordStart < fileSize;
            break;
        }
        JournalRecord record;
        if (!readJournalRecord(in, record, allowance.stepsLeft())) {
            unreadable = true;
            result.tailDropped = recordStart < fileSize;
            break;
        }
        if (!allowance.admits(record, *this)) {
            result.tailDropped = true;
            break;
        }
        try {
            if (perception == ReplayPerception::PutOffWhereUnchanged)
                replayPuttingOff(*this, record, deferred);
            else
                replayRecord(*this, record);
        } catch (...) {
            result.tailDropped = true;
            break;
        }
        allowance.charge(record, *this);
        ++result.recordsReplayed;
    }
    deferred.catchUp();
    result.replayedBytes = result.tailDropped ? recordStart : fileSize;

    bool cut = false;
    if (result.tailDropped && !sizeError && recordStart < fileSize) {
        // Only a last line cut off before its line end is what a crash leaves of
        // the record it was writing; it is dropped. Anything else is records the
        // user made, damaged or not: they go to the file beside the journal, and
        // the journal is cut only once they are safely there.
        cut = unreadable && isTornLastLine(in, recordStart);
        if (!cut) {
            result.recordsNotReplayed = countEdits(in, recordStart);
            result.unreplayedKeptAside = appendFileBytes(path, recordStart, journalUnreplayedPath(path));
            cut = result.unreplayedKeptAside;
        }
    }
    file.close();
    if (cut) {
        std::error_code error;
        std::filesystem::resize_file(path, recordStart, error);
        cut = !error;
    }
    result.journalLeftWhole = result.tailDropped && recordStart < fileSize && !cut;
    if (result.journalLeftWhole) {
        // Nothing may be appended behind what cannot be replayed, and closing the
        // tab must not delete the only copy of it.
        journalFailed = true;
        return result;
    }

    journalPath = path;
    adoptJournalStream(std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app | std::ios::binary));
    result.journalReopened = journal != nullptr;
    return result;
}

bool Document::continueJournal(const std::filesystem::path& freshPath,
                               const std::filesystem::path& replayedJournal, std::uint64_t replayedBytes)
{
    journalPath = freshPath;
    journal.reset();
    const std::filesystem::path copy = journalSourceCopyPath(replayedJournal);
    const std::filesystem::path freshCopy = journalSourceCopyPath(freshPath);
    std::error_code error;
    bool started = true;
    if (std::filesystem::exists(copy, error)) {
        const std::optional<std::string> bytes = readFileBytes(copy);
        started = bytes && replaceFileWithBytes(freshCopy, *bytes);
    }
    started = started && appendFileBytes(replayedJournal, 0, freshPath, replayedBytes);
    if (started)
        adoptJournalStream(
            std::make_unique<std::ofstream>(freshPath, std::ios::out | std::ios::app | std::ios::binary));
    if (journal == nullptr) {
        journalFailed = true;
        std::filesystem::remove(freshCopy, error);
        std::filesystem::remove(freshPath, error);
        return false;
    }
    return true;
}

}  // namespace core

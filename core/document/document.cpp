/*
 * Runs commands through an undo stack and a redo stack, each paired with a stack of sequence
 * numbers, and writes a record of every execute, undo and redo to the recovery journal. The
 * modified state is a comparison between the top undo number and the number recorded at the last
 * load or save. Opening a journal writes a copy of the loaded source file beside it, then a first
 * line naming that source. Loading and saving native files go through the file readers and writers
 * and move the saved marker.
 */
#include "core/document/document.h"

#include "core/document/document_growth.h"
#include "core/document/file_io.h"
#include "core/document/file_replacement.h"
#include "core/document/journal_format.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <utility>

namespace core {

namespace {

// Undo and redo lines carry nothing but their kind.
JournalRecord recordOfKind(JournalRecordKind kind)
{
    JournalRecord record;
    record.kind = kind;
    return record;
}

}  // namespace

void Document::execute(std::unique_ptr<Command> command)
{
    // A dropped command leaves the redo stack as it was.
    if (command == nullptr || command->isNoOp())
        return;
    // The check runs before execute, so a refused command has changed nothing.
    if (const std::optional<DocumentLimitExcess> excess = limitPassedBy(structure, *command))
        throw DocumentLimitError(*excess);
    command->execute();
    // The record is taken while the command is still held here, before it moves onto the stack.
    std::optional<JournalRecord> record;
    if (journal != nullptr)
        record = command->journalRecord();
    undoStack.push_back(std::move(command));
    // Undo and redo keep a command's number, so returning to the saved command clears the modified
    // state. For example, execute A (1) and save (saved is 1), then execute B (2) and undo: the
    // top is 1 again and the document is unmodified.
    undoSequenceNumbers.push_back(nextSequenceNumber++);
    // A new command ends the undone branch for good.
    redoStack.clear();
    redoSequenceNumbers.clear();
    if (record)
        writeToJournal(*record);
}

void Document::undo()
{
    if (undoStack.empty())
        return;
    std::unique_ptr<Command> command = std::move(undoStack.back());
    const std::uint64_t number = undoSequenceNumbers.back();
    undoStack.pop_back();
    undoSequenceNumbers.pop_back();
    // On a throw the command and its number go back together, keeping the two stacks paired.
    try {
        command->undo();
    } catch (...) {
        undoStack.push_back(std::move(command));
        undoSequenceNumbers.push_back(number);
        throw;
    }
    redoStack.push_back(std::move(command));
    redoSequenceNumbers.push_back(number);
    writeToJournal(recordOfKind(JournalRecordKind::Undo));
}

void Document::redo()
{
    if (redoStack.empty())
        return;
    std::unique_ptr<Command> command = std::move(redoStack.back());
    const std::uint64_t number = redoSequenceNumbers.back();
    redoStack.pop_back();
    redoSequenceNumbers.pop_back();
    try {
        command->execute();
    } catch (...) {
        redoStack.push_back(std::move(command));
        redoSequenceNumbers.push_back(number);
        throw;
    }
    undoStack.push_back(std::move(command));
    undoSequenceNumbers.push_back(number);
    writeToJournal(recordOfKind(JournalRecordKind::Redo));
}

// A failed write does not raise: the journal is closed and dropped, journalFailed is set, and
// every later write is skipped.
void Document::writeToJournal(const JournalRecord& record)
{
    if (journal == nullptr)
        return;
    writeJournalRecord(*journal, record);
    journal->flush();
    if (!journal->good()) {
        journal->close();
        journal.reset();
        journalFailed = true;
    }
}

void Document::adoptJournalStream(std::unique_ptr<std::ofstream> stream)
{
    if (stream != nullptr && stream->is_open()) {
        // Journal numbers never take a user's locale's digit grouping.
        stream->imbue(std::locale::classic());
        journal = std::move(stream);
        journalFailed = false;
    } else {
        journal.reset();
        journalFailed = true;
    }
}

bool Document::openJournal(const std::filesystem::path& path, const std::filesystem::path& sourcePath)
{
    journalPath = path;
    journal.reset();
    // Replay reads the source back from one line of UTF-8; a journal that names its
    // source any other way could never be restored.
    if (!sourcePath.empty() && !fitsOnOneUtf8Line(sourcePath)) {
        journalFailed = true;
        return false;
    }
    const std::filesystem::path copyPath = journalSourceCopyPath(path);
    // With no source, any copy at this path is removed, and a failure to remove it is ignored.
    if (sourcePath.empty()) {
        std::error_code error;
        std::filesystem::remove(copyPath, error);
    } else {
        // The bytes held from loading are preferred to reading the file again, so the copy is the
        // file as it was loaded.
        const std::optional<std::string> bytes = loadedNativeBytes ? loadedNativeBytes : readFileBytes(sourcePath);
        // Without the copy a restore after a save would replay edits onto the
        // saved file, which already holds them.
        if (!bytes || !replaceFileWithBytes(copyPath, *bytes)) {
            journalFailed = true;
            return false;
        }
    }

    auto stream = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    // The source line is the journal's first line and is written only when a source is given.
    if (stream->is_open() && !sourcePath.empty()) {
        *stream << kNativeSourcePrefix << pathToUtf8(sourcePath) << '\n';
        stream->flush();
    }
    // A stream that failed to open or write is adopted as null, which sets journalFailed; the copy
    // is then removed.
    adoptJournalStream(stream->good() ? std::move(stream) : nullptr);
    if (journal == nullptr) {
        std::error_code error;
        std::filesystem::remove(copyPath, error);
        return false;
    }
    return true;
}

NativeReadStatus Document::loadNativeFile(const std::filesystem::path& path)
{
    std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return NativeReadStatus::CannotOpen;
    std::istringstream in(*bytes);
    NativeReadResult read = readNativeStream(in);
    if (read.status != NativeReadStatus::Ok)
        return read.status;

    bool perceptionChangedBondTypes = false;
    try {
        if (!structure.loadContent(read.content, &perceptionChangedBondTypes))
            return NativeReadStatus::ValidationFailed;
    } catch (...) {
        return NativeReadStatus::ValidationFailed;
    }
    metadata = std::move(read.content.metadata);
    // A freshly loaded document is unmodified.
    savedSequenceNumber = topSequenceNumber();
    // No undo entry carries this number, so the retyped document counts as modified.
    if (perceptionChangedBondTypes)
        savedSequenceNumber = nextSequenceNumber++;
    loadedNativeBytes = std::move(bytes);
    return NativeReadStatus::Ok;
}

NativeFileContent Document::nativeContent() const
{
    NativeFileContent content;
    for (const auto& [id, atom] : structure.atoms)
        content.atoms.push_back(atom);
    for (const auto& [id, bond] : structure.bonds)
        content.bonds.push_back(bond);
    // Sorting makes the output order follow the ids, whatever order the structure's containers
    // hold them in.
    std::sort(content.atoms.begin(), content.atoms.end(),
              [](const AtomRecord& a, const AtomRecord& b) { return a.id < b.id; });
    std::sort(content.bonds.begin(), content.bonds.end(),
              [](const BondRecord& a, const BondRecord& b) { return a.id < b.id; });
    content.metadata = metadata;
    return content;
}

FileReplaceResult Document::saveNativeFile(const std::filesystem::path& path)
{
    const FileReplaceResult written = writeNativeFile(path, nativeContent());
    if (written)
        savedSequenceNumber = topSequenceNumber();
    return written;
}

std::uint64_t Document::topSequenceNumber() const
{
    // No command gets 0, since numbering starts at 1.
    return undoSequenceNumbers.empty() ? 0 : undoSequenceNumbers.back();
}

bool Document::isModified() const
{
    return topSequenceNumber() != savedSequenceNumber;
}

}  // namespace core

#pragma once

// core/document: a structure with its undo history, metadata and recovery journal;
// the journal format and replay with the commands its records become, the native
// file, file I/O, and the parsed structures that format plug-ins hand over with
// the commands that place them. Builds on commands/ and the folders below it.

#include "core/commands/command.h"
#include "core/document/file_replacement.h"
#include "core/document/journal_replay.h"
#include "core/document/native_file.h"
#include "core/model/structure.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {

// One open structure with its undo and redo history, the metadata carried through
// the native file, and the recovery journal to which every executed, undone and
// redone command is written and flushed at once.
//
// Each command on a stack keeps the sequence number it got when first executed;
// the document is modified when the top number differs from the one recorded at
// the last save or load.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Drops a null or no-op command unrun. Refuses, before it runs, a command that
    // would take the document past its limits (DocumentLimitError). A command that
    // raises is destroyed and leaves history and journal as they were.
    void execute(std::unique_ptr<Command> command);
    // Nothing happens on an empty stack; a command that raises goes back on top.
    void undo();
    void redo();

    // Starts a journal at the path, truncating it. With a source path, the journal
    // names that native file and keeps a copy of it as it was loaded.
    bool openJournal(const std::filesystem::path& path, const std::filesystem::path& sourcePath);
    // Rebuilds this fresh document from a journal and goes on appending to it
    // (journal_replay.cpp).
    JournalReplayResult replayJournal(const std::filesystem::path& path,
                                      ReplayPerception perception = ReplayPerception::PutOffWhereUnchanged);
    // After a replay that left its journal whole: starts a fresh journal at the
    // path with the replayed part of that journal and its source copy, and goes on
    // appending to it.
    bool continueJournal(const std::filesystem::path& freshPath, const std::filesystem::path& replayedJournal,
                         std::uint64_t replayedBytes);

    NativeReadStatus loadNativeFile(const std::filesystem::path& path);
    // Leaves the saved marker as it was when the file could not be replaced.
    FileReplaceResult saveNativeFile(const std::filesystem::path& path);
    // Atoms and bonds in ascending id order, with the metadata.
    NativeFileContent nativeContent() const;

    // The sequence number on top of the undo stack, 0 when it is empty.
    std::uint64_t topSequenceNumber() const;
    bool isModified() const;

    Structure structure;
    std::vector<std::unique_ptr<Command>> undoStack;
    std::vector<std::unique_ptr<Command>> redoStack;
    std::uint64_t nextSequenceNumber = 1;
    std::vector<std::uint64_t> undoSequenceNumbers;
    std::vector<std::uint64_t> redoSequenceNumbers;
    std::uint64_t savedSequenceNumber = 0;
    std::vector<std::string> metadata;
    std::unique_ptr<std::ofstream> journal;
    std::filesystem::path journalPath;
    bool journalFailed = false;
    // The bytes of the native file this document was loaded from, for the
    // journal's source copy.
    std::optional<std::string> loadedNativeBytes;

private:
    void writeToJournal(const JournalRecord& record);
    void adoptJournalStream(std::unique_ptr<std::ofstream> stream);
};

}  // namespace core

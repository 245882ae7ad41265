// A recovery journal left behind by a crash: replayed into a fresh document, which
// then goes on appending to it as a restored tab does, its canvas and mass panel
// asking their chemistry after each step.

#include "core/commands/atom_commands.h"
#include "core/document/document.h"
#include "core/document/journal_replay.h"
#include "core/perception/display_bonds.h"
#include "core/perception/structure_summary.h"
#include "core/perception/valence.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void askCanvasQueries(const core::Structure& structure)
{
    static_cast<void>(core::displayBondTypes(structure, structure.kekuleTypes));
    static_cast<void>(core::atomsWithValenceProblems(structure));
    static_cast<void>(core::summarizeMolecule(structure));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path journal =
        std::filesystem::temp_directory_path() / ("fuzz-journal-" + std::to_string(::getpid()) + ".journal");
    // Replay keeps what it cannot run in a file beside the journal, appending; each
    // input starts without one, as a fresh journal does.
    std::filesystem::remove(core::journalUnreplayedPath(journal));
    {
        std::ofstream out(journal, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    core::Document document;
    core::JournalReplayResult replayed;
    try {
        replayed = document.replayJournal(journal);
    } catch (const std::invalid_argument&) {
        return 0;  // a source path that is not UTF-8: the shell counts the restore as failed
    }
    if (replayed.opened) {
        askCanvasQueries(document.structure);
        document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "C", 0.0, 0.0));
        askCanvasQueries(document.structure);
        document.undo();
        askCanvasQueries(document.structure);
        document.redo();
        askCanvasQueries(document.structure);
    }
    return 0;
}

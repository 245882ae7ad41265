#pragma once

// What a document holds must survive every road that writes it: saved and
// reopened, journaled and restored, exported to every format and read back. Each
// road gives the same structure, or its writer refuses with a sentence; anything
// else is a fault, described in a line.

#include "app/format_registry.h"
#include "core/document/document.h"
#include "core/document/native_file.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/perceived_state.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

namespace round_trip_detail {

inline void compareHeld(const core::Document& held, const core::Document& back, const std::string& road,
                        std::vector<std::string>& faults)
{
    if (back.nativeContent() != held.nativeContent()) {
        faults.push_back(road + ": the atoms and bonds differ from those drawn");
    } else if (!(chemistryOf(back.structure) == chemistryOf(held.structure))) {
        faults.push_back(road + ": the same atoms and bonds are perceived otherwise");
    }
}

// The molecule as the editor means it: its SMILES, or for InChI, which draws the
// usual tautomer of what it reads, its InChI.
inline std::string meaningIn(const core::IFormatPlugin& plugin, const core::Structure& structure)
{
    const bool byInchi = plugin.formatId() == "inchi";
    const core::ExportResult written = byInchi ? plugin.exportStructure(structure)
                                               : formats_smiles::SmilesFormatPlugin().exportStructure(structure);
    return core::succeeded(written.status) ? written.text : "refused: " + written.message;
}

}  // namespace round_trip_detail

inline std::vector<std::string> nativeFileFaults(const core::Document& held, const std::filesystem::path& folder)
{
    std::vector<std::string> faults;
    const std::filesystem::path file = folder / "drawing.tsfm";
    if (!core::writeNativeFile(file, held.nativeContent())) {
        return {"native file: not written"};
    }
    core::Document reopened;
    if (reopened.loadNativeFile(file) != core::NativeReadStatus::Ok) {
        return {"native file: written but not reopened"};
    }
    round_trip_detail::compareHeld(held, reopened, "native file", faults);
    return faults;
}

// The journal is copied first: a restore goes on appending to what it replays.
inline std::vector<std::string> journalFaults(const core::Document& held, const std::filesystem::path& journal,
                                              const std::filesystem::path& folder)
{
    std::vector<std::string> faults;
    const std::filesystem::path copy = folder / "restored.journal";
    std::filesystem::copy_file(journal, copy, std::filesystem::copy_options::overwrite_existing);
    core::Document restored;
    const core::JournalReplayResult replay = restored.replayJournal(copy);
    if (!replay.opened || replay.tailDropped || replay.recordsNotReplayed != 0) {
        return {"journal: not every record was restored"};
    }
    round_trip_detail::compareHeld(held, restored, "journal", faults);
    return faults;
}

inline std::vector<std::string> exchangeFormatFaults(const core::Document& held)
{
    // An empty canvas is written as a file with no structure, which the readers
    // refuse as holding none: there is nothing to read back.
    if (held.structure.atoms.empty()) {
        return {};
    }
    std::vector<std::string> faults;
    for (const app::FormatRegistryEntry& entry : app::formatRegistry()) {
        const std::string format(entry.shortName);
        const core::ExportResult written = entry.plugin->exportStructure(held.structure);
        if (!core::succeeded(written.status)) {
            if (written.message.empty()) {
                faults.push_back(format + ": refused without a sentence");
            }
            continue;
        }
        const core::ImportResult read = entry.plugin->importStructure(written.text);
        if (!core::succeeded(read.status)) {
            faults.push_back(format + ": written but refused on reading (" + read.message + ")\n" + written.text);
            continue;
        }
        const auto back = documentFromParsed(read.structures, kAtCanvasScale);
        const std::string meant = round_trip_detail::meaningIn(*entry.plugin, held.structure);
        const std::string found = round_trip_detail::meaningIn(*entry.plugin, back->structure);
        if (meant != found) {
            faults.push_back(format + ": read back as " + found + " for " + meant);
        }
    }
    return faults;
}

// Every fault of every road, for a document that wrote its journal at `journal`.
inline std::vector<std::string> roundTripFaults(const core::Document& held, const std::filesystem::path& journal,
                                                const std::filesystem::path& folder)
{
    std::vector<std::string> faults = nativeFileFaults(held, folder);
    for (std::vector<std::string> more : {journalFaults(held, journal, folder), exchangeFormatFaults(held)}) {
        faults.insert(faults.end(), more.begin(), more.end());
    }
    return faults;
}

}  // namespace test_support

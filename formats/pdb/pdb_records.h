#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A PDB file is read as records separated by END lines. Each record's lines are
// scanned before the chemistry library parses it: for the atom limit, for MODEL
// blocks never closed, for where its CONECT lines stand and for what the user must
// be told was left out.
namespace formats_pdb {

struct RecordSummary {
    bool hasConect = false;
    bool conectBeforeFirstEndmdl = false;
    bool conectAfterFirstEndmdl = false;
    // Some CONECT line before the first ENDMDL names a bonded atom; a CONECT line
    // with its own serial alone states that the atom has no bonds.
    bool conectPartnerBeforeFirstEndmdl = false;
    // Some "ATOM  " line; HETATM lines do not count here.
    bool hasAtomLine = false;
    bool hasModelLine = false;
    std::uint64_t models = 0;
    std::uint64_t endmdls = 0;
    // ATOM and HETATM lines.
    std::uint64_t atomLines = 0;
    std::uint64_t atomLinesBeforeFirstEndmdl = 0;
    // Atom lines after the last ENDMDL (all of them when there is none): a model
    // left open at the end of the record.
    std::uint64_t atomLinesAfterLastEndmdl = 0;
};

// How many models a record holds: its MODEL lines, or its ENDMDL lines and a last
// model left open, whichever are more.
std::uint64_t modelCount(const RecordSummary& summary);

// Every CR LF and every lone CR becomes LF.
std::string normaliseLineEndings(std::string_view text);

// Records of LF-ended text; each closing END line belongs to the record it closes,
// and a blank remainder after the last one is no record.
std::vector<std::string> splitRecords(std::string_view text);

RecordSummary summariseRecord(std::string_view record);

}  // namespace formats_pdb

#pragma once

// formats/paste: text pasted as a structure, read by the SMILES and InChI plug-ins'
// own parts and held to an import's limits, so that a paste and a file of the same
// text give the same drawing.

#include "core/document/parsed_structure.h"
#include "core/layout/layout_job.h"
#include "core/model/cancellation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace formats_paste {

// Why pasted text is refused whole, with the figures the refusal names.
struct PasteRefusal {
    enum class Reason {
        TooManyAtoms,         // `count` atoms, over an import's atom limit
        TooManyInchiStrings,  // `count` InChI strings, over an InChI file's limit
        UnreadableInchiLine,  // line `line` of InChI text gives no structure, others do
        MoreThanOneSmiles     // several lines of SMILES text, and one gives a structure
    };
    Reason reason = Reason::TooManyAtoms;
    std::uint64_t count = 0;
    std::uint64_t limit = 0;
    std::uint64_t line = 0;
};

// One structure of a paste on its way to a worker thread. SMILES stays text until
// the worker reads it, since the library's stereo perception while parsing grows
// steeply with the size (minutes for a long peptide). An InChI line comes read, as
// the InChI library is bound to the GUI thread.
using PendingStructure = std::variant<std::string, core::LayoutJob>;

// Pasted text weighed, and read as far as the GUI thread must read it.
struct PastedText {
    std::optional<PasteRefusal> refusal;
    std::vector<PendingStructure> structures;  // none when refused
    // SMILES text of several lines, one pending structure per line. A file of
    // them is refused, and so is the paste once a line gives a structure; text
    // none of whose lines does is prose, passed over. Only the worker can tell,
    // since SMILES are read there.
    bool severalSmilesLines = false;
};

// Text that begins "InChI=" is taken as InChI lines, weighed as an InChI file is;
// it is refused whole when one line gives a structure and another line gives
// none (an InChI the library cannot read, or any text but an InChI and the
// AuxInfo and InChIKey lines that come with one). Any other text is SMILES,
// weighed as a SMILES file is, whether the library can read it or not. Reads
// InChI: GUI thread only. Never throws.
PastedText readPastedText(const std::string& text);

// What a paste brings once the worker has read and laid it out: the structures,
// or the refusal of text that would be read only in part.
struct LaidOutPaste {
    std::optional<PasteRefusal> refusal;
    std::vector<core::ParsedStructure> structures;  // none when refused
};

// The structures laid out in order, SMILES read first, on any thread; text refused
// before reading keeps its refusal, and several SMILES lines are only read. A
// cancel stops the paste between its structures; a layout already under way runs
// to its end. A structure the library cannot read or lay out gives an empty one.
// Never throws.
LaidOutPaste layOutPastedText(PastedText pasted, const core::CancellationFlag& flag);

}  // namespace formats_paste

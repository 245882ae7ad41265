#include "formats/paste/pasted_text.h"

#include "core/inchi/inchi_text.h"
#include "formats/common/import_limits.h"
#include "formats/inchi/inchi_molecule.h"
#include "formats/inchi/inchi_reader.h"
#include "formats/smiles/smiles_atom_count.h"
#include "formats/smiles/smiles_lines.h"
#include "formats/smiles/smiles_molecule.h"

#include <utility>

namespace formats_paste {

namespace {

PasteRefusal tooManyAtoms(std::uint64_t atoms)
{
    return {PasteRefusal::Reason::TooManyAtoms, atoms, formats_common::kMostImportedAtoms};
}

// The InChI library's reading and the layout of thousands of strings take minutes
// and gigabytes, so the lines are weighed before the library reads one. A line
// that gives no structure beside lines that do is refused, as a file refuses it;
// text that gives none at all is passed over.
PastedText readPastedInchi(const std::string& text)
{
    PastedText pasted;
    const formats_inchi::WeighedInchiLines weighed = formats_inchi::weighInchiLines(text);
    switch (weighed.verdict) {
    case formats_inchi::WeighedInchiLines::Verdict::TooManyStrings:
        pasted.refusal = PasteRefusal{PasteRefusal::Reason::TooManyInchiStrings, weighed.strings,
                                      formats_inchi::kMaxInchiStrings};
        return pasted;
    case formats_inchi::WeighedInchiLines::Verdict::TooManyAtoms:
        pasted.refusal = tooManyAtoms(weighed.atoms);
        return pasted;
    case formats_inchi::WeighedInchiLines::Verdict::Within:
        break;
    }
    std::size_t firstUnreadLine = core::firstLineBesideInchis(text);
    for (const auto& [lineNumber, line] : weighed.lines) {
        // Once a line has given a structure and an earlier one none, the refusal
        // and the line it names are settled.
        if (!pasted.structures.empty() && firstUnreadLine != 0 && firstUnreadLine < lineNumber) {
            break;
        }
        if (std::optional<core::LayoutJob> job = formats_inchi::layoutJobFromInchi(line)) {
            pasted.structures.emplace_back(std::move(*job));
        } else if (firstUnreadLine == 0 || lineNumber < firstUnreadLine) {
            firstUnreadLine = lineNumber;
        }
    }
    if (!pasted.structures.empty() && firstUnreadLine != 0) {
        pasted.structures.clear();
        pasted.refusal = PasteRefusal{PasteRefusal::Reason::UnreadableInchiLine, 0, 0, firstUnreadLine};
    }
    return pasted;
}

// The library's parse alone of a few thousand atoms takes minutes and can fill the
// memory, so the atoms of every line are counted from the text first.
PastedText readPastedSmiles(const std::string& text)
{
    PastedText pasted;
    const std::vector<std::string_view> lines = formats_smiles::smilesLines(text);
    std::uint64_t atoms = 0;
    for (const std::string_view line : lines) {
        atoms += formats_smiles::countWrittenAtoms(line);
    }
    if (atoms > formats_common::kMostImportedAtoms) {
        pasted.refusal = tooManyAtoms(atoms);
        return pasted;
    }
    for (const std::string_view line : lines) {
        pasted.structures.emplace_back(std::string(line));
    }
    pasted.severalSmilesLines = lines.size() > 1;
    return pasted;
}

core::LayoutJob readOnWorker(PendingStructure pending)
{
    if (auto* smiles = std::get_if<std::string>(&pending)) {
        return formats_smiles::layoutJobFromSmiles(*smiles).value_or(core::LayoutJob{});
    }
    return std::move(std::get<core::LayoutJob>(pending));
}

// Several SMILES lines are never laid out: one line the library reads is enough
// to refuse them.
LaidOutPaste readSeveralSmilesLines(const std::vector<PendingStructure>& lines, const core::CancellationFlag& flag)
{
    for (const PendingStructure& line : lines) {
        if (core::isCancellationRequested(flag)) {
            break;
        }
        if (formats_smiles::layoutJobFromSmiles(std::get<std::string>(line))) {
            return {PasteRefusal{PasteRefusal::Reason::MoreThanOneSmiles}, {}};
        }
    }
    return {};
}

}  // namespace

PastedText readPastedText(const std::string& text)
{
    return core::startsWithInchiPrefix(text) ? readPastedInchi(text) : readPastedSmiles(text);
}

LaidOutPaste layOutPastedText(PastedText pasted, const core::CancellationFlag& flag)
{
    if (pasted.refusal) {
        return {pasted.refusal, {}};
    }
    if (pasted.severalSmilesLines) {
        return readSeveralSmilesLines(pasted.structures, flag);
    }
    LaidOutPaste laidOut;
    for (PendingStructure& pending : pasted.structures) {
        if (core::isCancellationRequested(flag)) {
            break;
        }
        laidOut.structures.push_back(core::runLayoutJob(readOnWorker(std::move(pending)), flag));
    }
    return laidOut;
}

}  // namespace formats_paste

#include "formats/paste/pasted_text.h"

#include "core/inchi/inchi_text.h"
#include "formats/common/import_limits.h"
#include "formats/inchi/inchi_molecule.h"
#include "formats/inchi/inchi_reader.h"
#include "formats/smiles/smiles_atom_count.h"
#include "formats/smiles/smiles_molecule.h"

#include <utility>

namespace formats_paste {

namespace {

PasteRefusal tooManyAtoms(std::uint64_t atoms)
{
    return {PasteRefusal::Reason::TooManyAtoms, atoms, formats_common::kMostImportedAtoms};
}

// The InChI library's reading and the layout of thousands of strings take minutes
// and gigabytes, so the lines are weighed before the library reads one.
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
    for (const auto& [lineNumber, line] : weighed.lines) {
        if (std::optional<core::LayoutJob> job = formats_inchi::layoutJobFromInchi(line)) {
            pasted.structures.emplace_back(std::move(*job));
        }
    }
    return pasted;
}

// The library's parse alone of a few thousand atoms takes minutes and can fill the
// memory, so the atoms are counted from the text first.
PastedText readPastedSmiles(const std::string& text)
{
    PastedText pasted;
    if (const std::uint64_t atoms = formats_smiles::countWrittenAtoms(text);
        atoms > formats_common::kMostImportedAtoms) {
        pasted.refusal = tooManyAtoms(atoms);
    } else {
        pasted.structures.emplace_back(text);
    }
    return pasted;
}

core::LayoutJob readOnWorker(PendingStructure pending)
{
    if (auto* smiles = std::get_if<std::string>(&pending)) {
        return formats_smiles::layoutJobFromSmiles(*smiles).value_or(core::LayoutJob{});
    }
    return std::move(std::get<core::LayoutJob>(pending));
}

}  // namespace

PastedText readPastedText(const std::string& text)
{
    return core::startsWithInchiPrefix(text) ? readPastedInchi(text) : readPastedSmiles(text);
}

std::vector<core::ParsedStructure> layOutPastedStructures(std::vector<PendingStructure> structures,
                                                          const core::CancellationFlag& flag)
{
    std::vector<core::ParsedStructure> laidOut;
    for (PendingStructure& pending : structures) {
        if (core::isCancellationRequested(flag)) {
            break;
        }
        laidOut.push_back(core::runLayoutJob(readOnWorker(std::move(pending)), flag));
    }
    return laidOut;
}

}  // namespace formats_paste

/*
 * Reads a file or paste of InChI lines into structures, refusing the whole text at the first
 * problem. Encoding and line-end checks come first. Then weighInchiLines counts the strings and
 * estimates the atoms before any string reaches the library. Only after that is each line read,
 * laid out and counted, with the atom total checked both before and after its layout. readInchi
 * runs the work inside guardedImport, and AuxInfo coordinates only add a notice that the layout
 * was dropped.
 */
#include "formats/inchi/inchi_reader.h"

#include "core/inchi/inchi_text.h"
#include "core/layout/layout_job.h"
#include "formats/common/import_limits.h"
#include "formats/common/plugin_results.h"
#include "formats/common/text_shape.h"
#include "formats/inchi/inchi_atom_weight.h"
#include "formats/inchi/inchi_molecule.h"

#include <GraphMol/RWMol.h>

#include <limits>

namespace formats_inchi {

namespace {

// Far more than the InChI of any structure of up to 1000 atoms takes, with every
// layer; a longer line is not handed to the library.
constexpr std::size_t kLongestDrawableInchi = std::size_t{1} << 20;

std::string lineSentence(std::size_t line, std::string_view rest)
{
    return "Line " + std::to_string(line) + " of this file " + std::string(rest) + ", so none of it was imported.";
}

// Shared by the estimate and by both recounts in the loop, so all three refusals read the same.
core::ImportResult tooManyAtoms()
{
    const std::string limit = std::to_string(formats_common::kMostImportedAtoms);
    return formats_common::refusedImport("This file describes more than " + limit +
                                         " atoms. Tessaform draws structures of up to " + limit +
                                         " atoms, so none of it was imported.");
}

core::ImportResult importInchiLines(const std::string& text)
{
    if (formats_common::isUtf16Text(text)) {
        return formats_common::refusedImport(std::string(formats_common::kUtf16Text));
    }
    if (formats_common::endsLinesWithCarriageReturnsOnly(text)) {
        return formats_common::refusedImport(std::string(formats_common::kCarriageReturnLineEnds));
    }
    // The weighing clears its lines when the atom estimate is over the limit, so the verdicts must
    // be checked here before the loop runs.
    const WeighedInchiLines weighed = weighInchiLines(text);
    if (weighed.strings == 0) {
        return formats_common::refusedImport(
            "This file contains no structures, so nothing was imported. An InChI begins with "
            "\"InChI=\", and nothing in this file does.");
    }
    if (weighed.verdict == WeighedInchiLines::Verdict::TooManyStrings) {
        return formats_common::refusedImport(
            "This file holds " + std::to_string(weighed.strings) + " InChI strings. Tessaform places up to " +
            std::to_string(kMaxInchiStrings) + " of them on one canvas, so none of it was imported.");
    }
    if (weighed.verdict == WeighedInchiLines::Verdict::TooManyAtoms) {
        return tooManyAtoms();
    }
    core::ImportResult result;
    std::size_t atomTotal = 0;
    for (const auto& [lineNumber, inchi] : weighed.lines) {
        // The length is checked before the library sees the line; the bound is 2^20 = 1,048,576
        // characters.
        if (inchi.size() > kLongestDrawableInchi) {
            return formats_common::refusedImport(
                lineSentence(lineNumber, "is far longer than the InChI of any structure of up to " +
                                             std::to_string(formats_common::kMostImportedAtoms) +
                                             " atoms, which Tessaform draws"));
        }
        auto job = layoutJobFromInchi(inchi);
        if (!job) {
            return formats_common::refusedImport(lineSentence(lineNumber, "is not an InChI Tessaform can read"));
        }
        // The weighing may count protons that the library gives to atoms of the
        // structure; laying out costs far more than reading, so the atoms read are
        // counted again before the layout runs.
        if (atomTotal + job->molecule->getNumAtoms() > formats_common::kMostImportedAtoms) {
            return tooManyAtoms();
        }
        // The cancellation flag is made for this call alone and is kept nowhere else here.
        auto parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
        if (parsed.atoms.empty()) {
            return formats_common::refusedImport(lineSentence(lineNumber, "contains no atoms"));
        }
        // The total uses the laid-out atoms, which are what the editor will hold, and is checked
        // again after each line.
        atomTotal += parsed.atoms.size();
        if (atomTotal > formats_common::kMostImportedAtoms) {
            return tooManyAtoms();
        }
        result.structures.push_back(std::move(parsed));
    }
    // AuxInfo coordinates belong to another drawing; the structures are laid out anew.
    if (core::hasAuxInfoCoordinates(text)) {
        result.status = core::ResultStatus::OkWithNotices;
        result.droppedFormatting = {core::FormattingFeature::Layout};
    } else {
        result.status = core::ResultStatus::Ok;
    }
    return result;
}

}  // namespace

// Strings are counted before any line is copied, so a text with too many strings is refused
// without building its line list, and its atoms stay 0.
WeighedInchiLines weighInchiLines(const std::string& text)
{
    WeighedInchiLines weighed;
    weighed.strings = core::countInchiLines(text);
    if (weighed.strings > kMaxInchiStrings) {
        weighed.verdict = WeighedInchiLines::Verdict::TooManyStrings;
        return weighed;
    }
    weighed.lines = core::findInchiLines(text);
    for (const auto& [lineNumber, inchi] : weighed.lines) {
        // Absurd counts saturate rather than wrap round to a small sum.
        const std::size_t atoms = atomsBuiltFromInchi(inchi);
        // If the sum so far is max minus 5 and a line adds 10, room is 5, so the sum becomes max,
        // which is still above the limit checked below.
        const std::size_t room = std::numeric_limits<std::size_t>::max() - weighed.atoms;
        weighed.atoms = atoms > room ? std::numeric_limits<std::size_t>::max() : weighed.atoms + atoms;
    }
    if (weighed.atoms > formats_common::kMostImportedAtoms) {
        weighed.verdict = WeighedInchiLines::Verdict::TooManyAtoms;
        // The lines are dropped so that a caller cannot lay out anything from a refused text.
        weighed.lines.clear();
    }
    return weighed;
}

// guardedImport gets the unreadable-file message as its fallback, which is how the header's
// promise never to throw is kept.
core::ImportResult readInchi(const std::string& text)
{
    return formats_common::guardedImport(formats_common::kUnreadableFile, [&] { return importInchiLines(text); });
}

}  // namespace formats_inchi

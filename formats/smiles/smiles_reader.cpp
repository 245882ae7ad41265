/*
 * Reads a SMILES file and yields one laid-out structure or a refusal. UTF-16 text, more than one
 * non-blank line and a written atom count over the import limit are refused before the library
 * parses anything. The line then goes to layoutJobFromSmiles. If that fails,
 * diagnoseRejectedSmiles parses the text again unsanitised to word a refusal naming the offending
 * atom, with the library's message as details. Otherwise the layout job runs and its structure is
 * returned.
 */
#include "formats/smiles/smiles_reader.h"

#include "core/layout/layout_job.h"
#include "core/model/cancellation.h"
#include "formats/common/failure_phrasing.h"
#include "formats/common/import_limits.h"
#include "formats/common/plugin_results.h"
#include "formats/common/text_shape.h"
#include "formats/smiles/smiles_atom_count.h"
#include "formats/smiles/smiles_lines.h"
#include "formats/smiles/smiles_molecule.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

namespace formats_smiles {

namespace {

constexpr std::string_view kMoreThanOneStructure =
    "This file holds more than one structure, one SMILES per line, and Tessaform imports a SMILES file only "
    "when it holds one, so none of it was imported. Copy the lines you want and paste them one at a time "
    "instead.";
constexpr std::string_view kUnreadable = "This SMILES string could not be read, so nothing was imported.";

// Atom indexes count from 0, so index 2 reads "atom 3 (counting from the left)".
std::string atomFromTheLeft(unsigned int atomIndex)
{
    return "atom " + std::to_string(atomIndex + 1) + " (counting from the left)";
}

// "5 bonds", or "bonds adding up to 4.5" when aromatic bonds make the sum fractional.
std::string bondWords(double valence)
{
    // A valence of 4.0 gives "4 bonds". For 4.5, to_chars writes "4.500000" and the resize keeps
    // one decimal, giving "4.5".
    if (valence == std::floor(valence)) {
        return std::to_string(static_cast<long long>(valence)) + " bonds";
    }
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, valence, std::chars_format::fixed, 6);
    std::string decimal(digits, written.ptr);
    decimal.resize(decimal.find('.') + 2);
    return "bonds adding up to " + decimal;
}

std::string valenceSentence(const RDKit::ROMol& molecule, unsigned int atomIndex)
{
    const RDKit::Atom* atom = molecule.getAtomWithIdx(atomIndex);
    // Counts the atom's explicit hydrogens plus each bond's contribution to this atom, so an
    // aromatic bond adds 1.5.
    double valence = atom->getNumExplicitHs();
    for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
        valence += bond->getValenceContrib(atom);
    }
    const std::string symbol = atom->getSymbol();
    return "This SMILES string is written correctly, but it gives " + atomFromTheLeft(atomIndex) + ", " +
           formats_common::withIndefiniteArticle(formats_common::elementNameOf(symbol)) + ", " +
           bondWords(valence) + ", more than " +
           formats_common::describeElementWithCharge({symbol, atom->getFormalCharge()}) +
           " can form, so nothing was imported.";
}

// Reads the text again without sanitising, to name the atom the library rejected.
std::string diagnoseRejectedSmiles(const std::string& smiles, std::string& details)
{
    static const std::string kNotValid = "This file is not a valid SMILES string, so nothing was imported.";
    std::unique_ptr<RDKit::RWMol> molecule;
    try {
        RDKit::SmilesParserParams params = keepingWrittenHydrogens();
        params.sanitize = false;
        molecule.reset(RDKit::SmilesToMol(smiles, params));
    } catch (const std::exception&) {
        return kNotValid;
    }
    // A parser that returns no molecule without throwing also gets the generic sentence.
    if (!molecule) {
        return kNotValid;
    }
    try {
        // Only a valence failure carries an atom index, and it selects the sentence naming that
        // atom. Other sanitising failures are explained through the shared phrasing with the atom
        // list.
        RDKit::MolOps::sanitizeMol(*molecule);
    } catch (const RDKit::AtomValenceException& failure) {
        details = failure.what();
        return valenceSentence(*molecule, failure.getAtomIdx());
    } catch (const std::exception& failure) {
        details = failure.what();
        const auto atoms = formats_common::atomSymbolsAndCharges(*molecule);
        return "This SMILES string is written correctly, but it " +
               formats_common::explainSanitizeFailure(failure, atomFromTheLeft, &atoms) +
               ", so nothing was imported.";
    }
    // When sanitising passes this time, no atom can be named and the generic sentence stands.
    return kNotValid;
}

}  // namespace

core::ImportResult readSmiles(const std::string& text)
{
    return formats_common::guardedImport(kUnreadable, [&]() {
        // UTF-16 text is refused before any line is taken from it.
        if (formats_common::isUtf16Text(text)) {
            return formats_common::refusedImport(std::string(formats_common::kUtf16Text));
        }
        const std::vector<std::string_view> lines = smilesLines(text);
        // Two non-blank lines refuse the whole file. Blank lines around a single SMILES do not
        // count.
        if (lines.size() > 1) {
            return formats_common::refusedImport(std::string(kMoreThanOneStructure));
        }
        // A file of blank lines reads as an empty SMILES, which gives no structure.
        const std::string smiles(lines.empty() ? std::string_view() : lines.front());
        // The library's parse alone of a few thousand atoms takes minutes.
        if (const std::uint64_t atoms = countWrittenAtoms(smiles); atoms > formats_common::kMostImportedAtoms) {
            // The count comes from the text alone and stops at the first blank, so a name after
            // the SMILES adds no atoms.
            return formats_common::refusedImport(formats_common::atomLimitSentence(atoms));
        }
        std::optional<core::LayoutJob> job = layoutJobFromSmiles(smiles);
        if (!job) {
            std::string details;
            // details receives the library's message when the unsanitised molecule fails
            // sanitising.
            std::string sentence = diagnoseRejectedSmiles(smiles, details);
            return formats_common::refusedImport(std::move(sentence), std::move(details));
        }
        core::ParsedStructure parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
        // A layout with no atoms, as from an empty SMILES, is refused as holding no structure.
        if (parsed.atoms.empty()) {
            return formats_common::refusedImport(std::string(formats_common::kNoStructures));
        }
        core::ImportResult result;
        result.status = core::ResultStatus::Ok;
        result.refusalKind = core::RefusalKind::None;
        result.structures.push_back(std::move(parsed));
        return result;
    });
}

}  // namespace formats_smiles

/*
 * Turns an SD or MOL text into one parsed structure per record, or into one refusal for the whole
 * file. readMol first rejects UTF-16 text and text whose lines end in carriage returns only.
 * readAllRecords then strips the data items and opens the library's supplier without sanitising.
 * It weighs every record's stated counts before any record is read. Each record then passes
 * through readRecord, which checks the raw text, lets the library read it, repairs marks,
 * sanitises, checks atoms and positions, and lays the record out. The first refusal ends the
 * import, and the notes are gathered in record order.
 */
#include "formats/mol/mol_reader.h"

#include "core/model/element_table.h"
#include "formats/common/aromatic_input.h"
#include "formats/common/bond_graph_phrasing.h"
#include "formats/common/bond_length.h"
#include "formats/common/counted_phrases.h"
#include "formats/common/failure_phrasing.h"
#include "formats/common/four_bond_nitrogen.h"
#include "formats/common/fresh_layout.h"
#include "formats/common/import_limits.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/parsed_conversion.h"
#include "formats/common/plugin_results.h"
#include "formats/common/text_shape.h"
#include "formats/common/text_values.h"
#include "formats/mol/mol_aromatic_bond_repair.h"
#include "formats/mol/mol_atom_query_entries.h"
#include "formats/mol/mol_either_double_bonds.h"
#include "formats/mol/mol_fields.h"
#include "formats/mol/mol_sd_data_items.h"

#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace formats_mol {

namespace {

// Record number 2 with "contains no atoms" gives "Record 2 of this file contains no atoms, so none
// of it was imported."
std::string recordSentence(int recordNumber, std::string_view predicate)
{
    return "Record " + std::to_string(recordNumber) + " of this file " + std::string(predicate) +
           ", so none of it was imported.";
}

// Atom indexes start at 0 but the user counts from 1, so index 4 gives "atom 5". It is passed as
// the naming callback to the phrasing helpers.
std::string atomByNumber(unsigned int atomIndex)
{
    return "atom " + std::to_string(atomIndex + 1);
}

// Wedges drawn in the file come back as they were; centres the file leaves unwedged
// get wedges picked from the coordinates. The tags are first cut back to the true
// stereocentres: otherwise a record arrives covered in wedges on CH2 and CH3 groups.
void markWedges(RDKit::RWMol& molecule)
{
    // The file's own wedges are reapplied before stereochemistry is assigned, so the assignment
    // works from them.
    RDKit::reapplyMolBlockWedging(molecule);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    // kCleanIt drops stereo tags from atoms that are not stereocentres, and kForce recomputes the
    // stereochemistry even if it was assigned before.
    RDKit::MolOps::assignStereochemistry(molecule, kCleanIt, kForce);
    // This needs a conformer, so readRecord calls markWedges only when the molecule has one.
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
}

std::string overlongQueryPredicate(const OverlongAtomQuery& query)
{
    return "gives atom " + std::to_string(query.atomNumber) + " a query of " +
           formats_common::countedPhrase(query.entries, "entry", "entries") + ", more than the " +
           std::to_string(kMostAtomQueryEntries) + " elements there are to list";
}

// The library sizes a V3000 record's tables from its COUNTS line before it reads a
// single atom, so a crafted count of a billion atoms costs gigabytes. No honest
// record states more atoms, bonds or groups than it has lines.
std::optional<std::string> countBeyondRecord(std::string_view record)
{
    constexpr std::string_view kCountsLine = "M  V30 COUNTS";
    // The line count is the number of newlines plus one, so a text holding three '\n' has 4 lines.
    const auto lineCount = static_cast<unsigned long long>(std::count(record.begin(), record.end(), '\n')) + 1;
    // Every COUNTS line in the record is checked, not only the first. Searching from at + 1 stops
    // the same match from being found again.
    for (std::size_t at = record.find(kCountsLine); at != std::string_view::npos;
         at = record.find(kCountsLine, at + 1)) {
        std::string_view fields = record.substr(at + kCountsLine.size());
        fields = fields.substr(0, fields.find_first_of("\r\n"));
        const std::vector<std::string> numbers = formats_common::splitOnWhitespace(fields);
        for (const std::string& number : numbers) {
            unsigned long long count = 0;
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), count);
            // A number too large for unsigned long long is refused as well. A token that is not a
            // number is ignored, and "12x" reads as 12.
            if (parsed.ec == std::errc::result_out_of_range || (parsed.ec == std::errc() && count > lineCount)) {
                return "The COUNTS line states " + number + " entries, but the record has only " +
                       std::to_string(lineCount) + " lines.";
            }
        }
    }
    return std::nullopt;
}

// The atoms and bonds a record states before its atom block, so that the file can
// be weighed before the library reads it. A count that cannot be read counts 0:
// the library refuses that record anyway.
struct StatedCounts {
    std::uint64_t atoms = 0;
    std::uint64_t bonds = 0;
};

StatedCounts statedCounts(std::string_view record)
{
    // The counts line is the fourth; a V3000 record states its counts on its COUNTS line.
    std::string_view countsLine = record;
    // Three newlines are skipped to reach the fourth line. A record with fewer lines leaves
    // countsLine empty, and both counts become 0.
    for (int line = 0; line < 3; ++line) {
        const std::size_t end = countsLine.find('\n');
        countsLine = end == std::string_view::npos ? std::string_view() : countsLine.substr(end + 1);
    }
    countsLine = countsLine.substr(0, countsLine.find_first_of("\r\n"));
    // Any "V3000" on the counts line marks the record as V3000. Otherwise the V2000 atom count is
    // in columns 0–2 and the bond count in columns 3–5, so "  5  4  0" gives 5 atoms and 4 bonds.
    if (countsLine.find("V3000") == std::string_view::npos) {
        return {fieldCount(countsLine, 0, 3), fieldCount(countsLine, 3, 3)};
    }
    constexpr std::string_view kCountsLine = "M  V30 COUNTS";
    // Only the first COUNTS line is used here. The first two numbers on it are the atom and bond
    // counts, and missing numbers count 0.
    const std::size_t at = record.find(kCountsLine);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view fields = record.substr(at + kCountsLine.size());
    fields = fields.substr(0, fields.find_first_of("\r\n"));
    const std::vector<std::string> numbers = formats_common::splitOnWhitespace(fields);
    return {numbers.size() > 0 ? fieldCount(numbers[0]) : 0, numbers.size() > 1 ? fieldCount(numbers[1]) : 0};
}

// Refuses, before the library reads a record, a file of more atoms than Tessaform
// draws and a record that states more bonds than its atoms can carry.
std::optional<core::ImportResult> refusalBeforeReading(RDKit::SDMolSupplier& supplier, unsigned int recordCount)
{
    // The atoms are summed over every record in a 64-bit total, so the limit applies to the file
    // as a whole.
    std::uint64_t atoms = 0;
    std::vector<StatedCounts> records;
    records.reserve(recordCount);
    for (unsigned int index = 0; index < recordCount; ++index) {
        const std::string text = supplier.getItemText(index);
        // A count beyond the record's lines is refused when that record is read.
        records.push_back(countBeyondRecord(text) ? StatedCounts{} : statedCounts(text));
        atoms += records.back().atoms;
    }
    if (atoms > formats_common::kMostImportedAtoms) {
        return formats_common::refusedImport(formats_common::atomLimitSentence(atoms));
    }
    // This second pass runs only after the total atom check, so the atom limit wins over any bond
    // refusal. The first record that fails is the one named.
    for (unsigned int index = 0; index < recordCount; ++index) {
        if (formats_common::bondCountCrowdsAnAtom(records[index].atoms, records[index].bonds)) {
            return formats_common::refusedImport(
                recordSentence(static_cast<int>(index) + 1, formats_common::overstatedBondCountPredicate()));
        }
    }
    return std::nullopt;
}

bool hasUnusablePosition(const RDKit::ROMol& molecule)
{
    // Only x and y are tested. The caller checks that a conformer exists before calling this.
    for (const RDGeom::Point3D& position : molecule.getConformer().getPositions()) {
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> undrawableSymbol(const RDKit::ROMol& molecule)
{
    // Returns the first atom symbol, in atom order, that the element table does not know.
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (!core::isKnownElementSymbol(atom->getSymbol())) {
            return atom->getSymbol();
        }
    }
    return std::nullopt;
}

// One record's structure, or the refusal that ends the whole import. The notes on
// what the import changed, if any, go to `notes` in the order they arose.
struct RecordOutcome {
    // Each outcome built here holds a structure or a refusal, never both.
    std::optional<core::ParsedStructure> structure;
    std::optional<core::ImportResult> refusal;
    std::vector<std::string> notes;
};

// A refusal carries no notes, so notes gathered before a late refusal are dropped.
RecordOutcome refuseRecord(std::string message, std::string details = {})
{
    return {std::nullopt, formats_common::refusedImport(std::move(message), std::move(details)), {}};
}

RecordOutcome readRecord(RDKit::SDMolSupplier& supplier, unsigned int recordIndex)
{
    const int recordNumber = static_cast<int>(recordIndex) + 1;
    std::unique_ptr<RDKit::RWMol> molecule;
    std::string readFailure;
    try {
        const std::string recordText = supplier.getItemText(recordIndex);
        // The raw text is checked before supplier[] reads it. A runaway count or an overlong query
        // would otherwise be allocated or built by the library first.
        if (auto overstated = countBeyondRecord(recordText)) {
            return refuseRecord(recordSentence(recordNumber, "could not be read"), std::move(*overstated));
        }
        if (const std::optional<OverlongAtomQuery> query = findOverlongAtomQuery(recordText)) {
            return refuseRecord(recordSentence(recordNumber, overlongQueryPredicate(*query)));
        }
        // supplier[] gives a molecule this code owns. It is copied into an RWMol so the later
        // steps can edit it. A null result is refused below like a thrown failure, with empty
        // details.
        std::unique_ptr<RDKit::ROMol> read(supplier[recordIndex]);
        if (read) {
            molecule = std::make_unique<RDKit::RWMol>(*read);
        }
    } catch (const std::exception& failure) {
        readFailure = failure.what();
    }
    if (!molecule) {
        return refuseRecord(recordSentence(recordNumber, "could not be read"), readFailure);
    }

    // A bond graph too dense to draw is refused before anything else changes the molecule.
    if (const std::optional<core::BondGraphFinding> finding = core::findBondGraphExcess(*molecule)) {
        return refuseRecord(
            recordSentence(recordNumber, formats_common::denseBondGraphPredicate(*finding, atomByNumber)));
    }
    // The marks are cleared before sanitising. The count is kept and only turns into a note once
    // every refusal check has passed.
    const unsigned int eitherDoubleBonds = clearEitherDoubleBonds(*molecule);
    std::vector<unsigned int> aromaticOutsideRings;
    try {
        // The bonds are only found here. They are repaired at the end, once the record is sure to
        // be kept.
        aromaticOutsideRings = aromaticBondsOutsideRings(*molecule);
    } catch (const std::exception& failure) {
        return refuseRecord(recordSentence(recordNumber, "could not be read"), failure.what());
    }

    // Taken before the nitrogens get their charges and before sanitising. It is handed to
    // explainSanitizeFailure so the failure can be explained atom by atom.
    const auto atoms = formats_common::atomSymbolsAndCharges(*molecule);
    formats_common::chargeFourBondNitrogens(*molecule);
    // Depth is judged from the coordinates as read. A 3D record gets no wedges here and is laid
    // out afresh further down.
    const bool givenIn3d = formats_common::hasDepth(*molecule);
    // The aromatic bonds as the file wrote them are recorded before sanitising, then restored
    // after the layout and scaling.
    const std::vector<unsigned int> writtenAromatic = formats_common::aromaticBondIndexes(*molecule);
    try {
        formats_common::sanitizeKeepingRingsTheEditorForms(*molecule, formats_common::kSanitizeAllButRadicals);
        if (molecule->getNumConformers() > 0 && !givenIn3d) {
            markWedges(*molecule);
        }
    } catch (const std::exception& failure) {
        return refuseRecord(
            recordSentence(recordNumber, formats_common::explainSanitizeFailure(failure, atomByNumber, &atoms)),
            failure.what());
    }

    // This is checked after sanitising. A molecule with no atoms or no coordinates cannot be
    // drawn.
    if (molecule->getNumAtoms() == 0 || molecule->getNumConformers() == 0) {
        return refuseRecord(recordSentence(recordNumber, "contains no atoms"));
    }
    if (hasUnusablePosition(*molecule)) {
        return refuseRecord(recordSentence(recordNumber, "has an atom with no usable position"));
    }
    if (const auto symbol = undrawableSymbol(*molecule)) {
        return refuseRecord(recordSentence(recordNumber, "uses \"" + *symbol +
                                                             "\", which is not an element Tessaform can draw "
                                                             "(it is an R-group or query atom)"));
    }

    // Notes go in this order: either double bonds, then aromatic repair, then the fresh layout.
    RecordOutcome outcome;
    if (eitherDoubleBonds > 0) {
        outcome.notes.push_back(eitherDoubleBondNote(recordNumber, eitherDoubleBonds));
    }
    if (!aromaticOutsideRings.empty()) {
        outcome.notes.push_back(repairAromaticBondsOutsideRings(*molecule, aromaticOutsideRings, recordNumber));
    }
    if (givenIn3d) {
        try {
            // The 3D coordinates are replaced by a flat layout. Its note is added only if the
            // layout succeeds.
            formats_common::layOutFrom3d(*molecule);
        } catch (const std::exception& failure) {
            return refuseRecord(recordSentence(recordNumber, "could not be read"), failure.what());
        }
        outcome.notes.push_back(
            formats_common::freshLayoutNote("Record " + std::to_string(recordNumber) + " of this file"));
    }
    formats_common::normaliseBondLength(*molecule);
    // The positions are checked again after scaling, since the layout and scaling change the
    // coordinates.
    if (formats_common::firstUnusablePosition(*molecule)) {
        return refuseRecord(recordSentence(recordNumber, "has an atom with no usable position"));
    }
    formats_common::restoreWrittenAromaticRingBonds(*molecule, writtenAromatic);
    outcome.structure = formats_common::toParsedStructure(*molecule);
    return outcome;
}

core::ImportResult readAllRecords(const std::string& text)
{
    // The supplier owns the stream. Sanitising is left to readRecord, hydrogens stay as written,
    // and parsing is strict.
    constexpr bool kTakeOwnership = true;
    constexpr bool kSanitize = false;
    constexpr bool kRemoveHydrogens = false;
    constexpr bool kStrictParsing = true;
    RDKit::SDMolSupplier supplier(new std::istringstream(withoutDataItems(text)), kTakeOwnership, kSanitize,
                                  kRemoveHydrogens, kStrictParsing);
    // length() counts the records in the stripped text, whose record boundaries are the same as in
    // the original.
    const unsigned int recordCount = supplier.length();
    if (recordCount == 0) {
        return formats_common::refusedImport(std::string(formats_common::kNoStructures));
    }
    if (std::optional<core::ImportResult> refusal = refusalBeforeReading(supplier, recordCount)) {
        return std::move(*refusal);
    }

    core::ImportResult result;
    result.structures.reserve(recordCount);
    // The first refused record returns at once, and every structure read before it is discarded.
    for (unsigned int index = 0; index < recordCount; ++index) {
        RecordOutcome outcome = readRecord(supplier, index);
        if (outcome.refusal) {
            return std::move(*outcome.refusal);
        }
        result.structures.push_back(std::move(*outcome.structure));
        // Each note becomes a StructureChanged note, in record order.
        for (std::string& note : outcome.notes) {
            formats_common::addImportNote(result, core::ImportNoteKind::StructureChanged, std::move(note));
        }
    }
    result.status = core::ResultStatus::Ok;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

core::ImportResult readMol(const std::string& text)
{
    // The text encoding and the line endings are checked before the supplier sees the text.
    if (formats_common::isUtf16Text(text)) {
        return formats_common::refusedImport(std::string(formats_common::kUtf16Text));
    }
    if (formats_common::endsLinesWithCarriageReturnsOnly(text)) {
        return formats_common::refusedImport(std::string(formats_common::kCarriageReturnLineEnds));
    }
    // readAllRecords runs inside guardedImport, with kUnreadableFile as the message given to it.
    return formats_common::guardedImport(formats_common::kUnreadableFile, [&]() { return readAllRecords(text); });
}

}  // namespace formats_mol

/*
 * Reads PDB text into structures, one per record that has atom lines. importRecords splits and
 * summarises the records, refuses the whole file when atom lines before each first ENDMDL pass the
 * import limit, then reads each record through readRecord: parse, bond-graph check, sanitising and
 * 2D layout, position and element checks, bond-length scaling. Any failure is thrown as a Refusal
 * with a finished sentence and caught in readPdb, so one bad record refuses the file. Notes are
 * gathered and added once every record has been read.
 */
#include "formats/pdb/pdb_reader.h"

#include "core/model/element_table.h"
#include "formats/common/bond_graph_phrasing.h"
#include "formats/common/bond_length.h"
#include "formats/common/failure_phrasing.h"
#include "formats/common/fresh_layout.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/parsed_conversion.h"
#include "formats/common/import_limits.h"
#include "formats/common/plugin_results.h"
#include "formats/pdb/pdb_records.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MonomerInfo.h>
#include <GraphMol/RWMol.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace formats_pdb {

namespace {

// Ends an import with a finished sentence; caught at the import's own boundary.
struct Refusal : std::runtime_error {
    // what() holds the sentence for the user; details holds the library's raw message where there
    // is one and stays empty otherwise.
    Refusal(const std::string& sentence, std::string details = {})
        : std::runtime_error(sentence), details(std::move(details))
    {}
    std::string details;
};

// Example: record 2 with "contains no atoms" gives "Record 2 of this file contains no atoms, so
// none of it was imported."
std::string recordSentence(std::uint64_t record, const std::string& predicate)
{
    return "Record " + std::to_string(record) + " of this file " + predicate + ", so none of it was imported.";
}

// The element name in a library message such as "Element 'XX' not found", when it
// holds something besides spaces.
std::optional<std::string> rejectedElementName(const std::string& message)
{
    const std::string opening = "Element '";
    const std::size_t start = message.find(opening);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t nameStart = start + opening.size();
    const std::size_t end = message.find("' not found", nameStart);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string name = message.substr(nameStart, end - nameStart);
    // A name of spaces alone, as in "Element '  ' not found", gives nothing, so the record falls
    // back to the plain "could not be read" sentence.
    if (name.find_first_not_of(' ') == std::string::npos) {
        return std::nullopt;
    }
    return name;
}

std::unique_ptr<RDKit::RWMol> parseRecord(const std::string& record, std::uint64_t number, bool proximityBonding)
{
    // Hydrogens are kept and sanitising is left to finishMolecule, so valences are not judged
    // during the parse.
    constexpr bool kSanitize = false;
    constexpr bool kRemoveHydrogens = false;
    constexpr unsigned int kFlavour = 0;
    try {
        std::unique_ptr<RDKit::RWMol> molecule(
            RDKit::PDBBlockToMol(record, kSanitize, kRemoveHydrogens, kFlavour, proximityBonding));
        if (!molecule) {
            throw Refusal(recordSentence(number, "could not be read"));
        }
        return molecule;
    } catch (const Refusal&) {
        throw;
    } catch (const std::exception& failure) {
        if (const auto name = rejectedElementName(failure.what())) {
            throw Refusal(
                recordSentence(number,
                               "uses \"" + *name + "\" as an element, which is not an element Tessaform can draw"),
                failure.what());
        }
        throw Refusal(recordSentence(number, "could not be read"), failure.what());
    }
}

std::vector<int> serialNumbersOf(const RDKit::ROMol& molecule)
{
    std::vector<int> serials;
    serials.reserve(molecule.getNumAtoms());
    for (const RDKit::Atom* atom : molecule.atoms()) {
        // Atoms without PDB residue info get -1, which the atom namer takes as no serial and names
        // by position instead.
        const auto* info = dynamic_cast<const RDKit::AtomPDBResidueInfo*>(atom->getMonomerInfo());
        serials.push_back(info != nullptr ? info->getSerialNumber() : -1);
    }
    return serials;
}

// What one record gives: its structure, whether its bonds came from positions (for the late-CONECT
// note), and notes added to the import in record order.
struct RecordOutcome {
    core::ParsedStructure structure;
    bool bondedFromPositions = false;
    std::vector<std::string> notes;
};

std::string recordSubject(std::uint64_t number)
{
    return "Record " + std::to_string(number) + " of this file";
}

// PDB has no bond orders: CONECT lines give double bonds only by repeating them, and
// only the standard residues get theirs from the library. A ligand otherwise comes
// in saturated, which the user must know. Bonds to hydrogen alone (water) say
// nothing either way.
bool everyBondSingle(const RDKit::ROMol& molecule)
{
    bool heavyBond = false;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getBondType() != RDKit::Bond::SINGLE) {
            return false;
        }
        heavyBond =
            heavyBond || (bond->getBeginAtom()->getAtomicNum() != 1 && bond->getEndAtom()->getAtomicNum() != 1);
    }
    // A record with no bonds, or whose only bonds touch hydrogen, gives false: water's two O-H
    // bonds say nothing, while ethane's C-C bond gives true.
    return heavyBond;
}

// Sanitises a parsed record (radicals left as drawn). A record given in 3D is laid
// out afresh with the stereo of its geometry; a flat one becomes a 2D drawing as it
// stands. Either way wedges are chosen from the drawing. Throws what the library
// throws.
std::unique_ptr<RDKit::RWMol> finishMolecule(std::unique_ptr<RDKit::RWMol> molecule)
{
    formats_common::sanitizeWithOperations(*molecule, formats_common::kSanitizeAllButRadicals);
    if (formats_common::hasDepth(*molecule)) {
        formats_common::layOutFrom3d(*molecule);
    } else if (molecule->getNumConformers() > 0) {
        RDKit::Conformer& conformer = molecule->getConformer();
        for (unsigned int i = 0; i < molecule->getNumAtoms(); ++i) {
            RDGeom::Point3D position = conformer.getAtomPos(i);
            position.z = 0.0;
            conformer.setAtomPos(i, position);
        }
        conformer.set3D(false);
        RDKit::WedgeMolBonds(*molecule, &conformer);
    }
    return molecule;
}

RecordOutcome readRecord(const std::string& record, const RecordSummary& summary, std::uint64_t number)
{
    // The library reads CONECT lines only up to the first ENDMDL. When those it reads
    // name bonded atoms yet give no bond at all, the bonds are worked out from the
    // atom positions instead, so a record is never shown bondless only because its
    // CONECT lines stand late or are missing. CONECT lines that name no bonded atom
    // state that their atoms stand apart, as the writer says of atoms drawn apart.
    bool proximity = !summary.conectBeforeFirstEndmdl;
    std::unique_ptr<RDKit::RWMol> molecule = parseRecord(record, number, proximity);
    // Re-read only when those CONECT lines name partners yet no bond came of them among two or
    // more atoms; a single atom never has a bond to find.
    if (!proximity && summary.conectPartnerBeforeFirstEndmdl && molecule->getNumBonds() == 0 &&
        molecule->getNumAtoms() > 1) {
        proximity = true;
        molecule = parseRecord(record, number, proximity);
    }
    RecordOutcome outcome;
    // No ATOM line and no CONECT at all leaves HETATM atoms bonded by the library from positions;
    // the note is given only when such bonds were found.
    if (!summary.hasAtomLine && !summary.hasConect && molecule->getNumBonds() > 0) {
        outcome.notes.push_back(recordSubject(number) +
                                " gives its HETATM atoms no CONECT records, so the bonds shown were worked out "
                                "from the atom positions.");
    }
    if (everyBondSingle(*molecule)) {
        outcome.notes.push_back(recordSubject(number) +
                                " gives no double or aromatic bonds, so every bond was drawn single.");
    }

    // Taken before finishMolecule, which takes the molecule by move, so a sanitising failure can
    // still be explained from these copies.
    const std::vector<int> serials = serialNumbersOf(*molecule);
    const std::vector<formats_common::AtomSymbolAndCharge> entries =
        formats_common::atomSymbolsAndCharges(*molecule);
    // Example: serial 17 gives "the atom with serial number 17"; index 4 with no serial gives
    // "atom 5".
    const formats_common::AtomNamer nameAtom = [&serials](unsigned int index) {
        if (index < serials.size() && serials[index] >= 0) {
            return "the atom with serial number " + std::to_string(serials[index]);
        }
        return "atom " + std::to_string(index + 1);
    };
    // Checked before sanitising, so an over-dense record gets its own sentence rather than a
    // sanitiser failure.
    if (const std::optional<core::BondGraphFinding> finding = core::findBondGraphExcess(*molecule)) {
        throw Refusal(recordSentence(number, formats_common::denseBondGraphPredicate(*finding, nameAtom)));
    }
    // Depth is tested before finishMolecule re-lays or flattens the molecule, so only records
    // given in 3D get the fresh-layout note.
    if (formats_common::hasDepth(*molecule)) {
        outcome.notes.push_back(formats_common::freshLayoutNote(recordSubject(number)));
    }
    try {
        molecule = finishMolecule(std::move(molecule));
    } catch (const std::exception& failure) {
        throw Refusal(recordSentence(number, formats_common::explainSanitizeFailure(failure, nameAtom, &entries)),
                      failure.what());
    }

    // Catches an empty record and one finishMolecule left without a conformer.
    if (molecule->getNumAtoms() == 0 || molecule->getNumConformers() == 0) {
        throw Refusal(recordSentence(number, "contains no atoms"));
    }
    const RDKit::Conformer& conformer = molecule->getConformer();
    for (unsigned int i = 0; i < molecule->getNumAtoms(); ++i) {
        const RDGeom::Point3D& position = conformer.getAtomPos(i);
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
            throw Refusal(recordSentence(number, "has an atom with no usable position"));
        }
    }
    // A symbol the library accepted but the element table does not know still refuses the record.
    for (const RDKit::Atom* atom : molecule->atoms()) {
        if (!core::isKnownElementSymbol(atom->getSymbol())) {
            throw Refusal(recordSentence(number, "uses \"" + atom->getSymbol() +
                                                     "\", which is not an element Tessaform can draw"));
        }
    }
    // Positions are checked again after scaling, so the structure handed on holds the scaled
    // coordinates that passed.
    formats_common::normaliseBondLength(*molecule);
    if (formats_common::firstUnusablePosition(*molecule)) {
        throw Refusal(recordSentence(number, "has an atom with no usable position"));
    }
    outcome.structure = formats_common::toParsedStructure(*molecule);
    outcome.bondedFromPositions = proximity;
    return outcome;
}

// One ensemble names its model count: 3 models end "the others were left out", 2 end "the other
// was left out". Several ensembles share one sentence without counts; none give empty text.
std::string ensembleNote(std::uint64_t ensembles, std::uint64_t modelsOfOnlyEnsemble)
{
    if (ensembles == 1) {
        return "This file holds " + std::to_string(modelsOfOnlyEnsemble) +
               " models of the same molecule. The first was imported; the " +
               (modelsOfOnlyEnsemble == 2 ? "other was" : "others were") + " left out.";
    }
    if (ensembles > 1) {
        return "This file holds " + std::to_string(ensembles) +
               " structures given as model ensembles. For each one the first model was imported and the rest "
               "were left out.";
    }
    return {};
}

core::ImportResult importRecords(const std::string& text)
{
    const std::vector<std::string> records = splitRecords(normaliseLineEndings(text));
    std::vector<RecordSummary> summaries;
    summaries.reserve(records.size());
    for (const std::string& record : records) {
        summaries.push_back(summariseRecord(record));
    }

    // Weighed over every record before any is parsed, and only on atom lines before each first
    // ENDMDL, which are all that is read, so later models of an ensemble do not count.
    const std::uint64_t atomLines = std::accumulate(
        summaries.begin(), summaries.end(), std::uint64_t{0},
        [](std::uint64_t sum, const RecordSummary& s) { return sum + s.atomLinesBeforeFirstEndmdl; });
    if (atomLines > formats_common::kMostImportedAtoms) {
        return formats_common::refusedImport(
            "This file has " + std::to_string(atomLines) +
            " ATOM and HETATM lines to draw. Tessaform draws structures of up to " +
            std::to_string(formats_common::kMostImportedAtoms) + " atoms, so none of it was imported.");
    }

    core::ImportResult result;
    std::uint64_t number = 0;
    std::uint64_t ensembles = 0;
    std::uint64_t modelsOfLastEnsemble = 0;
    bool lateConectBondedFromPositions = false;
    std::vector<std::string> recordNotes;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const RecordSummary& summary = summaries[r];
        // Records without atom lines are passed over and take no record number, so sentences
        // number only records with atoms, from 1.
        if (summary.atomLines == 0) {
            continue;
        }
        ++number;
        // Two or more MODEL lines with no ENDMDL are refused; one MODEL without ENDMDL is read.
        if (summary.models >= 2 && summary.endmdls == 0) {
            throw Refusal("Record " + std::to_string(number) + " of this file opens " +
                          std::to_string(summary.models) +
                          " MODEL blocks and closes none of them with ENDMDL. Read as written, its models would "
                          "merge into one structure with every atom duplicated, so none of it was imported.");
        }
        // Atom lines after the first ENDMDL mark an ensemble; only the last ensemble's model count
        // is kept, and the note uses it only when there is one ensemble.
        if (summary.atomLines != summary.atomLinesBeforeFirstEndmdl) {
            ++ensembles;
            modelsOfLastEnsemble = modelCount(summary);
        }
        // A Refusal thrown here ends the whole import and drops structures read from earlier
        // records.
        RecordOutcome outcome = readRecord(records[r], summary, number);
        // Records bonded from positions only for want of CONECT lines before the first ENDMDL
        // share one file note rather than one per record.
        lateConectBondedFromPositions =
            lateConectBondedFromPositions || (summary.conectAfterFirstEndmdl && outcome.bondedFromPositions);
        result.structures.push_back(std::move(outcome.structure));
        recordNotes.insert(recordNotes.end(), outcome.notes.begin(), outcome.notes.end());
    }
    if (result.structures.empty()) {
        return formats_common::refusedImport(std::string(formats_common::kNoStructures));
    }

    // The part-left-out note comes first, then the late-CONECT note, then record notes in record
    // order.
    formats_common::addImportNote(result, core::ImportNoteKind::PartLeftOut,
                                  ensembleNote(ensembles, modelsOfLastEnsemble));
    if (lateConectBondedFromPositions) {
        formats_common::addImportNote(
            result, core::ImportNoteKind::StructureChanged,
            "Its CONECT records come after the first ENDMDL, where this format's readers stop looking, so the "
            "bonds shown were worked out from the atom positions instead.");
    }
    for (std::string& note : recordNotes) {
        formats_common::addImportNote(result, core::ImportNoteKind::StructureChanged, std::move(note));
    }
    result.status = core::ResultStatus::Ok;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

core::ImportResult readPdb(const std::string& text)
{
    // A Refusal from any record is turned into a refused import inside the callable, its details
    // kept; other exceptions reach guardedImport, which is given kUnreadableFile.
    return formats_common::guardedImport(formats_common::kUnreadableFile, [&] {
        try {
            return importRecords(text);
        } catch (const Refusal& refusal) {
            return formats_common::refusedImport(refusal.what(), refusal.details);
        }
    });
}

}  // namespace formats_pdb

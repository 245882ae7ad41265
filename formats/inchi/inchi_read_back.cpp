#include "formats/inchi/inchi_read_back.h"

#include "core/inchi/inchi_bridge.h"
#include "core/inchi/isotopic_mass.h"
#include "core/model/structure.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"
#include "formats/inchi/inchi_library_messages.h"

#include <GraphMol/RWMol.h>

namespace formats_inchi {

namespace {

bool hasChargedAtom(const RDKit::ROMol& molecule)
{
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getFormalCharge() != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> unrecordedMassNumberRefusal(const core::Structure& structure)
{
    for (const RDKit::Atom* atom : structure.molecule.atoms()) {
        const unsigned mass = atom->getIsotope();
        if (mass == 0 || core::inchiRecordsMassNumber(atom->getAtomicNum(), mass)) {
            continue;
        }
        const std::string symbol = atom->getSymbol();
        return "This structure cannot be saved as InChI: atom " +
               std::to_string(structure.atomIdAtIndex.at(atom->getIdx())) + " (" + symbol +
               ") has the mass number " + std::to_string(mass) + ", and InChI records only mass numbers within " +
               std::to_string(core::kMostInchiMassShift) + " of the element's average atomic mass (" +
               std::to_string(core::inchiAverageMass(atom->getAtomicNum())) + " for " + symbol +
               "), so it was not saved.";
    }
    return std::nullopt;
}

std::optional<core::ExportResult> unreadableInchiRefusal(const core::Structure& structure,
                                                         const core::InchiOutput& written)
{
    // The library records an unusual valence as drawn. Where the chemistry library
    // refuses that atom, so does every reader, the InChI reader included or, where
    // the library rebuilds the atom's part otherwise (a metal it disconnects), it
    // reads back another molecule; the refusal is in the words every other writer
    // uses for such an atom.
    if (reportsUnusualValence(written.message)) {
        if (auto refusal = formats_common::overvalentAtomRefusal(structure, "InChI")) {
            return formats_common::refusedExport(std::move(*refusal));
        }
    }
    if (!reportsMoreThanOmittedStereo(written.message) && !hasChargedAtom(structure.molecule)) {
        return std::nullopt;
    }
    // Where the reader can refuse: after this the usual tautomer and the hydrogen
    // settings only choose how the same molecule is drawn.
    core::InchiParseResult read = core::parseInchi(written.inchi);
    if (read.molecule) {
        return std::nullopt;
    }
    if (auto refusal = formats_common::overvalentAtomRefusal(structure, "InChI")) {
        return formats_common::refusedExport(std::move(*refusal));
    }
    return formats_common::refusedExport(
        "This structure cannot be saved as InChI: its InChI would not read back as the same structure (the "
        "reason is under Details), so it was not saved.",
        std::move(read.message));
}

}  // namespace formats_inchi

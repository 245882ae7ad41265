#include "formats/smiles/smiles_writer.h"

#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "formats/common/kekule_form.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace formats_smiles {

namespace {

constexpr std::string_view kNotWritable = "This structure could not be written as SMILES, so it was not saved.";

// The writer leaves an atom of the organic subset out of brackets whenever it has
// no hydrogens, yet a reader gives an atom out of brackets the hydrogens its lowest
// valence leaves room for: a carbon set to none would come back a CH2, a sulfur set
// to none an SH. Such atoms are written in brackets, which state the count.
void bracketCountsAReaderWouldChange(RDKit::RWMol& molecule)
{
    molecule.updatePropertyCache(false);
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (!atom->getNoImplicit() || atom->getTotalNumHs() != 0 || atom->getFormalCharge() != 0 ||
            atom->getNumRadicalElectrons() != 0 || !RDKit::SmilesWrite::inOrganicSubset(atom->getAtomicNum())) {
            continue;
        }
        atom->setNoImplicit(false);
        atom->updatePropertyCache(false);
        const unsigned readBack = atom->getTotalNumHs();
        atom->setNoImplicit(true);
        atom->updatePropertyCache(false);
        if (readBack != 0) {
            // The writer brackets every atom that has a symbol of its own.
            atom->setProp(RDKit::common_properties::smilesSymbol, atom->getSymbol());
        }
    }
}

// SMILES writes an aromatic atom in lower case, and its readers know lower case only
// for the elements of the aromatic rings of organic chemistry: "[mo]" or "[ga]" is
// no SMILES at all. A drawing with any other aromatic atom is written in its Kekulé
// form, upper case with every bond stated, from which a reader perceives the same
// aromatic rings the canvas does.
bool holdsAromaticAtomWithoutLowerCaseSymbol(const RDKit::ROMol& molecule)
{
    // B, C, N, O, Si, P, S, As, Se and Te.
    static constexpr std::array<int, 10> kLowerCaseElements = {5, 6, 7, 8, 14, 15, 16, 33, 34, 52};
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getIsAromatic() && std::find(kLowerCaseElements.begin(), kLowerCaseElements.end(),
                                               atom->getAtomicNum()) == kLowerCaseElements.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

core::ExportResult writeSmiles(const core::Structure& structure)
{
    return formats_common::guardedExport(kNotWritable, [&]() {
        core::ExportResult result;
        result.refusalKind = core::RefusalKind::None;
        if (structure.molecule.getNumAtoms() == 0) {
            result.status = core::ResultStatus::Ok;
            return result;
        }
        if (auto refusal = formats_common::overvalentAtomRefusal(structure, "SMILES")) {
            return formats_common::refusedExport(std::move(*refusal));
        }
        if (auto refusal = formats_common::missingKekuleFormRefusal(structure, "SMILES")) {
            return formats_common::refusedExport(std::move(*refusal));
        }
        RDKit::RWMol copy(structure.molecule);
        core::assignStereoFromDrawing(copy, core::kDefaultConformerId);
        bracketCountsAReaderWouldChange(copy);
        constexpr bool kIsomeric = true;
        result.text = RDKit::MolToSmiles(copy, kIsomeric, holdsAromaticAtomWithoutLowerCaseSymbol(copy));
        // SMILES keeps no coordinates: every export drops the drawing's layout.
        result.status = core::ResultStatus::OkWithNotices;
        result.droppedFormatting.push_back(core::FormattingFeature::Layout);
        return result;
    });
}

}  // namespace formats_smiles

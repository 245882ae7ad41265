#include "formats/common/overvalent_atoms.h"

#include "core/model/structure.h"
#include "formats/common/kekule_form.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/read_back_refusal.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <exception>
#include <memory>

namespace formats_common {

std::optional<std::string> overvalentAtomRefusal(const core::Structure& structure, std::string_view formatName)
{
    // The readers' own sanitisation, so that a writer refuses what they refuse; every
    // other failure is the writer's to handle as it always has. A neutral nitrogen
    // with four bonds counts as over its valence: the SMILES reader refuses it, and
    // the other readers would bring it back charged, as another molecule.
    //
    // The check reads the molecule in its Kekulé form, which the files carry (PDB's
    // always, the others wherever it keeps the rings aromatic): there an aromatic
    // atom's exocyclic bonds may take it past its valence, which the library forgives
    // an aromatic atom. And a hydrogen count pinned on an atom spares it the
    // library's check of the valences its element takes at its charge (a carbon with
    // a charge of +2 and four bonds): the MOL writer leaves such a count out for the
    // common elements, so the atom is checked as its reader sees it.
    RDKit::RWMol copy(structure.molecule);
    copy.updatePropertyCache(false);
    try {
        if (const std::unique_ptr<RDKit::RWMol> kekule = kekuleForm(copy)) {
            // Copy-assigned: assigning a molecule by move would leak the atoms it replaces.
            copy = *kekule;
        }
    } catch (const RDKit::AtomKekulizeException&) {
        // An aromatic atom outside any ring, which no writer puts in a Kekulé form:
        // the atoms are checked as held.
    }
    for (RDKit::Atom* atom : copy.atoms()) {
        atom->setNoImplicit(false);
    }
    try {
        sanitizeWithOperations(copy, kSanitizeAllButRadicalsAndKekulize);
    } catch (const RDKit::AtomValenceException& failure) {
        return readBackRefusal(structure, copy, failure, formatName);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace formats_common

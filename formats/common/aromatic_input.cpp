/*
 * Brings aromatic bonds as a file writes them to the form the editor gives the same ring when
 * drawn. aromaticBondIndexes is called on the molecule as read, before sanitising, and
 * restoreWrittenAromaticRingBonds afterwards. The recorded indexes must therefore still name the
 * same bonds at that point.
 */
#include "formats/common/aromatic_input.h"

#include "core/document/parsed_structure.h"
#include "core/document/scratch_structure.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <memory>

namespace formats_common {

std::vector<unsigned int> aromaticBondIndexes(const RDKit::ROMol& molecule)
{
    std::vector<unsigned int> aromatic;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getBondType() == RDKit::Bond::AROMATIC) {
            aromatic.push_back(bond->getIdx());
        }
    }
    return aromatic;
}

void restoreWrittenAromaticRingBonds(RDKit::RWMol& molecule, const std::vector<unsigned int>& written)
{
    if (written.empty()) {
        return;
    }
    const RDKit::RingInfo& rings = *molecule.getRingInfo();
    // Ring membership is needed below, so findSSSR fills the ring info when it is not yet set.
    if (!rings.isInitialized()) {
        RDKit::MolOps::findSSSR(molecule);
    }
    for (const unsigned int index : written) {
        RDKit::Bond* bond = molecule.getBondWithIdx(index);
        // A bond still aromatic needs nothing. A bond with a direction keeps its Kekulé type so
        // its wedge stays, and a bond in no ring is never made aromatic.
        if (bond->getBondType() == RDKit::Bond::AROMATIC || bond->getBondDir() != RDKit::Bond::NONE ||
            rings.numBondRings(index) == 0) {
            continue;
        }
        bond->setBondType(RDKit::Bond::AROMATIC);
        bond->setIsAromatic(true);
        bond->getBeginAtom()->setIsAromatic(true);
        bond->getEndAtom()->setIsAromatic(true);
    }
}

bool editorFormsEveryAromaticRing(const RDKit::ROMol& molecule)
{
    if (molecule.getNumConformers() > 0) {
        return core::editorFormsEveryAromaticRing(core::moleculeToPinnedParsedStructure(molecule));
    }
    // The conversion reads a position for every atom; perception reads none.
    RDKit::RWMol unplaced(molecule);
    // A conformer of this size holds every atom at the origin, which is enough for the conversion
    // to run.
    auto origin = std::make_unique<RDKit::Conformer>(unplaced.getNumAtoms());
    constexpr bool kAssignId = true;
    unplaced.addConformer(origin.release(), kAssignId);
    return core::editorFormsEveryAromaticRing(core::moleculeToPinnedParsedStructure(unplaced));
}

}  // namespace formats_common

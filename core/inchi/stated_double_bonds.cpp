/*
 * Records each double bond's cis/trans together with one neighbour of each end, and later writes
 * those records back onto a molecule whose stereo perception dropped them. statedDoubleBonds reads
 * the molecule as rebuilt. restateDoubleBonds runs afterwards on a molecule with the same bond and
 * atom indexes.
 */
#include "core/inchi/stated_double_bonds.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/RWMol.h>

#include <utility>

namespace core {

namespace {

bool isCisOrTrans(RDKit::Bond::BondStereo stereo)
{
    return stereo == RDKit::Bond::STEREOCIS || stereo == RDKit::Bond::STEREOTRANS;
}

}  // namespace

std::vector<StatedDoubleBond> statedDoubleBonds(const RDKit::ROMol& molecule)
{
    std::vector<StatedDoubleBond> stated;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        // E/Z is turned into cis/trans so that the stored label depends only on the two stored
        // neighbours, not on their ranks.
        const RDKit::Bond::BondStereo stereo = RDKit::Chirality::translateEZLabelToCisTrans(bond->getStereo());
        if (bond->getBondType() != RDKit::Bond::DOUBLE || !isCisOrTrans(stereo) ||
            bond->getStereoAtoms().size() != 2) {
            continue;
        }
        auto first = static_cast<unsigned>(bond->getStereoAtoms()[0]);
        auto second = static_cast<unsigned>(bond->getStereoAtoms()[1]);
        // The stereo atoms may be listed end first. Swapping puts the begin atom's neighbour
        // first: with stereo atoms (7, 3) and the begin atom bonded to 3, the record holds (3, 7).
        if (!molecule.getBondBetweenAtoms(bond->getBeginAtomIdx(), first)) {
            std::swap(first, second);
        }
        stated.push_back({bond->getIdx(), first, second, stereo});
    }
    return stated;
}

void restateDoubleBonds(RDKit::RWMol& molecule, const std::vector<StatedDoubleBond>& stated)
{
    for (const StatedDoubleBond& entry : stated) {
        // A record whose bond index is past the molecule's bonds is skipped.
        if (entry.bond >= molecule.getNumBonds()) {
            continue;
        }
        RDKit::Bond* bond = molecule.getBondWithIdx(entry.bond);
        const bool stillStatable = bond->getBondType() == RDKit::Bond::DOUBLE && !bond->getIsAromatic() &&
                                   molecule.getBondBetweenAtoms(bond->getBeginAtomIdx(), entry.beginNeighbour) &&
                                   molecule.getBondBetweenAtoms(bond->getEndAtomIdx(), entry.endNeighbour);
        // A bond that perception already gave a definite stereo, anything above STEREOANY, keeps
        // it. Only NONE and ANY are overwritten.
        if (!stillStatable || bond->getStereo() > RDKit::Bond::STEREOANY) {
            continue;
        }
        bond->setStereoAtoms(entry.beginNeighbour, entry.endNeighbour);
        bond->setStereo(entry.stereo);
    }
}

}  // namespace core

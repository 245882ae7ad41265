#include "core/perception/cip_labels.h"

#include "core/model/structure.h"
#include "core/perception/cip_digraph_guard.h"
#include "core/perception/shortcuts/local_stereocentres.h"
#include "core/perception/shortcuts/perception_memory.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <boost/dynamic_bitset.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace core {

void prepareStereoFromDrawing(RDKit::RWMol& molecule, int conformerId)
{
    molecule.updatePropertyCache(false);
    constexpr bool kReplaceExistingTags = true;
    RDKit::MolOps::assignChiralTypesFromBondDirs(molecule, conformerId, kReplaceExistingTags);
    // The wedges have done their work; left on a single bond beside a double bond
    // they stop the library from perceiving that bond's stereo, and the labeller
    // then fails on the whole molecule.
    RDKit::MolOps::clearSingleBondDirFlags(molecule);
    RDKit::MolOps::detectBondStereochemistry(molecule, conformerId);
}

namespace {

bool hasTetrahedralTag(const RDKit::Atom& atom)
{
    const auto tag = atom.getChiralTag();
    return tag == RDKit::Atom::CHI_TETRAHEDRAL_CW || tag == RDKit::Atom::CHI_TETRAHEDRAL_CCW;
}

bool hasTetrahedralTag(const RDKit::ROMol& molecule)
{
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (hasTetrahedralTag(*atom)) {
            return true;
        }
    }
    return false;
}

void perceiveStereo(RDKit::RWMol& molecule)
{
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleStereoCentres = true;
    RDKit::MolOps::assignStereochemistry(molecule, kCleanIt, kForce, kFlagPossibleStereoCentres);
}

bool holdsLabel(const RDKit::Atom& atom)
{
    return atom.hasProp(RDKit::common_properties::_CIPCode);
}

// The perception's own R/S codes count as labels, and the labeller settles most
// centres by their constitution alone, in a label that does not depend on the other
// centres. So the tagged atoms are labelled one at a time, those holding a code
// first, until one holds a label; a labeller failure at a later centre then no
// longer hides it. Only a drawing where none does is labelled whole: ring cis/trans
// centres get their r/s only from each other's descriptors.
bool labelsAnyCentre(RDKit::RWMol& perceived)
{
    std::vector<unsigned> centres;
    for (const RDKit::Atom* atom : perceived.atoms()) {
        if (hasTetrahedralTag(*atom)) {
            centres.push_back(atom->getIdx());
        }
    }
    std::stable_partition(centres.begin(), centres.end(),
                          [&](unsigned index) { return holdsLabel(*perceived.getAtomWithIdx(index)); });
    const boost::dynamic_bitset<> noBonds(perceived.getNumBonds());
    boost::dynamic_bitset<> centre(perceived.getNumAtoms());
    for (const unsigned index : centres) {
        centre.reset();
        centre.set(index);
        assignCipLabelsWithinLimit(perceived, centre, noBonds);
        if (holdsLabel(*perceived.getAtomWithIdx(index))) {
            return true;
        }
    }
    assignCipLabelsWithinLimit(perceived);
    for (const RDKit::Atom* atom : perceived.atoms()) {
        if (holdsLabel(*atom)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<bool> possibleTetrahedralCentres(const RDKit::ROMol& molecule)
{
    RDKit::RWMol copy(molecule);
    copy.updatePropertyCache(false);
    perceiveStereo(copy);
    std::vector<bool> possible(copy.getNumAtoms(), false);
    for (const RDKit::Atom* atom : copy.atoms()) {
        possible[atom->getIdx()] = atom->hasProp(RDKit::common_properties::_ChiralityPossible);
    }
    return possible;
}

std::vector<bool> possibleTetrahedralCentresAmong(RDKit::RWMol& copy, const std::vector<unsigned>& atoms,
                                                  bool shortcuts)
{
    std::vector<bool> answers;
    if (shortcuts) {
        copy.updatePropertyCache(false);
        // The perception's own ring search, made once for all the atoms asked about.
        if (!copy.getRingInfo()->isInitialized()) {
            RDKit::MolOps::fastFindRings(copy);
        }
        for (const unsigned atom : atoms) {
            const std::optional<bool> local = localPossibleTetrahedralCentre(copy, atom);
            if (!local) {
                break;
            }
            answers.push_back(*local);
        }
        if (answers.size() == atoms.size()) {
            return answers;
        }
        answers.clear();
    }
    const std::vector<bool> possible = possibleTetrahedralCentres(copy);
    for (const unsigned atom : atoms) {
        answers.push_back(possible.at(atom));
    }
    return answers;
}

void assignStereoFromDrawing(RDKit::RWMol& molecule, int conformerId)
{
    prepareStereoFromDrawing(molecule, conformerId);
    perceiveStereo(molecule);
}

void finishStereoLabels(RDKit::RWMol& prepared)
{
    perceiveStereo(prepared);
    assignCipLabelsWithinLimit(prepared);
}

void labelStereoFromDrawing(RDKit::RWMol& molecule, int conformerId)
{
    prepareStereoFromDrawing(molecule, conformerId);
    finishStereoLabels(molecule);
}

CipLabelsByIndex atomLabelsByIndex(const RDKit::ROMol& labelled)
{
    CipLabelsByIndex labels;
    std::string label;
    for (const RDKit::Atom* atom : labelled.atoms()) {
        if (atom->getPropIfPresent(RDKit::common_properties::_CIPCode, label)) {
            labels.emplace(static_cast<std::int32_t>(atom->getIdx()), label);
        }
    }
    return labels;
}

CipLabels cipLabels(const Structure& structure)
{
    try {
        RDKit::RWMol copy(structure.molecule);
        labelStereoFromDrawing(copy, static_cast<int>(copy.getConformer().getId()));
        CipLabels labels;
        std::string label;
        for (const auto& [id, index] : structure.atomIndexById) {
            if (copy.getAtomWithIdx(index)->getPropIfPresent(RDKit::common_properties::_CIPCode, label)) {
                labels.atomLabels.emplace(id, label);
            }
        }
        for (const auto& [id, index] : structure.bondIndexById) {
            if (copy.getBondWithIdx(index)->getPropIfPresent(RDKit::common_properties::_CIPCode, label)) {
                labels.bondLabels.emplace(id, label);
            }
        }
        return labels;
    } catch (const std::exception&) {
        return {};
    }
}

bool labelsAnyAtom(const Structure& structure)
{
    if (!structure.memory->shortcuts) {
        return !cipLabels(structure).atomLabels.empty();
    }
    try {
        RDKit::RWMol copy(structure.molecule);
        return labelsAnyAtomOnCopy(copy);
    } catch (const std::exception&) {
        return false;
    }
}

bool labelsAnyAtomOnCopy(RDKit::RWMol& copy)
{
    prepareStereoFromDrawing(copy, static_cast<int>(copy.getConformer().getId()));
    // The labeller labels only atoms with a tetrahedral tag, and the perception
    // only takes tags away: without a tagged atom neither has anything to say.
    if (!hasTetrahedralTag(copy)) {
        return false;
    }
    perceiveStereo(copy);
    if (!hasTetrahedralTag(copy)) {
        return false;
    }
    return labelsAnyCentre(copy);
}

}  // namespace core

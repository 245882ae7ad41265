#include "core/perception/shortcuts/stereo_label_inputs.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/QueryOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/StereoGroup.h>

#include "core/perception/shortcuts/local_stereocentres.h"

namespace core {

namespace {

// Atom properties that the perception clears (_CIPCode, _ChiralityPossible and
// the ring stereo marks) or writes on every atom (_CIPRank) before it reads them,
// so earlier values, such as those the layout's own perception leaves, never count.
bool rewrittenByPerception(const std::string& name)
{
    using namespace RDKit::common_properties;
    return name == _CIPCode || name == _ChiralityPossible || name == _CIPRank || name == _ringStereochemCand ||
           name == _ringStereoAtoms;
}

// Raises when a value cannot be read as text.
void appendProperties(const RDKit::RDProps& item, bool isAtom, std::vector<std::string>& out)
{
    std::vector<std::string> entries;
    for (const std::string& name : item.getPropList()) {
        if (name == RDKit::detail::computedPropName || (isAtom && rewrittenByPerception(name))) {
            continue;
        }
        std::string value;
        item.getProp(name, value);
        entries.push_back(name);
        entries.push_back(std::move(value));
    }
    out.push_back(std::to_string(entries.size()));
    out.insert(out.end(), entries.begin(), entries.end());
}

void appendRingLists(const std::vector<std::vector<int>>& rings, std::vector<long long>& out)
{
    out.push_back(static_cast<long long>(rings.size()));
    for (const std::vector<int>& ring : rings) {
        out.push_back(static_cast<long long>(ring.size()));
        out.insert(out.end(), ring.begin(), ring.end());
    }
}

bool hasAromaticity(const RDKit::ROMol& molecule)
{
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getIsAromatic()) {
            return true;
        }
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getIsAromatic() || bond->getBondType() == RDKit::Bond::AROMATIC) {
            return true;
        }
    }
    return false;
}

// The perception and the labeller ask the ring search only whether an atom or bond
// lies in a ring, whether an atom lies in a three-membered ring or is a
// bridgehead, and whether a bond's smallest ring is too small for cis/trans; so
// two searches that answer these alike (the layout's symmetrized smallest rings
// and the perception's own quick search usually do) give the same labels. The
// labeller's Kekulé form of aromatic bonds reads the rings themselves, so with
// aromaticity the ring lists must be the same.
std::vector<long long> ringAnswers(RDKit::RWMol& molecule)
{
    if (!molecule.getRingInfo()->isInitialized()) {
        RDKit::MolOps::fastFindRings(molecule);
    }
    const RDKit::RingInfo& rings = *molecule.getRingInfo();
    std::vector<long long> answers;
    if (hasAromaticity(molecule)) {
        answers.push_back(1);
        appendRingLists(rings.atomRings(), answers);
        appendRingLists(rings.bondRings(), answers);
        return answers;
    }
    answers.push_back(0);
    for (const RDKit::Atom* atom : molecule.atoms()) {
        const unsigned index = atom->getIdx();
        answers.push_back(rings.numAtomRings(index) != 0);
        answers.push_back(rings.isAtomInRingOfSize(index, 3));
        answers.push_back(RDKit::queryIsAtomBridgehead(atom));
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        const unsigned index = bond->getIdx();
        const bool inRing = rings.numBondRings(index) != 0;
        answers.push_back(inRing);
        answers.push_back(inRing &&
                          rings.minBondRingSize(index) < RDKit::Chirality::minRingSizeForDoubleBondStereo);
    }
    return answers;
}

}  // namespace

std::optional<StereoLabelInputs> StereoLabelInputs::capture(RDKit::RWMol& prepared)
{
    // The reads below are those of the library's pinned series; another series may
    // read more, so it gets no shortcut.
    if (!knownLegacyStereoReads()) {
        return std::nullopt;
    }
    try {
        StereoLabelInputs inputs;
        for (const RDKit::Atom* atom : prepared.atoms()) {
            if (atom->hasQuery()) {
                return std::nullopt;
            }
            inputs.atoms.insert(inputs.atoms.end(),
                                {atom->getAtomicNum(), atom->getIsotope(), atom->getFormalCharge(),
                                 atom->getNumExplicitHs(), atom->getNoImplicit(), atom->getNumRadicalElectrons(),
                                 atom->getIsAromatic(), atom->getChiralTag(), atom->getHybridization(),
                                 atom->getExplicitValence(), atom->getImplicitValence(), atom->getDegree()});
            // The order of an atom's bonds decides the sense of its chiral tag.
            for (const RDKit::Bond* bond : prepared.atomBonds(atom)) {
                inputs.atoms.push_back(bond->getIdx());
            }
            appendProperties(*atom, true, inputs.properties);
        }
        for (const RDKit::Bond* bond : prepared.bonds()) {
            if (bond->hasQuery()) {
                return std::nullopt;
            }
            inputs.bonds.insert(inputs.bonds.end(),
                                {bond->getBeginAtomIdx(), bond->getEndAtomIdx(), bond->getBondType(),
                                 bond->getIsAromatic(), bond->getIsConjugated(), bond->getBondDir(),
                                 bond->getStereo(), static_cast<long long>(bond->getStereoAtoms().size())});
            inputs.bonds.insert(inputs.bonds.end(), bond->getStereoAtoms().begin(), bond->getStereoAtoms().end());
            appendProperties(*bond, false, inputs.properties);
        }
        for (const RDKit::StereoGroup& group : prepared.getStereoGroups()) {
            inputs.stereoGroups.push_back(static_cast<long long>(group.getGroupType()));
            inputs.stereoGroups.push_back(static_cast<long long>(group.getAtoms().size()));
            for (const RDKit::Atom* atom : group.getAtoms()) {
                inputs.stereoGroups.push_back(atom->getIdx());
            }
        }
        inputs.rings = ringAnswers(prepared);
        return inputs;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace core

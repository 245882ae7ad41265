#include "core/perception/shortcuts/fused_ring_aromaticity.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/RingInfo.h>
#include <GraphMol/Rings.h>

#include "core/model/chemistry_versions.h"
#include "core/perception/shortcuts/electron_donor_type.h"

namespace core {
namespace {

using RDKit::INT_INT_VECT_MAP;
using RDKit::INT_VECT;
using RDKit::VECT_INT_VECT;

// The library's limits: rings larger than this take part only on their own, and
// no more rings than this are combined.
constexpr unsigned kMostFusedRingSize = 24;
constexpr std::size_t kMostFusedRings = 6;
// In a fused system of more rings than this the library combines at most two: it
// gives up there, as larger combinations of so many rings would take it too long.
constexpr std::size_t kMostRingsCombinedInFull = 300;
constexpr std::size_t kMostFusedRingsOfLargeSystems = 2;
// Rings that share more bonds than this (a bridged system, porphine's pyrroles and
// its inner macrocycle) are not fused for the library.
constexpr unsigned kMostSharedBonds = 1;

// The pi electrons an atom gives a ring, and whether it may be aromatic at all
// (the library's `edon` and `acands`). Only dummy atoms, outside the mirrored
// domain, give a range.
struct Donation {
    int electrons = 0;
    bool candidate = false;
};

// Not in the library: the molecules the mirror was checked against.
bool withinMirroredDomain(const RDKit::ROMol& molecule)
{
    if (!molecule.getRingInfo()->isInitialized()) {
        return false;
    }
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getAtomicNum() < 1 || atom->getAtomicNum() > 18 || atom->getNumRadicalElectrons() != 0) {
            return false;
        }
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        switch (bond->getBondType()) {
        case RDKit::Bond::SINGLE:
        case RDKit::Bond::DOUBLE:
        case RDKit::Bond::TRIPLE:
        case RDKit::Bond::AROMATIC:
            break;
        default:
            return false;
        }
    }
    return true;
}

// The atom at the other end of the atom's first double or triple bond that lies in
// a ring (`inRing`) or outside every ring; null where there is none.
const RDKit::Atom* multipleBondPartner(const RDKit::ROMol& molecule, const RDKit::Atom& atom, bool inRing)
{
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if ((molecule.getRingInfo()->numBondRings(bond->getIdx()) != 0) == inRing &&
            bond->getValenceContrib(&atom) >= 2.0) {
            return bond->getOtherAtom(&atom);
        }
    }
    return nullptr;
}

// incidentNonCyclicMultipleBond, incidentCyclicMultipleBond and
// incidentMultipleBond, as getAtomDonorTypeArom reads them.
DonorBonds donorBondsOf(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    constexpr bool kInRing = true;
    // Zero-order bonds are outside the mirrored domain, so none is subtracted
    // from the atom's degree.
    return {multipleBondPartner(molecule, atom, !kInRing), multipleBondPartner(molecule, atom, kInRing) != nullptr,
            atom.getExplicitValence() != static_cast<int>(atom.getDegree() + atom.getNumExplicitHs())};
}

// The library's donor type of the atom, as the electrons it gives and whether
// that type may be aromatic at all.
Donation donationOf(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    const ElectronDonorType type =
        getAtomDonorTypeArom(atom, RDKit::MolOps::countAtomElec(&atom), donorBondsOf(molecule, atom));
    return {electronsOf(type), type != ElectronDonorType::NoDonor};
}

// isAtomCandForArom: beyond the donor type, the atom's default valence, and no
// more than one double or triple bond.
bool isAtomCandForArom(const RDKit::Atom& atom)
{
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    const int defaultValence = table->getDefaultValence(atom.getAtomicNum());
    if (defaultValence > 0 && static_cast<int>(atom.getTotalValence()) >
                                  table->getDefaultValence(atom.getAtomicNum() - atom.getFormalCharge())) {
        return false;
    }
    if (atom.getExplicitValence() - static_cast<int>(atom.getDegree()) <= 1) {
        return true;
    }
    int multipleBonds = 0;
    for (const RDKit::Bond* bond : atom.getOwningMol().atomBonds(&atom)) {
        const RDKit::Bond::BondType type = bond->getBondType();
        multipleBonds += type == RDKit::Bond::DOUBLE || type == RDKit::Bond::TRIPLE ? 1 : 0;
    }
    return multipleBonds <= 1;
}

using RingCombination = std::vector<int>;  // ring numbers, ascending

// Not in the library, which tries every combination of rings and keeps the fused
// ones (RingUtils::checkFused): every connected combination of one ring more than
// the given ones, each once.
std::set<RingCombination> connectedCombinations(const std::set<RingCombination>& smaller,
                                                const INT_INT_VECT_MAP& neighbours)
{
    std::set<RingCombination> grown;
    for (const RingCombination& combination : smaller) {
        for (const int ring : combination) {
            for (const int neighbour : neighbours.at(ring)) {
                if (std::binary_search(combination.begin(), combination.end(), neighbour)) {
                    continue;
                }
                RingCombination larger = combination;
                larger.insert(std::upper_bound(larger.begin(), larger.end(), neighbour), neighbour);
                grown.insert(std::move(larger));
            }
        }
    }
    return grown;
}

// What the library works out once per call and every fused system reads: its
// `cRings`, `brings`, `neighMap` and `edon`.
struct CandidateRings {
    VECT_INT_VECT atoms;
    VECT_INT_VECT bonds;
    // The library finds a bond by index by walking its bond list.
    std::vector<RDKit::Bond*> bondsByIndex;
    INT_INT_VECT_MAP neighbours;
    std::vector<Donation> donations;
};

// applyHuckel: Hückel's rule over the atoms that one or two of the combination's
// rings hold; an atom inside three (the centre of acepentalene) gives the periphery
// nothing.
bool applyHuckel(const CandidateRings& rings, const RingCombination& combination)
{
    std::map<int, int> ringsHolding;
    for (const int ring : combination) {
        for (const int atom : rings.atoms[ring]) {
            ++ringsHolding[atom];
        }
    }
    int electrons = 0;
    for (const auto& [atom, holding] : ringsHolding) {
        if (holding <= 2) {
            electrons += rings.donations[atom].electrons;
        }
    }
    return electrons >= 6 ? (electrons - 2) % 4 == 0 : electrons == 2;
}

// markAtomsBondsArom: marks the combination's atoms and only its outer bonds: a
// bond two of its rings share is left as it is.
void markAtomsBondsArom(RDKit::RWMol& molecule, const CandidateRings& rings, const RingCombination& combination,
                        std::set<int>& doneBonds)
{
    std::map<int, int> bondUses;
    for (const int ring : combination) {
        for (const int atom : rings.atoms[ring]) {
            molecule.getAtomWithIdx(atom)->setIsAromatic(true);
        }
        for (const int bond : rings.bonds[ring]) {
            ++bondUses[bond];
        }
    }
    for (const auto& [index, uses] : bondUses) {
        if (uses != 1) {
            continue;
        }
        RDKit::Bond* bond = rings.bondsByIndex[index];
        bond->setIsAromatic(true);
        if (bond->getBondType() == RDKit::Bond::SINGLE || bond->getBondType() == RDKit::Bond::DOUBLE) {
            bond->setBondType(RDKit::Bond::AROMATIC);
        }
        doneBonds.insert(index);
    }
}

// applyHuckelToFused: marks what the library marks for one fused system; returns
// how many of its rings were found aromatic. Sizes are tried until every bond of
// the system is marked.
int applyHuckelToFused(RDKit::RWMol& molecule, const CandidateRings& rings, const INT_VECT& system)
{
    std::set<int> systemBonds;
    std::set<RingCombination> combinations;
    for (const int ring : system) {
        systemBonds.insert(rings.bonds[ring].begin(), rings.bonds[ring].end());
        combinations.insert({ring});
    }
    std::set<int> doneBonds;
    std::set<int> aromaticRings;
    const std::size_t largest = std::min(
        system.size(), system.size() > kMostRingsCombinedInFull ? kMostFusedRingsOfLargeSystems : kMostFusedRings);
    // A combination whose rings are all aromatic already, with every bond marked,
    // can mark nothing new. Every connected combination that holds some other ring
    // grows from a smaller one that holds it, so only those are grown: in a large
    // sheet, the few around an edited atom instead of every one.
    const auto marksNothingNew = [&](const RingCombination& combination) {
        return std::all_of(combination.begin(), combination.end(), [&](int ring) {
            return aromaticRings.contains(ring) && std::all_of(rings.bonds[ring].begin(), rings.bonds[ring].end(),
                                                               [&](int bond) { return doneBonds.contains(bond); });
        });
    };
    for (std::size_t size = 1; size <= largest && doneBonds.size() < systemBonds.size(); ++size) {
        if (size > 1) {
            std::erase_if(combinations, marksNothingNew);
            combinations = connectedCombinations(combinations, rings.neighbours);
            std::erase_if(combinations, marksNothingNew);
        }
        for (const RingCombination& combination : combinations) {
            if (applyHuckel(rings, combination)) {
                markAtomsBondsArom(molecule, rings, combination, doneBonds);
                aromaticRings.insert(combination.begin(), combination.end());
            }
        }
    }
    return static_cast<int>(aromaticRings.size());
}

// RingUtils::makeRingNeighborMap with the limits the aromaticity perception gives
// it: the rings each ring is fused with, those of at most kMostFusedRingSize bonds
// that share at least one bond and no more than kMostSharedBonds, each list in
// ascending order. The library's own intersects every pair of rings, a cost that
// grows as the square of the rings: seconds per call in a sheet of 10,000 rings,
// at every perception. This finds the pairs through the rings of each bond.
INT_INT_VECT_MAP makeRingNeighborMap(const VECT_INT_VECT& bondRings, unsigned bondCount)
{
    std::vector<std::vector<int>> ringsOfBond(bondCount);
    INT_INT_VECT_MAP neighbours;
    for (std::size_t ring = 0; ring < bondRings.size(); ++ring) {
        neighbours[static_cast<int>(ring)];
        if (bondRings[ring].size() <= kMostFusedRingSize) {
            for (const int bond : bondRings[ring]) {
                ringsOfBond[bond].push_back(static_cast<int>(ring));
            }
        }
    }
    std::map<std::pair<int, int>, unsigned> sharedBonds;
    for (const std::vector<int>& rings : ringsOfBond) {
        for (std::size_t i = 0; i < rings.size(); ++i) {
            for (std::size_t j = i + 1; j < rings.size(); ++j) {
                ++sharedBonds[std::minmax(rings[i], rings[j])];
            }
        }
    }
    for (const auto& [pair, shared] : sharedBonds) {
        if (shared <= kMostSharedBonds) {
            neighbours[pair.first].push_back(pair.second);
            neighbours[pair.second].push_back(pair.first);
        }
    }
    return neighbours;
}

// The candidate rings of the library's aromaticityHelper: rings whose atoms are all
// candidates.
CandidateRings candidateRingsOf(RDKit::ROMol& molecule)
{
    CandidateRings rings;
    rings.donations.resize(molecule.getNumAtoms());
    boost::dynamic_bitset<> seen(molecule.getNumAtoms());
    for (const INT_VECT& ring : molecule.getRingInfo()->atomRings()) {
        bool allCandidates = true;
        for (const int index : ring) {
            if (!seen.test(index)) {
                seen.set(index);
                const RDKit::Atom& atom = *molecule.getAtomWithIdx(index);
                rings.donations[index] = donationOf(molecule, atom);
                rings.donations[index].candidate = rings.donations[index].candidate && isAtomCandForArom(atom);
            }
            allCandidates = allCandidates && rings.donations[index].candidate;
        }
        if (allCandidates) {
            rings.atoms.push_back(ring);
        }
    }
    RingUtils::convertToBonds(rings.atoms, rings.bonds, molecule);
    rings.neighbours = makeRingNeighborMap(rings.bonds, molecule.getNumBonds());
    for (RDKit::Bond* bond : molecule.bonds()) {
        rings.bondsByIndex.push_back(bond);
    }
    return rings;
}

}  // namespace

bool setAromaticityAsLibrary(RDKit::RWMol& molecule)
{
    if (!linkedLibraryIsOfPinnedSeries() || !withinMirroredDomain(molecule)) {
        return false;
    }
    const CandidateRings rings = candidateRingsOf(molecule);
    int aromaticRings = 0;
    boost::dynamic_bitset<> ringsDone(rings.atoms.size());
    for (std::size_t first = 0; first < rings.atoms.size(); ++first) {
        if (!ringsDone.test(first)) {
            INT_VECT system;
            RingUtils::pickFusedRings(static_cast<int>(first), rings.neighbours, system, ringsDone);
            aromaticRings += applyHuckelToFused(molecule, rings, system);
        }
    }
    molecule.setProp(RDKit::common_properties::numArom, aromaticRings, true);
    return true;
}

void setAromaticityMirrored(RDKit::RWMol& molecule)
{
    if (!setAromaticityAsLibrary(molecule)) {
        RDKit::MolOps::setAromaticity(molecule);
    }
}

}  // namespace core

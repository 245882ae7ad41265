/*
 * Reads from an atom's bonds, hydrogens, charge and valence list whether the library's Kekulé
 * assignment gives it a double bond, and limits that reading to the atoms where it holds.
 * lacksKekuleForm uses the reading to prove that a ring system has no Kekulé form: it joins the
 * atoms needing a double bond over the system's aromatic bonds and asks a general matching for a
 * perfect pairing. The hydrogen search's model reads doubleBondNeed and isPaired too.
 */
#include "core/perception/kekule_pairing.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <GraphMol/PeriodicTable.h>

#include "core/model/chemistry_versions.h"
#include "core/perception/general_matching.h"

namespace core {

DoubleBondNeed doubleBondNeed(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    int bondOrders = 0;
    int ignoredBonds = 0;
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        const RDKit::Bond::BondType type = bond->getBondType();
        // Each aromatic bond counts one whatever its current order, so the answer does not depend
        // on an earlier Kekulé form. Other bonds add their rounded valence contribution, and those
        // adding nothing are counted so that the degree below can leave them out.
        if (bond->getIsAromatic() &&
            (type == RDKit::Bond::SINGLE || type == RDKit::Bond::DOUBLE || type == RDKit::Bond::AROMATIC)) {
            ++bondOrders;
        } else {
            const auto contribution = static_cast<int>(std::lround(bond->getValenceContrib(&atom)));
            bondOrders += contribution;
            ignoredBonds += contribution == 0 ? 1 : 0;
        }
    }
    bondOrders += static_cast<int>(atom.getTotalNumHs());
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    const int element = atom.getAtomicNum();
    int charge = atom.getFormalCharge();
    // The sign is flipped so that a positive charge lowers the valence of these atoms: a carbon
    // with charge +1 gets 4 - 1 = 3.
    if (RDKit::isEarlyAtom(element) || (element == 6 && charge > 0)) {
        charge = -charge;
    }
    int valence = table->getDefaultValence(element) + charge;
    const int totalValence = static_cast<int>(atom.getTotalValence());
    const std::vector<int>& valences = table->getValenceList(element);
    // While the atom's total valence exceeds the current state, the next listed valence is taken.
    // The walk stops at the end of the list or at a non-positive entry.
    for (std::size_t next = 1; totalValence > valence && next < valences.size() && valences[next] > 0; ++next) {
        valence = valences[next] + charge;
    }
    const auto radicals = static_cast<int>(atom.getNumRadicalElectrons());
    // When neighbours, implicit hydrogens and radicals already fill the valence, there is no room
    // for a double bond. As an example, an aromatic carbon with two aromatic bonds and one
    // hydrogen has bondOrders 3 against valence 4, so 4 == 3 + 1 gives Needed.
    const int degree = static_cast<int>(atom.getDegree()) + atom.getImplicitValence() - ignoredBonds;
    if (degree + radicals >= valence) {
        return DoubleBondNeed::None;
    }
    if (valence == bondOrders + 1 + radicals) {
        return DoubleBondNeed::Needed;
    }
    // With two bonds missing and no implicit hydrogens allowed, the room may go to a double bond
    // or be left open.
    if (radicals == 0 && atom.getNoImplicit() && valence == bondOrders + 2) {
        return DoubleBondNeed::Optional;
    }
    return DoubleBondNeed::None;
}

bool isPaired(const RDKit::Atom& atom)
{
    const int element = atom.getAtomicNum();
    if (atom.getNumRadicalElectrons() != 0) {
        return false;
    }
    switch (element) {
    case 6:
        return std::abs(atom.getFormalCharge()) <= 1;
    case 7:
    case 8:
        return atom.getFormalCharge() == 0;
    case 16:
        return atom.getFormalCharge() == 0 && atom.getDegree() <= 2;
    default:
        return false;
    }
}

bool lacksKekuleForm(RDKit::RWMol& molecule, const SystemSelection& selection)
{
    // Which atoms need a double bond is the pinned series' rule; another series
    // is asked.
    if (!linkedLibraryIsOfPinnedSeries()) {
        return false;
    }
    constexpr std::size_t kNoVertex = static_cast<std::size_t>(-1);
    std::vector<std::size_t> vertexOfAtom(molecule.getNumAtoms(), kNoVertex);
    std::size_t vertexCount = 0;
    for (auto index = selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
         index = selection.atoms.find_next(index)) {
        molecule.getAtomWithIdx(static_cast<unsigned>(index))->calcImplicitValence(false);
    }
    // Only atoms needing a double bond become vertices. Any atom the reading does not vouch for
    // returns false, so that the library is asked.
    for (auto index = selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
         index = selection.atoms.find_next(index)) {
        const RDKit::Atom& atom = *molecule.getAtomWithIdx(static_cast<unsigned>(index));
        if (atom.hasQuery()) {
            return false;
        }
        if (!atom.getIsAromatic()) {
            continue;
        }
        // An aromatic N-oxide drawn with its double bond takes a valence of five in
        // the library's assignment. An aromatic atom of four bonds may be shared by
        // two fused systems that the library kekulizes one after the other.
        if (!isPaired(atom) || atom.getDegree() > 3 || (atom.getAtomicNum() == 7 && atom.getTotalValence() > 3)) {
            return false;
        }
        const DoubleBondNeed need = doubleBondNeed(molecule, atom);
        if (need == DoubleBondNeed::Optional) {
            return false;
        }
        if (need == DoubleBondNeed::Needed) {
            vertexOfAtom[index] = vertexCount++;
        }
    }
    GeneralMatching pairing(vertexCount);
    bool aromaticBond = false;
    // Edges join two needing atoms over an aromatic bond of the system. A query bond anywhere in
    // the system refuses the answer.
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (!selection.bonds.test(bond->getIdx())) {
            continue;
        }
        if (bond->hasQuery()) {
            return false;
        }
        aromaticBond |= bond->getIsAromatic();
        const std::size_t a = vertexOfAtom[bond->getBeginAtomIdx()];
        const std::size_t b = vertexOfAtom[bond->getEndAtomIdx()];
        if (bond->getIsAromatic() && a != kNoVertex && b != kNoVertex) {
            pairing.addEdge(a, b);
        }
    }
    // Without an aromatic bond the library leaves the system as it is.
    return aromaticBond && !pairing.hasPerfectMatching();
}

}  // namespace core

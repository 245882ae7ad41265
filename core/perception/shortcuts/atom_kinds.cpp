#include "core/perception/shortcuts/atom_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "core/model/number_sequence_hash.h"

namespace core {
namespace {

using Key = std::vector<std::int64_t>;
using KeyView = std::span<const std::int64_t>;

using BondFields = std::array<std::int64_t, 3>;

// Bond types that count the same at both ends. A dative bond counts at its end
// alone, and types the program never draws are taken as maybe one-sided.
bool countsAtBothEnds(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::SINGLE:
    case RDKit::Bond::DOUBLE:
    case RDKit::Bond::TRIPLE:
    case RDKit::Bond::AROMATIC:
        return true;
    default:
        return false;
    }
}

// The atom's own state and its bonds, each as its type, its aromatic flag and,
// where that counts, whether the atom is the bond's end. The bonds go in sorted:
// the valence sums them, and their contributions (halves and wholes) add up
// exactly in any order. The atom's degree is the number of its bonds. Written
// number by number: this runs for every atom of a drawing several times per edit.
void appendKey(Key& key, std::vector<BondFields>& bonds, const RDKit::ROMol& molecule, const RDKit::Atom& atom,
               bool hydrogenSettingsDropped)
{
    bonds.clear();
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        const bool atEnd = !countsAtBothEnds(bond->getBondType()) && bond->getEndAtomIdx() == atom.getIdx();
        bonds.push_back({bond->getBondType(), bond->getIsAromatic() ? 1 : 0, atEnd ? 1 : 0});
    }
    std::sort(bonds.begin(), bonds.end());
    key.push_back(atom.getAtomicNum());
    key.push_back(atom.getFormalCharge());
    key.push_back(hydrogenSettingsDropped ? 0 : static_cast<std::int64_t>(atom.getNumExplicitHs()));
    key.push_back(hydrogenSettingsDropped ? 0 : static_cast<std::int64_t>(atom.getNoImplicit()));
    key.push_back(atom.getNumRadicalElectrons());
    key.push_back(atom.getIsAromatic() ? 1 : 0);
    key.push_back(static_cast<std::int64_t>(bonds.size()));
    for (const BondFields& fields : bonds) {
        for (const std::int64_t field : fields) {
            key.push_back(field);
        }
    }
}

}  // namespace

AtomKinds atomKinds(const RDKit::ROMol& molecule, const std::vector<bool>& hydrogenSettingsDropped)
{
    const unsigned atomCount = molecule.getNumAtoms();
    AtomKinds kinds;
    kinds.kindOfAtom.reserve(atomCount);
    // Only each kind's key is kept, in a buffer of its own that stays put however
    // many kinds follow; an atom's key is built in reused room and looked up.
    std::vector<Key> keyOfKind;
    std::unordered_map<KeyView, std::size_t, NumberSequenceHash, NumberSequenceEqual> kindOfKey;
    Key key;
    std::vector<BondFields> bonds;
    for (unsigned index = 0; index < atomCount; ++index) {
        const bool dropped = index < hydrogenSettingsDropped.size() && hydrogenSettingsDropped[index];
        key.clear();
        appendKey(key, bonds, molecule, *molecule.getAtomWithIdx(index), dropped);
        auto kind = kindOfKey.find(KeyView(key));
        if (kind == kindOfKey.end()) {
            keyOfKind.push_back(key);
            kind = kindOfKey.emplace(KeyView(keyOfKind.back()), kinds.firstAtomOfKind.size()).first;
            kinds.firstAtomOfKind.push_back(index);
        }
        kinds.kindOfAtom.push_back(kind->second);
    }
    return kinds;
}

std::unique_ptr<RDKit::RWMol> atomWithNeighbours(const RDKit::ROMol& molecule, unsigned index)
{
    auto small = std::make_unique<RDKit::RWMol>();
    const RDKit::Atom* atom = molecule.getAtomWithIdx(index);
    constexpr bool kUpdateLabel = false;
    constexpr bool kTakeOwnership = true;
    small->addAtom(atom->copy(), kUpdateLabel, kTakeOwnership);
    for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
        const unsigned neighbour = small->addAtom(bond->getOtherAtom(atom)->copy(), kUpdateLabel, kTakeOwnership);
        RDKit::Bond* copy = bond->copy();
        // The atom keeps its place as the bond's begin or end.
        const bool atomBegins = bond->getBeginAtomIdx() == index;
        copy->setBeginAtomIdx(atomBegins ? 0 : neighbour);
        copy->setEndAtomIdx(atomBegins ? neighbour : 0);
        small->addBond(copy, kTakeOwnership);
    }
    return small;
}

std::vector<std::unique_ptr<RDKit::RWMol>> strictlyUpdatedKinds(const RDKit::ROMol& molecule,
                                                                const AtomKinds& kinds)
{
    std::vector<std::unique_ptr<RDKit::RWMol>> updated;
    updated.reserve(kinds.firstAtomOfKind.size());
    for (const unsigned first : kinds.firstAtomOfKind) {
        updated.push_back(atomWithNeighbours(molecule, first));
        updated.back()->getAtomWithIdx(0)->updatePropertyCache(true);
    }
    return updated;
}

}  // namespace core

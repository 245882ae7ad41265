#include "core/layout/fragmentwise_layout.h"

#include "core/layout/bond_count_distances.h"
#include "core/model/chemistry_versions.h"

#include <GraphMol/Depictor/DepictUtils.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/Rings.h>

#include <boost/dynamic_bitset.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace core {

namespace {

// The molecule property that holds the bond-count table; a fragment gets its own.
const std::string kDistanceMatrixProperty = "DistanceMatrix";
// The library embeds a stereo double bond's two atoms as a piece of its own.
constexpr int kCisTransPieceSize = 2;

struct Fragment {
    std::vector<unsigned int> atoms;  // ascending, as in the whole molecule
    // Where the library's layout of the whole molecule finishes this fragment:
    // pieces it embeds first (ring systems, then stereo double bonds) by their
    // place in its list; fragments of neither by their first atom in its ranking.
    std::tuple<int, std::int64_t> order{};
    std::vector<RDGeom::Point3D> positions;  // laid out alone, one per atom
    // The rings the library finds for it in the whole molecule, in its order.
    RDKit::VECT_INT_VECT rings;
};

bool hasStereoTheOrderCannotFollow(const RDKit::ROMol& molecule)
{
    for (const RDKit::Atom* atom : molecule.atoms()) {
        const auto tag = atom->getChiralTag();
        if (tag == RDKit::Atom::CHI_SQUAREPLANAR || tag == RDKit::Atom::CHI_TRIGONALBIPYRAMIDAL ||
            tag == RDKit::Atom::CHI_OCTAHEDRAL) {
            return true;
        }
    }
    return false;
}

// The library picks the first atom of a fragment that has no ring and no stereo
// double bond by its rank times the atom count plus its index, in a signed 32-bit
// sum. While that sum cannot wrap, the pick is the same in the fragment alone.
bool ranksWrapAround(const RDKit::ROMol& molecule)
{
    std::int64_t highestRank = 0;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        highestRank = std::max<std::int64_t>(highestRank, RDDepict::getAtomDepictRank(atom));
    }
    const auto count = static_cast<std::int64_t>(molecule.getNumAtoms());
    return (highestRank + 1) * count > std::numeric_limits<std::int32_t>::max();
}

// The fragment as a molecule of its own: its atoms and bonds in their order, the
// bonds' stereo atoms renumbered, and the molecule's own properties but the table.
std::unique_ptr<RDKit::RWMol> fragmentMolecule(const RDKit::ROMol& molecule,
                                               const std::vector<unsigned int>& atoms,
                                               std::vector<int>& indexInFragment)
{
    auto fragment = std::make_unique<RDKit::RWMol>();
    fragment->getDict() = molecule.getDict();
    fragment->clearProp(kDistanceMatrixProperty);
    std::vector<const RDKit::Bond*> bonds;
    for (const unsigned int index : atoms) {
        indexInFragment[index] = static_cast<int>(fragment->getNumAtoms());
        constexpr bool kUpdateLabel = false;
        constexpr bool kTakeOwnership = true;
        fragment->addAtom(molecule.getAtomWithIdx(index)->copy(), kUpdateLabel, kTakeOwnership);
        for (const RDKit::Bond* bond : molecule.atomBonds(molecule.getAtomWithIdx(index))) {
            bonds.push_back(bond);
        }
    }
    // In the molecule's bond order; the library looks bonds up by index only one
    // list step at a time.
    const auto byIndex = [](const RDKit::Bond* a, const RDKit::Bond* b) { return a->getIdx() < b->getIdx(); };
    std::sort(bonds.begin(), bonds.end(), byIndex);
    bonds.erase(std::unique(bonds.begin(), bonds.end()), bonds.end());
    for (const RDKit::Bond* original : bonds) {
        RDKit::Bond* bond = original->copy();
        bond->setOwningMol(fragment.get());
        bond->setBeginAtomIdx(static_cast<unsigned int>(indexInFragment[original->getBeginAtomIdx()]));
        bond->setEndAtomIdx(static_cast<unsigned int>(indexInFragment[original->getEndAtomIdx()]));
        for (int& stereoAtom : bond->getStereoAtoms()) {
            stereoAtom = indexInFragment[static_cast<std::size_t>(stereoAtom)];
        }
        constexpr bool kTakeOwnership = true;
        fragment->addBond(bond, kTakeOwnership);
    }
    return fragment;
}

// The order keys, found by the steps the library's layout takes before it embeds
// anything, run on a copy of the whole molecule: none of them needs a table.
void findFinishingOrder(const RDKit::ROMol& molecule, const std::vector<int>& fragmentOfAtom,
                        std::vector<Fragment>& fragments)
{
    RDKit::ROMol copy(molecule);
    if (copy.needsUpdatePropertyCache()) {
        copy.updatePropertyCache(false);
    }
    RDKit::VECT_INT_VECT rings;
    RDKit::MolOps::symmetrizeSSSR(copy, rings);
    RDKit::MolOps::assignStereochemistry(copy, false);
    for (const RDKit::INT_VECT& ring : rings) {
        fragments[static_cast<std::size_t>(fragmentOfAtom[ring.front()])].rings.push_back(ring);
    }

    // Each fragment's first piece of the largest size is the one the layout grows
    // it from, and where that piece stands in its list is where the fragment ends.
    std::vector<int> largestPiece(fragments.size(), 0);
    int place = 0;
    const auto offerPiece = [&](int fragment, int size) {
        if (size > largestPiece[fragment]) {
            largestPiece[fragment] = size;
            fragments[fragment].order = {0, place};
        }
        ++place;
    };
    RDKit::INT_INT_VECT_MAP neighbours;
    RingUtils::makeRingNeighborMap(rings, neighbours);
    boost::dynamic_bitset<> fused(rings.size());
    for (std::size_t first = 0; first < rings.size();) {
        RDKit::INT_VECT system;
        RingUtils::pickFusedRings(static_cast<int>(first), neighbours, system, fused);
        std::vector<int> atoms;
        for (const int ring : system) {
            atoms.insert(atoms.end(), rings[ring].begin(), rings[ring].end());
        }
        std::sort(atoms.begin(), atoms.end());
        atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
        offerPiece(fragmentOfAtom[atoms.front()], static_cast<int>(atoms.size()));
        while (first < rings.size() && fused[first]) {
            ++first;
        }
    }
    for (const RDKit::Bond* bond : copy.bonds()) {
        if (bond->getBondType() == RDKit::Bond::DOUBLE && bond->getStereo() > RDKit::Bond::STEREOANY &&
            copy.getRingInfo()->numBondRings(bond->getIdx()) == 0 && bond->getStereoAtoms().size() == 2) {
            offerPiece(fragmentOfAtom[bond->getBeginAtomIdx()], kCisTransPieceSize);
        }
    }
    const auto count = static_cast<std::int64_t>(copy.getNumAtoms());
    for (std::size_t f = 0; f < fragments.size(); ++f) {
        if (largestPiece[f] > 0) {
            continue;
        }
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        for (const unsigned int atom : fragments[f].atoms) {
            first = std::min(first, RDDepict::getAtomDepictRank(copy.getAtomWithIdx(atom)) * count + atom);
        }
        fragments[f].order = {1, first};
    }
}

// The library completes a ring system's smallest rings with the rings that make
// it symmetric, and in some polycyclic fragments it completes them differently
// beside other fragments than alone. The rings decide how the fragment is drawn,
// so a fragment is laid out alone only when it gets the same rings there.
bool findsTheSameRings(const RDKit::ROMol& alone, const RDKit::VECT_INT_VECT& ringsInWhole,
                       const std::vector<int>& indexInFragment)
{
    RDKit::ROMol probe(alone);
    RDKit::VECT_INT_VECT rings;
    RDKit::MolOps::symmetrizeSSSR(probe, rings);
    if (rings.size() != ringsInWhole.size()) {
        return false;
    }
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (rings[r].size() != ringsInWhole[r].size()) {
            return false;
        }
        for (std::size_t k = 0; k < rings[r].size(); ++k) {
            if (rings[r][k] != indexInFragment[static_cast<std::size_t>(ringsInWhole[r][k])]) {
                return false;
            }
        }
    }
    return true;
}

void layOutWhole(RDKit::RWMol& molecule)
{
    rememberBondCountDistances(molecule);
    RDDepict::compute2DCoords(molecule);
}

}  // namespace

void layOutFragmentwise(RDKit::RWMol& molecule)
{
    std::vector<int> fragmentOfAtom;
    const unsigned int fragmentCount = RDKit::MolOps::getMolFrags(molecule, fragmentOfAtom);
    // The order and the arrangement are the pinned library series' own.
    if (fragmentCount < 2 || !linkedLibraryIsOfPinnedSeries() || hasStereoTheOrderCannotFollow(molecule) ||
        ranksWrapAround(molecule)) {
        layOutWhole(molecule);
        return;
    }
    std::vector<Fragment> fragments(fragmentCount);
    for (unsigned int atom = 0; atom < molecule.getNumAtoms(); ++atom) {
        fragments[static_cast<std::size_t>(fragmentOfAtom[atom])].atoms.push_back(atom);
    }
    findFinishingOrder(molecule, fragmentOfAtom, fragments);

    std::vector<int> indexInFragment(molecule.getNumAtoms(), -1);
    for (Fragment& fragment : fragments) {
        const std::unique_ptr<RDKit::RWMol> alone = fragmentMolecule(molecule, fragment.atoms, indexInFragment);
        if (!findsTheSameRings(*alone, fragment.rings, indexInFragment)) {
            layOutWhole(molecule);
            return;
        }
        layOutWhole(*alone);
        fragment.positions = alone->getConformer().getPositions();
    }
    std::stable_sort(fragments.begin(), fragments.end(),
                     [](const Fragment& a, const Fragment& b) { return a.order < b.order; });

    // The library's own arrangement: each fragment's box, then every later one
    // shifted right of or below those before it, whichever keeps the whole squarer.
    struct Box {
        double px = -1.0e8, nx = 1.0e8, py = -1.0e8, ny = 1.0e8;
    };
    auto conformer = std::make_unique<RDKit::Conformer>(molecule.getNumAtoms());
    conformer->set3D(false);
    double xmax = 0.0, xmin = 0.0, ymax = 0.0, ymin = 0.0;
    for (std::size_t f = 0; f < fragments.size(); ++f) {
        Box box;
        for (const RDGeom::Point3D& position : fragments[f].positions) {
            box.px = std::max(box.px, position.x);
            box.nx = std::min(box.nx, position.x);
            box.py = std::max(box.py, position.y);
            box.ny = std::min(box.ny, position.y);
        }
        box.nx *= -1.0;
        box.ny *= -1.0;
        double shiftX = 0.0;
        double shiftY = 0.0;
        if (f == 0) {
            xmax = box.px;
            xmin = box.nx;
            ymax = box.py;
            ymin = box.ny;
        } else if (!(xmax + xmin > ymax + ymin)) {
            shiftX = xmax + box.nx + 1.0;
            xmax += box.px + box.nx + 1.0;
        } else {
            shiftY = ymax + box.ny + 1.0;
            ymax += box.py + box.ny + 1.0;
        }
        for (std::size_t k = 0; k < fragments[f].atoms.size(); ++k) {
            RDGeom::Point3D position = fragments[f].positions[k];
            if (f > 0) {
                position.x += shiftX;
                position.y += shiftY;
            }
            conformer->setAtomPos(fragments[f].atoms[k], RDGeom::Point3D(position.x, position.y, 0.0));
        }
    }
    molecule.clearConformers();
    conformer->setId(0);
    molecule.addConformer(conformer.release());
}

}  // namespace core

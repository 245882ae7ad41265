#include "core/fragment_ring_search.h"

#include "core/pendant_edit.h"

#include <GraphMol/MolOps.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace core {
namespace {

using Rings = FragmentRingSearches::Rings;

// A fragment's own graph, the whole input of the library's search of it: atom
// count, bond count, each bond's ends, and each atom's bonds in the order the
// library walks them, all in the fragment's numbering. Nothing when an atom walks
// its bonds out of index order: a molecule built from the fragment would not.
std::optional<std::vector<std::uint32_t>> fragmentKey(const RDKit::ROMol& molecule, const std::vector<int>& atoms,
                                                      const std::vector<const RDKit::Bond*>& bonds,
                                                      const std::vector<unsigned>& localAtom,
                                                      const std::vector<unsigned>& localBond)
{
    std::vector<std::uint32_t> key;
    key.reserve(2 + 2 * bonds.size() + atoms.size() + 2 * bonds.size());
    key.push_back(static_cast<std::uint32_t>(atoms.size()));
    key.push_back(static_cast<std::uint32_t>(bonds.size()));
    for (const RDKit::Bond* bond : bonds) {
        key.push_back(localAtom[bond->getBeginAtomIdx()]);
        key.push_back(localAtom[bond->getEndAtomIdx()]);
    }
    for (const int atom : atoms) {
        const RDKit::Atom* a = molecule.getAtomWithIdx(static_cast<unsigned>(atom));
        key.push_back(a->getDegree());
        int previous = -1;
        for (const RDKit::Bond* bond : molecule.atomBonds(a)) {
            if (static_cast<int>(bond->getIdx()) <= previous) {
                return std::nullopt;
            }
            previous = static_cast<int>(bond->getIdx());
            key.push_back(localBond[bond->getIdx()]);
        }
    }
    return key;
}

Rings mapped(const Rings& rings, const std::vector<unsigned>& toGlobal)
{
    Rings result;
    result.reserve(rings.size());
    for (const std::vector<int>& ring : rings) {
        std::vector<int>& global = result.emplace_back();
        global.reserve(ring.size());
        for (const int index : ring) {
            global.push_back(static_cast<int>(toGlobal[static_cast<std::size_t>(index)]));
        }
    }
    return result;
}

}  // namespace

// The probe holds first a small complete graph of zero-order bonds, at least as
// many bonds as the fragment has, and then the fragment's atoms and bonds in their order. The
// fragment is searched exactly as within the whole molecule (the same atom and
// bond order up to a shift, which keeps every comparison the search makes); the
// zero-order graph before it holds no ring and leaves an empty list of extra rings,
// which the fragment replaces with its own when it notes some. The repair step
// scans bonds by index up to the fragment's bond count: in the probe it meets only
// zero-order bonds between atoms of no ring, so it fails, and the library's
// fall-back search, which walks bonds of every order, then reports rings through
// the zero-order graph: those tell that the fragment takes the repair step.
FragmentRingSearches::Fragment FragmentRingSearches::searchAlone(const std::vector<int>& atoms,
                                                                 const std::vector<const RDKit::Bond*>& bonds,
                                                                 const std::vector<unsigned>& localAtom)
{
    RDKit::RWMol probe;
    unsigned fillerAtoms = 3;
    while (fillerAtoms * (fillerAtoms - 1) / 2 < bonds.size()) {
        ++fillerAtoms;
    }
    for (std::size_t i = 0; i < fillerAtoms + atoms.size(); ++i) {
        probe.addAtom(new RDKit::Atom(6), false, true);
    }
    for (unsigned a = 0; a < fillerAtoms; ++a) {
        for (unsigned b = a + 1; b < fillerAtoms; ++b) {
            probe.addBond(a, b, RDKit::Bond::ZERO);
        }
    }
    const unsigned fillerBonds = probe.getNumBonds();
    for (const RDKit::Bond* bond : bonds) {
        probe.addBond(fillerAtoms + localAtom[bond->getBeginAtomIdx()],
                      fillerAtoms + localAtom[bond->getEndAtomIdx()], RDKit::Bond::SINGLE);
    }

    Fragment fragment;
    std::vector<std::vector<int>> probeFragments;
    if (RDKit::MolOps::getMolFrags(probe, probeFragments) != 2 || probeFragments[1].size() != atoms.size() ||
        probeFragments[1].front() != static_cast<int>(fillerAtoms)) {
        return fragment;  // the fragment would not be searched after the filler
    }
    RDKit::MolOps::findSSSR(probe);
    const RDKit::RingInfo& rings = *probe.getRingInfo();
    fragment.atomRings = rings.atomRings();
    fragment.bondRings = rings.bondRings();
    probe.getPropIfPresent(RDKit::common_properties::extraRings, fragment.extraRings);
    for (Rings* atomRings : {&fragment.atomRings, &fragment.extraRings}) {
        for (std::vector<int>& ring : *atomRings) {
            for (int& atom : ring) {
                if (atom < static_cast<int>(fillerAtoms)) {
                    return Fragment{};
                }
                atom -= static_cast<int>(fillerAtoms);
            }
        }
    }
    for (std::vector<int>& ring : fragment.bondRings) {
        for (int& bond : ring) {
            bond -= static_cast<int>(fillerBonds);
        }
    }
    fragment.answerable = true;
    return fragment;
}

std::optional<FragmentRingSearches::Fragment>
FragmentRingSearches::searchAfterPendantEdit(const std::vector<std::uint32_t>& key) const
{
    for (const auto& [remembered, fragment] : entries) {
        if (!fragment.answerable) {
            continue;
        }
        if (const std::optional<PendantEdit> edit = pendantEdit({remembered}, {key})) {
            Fragment after = fragment;
            after.bondRings = edit->bondRingsAfter(fragment.bondRings, key[1]);
            return after;
        }
    }
    return std::nullopt;
}

std::optional<FragmentRingSearches::Assembled> FragmentRingSearches::search(const RDKit::ROMol& molecule)
{
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getBondType() == RDKit::Bond::ZERO) {
            return std::nullopt;
        }
    }
    std::vector<std::vector<int>> fragments;
    if (RDKit::MolOps::getMolFrags(molecule, fragments) < 2) {
        return std::nullopt;
    }
    std::vector<unsigned> localAtom(molecule.getNumAtoms());
    std::vector<std::size_t> fragmentOfAtom(molecule.getNumAtoms());
    for (std::size_t f = 0; f < fragments.size(); ++f) {
        if (!std::is_sorted(fragments[f].begin(), fragments[f].end())) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < fragments[f].size(); ++i) {
            localAtom[static_cast<std::size_t>(fragments[f][i])] = static_cast<unsigned>(i);
            fragmentOfAtom[static_cast<std::size_t>(fragments[f][i])] = f;
        }
    }
    // Bonds by fragment, in index order, gathered in one walk: the library finds a
    // bond by index by walking its bond list.
    std::vector<std::vector<const RDKit::Bond*>> fragmentBonds(fragments.size());
    std::vector<unsigned> localBond(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        std::vector<const RDKit::Bond*>& bonds = fragmentBonds[fragmentOfAtom[bond->getBeginAtomIdx()]];
        localBond[bond->getIdx()] = static_cast<unsigned>(bonds.size());
        bonds.push_back(bond);
    }

    // The library skips a fragment with fewer bonds than atoms: it holds no ring.
    std::vector<std::pair<std::size_t, Fragment*>> searched;
    for (std::size_t f = 0; f < fragments.size(); ++f) {
        if (fragmentBonds[f].size() < fragments[f].size()) {
            continue;
        }
        std::optional<std::vector<std::uint32_t>> key =
            fragmentKey(molecule, fragments[f], fragmentBonds[f], localAtom, localBond);
        if (!key) {
            return std::nullopt;
        }
        auto found = entries.find(*key);
        if (found == entries.end()) {
            Fragment fragment;
            if (std::optional<Fragment> edited = searchAfterPendantEdit(*key)) {
                fragment = std::move(*edited);
            } else {
                try {
                    fragment = searchAlone(fragments[f], fragmentBonds[f], localAtom);
                } catch (const std::exception&) {
                    // The whole molecule's search may end before it reaches this
                    // fragment (a fragment before it taking the fall-back search), so
                    // it is left to raise or not.
                }
            }
            found = entries.emplace(std::move(*key), std::move(fragment)).first;
        }
        searched.emplace_back(f, &found->second);
    }
    const std::uint64_t run = runs.start();
    bool answerable = true;
    for (const auto& [f, fragment] : searched) {
        fragment->lastRun = run;
        answerable = answerable && fragment->answerable;
    }
    runs.forgetOlder(entries);
    if (!answerable) {
        return std::nullopt;
    }

    Assembled assembled;
    assembled.smallest.initialize();
    for (const auto& [f, fragment] : searched) {
        const std::vector<unsigned> atomToGlobal(fragments[f].begin(), fragments[f].end());
        const Rings atomRings = mapped(fragment->atomRings, atomToGlobal);
        std::vector<unsigned> bondToGlobal;
        bondToGlobal.reserve(fragmentBonds[f].size());
        for (const RDKit::Bond* bond : fragmentBonds[f]) {
            bondToGlobal.push_back(bond->getIdx());
        }
        const Rings bondRings = mapped(fragment->bondRings, bondToGlobal);
        for (std::size_t r = 0; r < atomRings.size(); ++r) {
            assembled.smallest.addRing(atomRings[r], bondRings[r]);
        }
        // Each fragment that notes extra rings replaces the list the ones before it
        // left: the last one's stays.
        if (!fragment->extraRings.empty()) {
            assembled.extraRings = mapped(fragment->extraRings, atomToGlobal);
        }
    }
    return assembled;
}

}  // namespace core

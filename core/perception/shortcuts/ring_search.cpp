/*
 * Serves the library's ring searches from a memo keyed by the exact input the search reads.
 * findRings and rings first check whether the molecule already holds ring results; if so, the
 * library runs as usual. Otherwise, entryOf finds or adds the layout's entry and moves the run
 * counter on. searchOf then fills the entry's smallest set from the first source that answers: a
 * pendant-edit shift of another remembered layout, the mirrored smallestRingSet steps, or the
 * library's findSSSR. When mirroring, the symmetrized set comes from the library working on the
 * smallest set put back on the molecule.
 */
#include "core/perception/shortcuts/ring_search.h"

#include "core/perception/shortcuts/pendant_edit.h"

#include <GraphMol/MolOps.h>

#include <algorithm>
#include <string>

namespace core {
namespace {

bool holdsRingSearch(const RDKit::ROMol& molecule)
{
    // A molecule with initialized ring information or an extra-rings property is left to the
    // library, since reuse is kept to molecules holding neither.
    return molecule.getRingInfo()->isInitialized() || molecule.hasProp(RDKit::common_properties::extraRings);
}

}  // namespace

std::vector<std::uint32_t> ringSearchInput(const RDKit::ROMol& molecule)
{
    std::vector<std::uint32_t> graph;
    // Two counts, three values per bond, and per atom its degree plus one bond index per bond end.
    // For a three-atom chain with two bonds that is 2 + 6 + 3 + 4 = 15 values, which the reserve
    // matches.
    graph.reserve(2 + 5 * molecule.getNumBonds() + molecule.getNumAtoms());
    graph.push_back(molecule.getNumAtoms());
    graph.push_back(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        graph.push_back(bond->getBeginAtomIdx());
        graph.push_back(bond->getEndAtomIdx());
        // Layouts that differ only in whether a bond is zero-order get different keys.
        graph.push_back(bond->getBondType() == RDKit::Bond::ZERO ? 1 : 0);
    }
    for (const RDKit::Atom* atom : molecule.atoms()) {
        graph.push_back(atom->getDegree());
        // The bonds go in the order atomBonds yields them, so two layouts listing an atom's bonds
        // differently are kept apart.
        for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
            graph.push_back(bond->getIdx());
        }
    }
    return graph;
}

RingSearchMemo::Search RingSearchMemo::searchOn(const RDKit::ROMol& molecule)
{
    // The extra rings are kept together with whether they were a computed property, so restore
    // sets them back with the same flag.
    Search search{*molecule.getRingInfo(), std::nullopt, false};
    std::vector<std::vector<int>> extraRings;
    if (molecule.getPropIfPresent(RDKit::common_properties::extraRings, extraRings)) {
        search.extraRings = std::move(extraRings);
        std::vector<std::string> computed;
        // Without the computed-name list, `computed` stays empty and the flag reads false.
        molecule.getPropIfPresent(RDKit::detail::computedPropName, computed);
        search.extraRingsComputed =
            std::find(computed.begin(), computed.end(), RDKit::common_properties::extraRings) != computed.end();
    }
    return search;
}

RingSearchMemo::Search RingSearchMemo::searchFrom(SmallestRingSet&& found)
{
    // Extra rings go on the molecule as a computed property, as the library puts them.
    Search search{RDKit::RingInfo(), std::move(found.extraRings), false};
    search.extraRingsComputed = search.extraRings.has_value();
    // Initialized first so addRing accepts rings; atomRings[r] is paired with bondRings[r].
    search.rings.initialize();
    for (std::size_t r = 0; r < found.atomRings.size(); ++r) {
        search.rings.addRing(found.atomRings[r], found.bondRings[r]);
    }
    return search;
}

void RingSearchMemo::restore(RDKit::ROMol& molecule, const Search& search)
{
    *molecule.getRingInfo() = search.rings;
    // Extra rings are set only when the search recorded some; otherwise the molecule's property is
    // left untouched.
    if (search.extraRings) {
        molecule.setProp(RDKit::common_properties::extraRings, *search.extraRings, search.extraRingsComputed);
    }
}

RingSearchMemo::Entries::value_type& RingSearchMemo::entryOf(const RDKit::ROMol& molecule)
{
    const auto [found, added] = entries.try_emplace(ringSearchInput(molecule));
    Entry& entry = found->second;
    // Asking for the same layout again stays in the current run. A new or different layout starts
    // a run, and lastRun is set before forgetting so this entry survives. For layouts A, B, A the
    // runs are 1, 2, 3, and B (last run 2) is still kept at run 3. Erasing other entries leaves
    // `found` valid.
    if (added || entry.lastRun != runs.current()) {
        entry.lastRun = runs.start();
        runs.forgetOlder(entries);
    }
    return *found;
}

std::optional<RingSearchMemo::Search> RingSearchMemo::searchAfterPendantEdit(const Graph& layout) const
{
    for (const auto& [remembered, entry] : entries) {
        // An entry with no smallest set cannot be shifted, and the layout's own entry is skipped
        // by address.
        if (!entry.smallest || &remembered == &layout) {
            continue;
        }
        const std::optional<PendantEdit> edit = pendantEdit(remembered, layout);
        if (!edit) {
            continue;
        }
        const RDKit::RingInfo& before = entry.smallest->rings;
        // Atom rings carry over unchanged. Bond ring indexes are remapped against the new bond
        // count, which is layout[1]. The first matching entry in map order wins.
        return searchFrom(
            {before.atomRings(), edit->bondRingsAfter(before.bondRings(), layout[1]), entry.smallest->extraRings});
    }
    return std::nullopt;
}

const RingSearchMemo::Search& RingSearchMemo::searchOf(RDKit::ROMol& molecule, Entries::value_type& layoutEntry,
                                                       RingSearchKind kind, bool& ranNow)
{
    auto& [layout, entry] = layoutEntry;
    if (!mirrorsLibrary) {
        // Searched afresh every time, for another series may read more than the key
        // holds; the answer still lives in the entry, as the memo's answers do.
        searchRings(molecule, kind);
        ranNow = true;
        // The slot is overwritten on each call, so the returned reference points into the entry.
        std::optional<Search>& search = kind == RingSearchKind::Smallest ? entry.smallest : entry.symmetrized;
        search = searchOn(molecule);
        return *search;
    }
    ranNow = false;
    if (!entry.smallest) {
        if (std::optional<Search> edited = searchAfterPendantEdit(layout)) {
            entry.smallest = std::move(*edited);
        } else if (std::optional<SmallestRingSet> found = smallestRingSet(molecule)) {
            entry.smallest = searchFrom(std::move(*found));
        } else {
            RDKit::MolOps::findSSSR(molecule);
            entry.smallest = searchOn(molecule);
            ranNow = true;
        }
    }
    if (kind == RingSearchKind::Smallest) {
        return *entry.smallest;
    }
    if (!entry.symmetrized) {
        // Symmetrization (MolOps::symmetrizeSSSR of the pinned series) starts from the smallest set
        // and the extra rings its search noted, and given them it does what it does
        // after a search of its own.
        if (!ranNow) {
            // A memo-supplied smallest set is not on the molecule yet, so it is put there for
            // symmetrizeSSSR to start from.
            restore(molecule, *entry.smallest);
        }
        RDKit::MolOps::symmetrizeSSSR(molecule);
        entry.symmetrized = searchOn(molecule);
        ranNow = true;
    }
    return *entry.symmetrized;
}

void RingSearchMemo::findRings(RDKit::ROMol& molecule, RingSearchKind kind)
{
    // Without mirroring, or with existing ring results, nothing is remembered here.
    if (!mirrorsLibrary || holdsRingSearch(molecule)) {
        searchRings(molecule, kind);
        return;
    }
    bool ranNow = false;
    const Search& search = searchOf(molecule, entryOf(molecule), kind, ranNow);
    // When ranNow is set, the molecule already holds the result.
    if (!ranNow) {
        restore(molecule, search);
    }
}

const RDKit::RingInfo& RingSearchMemo::rings(RDKit::ROMol& molecule, RingSearchKind kind)
{
    // Unlike findRings, this path uses the memo even without mirroring; searchOf then searches
    // afresh and stores the answer in the entry.
    if (holdsRingSearch(molecule)) {
        searchRings(molecule, kind);
        return *molecule.getRingInfo();
    }
    bool ranNow = false;
    return searchOf(molecule, entryOf(molecule), kind, ranNow).rings;
}

void searchRings(RDKit::ROMol& molecule, RingSearchKind kind)
{
    if (kind == RingSearchKind::Smallest) {
        RDKit::MolOps::findSSSR(molecule);
    } else {
        RDKit::MolOps::symmetrizeSSSR(molecule);
    }
}

}  // namespace core

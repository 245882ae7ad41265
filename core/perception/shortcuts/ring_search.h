#pragma once

// The library's ring searches, remembered per bond layout.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>
#include <GraphMol/RingInfo.h>

#include "core/model/chemistry_versions.h"
#include "core/perception/shortcuts/recent_runs.h"
#include "core/perception/shortcuts/smallest_ring_set.h"

namespace core {

// The two ring searches of the chemistry library the structure's queries use.
enum class RingSearchKind {
    Smallest,     // smallest set of smallest rings
    Symmetrized,  // the same, symmetrized with the extra rings of equal size
};

// Remembers the library's ring searches of the current and the previous bond
// layout, so that perception, the drawn bond types and the summary of one structure
// state search its rings once, an edit that keeps the bonds where they are searches
// none, and undoing or redoing one that moved them finds its search again. The
// library's search grows about as n^2.7 in a ring-rich fragment, so a new layout
// is searched by the same steps done here (smallestRingSet) wherever they answer.
//
// A search is remembered under exactly what the library's search reads: the atom
// count, the bonds' ends in the order the library walks them and which bonds are
// zero-order. It is reused only on a molecule that holds no ring information yet,
// which is the state in which the library would search afresh, and it puts back
// everything the search leaves on the molecule (its ring information and the
// extra rings it noted).
//
// The key, the reuse rules, the edits it answers for without a search and the
// mirrored steps all describe the library series smallestRingSet mirrors; with a
// library of another series the library searches afresh every time, and the
// answers of `rings` still live in the memo.
class RingSearchMemo {
public:
    RingSearchMemo() = default;
    // A memo that remembers and mirrors only when `mirrorsLibrary`.
    explicit RingSearchMemo(bool mirrorsLibrary) : mirrorsLibrary(mirrorsLibrary) {}

    // Gives the molecule the ring information that the library's search of that
    // kind would give it now.
    void findRings(RDKit::ROMol& molecule, RingSearchKind kind);
    // The ring information that search would give the molecule now. A remembered
    // search is not copied onto the molecule; a new one is run on it. The answer
    // lives in the memo: it holds until two other bond layouts have been asked for.
    const RDKit::RingInfo& rings(RDKit::ROMol& molecule, RingSearchKind kind);

private:
    struct Search {
        RDKit::RingInfo rings;
        std::optional<std::vector<std::vector<int>>> extraRings;
        bool extraRingsComputed = false;
    };
    // The searches of one bond layout, each once it was asked for.
    struct Entry {
        std::optional<Search> smallest;
        std::optional<Search> symmetrized;
        std::uint64_t lastRun = 0;
    };
    using Graph = std::vector<std::uint32_t>;
    using Entries = std::unordered_map<Graph, Entry, NumberSequenceHash, NumberSequenceEqual>;

    // The molecule's bond layout with its entry. Asking for another layout than the
    // last one asked for starts a run.
    Entries::value_type& entryOf(const RDKit::ROMol& molecule);
    // The entry's search of that kind: remembered, or run on the molecule now and
    // remembered (then the molecule holds it already).
    const Search& searchOf(RDKit::ROMol& molecule, Entries::value_type& layoutEntry, RingSearchKind kind,
                           bool& ranNow);
    // The smallest-set search of a layout that a remembered one became by an edit of
    // a tree hanging from it (PendantEdit), without searching.
    std::optional<Search> searchAfterPendantEdit(const Graph& layout) const;
    static Search searchOn(const RDKit::ROMol& molecule);
    static Search searchFrom(SmallestRingSet&& found);
    static void restore(RDKit::ROMol& molecule, const Search& search);

    bool mirrorsLibrary = linkedLibraryIsOfPinnedSeries();
    Entries entries;
    RecentRuns runs;
};

// The whole input of the library's ring search, the key of a remembered search:
// the atom count, the bond count, each bond's ends by bond index and whether it is
// zero-order (the search leaves those out of rings), then each atom's degree and
// its bonds in the order the library walks them.
std::vector<std::uint32_t> ringSearchInput(const RDKit::ROMol& molecule);

// The library's own ring search of that kind, afresh.
void searchRings(RDKit::ROMol& molecule, RingSearchKind kind);

}  // namespace core

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <GraphMol/RWMol.h>
#include <GraphMol/RingInfo.h>

namespace core {

// The two ring searches of the chemistry library the structure's queries use.
enum class RingSearchKind {
    Smallest,     // smallest set of smallest rings
    Symmetrized,  // the same, symmetrized with the extra rings of equal size
};

// Remembers the library's last ring search of each kind, so that perception, the
// drawn bond types and the summary of one structure state search its rings once,
// and an edit that keeps the bonds where they are searches none. The search grows
// about as n^2.7 in a ring-rich fragment: it is most of the cost of an edit.
//
// A search is remembered under exactly what the library's search reads: the atom
// count and the bonds' ends in the order the library walks them. It is reused only
// on a molecule that holds no ring information yet, which is the state in which
// the library would search afresh, and it puts back everything the search leaves
// on the molecule (its ring information and the extra rings it noted).
class RingSearchMemo {
public:
    // Gives the molecule the ring information that the library's search of that
    // kind would give it now.
    void findRings(RDKit::ROMol& molecule, RingSearchKind kind);
    // The ring information that search would give the molecule now. A remembered
    // search is not copied onto the molecule; a new one is run on it.
    const RDKit::RingInfo& rings(RDKit::ROMol& molecule, RingSearchKind kind);

private:
    struct Search {
        std::vector<std::uint32_t> graph;
        RDKit::RingInfo rings;
        std::optional<std::vector<std::vector<int>>> extraRings;
        bool extraRingsComputed = false;
    };

    static Search searchOf(const RDKit::ROMol& molecule, std::vector<std::uint32_t> graph);
    static void restore(RDKit::ROMol& molecule, const Search& search);

    std::optional<Search> smallest;
    std::optional<Search> symmetrized;
};

// The library's full sanitisation as far as every atom's element, isotope, charge
// and hydrogen count go: its steps in its order, with the ring search answered by
// the memo. The last three steps (conjugation, hybridisation, chirality clean-up)
// write only bond conjugation, hybridisation and chiral tags, which no later step
// and no formula or mass reads, and cannot raise once the earlier steps have
// passed, so they are left out. Raises as the library's own would.
void sanitizeForAtomCounts(RDKit::RWMol& molecule, RingSearchMemo& ringSearches);

// The library's own ring search of that kind, afresh.
void searchRings(RDKit::ROMol& molecule, RingSearchKind kind);

}  // namespace core

#pragma once

// The pairing model the hydrogen search narrows its trials with: which aromatic
// atoms of one ring system need a double bond, how a hydrogen on a candidate
// changes that, and the electrons each gives the system's rings.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/RWMol.h>

#include "core/perception/aromatic_systems.h"
#include "core/perception/hydrogen_search.h"

namespace core {

// The pairing model of one ring system: its aromatic atoms, which need a double
// bond, and how a hydrogen on each candidate changes that.
class KekuleModel {
public:
    enum class Decision : std::uint8_t {
        Open,
        Hydrogen,
        NoHydrogen
    };

    // None when some atom's need is not described by the model.
    static std::optional<KekuleModel> of(const HydrogenSearchInput& input);

    std::size_t candidateCount() const { return candidateVertex.size(); }

    // Whether the electron count describes every atom of the system, and the system
    // is large enough for it to matter. Rings taken together can make a system
    // aromatic where none is on its own; in a small system the library is asked.
    bool counts() const;

    // What a visit of one set asks of the visits after it: none, the same sets as
    // before, or from now on only the sets whose rings may still count 4n+2
    // electrons each.
    enum class NextVisits : std::uint8_t {
        Stop,
        AsBefore,
        OnlyAromatic
    };
    using PairedSetVisit = std::function<NextVisits(const std::vector<std::size_t>&)>;

    // Calls `visit` with the candidate positions of every set that has a pairing, in
    // the order of trials, until it answers Stop; with `onlyAromatic`, or once it
    // answered OnlyAromatic, only of those whose rings may still count 4n+2 electrons
    // each. Each set costs at most two pairings per candidate: a choice that leaves no
    // set of the size is dropped at once.
    void forEachPairedSet(const PairedSetVisit& visit, bool onlyAromatic) const;

    bool hasPairing(const std::vector<std::size_t>& positions) const;

    // Whether the library's Kekulé form of a set gave double bonds to exactly the
    // atoms the model says need one.
    bool agrees(const boost::dynamic_bitset<>& doubleBonded, const std::vector<std::size_t>& positions) const;

    // Whether, with hydrogens on the set, every ring of the system that holds an
    // aromatic bond counts 4n+2 electrons on its own: then the library finds the
    // Kekulé form aromatic again at its first step. It may still do so through
    // rings taken together where this says no.
    bool predictsAromatic(const std::vector<std::size_t>& positions) const;

private:
    static constexpr std::size_t kNoVertex = static_cast<std::size_t>(-1);

    // The rings inside the system that hold a bond aromatic in the molecule, as
    // lists of vertices.
    static std::vector<std::vector<std::size_t>> aromaticRingsOf(const RDKit::ROMol& molecule,
                                                                 const SystemSelection& selection,
                                                                 const std::vector<std::size_t>& vertexOfAtom);

    bool visitFrom(std::size_t position, std::size_t size, std::vector<Decision>& decisions,
                   std::vector<std::size_t>& chosen, const PairedSetVisit& visit, bool& onlyAromatic) const;

    // Whether every ring whose candidates are all decided counts 4n+2 electrons. The
    // candidates from `firstOpen` on are open; with none left to choose, they all
    // go without a hydrogen.
    bool decidedRingsCountRight(const std::vector<Decision>& decisions, std::size_t firstOpen,
                                std::size_t stillToChoose) const;

    // Whether some set of exactly `size` candidates that keeps the decisions has a
    // pairing. Candidates whose need a hydrogen takes away and that are still open
    // may stay unpaired: that many extra vertices, each joined to every one of them,
    // make a perfect matching pick which. Candidates whose need a hydrogen leaves
    // as it is may join the set freely.
    bool completable(const std::vector<Decision>& decisions, std::size_t size) const;

    std::vector<unsigned> atoms;  // aromatic atoms of the system, by library index
    std::vector<bool> neededWithout;
    std::vector<bool> neededWith;
    // Electrons given to aromaticity where the atom has no double bond, -1 where
    // it keeps a ring from being aromatic; with a hydrogen, for candidates.
    std::vector<int> electronsWithout;
    std::vector<int> electronsWith;
    std::vector<std::vector<std::size_t>> aromaticRings;
    bool countable = true;
    std::vector<std::size_t> candidateVertex;
    std::vector<std::pair<std::size_t, std::size_t>> bonds;
};

}  // namespace core

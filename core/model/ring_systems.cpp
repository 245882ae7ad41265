#include "core/model/ring_systems.h"

#include <algorithm>
#include <numeric>
#include <span>

#include <GraphMol/MolOps.h>

namespace core {
namespace {

RingSystemLayout systemsOfRings(const std::vector<std::vector<int>>& rings)
{
    constexpr int kNoLabel = -1;
    int atomCount = 0;
    for (const std::vector<int>& ring : rings) {
        for (const int atom : ring) {
            atomCount = std::max(atomCount, atom + 1);
        }
    }
    // Each ring meets only the rings it shares an atom with, not every later ring.
    // The rings of atom a, ascending, are ringsByAtom[firstRingOfAtom[a] ..
    // firstRingOfAtom[a + 1]): one array instead of a vector per atom.
    std::vector<std::size_t> firstRingOfAtom(static_cast<std::size_t>(atomCount) + 1, 0);
    for (const std::vector<int>& ring : rings) {
        for (const int atom : ring) {
            ++firstRingOfAtom[static_cast<std::size_t>(atom) + 1];
        }
    }
    std::partial_sum(firstRingOfAtom.begin(), firstRingOfAtom.end(), firstRingOfAtom.begin());
    std::vector<std::size_t> ringsByAtom(firstRingOfAtom.back());
    std::vector<std::size_t> filled(firstRingOfAtom.begin(), firstRingOfAtom.end() - 1);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (const int atom : rings[r]) {
            ringsByAtom[filled[static_cast<std::size_t>(atom)]++] = r;
        }
    }
    const auto ringsOfAtom = [&](int atom) {
        const auto a = static_cast<std::size_t>(atom);
        return std::span(ringsByAtom).subspan(firstRingOfAtom[a], firstRingOfAtom[a + 1] - firstRingOfAtom[a]);
    };
    std::vector<int> labels(rings.size(), kNoLabel);
    std::vector<std::size_t> metBy(rings.size(), rings.size());
    int systemCount = 0;
    for (std::size_t j = 0; j < rings.size(); ++j) {
        if (labels[j] == kNoLabel) {
            labels[j] = systemCount++;
        }
        const int label = labels[j];
        // Every later ring that shares an atom ends with ring j's label, together
        // with every ring of its system, whichever of them comes first.
        for (const int atom : rings[j]) {
            for (const std::size_t i : ringsOfAtom(atom)) {
                if (i <= j || metBy[i] == j) {
                    continue;
                }
                metBy[i] = j;
                if (labels[i] == kNoLabel) {
                    labels[i] = label;
                } else if (labels[i] != label) {
                    // Copied first: the replace-all overwrites labels[i] on its way.
                    const int merged = labels[i];
                    std::replace(labels.begin(), labels.end(), merged, label);
                }
            }
        }
    }
    RingSystemLayout layout{std::vector<std::vector<unsigned>>(static_cast<std::size_t>(systemCount)),
                            std::vector<std::vector<std::size_t>>(static_cast<std::size_t>(systemCount))};
    std::vector<bool> placed(static_cast<std::size_t>(atomCount), false);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<unsigned>& system = layout.systems[static_cast<std::size_t>(labels[r])];
        layout.rings[static_cast<std::size_t>(labels[r])].push_back(r);
        for (const int atom : rings[r]) {
            // Rings sharing an atom share a system, so an atom placed once is placed
            // in this system.
            if (!placed[static_cast<std::size_t>(atom)]) {
                placed[static_cast<std::size_t>(atom)] = true;
                system.push_back(static_cast<unsigned>(atom));
            }
        }
    }
    // A label whose rings all moved to another system has no rings and no atoms.
    std::erase_if(layout.systems, [](const std::vector<unsigned>& system) { return system.empty(); });
    std::erase_if(layout.rings, [](const std::vector<std::size_t>& rings) { return rings.empty(); });
    return layout;
}

}  // namespace

std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule)
{
    if (molecule.getRingInfo()->isInitialized()) {
        return systemsOfRings(molecule.getRingInfo()->atomRings()).systems;
    }
    RDKit::RWMol copy(molecule);
    RDKit::MolOps::symmetrizeSSSR(copy);
    return systemsOfRings(copy.getRingInfo()->atomRings()).systems;
}

RingSystemLayout ringSystemLayout(const RDKit::RingInfo& rings)
{
    return systemsOfRings(rings.atomRings());
}

}  // namespace core

/*
 * Fills the layout's distance-matrix property with bond-count distances found by a breadth-first
 * search from every atom, so the layout finds the matrix ready instead of computing it.
 */
#include "core/layout/bond_count_distances.h"

#include "core/model/chemistry_versions.h"

#include <GraphMol/ROMol.h>

#include <boost/shared_array.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace core {

namespace {

// The name and the value for unconnected atoms that the library's distance matrix uses.
const std::string kDistanceMatrixProperty = "DistanceMatrix";
constexpr double kUnconnected = 1e8;

}  // namespace

void rememberBondCountDistances(RDKit::ROMol& molecule)
{
    // The name and the values are the pinned library series' own; another series
    // works its matrix out itself.
    if (!linkedLibraryIsOfPinnedSeries() || molecule.hasProp(kDistanceMatrixProperty)) {
        return;
    }
    const std::size_t count = molecule.getNumAtoms();
    std::vector<std::vector<unsigned>> neighbours(count);
    for (const RDKit::Bond* bond : molecule.bonds()) {
        neighbours[bond->getBeginAtomIdx()].push_back(bond->getEndAtomIdx());
        neighbours[bond->getEndAtomIdx()].push_back(bond->getBeginAtomIdx());
    }
    // A row-major count×count matrix: the distance from atom s to atom a sits at s*count+a. At
    // 1000 atoms this is a million doubles.
    boost::shared_array<double> distances(new double[count * count]);
    std::fill(distances.get(), distances.get() + count * count, kUnconnected);
    std::vector<unsigned> queue;
    std::vector<int> steps(count);
    for (std::size_t source = 0; source < count; ++source) {
        // -1 marks an atom this search has not yet reached, and is reset for each source.
        std::fill(steps.begin(), steps.end(), -1);
        steps[source] = 0;
        queue.assign(1, static_cast<unsigned>(source));
        // The queue grows while it is walked by index, and each atom enters at most once per
        // source. For a chain 0-1-2 from source 0, row 0 becomes 0, 1, 2, and atoms of other
        // fragments keep 1e8.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const unsigned atom = queue[next];
            distances[source * count + atom] = steps[atom];
            for (const unsigned neighbour : neighbours[atom]) {
                if (steps[neighbour] < 0) {
                    steps[neighbour] = steps[atom] + 1;
                    queue.push_back(neighbour);
                }
            }
        }
    }
    // The matrix is stored as a computed property, so it is cleared together with the molecule's
    // other computed properties.
    constexpr bool kComputed = true;
    molecule.setProp(kDistanceMatrixProperty, distances, kComputed);
}

}  // namespace core

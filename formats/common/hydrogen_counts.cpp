#include "formats/common/hydrogen_counts.h"

#include <GraphMol/RWMol.h>

#include <exception>

namespace formats_common {

void dropRedundantHydrogenSettings(RDKit::RWMol& molecule)
{
    for (RDKit::Atom* atom : molecule.atoms()) {
        const bool noImplicit = atom->getNoImplicit();
        const unsigned explicitHydrogens = atom->getNumExplicitHs();
        if (!noImplicit && explicitHydrogens == 0) {
            continue;
        }
        const unsigned totalHydrogens = atom->getTotalNumHs();
        atom->setNoImplicit(false);
        atom->setNumExplicitHs(0);
        try {
            atom->updatePropertyCache(false);
            if (atom->getTotalNumHs() == totalHydrogens) {
                continue;
            }
        } catch (const std::exception&) {
            // A count the library cannot work out by itself stays pinned.
        }
        atom->setNoImplicit(noImplicit);
        atom->setNumExplicitHs(explicitHydrogens);
        try {
            atom->updatePropertyCache(false);
        } catch (const std::exception&) {
            // The restored settings are what the molecule had; nothing more to do.
        }
    }
}

}  // namespace formats_common

#include "core/inchi/isotopic_mass.h"

#include <GraphMol/PeriodicTable.h>
#include <inchi_api.h>

#include <cmath>
#include <cstdlib>

namespace core {

static_assert(kMostInchiMassShift == ISOTOPIC_SHIFT_MAX);

int inchiAverageMass(int atomicNumber)
{
    // The library's averages equal RDKit's rounded atomic weights up to nobelium;
    // its own values for the two heavier elements it knows differ.
    if (atomicNumber == 103) {
        return 260;
    }
    if (atomicNumber == 104) {
        return 261;
    }
    return static_cast<int>(std::lround(RDKit::PeriodicTable::getTable()->getAtomicWeight(atomicNumber)));
}

bool inchiRecordsMassNumber(int atomicNumber, unsigned massNumber)
{
    const long shift = static_cast<long>(massNumber) - inchiAverageMass(atomicNumber);
    return std::labs(shift) <= kMostInchiMassShift;
}

}  // namespace core

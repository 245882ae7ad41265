#include "formats/common/kekule_form.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

namespace formats_common {

namespace {

constexpr unsigned int kMostKekuleBacktracks = 100;

}  // namespace

void kekulizeWhereAFormExists(RDKit::RWMol& molecule)
{
    // Worked on a copy: a failed attempt may leave bonds half assigned.
    RDKit::RWMol kekule(molecule);
    try {
        constexpr bool kClearAromaticFlags = true;
        RDKit::MolOps::Kekulize(kekule, kClearAromaticFlags, kMostKekuleBacktracks);
    } catch (const RDKit::KekulizeException&) {
        return;
    }
    // Copy-assigned: assigning a molecule by move would leak the atoms it replaces.
    molecule = kekule;
}

}  // namespace formats_common

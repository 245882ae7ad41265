// Structure's perception and ring-search members: each hands the structure to its
// free function here in perception/, so that the model's header needs none of
// perception's headers.

#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/display_bonds.h"
#include "core/perception/perception_delta.h"
#include "core/perception/perception_memory.h"
#include "core/perception/structure_perception.h"
#include "core/perception/valence.h"

namespace core {

// Returns an invalid delta without doing any work while batchDepth is above zero. With shortcuts,
// waiting fragments are tried before the whole structure, and the delta then records which entries
// changed.
PerceptionDelta Structure::perceiveAromaticity()
{
    return core::perceiveAromaticity(*this);
}

// A delta that lists changed entries restores only those. Otherwise the whole structure is marked
// as waiting, and its bond types, Kekulé types and both hydrogen maps are put back.
void Structure::applyPerceptionDelta(const PerceptionDelta& delta)
{
    core::applyPerceptionDelta(*this, delta);
}

// Atoms with their own hydrogen override keep it. Atoms missing from the new map go back to
// implicit hydrogens. The caller still assigns automaticHydrogens.
void Structure::applyAutomaticHydrogens(const HydrogenCountMap& newHydrogens)
{
    core::applyAutomaticHydrogens(*this, newHydrogens);
}

void Structure::findRings(RDKit::ROMol& copy, RingSearchKind kind) const
{
    core::findRings(*this, copy, kind);
}

const RDKit::RingInfo& Structure::ringsOf(RDKit::ROMol& copy, RingSearchKind kind) const
{
    return core::ringsOf(*this, copy, kind);
}

void Structure::sanitizeCopyForAtomCounts(RDKit::RWMol& copy) const
{
    core::sanitizeCopyForAtomCounts(*this, copy);
}

std::unordered_map<BondId, BondType> Structure::displayBondTypes(const KekuleTypeMap& kekule) const
{
    return core::displayBondTypes(*this, kekule);
}

CipLabels Structure::cipLabels() const
{
    return core::cipLabels(*this);
}

bool Structure::labelsAnyAtom() const
{
    return core::labelsAnyAtom(*this);
}

std::optional<bool> Structure::checkAtomValence(AtomId id) const
{
    return core::checkAtomValence(*this, id);
}

std::unordered_map<AtomId, bool> Structure::checkAtomValences(const std::vector<AtomId>& ids) const
{
    return core::checkAtomValences(*this, ids);
}

}  // namespace core

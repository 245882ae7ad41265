/*
 * Owns a structure's PerceptionMemory behind a pointer and routes three library steps on molecule
 * copies either through its memos or straight to the library, as its shortcuts switch says. Copies
 * of the owner copy the whole memory; moves hand it over while the moved-from owner keeps one of
 * its own.
 */
#include "core/perception/shortcuts/perception_memory.h"

#include "core/model/structure.h"

#include <GraphMol/MolOps.h>

#include <memory>
#include <utility>

namespace core {

OwnedPerceptionMemory::OwnedPerceptionMemory() : memory(std::make_unique<PerceptionMemory>()) {}

// A deep copy: the two structures then remember independently.
OwnedPerceptionMemory::OwnedPerceptionMemory(const OwnedPerceptionMemory& other)
    : memory(std::make_unique<PerceptionMemory>(*other.memory))
{}

// The moved-from owner keeps a fresh memory under the same switch, so that the
// structure it belongs to still answers every query.
OwnedPerceptionMemory::OwnedPerceptionMemory(OwnedPerceptionMemory&& other)
    : memory(std::exchange(other.memory, std::make_unique<PerceptionMemory>()))
{
    other.memory->shortcuts = memory->shortcuts;
}

// Copies the contents into the memory already owned, switch included.
OwnedPerceptionMemory& OwnedPerceptionMemory::operator=(const OwnedPerceptionMemory& other)
{
    *memory = *other.memory;
    return *this;
}

OwnedPerceptionMemory& OwnedPerceptionMemory::operator=(OwnedPerceptionMemory&& other)
{
    // Swapping leaves the moved-from owner holding this owner's former memory rather than none.
    std::swap(memory, other.memory);
    return *this;
}

OwnedPerceptionMemory::~OwnedPerceptionMemory() = default;

void findRings(const Structure& structure, RDKit::ROMol& copy, RingSearchKind kind)
{
    // With shortcuts on, the memo may answer from a remembered search; otherwise the library
    // searches the copy afresh.
    if (structure.memory->shortcuts) {
        structure.memory->ringSearches.findRings(copy, kind);
    } else {
        searchRings(copy, kind);
    }
}

const RDKit::RingInfo& ringsOf(const Structure& structure, RDKit::ROMol& copy, RingSearchKind kind)
{
    if (structure.memory->shortcuts) {
        return structure.memory->ringSearches.rings(copy, kind);
    }
    // Without shortcuts the result lives on the copy, so it is valid only while the copy is.
    searchRings(copy, kind);
    return *copy.getRingInfo();
}

void sanitizeCopyForAtomCounts(const Structure& structure, RDKit::RWMol& copy)
{
    PerceptionMemory& memory = *structure.memory;
    if (memory.shortcuts) {
        sanitizeForAtomCounts(copy, memory.ringSearches, memory.sanitizedForms);
    } else {
        RDKit::MolOps::sanitizeMol(copy);
    }
}

}  // namespace core

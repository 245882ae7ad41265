#pragma once

// core/model: the editable structure (atoms and bonds with stable ids over an RDKit
// molecule) and its value types, the element table, scene units, text fields,
// errors, cancellation, the fused ring systems and aromatic flags of a library
// molecule, and the chemistry library's version with its pinned series: what
// every other core folder builds on. Includes nothing of the other folders.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/model/structure_types.h"
#include "core/model/waiting_perception.h"

namespace core {

struct NativeFileContent;
struct PerceptionMemory;

// A structure's perception memory (core/perception/shortcuts/perception_memory.h), held apart
// so that this header needs none of perception's. A copy of a structure copies its
// memory. The memos change under const queries, as a cache does.
class OwnedPerceptionMemory {
public:
    OwnedPerceptionMemory();
    OwnedPerceptionMemory(const OwnedPerceptionMemory& other);
    OwnedPerceptionMemory(OwnedPerceptionMemory&& other);
    OwnedPerceptionMemory& operator=(const OwnedPerceptionMemory& other);
    OwnedPerceptionMemory& operator=(OwnedPerceptionMemory&& other);
    ~OwnedPerceptionMemory();

    PerceptionMemory& operator*() const { return *memory; }
    PerceptionMemory* operator->() const { return memory.get(); }

private:
    std::unique_ptr<PerceptionMemory> memory;
};

// The editable structure behind a tab: an RDKit molecule kept in step with atom and
// bond records addressed by stable ids. Library indexes shift on removal; ids never
// do. Mutators never run aromaticity perception; queries that need the library work
// on a copy of the molecule, so a query never changes the structure.
//
// A plain value type: commands, the native loader and the queries in other files
// read the members directly. What perception works out from a structure (its
// aromaticity, automatic hydrogens, valence, drawn bond types and R/S labels) are
// free functions in perception/ that take it. Invariants that every mutator keeps:
//  - `atoms`/`atomIndexById` hold the same ids, likewise `bonds`/`bondIndexById`;
//    the indexes are exactly 0 .. count-1 and match the library's, and
//    `atomIdAtIndex`/`bondIdAtIndex` map them back.
//  - No bond joins an atom to itself; no two bonds join the same pair.
//  - Records hold canvas positions (y down); the conformer holds (x, -y, 0).
struct Structure {
    Structure();

    RDKit::RWMol molecule;
    std::unordered_map<AtomId, AtomRecord> atoms;
    std::unordered_map<AtomId, std::uint32_t> atomIndexById;
    std::uint64_t nextAtomId = 1;
    std::unordered_map<BondId, BondRecord> bonds;
    std::unordered_map<BondId, std::uint32_t> bondIndexById;
    std::uint64_t nextBondId = 1;
    std::vector<AtomId> atomIdAtIndex;
    std::vector<BondId> bondIdAtIndex;
    KekuleTypeMap kekuleTypes;
    HydrogenCountMap automaticHydrogens;
    HydrogenCountMap overriddenAutomaticHydrogens;
    std::int32_t batchDepth = 0;
    // Ring searches and perception results remembered, with the switch that turns
    // them off for tests (perception_memory.h).
    OwnedPerceptionMemory memory;
    // With shortcuts, perception runs over the fragments that edits touched since
    // its last successful run, not over the whole structure.
    WaitingPerception waitingPerception;

    // --- Mutators (raise std::invalid_argument on misuse; nothing changes then) ---

    AtomId addAtom(const std::string& symbol, double x, double y);
    void insertAtomWithId(AtomId id, const std::string& symbol, double x, double y);
    void reinsertAtom(AtomId id, const std::string& symbol, double x, double y);
    BondId addBond(AtomId a, AtomId b, BondType type);
    void checkNewBond(AtomId a, AtomId b) const;
    void addBondWithId(BondId id, AtomId a, AtomId b, BondType type);
    void insertBondWithId(BondId id, AtomId a, AtomId b, BondType type);
    void removeAtom(AtomId id);
    void removeBond(BondId id);
    void moveAtom(AtomId id, double x, double y);
    // Returns the previous symbol.
    std::string relabelAtom(AtomId id, const std::string& symbol);
    // Returns the previous overrides.
    AtomPropertyOverrides applyAtomPropertyOverrides(AtomId id, const AtomPropertyOverrides& overrides);
    void raiseIdCounters(std::uint64_t atomFloor, std::uint64_t bondFloor);
    // Puts validated native content into an empty structure, raises the id counters
    // above the loaded ids and runs perception once. False, with nothing changed,
    // when the structure is not empty. The flag tells whether perception changed
    // the type of a loaded bond (native_file.cpp).
    bool loadContent(const NativeFileContent& content, bool* perceptionChangedBondTypes = nullptr);

    // --- Read-only queries ---

    const AtomRecord* findAtom(AtomId id) const;
    const BondRecord* findBond(BondId id) const;
    AtomPropertyOverrides atomPropertyOverrides(AtomId id) const;
    // Entry i is the id of the library atom (bond) at index i.
    std::vector<AtomId> atomIdsByIndex() const;
    std::vector<BondId> bondIdsByIndex() const;
    std::unordered_map<BondId, BondType> bondTypesById() const;
    // Ids of the bonds attached to the atom, found through the library's adjacency,
    // so the cost is the atom's own bonds; empty for an id without an index.
    std::vector<BondId> attachedBondIds(AtomId id) const;
    // Ascending ids of the atom's connected fragment, the atom included.
    std::vector<AtomId> fragmentAtomIds(AtomId id) const;
};

// The library bond's type, aromatic flag and direction for a drawn bond type.
RDKit::Bond::BondType libraryBondType(BondType type);
void setLibraryBondType(RDKit::Bond& bond, BondType type);
// The drawn type for a library bond type, directions aside. A type the editor
// cannot draw (dative, zero-order, quadruple and the like) comes back Single.
BondType bondTypeFromLibrary(RDKit::Bond::BondType type);

}  // namespace core

/*
 * Perceives only the connected fragments that hold an atom waiting for perception, then merges the
 * result into the whole structure. waitingFragmentAtoms grows those fragments, fragmentsOf copies
 * them into a separate Structure with the same ids and relative order, and perceiveStructure runs
 * on that part while it borrows the structure's remembered ring systems. perceiveWaitingFragments
 * then writes the part's bond types, aromatic flags and automatic hydrogens back and merges its
 * map entries, recording each old value. settleWaitingPerception reads that record to choose which
 * atoms wait for the next run.
 */
#include "core/perception/fragment_perception.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/model/aromatic_flags.h"
#include "core/model/structure.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/shortcuts/perception_memory.h"

namespace core {
namespace {

// The library indexes of every atom in a fragment that holds a waiting atom,
// ascending; none once they make up more than half of the structure, which is
// then perceived whole.
std::optional<std::vector<unsigned>> waitingFragmentAtoms(const Structure& structure)
{
    const unsigned atomCount = structure.molecule.getNumAtoms();
    std::vector<unsigned> found;
    std::vector<bool> seen(atomCount, false);
    // Each waiting atom that is still present and not yet inside a found fragment starts a
    // breadth-first walk; removed atoms are skipped.
    for (const AtomId id : structure.waitingPerception.atoms) {
        const auto index = structure.atomIndexById.find(id);
        if (index == structure.atomIndexById.end() || seen[index->second]) {
            continue;
        }
        const std::size_t start = found.size();
        seen[index->second] = true;
        found.push_back(index->second);
        // From start onward, found doubles as the walk's queue. The size check runs after each
        // expansion, so the walk stops early: with 10 atoms, reaching 6 gives none even if more
        // remain to visit.
        for (std::size_t next = start; next < found.size(); ++next) {
            for (const RDKit::Atom* neighbour :
                 structure.molecule.atomNeighbors(structure.molecule.getAtomWithIdx(found[next]))) {
                if (!seen[neighbour->getIdx()]) {
                    seen[neighbour->getIdx()] = true;
                    found.push_back(neighbour->getIdx());
                }
            }
            if (found.size() * 2 > atomCount) {
                return std::nullopt;
            }
        }
    }
    // Ascending order lets fragmentsOf add atoms in the whole's relative order.
    std::sort(found.begin(), found.end());
    return found;
}

template <typename Key, typename Value>
void copyEntry(const std::unordered_map<Key, Value>& from, std::unordered_map<Key, Value>& to, Key key)
{
    if (const auto entry = from.find(key); entry != from.end()) {
        to.emplace(key, entry->second);
    }
}

// The fragments as a structure of their own: atoms and bonds keep their ids, their
// library state and their order, so the library's steps meet them as in the whole.
std::unique_ptr<Structure> fragmentsOf(const Structure& whole, const std::vector<unsigned>& atomIndexes)
{
    auto part = std::make_unique<Structure>();
    std::unordered_map<unsigned, unsigned> partIndexOf;
    std::vector<unsigned> bondIndexes;
    // Atoms are added in ascending whole index, so part index i holds the i-th fragment atom and
    // relative order is kept.
    for (const unsigned index : atomIndexes) {
        const AtomId id = whole.atomIdAtIndex[index];
        const RDKit::Atom* atom = whole.molecule.getAtomWithIdx(index);
        const unsigned partIndex = part->molecule.addAtom(atom->copy(), false, true);
        partIndexOf.emplace(index, partIndex);
        part->atoms.emplace(id, whole.atoms.at(id));
        part->atomIndexById.emplace(id, partIndex);
        part->atomIdAtIndex.push_back(id);
        copyEntry(whole.automaticHydrogens, part->automaticHydrogens, id);
        copyEntry(whole.overriddenAutomaticHydrogens, part->overriddenAutomaticHydrogens, id);
        // A bond is taken only from its begin atom, so it is listed once; its other atom is in the
        // fragment too, because the walk took every neighbour.
        for (const RDKit::Bond* bond : whole.molecule.atomBonds(atom)) {
            if (bond->getBeginAtomIdx() == index) {
                bondIndexes.push_back(bond->getIdx());
            }
        }
    }
    // Sorting keeps the bonds in the whole's relative order as well.
    std::sort(bondIndexes.begin(), bondIndexes.end());
    for (const unsigned index : bondIndexes) {
        const BondId id = whole.bondIdAtIndex[index];
        const BondRecord& record = whole.bonds.at(id);
        const RDKit::Bond* bond = whole.molecule.getBondBetweenAtoms(whole.atomIndexById.at(record.begin),
                                                                     whole.atomIndexById.at(record.end));
        std::unique_ptr<RDKit::Bond> copy(bond->copy());
        copy->setBeginAtomIdx(partIndexOf.at(bond->getBeginAtomIdx()));
        copy->setEndAtomIdx(partIndexOf.at(bond->getEndAtomIdx()));
        // addBond returns the new bond count, so one less is the index of the bond just added.
        const unsigned partIndex = part->molecule.addBond(copy.release(), true) - 1;
        part->bonds.emplace(id, record);
        part->bondIndexById.emplace(id, partIndex);
        part->bondIdAtIndex.push_back(id);
        copyEntry(whole.kekuleTypes, part->kekuleTypes, id);
    }
    part->waitingPerception.wholeStructure = false;
    return part;
}

// Moves the part's entries of one map into the whole's, keeping what changed.
template <typename Key, typename Value>
void mergeEntries(std::unordered_map<Key, Value>& whole, const std::unordered_map<Key, Value>& part,
                  const std::vector<Key>& keys, MapChanges<Key, Value>& changes)
{
    // For each key: absent before and present now is added and listed in addedKeys; present before
    // and absent now is erased, and present in both with a new value is overwritten, both listing
    // the old value in previousEntries. Unchanged keys, and keys absent from both maps, leave no
    // trace.
    for (const Key key : keys) {
        const auto earlier = whole.find(key);
        const auto now = part.find(key);
        if (earlier == whole.end()) {
            if (now != part.end()) {
                changes.addedKeys.push_back(key);
                whole.emplace(key, now->second);
            }
            continue;
        }
        if (now == part.end()) {
            changes.previousEntries.emplace_back(key, earlier->second);
            whole.erase(earlier);
        } else if (now->second != earlier->second) {
            changes.previousEntries.emplace_back(key, earlier->second);
            earlier->second = now->second;
        }
    }
    changes.previousEntries.shrink_to_fit();
    changes.addedKeys.shrink_to_fit();
}

bool hasHydrogenOverride(const Structure& structure, AtomId id)
{
    const AtomRecord* record = structure.findAtom(id);
    return record != nullptr && record->overrides.implicitHCount.has_value();
}

// Brings the library atoms of the part from the whole's automatic hydrogens to the
// part's, as applyAutomaticHydrogens does for the whole map.
void applyPartHydrogens(Structure& whole, const Structure& part)
{
    // Atoms with a hydrogen override keep their own count, and atoms without automatic hydrogens
    // before or after are left alone. This reads the whole's map as it was, so it must run before
    // mergeEntries; afterwards a removed entry would look absent on both sides and its atom would
    // keep its stale count.
    for (const auto& [id, index] : part.atomIndexById) {
        const auto earlier = whole.automaticHydrogens.find(id);
        const auto now = part.automaticHydrogens.find(id);
        if (hasHydrogenOverride(whole, id) ||
            (earlier == whole.automaticHydrogens.end() && now == part.automaticHydrogens.end())) {
            continue;
        }
        RDKit::Atom* atom = whole.molecule.getAtomWithIdx(whole.atomIndexById.at(id));
        if (now != part.automaticHydrogens.end()) {
            atom->setNumExplicitHs(now->second);
            atom->setNoImplicit(true);
        } else {
            clearHydrogenSettings(*atom);
        }
    }
}

bool hydrogensPlacedOutside(const Structure& whole, const Structure& part)
{
    // Called before the part's run: its map holds the whole's entries for its atoms.
    std::size_t inside = part.automaticHydrogens.size();
    for (const AtomId id : whole.waitingPerception.atoms) {
        if (!whole.atomIndexById.contains(id) && whole.automaticHydrogens.contains(id)) {
            ++inside;
        }
    }
    return whole.automaticHydrogens.size() > inside;
}

}  // namespace

std::optional<PerceptionDelta> perceiveWaitingFragments(Structure& structure)
{
    const WaitingPerception& waiting = structure.waitingPerception;
    if (waiting.wholeStructure || structure.molecule.getNumBonds() == 0) {
        return std::nullopt;
    }
    const std::optional<std::vector<unsigned>> waitingAtoms = waitingFragmentAtoms(structure);
    if (!waitingAtoms) {
        return std::nullopt;
    }
    const std::vector<unsigned>& atomIndexes = *waitingAtoms;
    std::unique_ptr<Structure> part = fragmentsOf(structure, atomIndexes);
    const bool placedOutside = hydrogensPlacedOutside(structure, *part);
    // The part's ring systems are remembered with the structure's.
    std::swap(part->memory->perceivedRingSystems, structure.memory->perceivedRingSystems);
    PerceptionDelta partDelta;
    // On any exception the memory is swapped back before rethrowing, so the structure keeps its
    // ring systems and the part is discarded.
    try {
        partDelta = perceiveStructure(*part, placedOutside);
    } catch (...) {
        std::swap(part->memory->perceivedRingSystems, structure.memory->perceivedRingSystems);
        throw;
    }
    std::swap(part->memory->perceivedRingSystems, structure.memory->perceivedRingSystems);
    // If whether any automatic hydrogen is placed differs from the last run, the whole structure
    // is to be perceived instead; no bond, flag or map of the structure has been written yet.
    if ((placedOutside || !part->automaticHydrogens.empty()) != waiting.hydrogensPlaced) {
        return std::nullopt;
    }

    PerceptionDelta delta;
    delta.valid = true;
    delta.previousBondTypes = std::move(partDelta.previousBondTypes);
    // Only bonds whose type the part's run changed are written, to both the record and the library
    // bond.
    for (const auto& [id, previous] : delta.previousBondTypes) {
        BondRecord& record = structure.bonds.at(id);
        record.type = part->bonds.at(id).type;
        setLibraryBondType(*structure.molecule.getBondBetweenAtoms(structure.atomIndexById.at(record.begin),
                                                                   structure.atomIndexById.at(record.end)),
                           record.type);
    }
    // Aromatic flags are refreshed for every fragment atom once their bond types are final.
    for (const unsigned index : atomIndexes) {
        refreshAtomAromaticFlag(structure.molecule, index);
    }
    applyPartHydrogens(structure, *part);

    // Waiting atoms no longer in the structure are added, so that mergeEntries erases their stale
    // entries: absent from the part, present in the whole.
    std::vector<AtomId> atomIds = part->atomIdAtIndex;
    for (const AtomId id : waiting.atoms) {
        if (!structure.atomIndexById.contains(id)) {
            atomIds.push_back(id);
        }
    }
    std::vector<BondId> bondIds = part->bondIdAtIndex;
    // Removed bonds are added for the same reason, so their old Kekulé entries are erased and
    // recorded.
    for (const BondId id : waiting.removedBonds) {
        if (!structure.bondIndexById.contains(id)) {
            bondIds.push_back(id);
        }
    }
    PerceptionMapChanges changes;
    mergeEntries(structure.kekuleTypes, part->kekuleTypes, bondIds, changes.kekuleTypes);
    mergeEntries(structure.automaticHydrogens, part->automaticHydrogens, atomIds, changes.automaticHydrogens);
    mergeEntries(structure.overriddenAutomaticHydrogens, part->overriddenAutomaticHydrogens, atomIds,
                 changes.overriddenAutomaticHydrogens);
    delta.changedEntries = std::move(changes);
    return delta;
}

void settleWaitingPerception(Structure& structure, const PerceptionDelta& delta)
{
    WaitingPerception& waiting = structure.waitingPerception;
    waiting.wholeStructure = false;
    waiting.atoms.clear();
    waiting.removedBonds.clear();
    // This is the value that perceiveWaitingFragments compares the next run's result against.
    waiting.hydrogensPlaced = !structure.automaticHydrogens.empty();
    // Marks both ends of a bond that still exists; ids of removed bonds are ignored.
    const auto markBond = [&](BondId id) {
        if (const BondRecord* record = structure.findBond(id)) {
            waiting.markAtom(record->begin);
            waiting.markAtom(record->end);
        }
    };
    for (const auto& [id, type] : delta.previousBondTypes) {
        markBond(id);
    }
    // Without changed entries, only the bonds whose type changed make atoms wait.
    if (!delta.changedEntries) {
        return;
    }
    const PerceptionMapChanges& changes = *delta.changedEntries;
    for (const auto& [id, type] : changes.kekuleTypes.previousEntries) {
        markBond(id);
    }
    for (const BondId id : changes.kekuleTypes.addedKeys) {
        markBond(id);
    }
    // Old entries of atoms that are gone are not marked, while every added key is.
    for (const auto* hydrogens : {&changes.automaticHydrogens, &changes.overriddenAutomaticHydrogens}) {
        for (const auto& [id, count] : hydrogens->previousEntries) {
            if (structure.atomIndexById.contains(id)) {
                waiting.markAtom(id);
            }
        }
        for (const AtomId id : hydrogens->addedKeys) {
            waiting.markAtom(id);
        }
    }
}

}  // namespace core

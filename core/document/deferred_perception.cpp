#include "core/document/deferred_perception.h"

#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/model/element_table.h"
#include "core/model/structure.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"
#include "core/perception/valence.h"

#include <GraphMol/PeriodicTable.h>
#include <GraphMol/RWMol.h>

#include <exception>

namespace core {

namespace {

// Whether an atom without overrides, so without a charge or hydrogens of its own,
// stays within the largest valence the library allows its element.
bool withinValence(int atomicNumber, int valence)
{
    const int most = RDKit::PeriodicTable::getTable()->getValenceList(atomicNumber).back();
    return most == -1 || (most > 0 && valence <= most);
}

// The single edits of a record, a composite's children in order; false when one
// is of a kind that may change what perception acts on.
bool collectEdits(const JournalRecord& record, std::vector<const JournalRecord*>& edits)
{
    switch (record.kind) {
    case JournalRecordKind::PlaceAtom:
    case JournalRecordKind::MoveAtom:
    case JournalRecordKind::PlaceBond:
        edits.push_back(&record);
        return true;
    case JournalRecordKind::Composite:
        for (const JournalRecord& child : record.children) {
            if (!collectEdits(child, edits))
                return false;
        }
        return true;
    default:
        return false;
    }
}

PerceptionSnapshot* snapshotOf(Command& command)
{
    if (auto* bond = dynamic_cast<PlaceBondCommand*>(&command))
        return &bond->snapshot;
    if (auto* composite = dynamic_cast<CompositeCommand*>(&command))
        return &composite->snapshot;
    return nullptr;
}

}  // namespace

DeferredPerception::DeferredPerception(Structure& structure) : structure_(structure) {}

bool DeferredPerception::mayPutOff(const JournalRecord& record)
{
    if (record.kind != JournalRecordKind::PlaceBond && record.kind != JournalRecordKind::Composite)
        return false;
    if (!inert_)
        inert_ = structureIsInert();
    return inert_ && keepsInert(record);
}

void DeferredPerception::putOff(Command& command)
{
    // Without a bond a run finds nothing to keep, and capture keeps nothing.
    if (PerceptionSnapshot* snapshot = snapshotOf(command); snapshot && structure_.molecule.getNumBonds() > 0)
        snapshot->keepUnchanged();
    for (const auto& [begin, end] : joins_)
        leader_[fragmentOf(end)] = fragmentOf(begin);
    joins_.clear();
    runOwed_ = true;
}

void DeferredPerception::beforeRecord(const JournalRecord& record)
{
    // Placing and moving a single atom run no perception, and a lone atom is inert.
    if (record.kind == JournalRecordKind::PlaceAtom || record.kind == JournalRecordKind::MoveAtom)
        return;
    catchUp();
    inert_ = false;
    leader_.clear();
    // A bond only adds rings and valence; any other edit may take them away.
    if (record.kind != JournalRecordKind::PlaceBond)
        worthChecking_ = true;
}

void DeferredPerception::catchUp()
{
    if (runOwed_)
        perceiveAromaticity(structure_);
    runOwed_ = false;
}

bool DeferredPerception::structureIsInert()
{
    // The plain algorithm keeps whole maps in its undo steps; only the shortcuts'
    // steps of changed entries are what putting off keeps.
    if (!structure_.memory->shortcuts || !structure_.kekuleTypes.empty() ||
        !structure_.automaticHydrogens.empty() || !structure_.overriddenAutomaticHydrogens.empty())
        return false;
    if (!worthChecking_)
        return false;
    worthChecking_ = false;
    leader_.clear();
    for (const auto& [id, bond] : structure_.bonds) {
        const AtomId begin = fragmentOf(bond.begin);
        const AtomId end = fragmentOf(bond.end);
        if (bond.type == BondType::Aromatic || begin == end)
            return false;
        leader_[end] = begin;
    }
    try {
        RDKit::RWMol copy(structure_.molecule);
        copy.updatePropertyCache(true);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool DeferredPerception::keepsInert(const JournalRecord& record)
{
    std::vector<const JournalRecord*> edits;
    if (!collectEdits(record, edits) || edits.empty())
        return false;
    // The atoms the record places get the structure's next ids, in order.
    std::unordered_map<AtomId, int> placedElements;
    std::unordered_map<AtomId, int> addedValence;
    // Fragments the record joins, on top of those the structure has.
    std::unordered_map<AtomId, AtomId> joined;
    const auto fragment = [&](AtomId atom) {
        AtomId leader = fragmentOf(atom);
        for (auto up = joined.find(leader); up != joined.end(); up = joined.find(leader))
            leader = up->second;
        return leader;
    };
    joins_.clear();
    AtomId nextAtomId = structure_.nextAtomId;
    for (const JournalRecord* edit : edits) {
        if (edit->kind == JournalRecordKind::PlaceAtom) {
            // An unknown symbol makes the placement raise; it is run the plain way.
            if (!isKnownElementSymbol(edit->symbol))
                return false;
            placedElements.emplace(nextAtomId++, RDKit::PeriodicTable::getTable()->getAtomicNumber(edit->symbol));
            continue;
        }
        if (edit->kind != JournalRecordKind::PlaceBond)
            continue;
        const AtomId begin = fragment(edit->bondBegin);
        const AtomId end = fragment(edit->bondEnd);
        if (edit->bondType == BondType::Aromatic || begin == end)
            return false;
        joined[end] = begin;
        joins_.emplace_back(edit->bondBegin, edit->bondEnd);
        addedValence[edit->bondBegin] += bondTypeValence(edit->bondType);
        addedValence[edit->bondEnd] += bondTypeValence(edit->bondType);
    }
    for (const auto& [id, added] : addedValence) {
        if (const auto placed = placedElements.find(id); placed != placedElements.end()) {
            if (!withinValence(placed->second, added))
                return false;
            continue;
        }
        const AtomRecord* atom = structure_.findAtom(id);
        if (atom == nullptr || atom->overrides != AtomPropertyOverrides{})
            return false;
        int valence = added;
        for (const BondId bond : structure_.attachedBondIds(id))
            valence += bondTypeValence(structure_.bonds.at(bond).type);
        if (!withinValence(structure_.molecule.getAtomWithIdx(structure_.atomIndexById.at(id))->getAtomicNum(),
                           valence))
            return false;
    }
    return true;
}

AtomId DeferredPerception::fragmentOf(AtomId atom)
{
    for (;;) {
        const auto up = leader_.find(atom);
        if (up == leader_.end())
            return atom;
        const auto above = leader_.find(up->second);
        if (above != leader_.end())
            up->second = above->second;
        atom = up->second;
    }
}

}  // namespace core

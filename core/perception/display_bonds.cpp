#include "core/perception/display_bonds.h"

#include "core/model/structure.h"
#include "core/perception/shortcuts/kekule_form_memo.h"
#include "core/perception/shortcuts/keyed_ring_systems.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/shortcuts/ring_system_kekule.h"

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace core {

namespace {

bool hasAromaticRecord(const std::unordered_map<BondId, BondRecord>& bonds)
{
    return std::any_of(bonds.begin(), bonds.end(),
                       [](const auto& entry) { return entry.second.type == BondType::Aromatic; });
}

// A bond the Kekulé copy cannot find keeps being drawn aromatic.
BondType drawnTypeOf(const RDKit::Bond* bond)
{
    return bond ? bondTypeFromLibrary(bond->getBondType()) : BondType::Aromatic;
}

// How the user drew an aromatic bond, where that decides it: a stereo mark is drawn
// as the single bond it stands for.
std::optional<BondType> drawnKekuleType(const KekuleTypeMap& kekule, BondId id)
{
    const auto drawn = kekule.find(id);
    if (drawn == kekule.end()) {
        return std::nullopt;
    }
    switch (drawn->second) {
    case BondType::Wedge:
    case BondType::Hash:
    case BondType::Single:
        return BondType::Single;
    case BondType::Double:
        return BondType::Double;
    default:
        return std::nullopt;
    }
}

using MoleculeCopy = std::unique_ptr<RDKit::RWMol>;

// The library indexes of the bonds of the given ring systems.
std::vector<unsigned> bondsOfSystems(const KeyedRingSystems& systems, const std::vector<std::size_t>& which)
{
    std::vector<unsigned> indexes;
    for (const std::size_t s : which) {
        for (const RDKit::Bond* bond : systems.bonds[s]) {
            indexes.push_back(bond->getIdx());
        }
    }
    return indexes;
}

// The library's Kekulé assignment of a copy in id order; where a ring system has no
// Kekulé form, of each system alone on a fresh copy, so that one such system leaves
// the others drawn in their pattern. Returns the bonds of the systems without a
// form. Raises where the library's does when aromatic atoms or bonds lie outside
// the ring systems.
std::vector<unsigned> kekulizeSystemBySystem(const Structure& structure, MoleculeCopy& copy,
                                             const std::function<MoleculeCopy()>& makeCopy)
{
    findRings(structure, *copy, RingSearchKind::Smallest);
    try {
        RDKit::MolOps::Kekulize(*copy, false, kDrawnKekuleBackTracks);
        return {};
    } catch (const std::exception&) {
        // Some part has no Kekulé form: find which, on a copy the failed try left alone.
    }
    copy = makeCopy();
    findRings(structure, *copy, RingSearchKind::Smallest);
    const RDKit::RingInfo allRings = *copy->getRingInfo();
    KeyedRingSystems systems;
    if (!systems.key(*copy, allRings)) {
        throw std::runtime_error("aromatic atoms or bonds outside the ring systems");
    }
    std::vector<std::size_t> every(systems.layout.systems.size());
    std::iota(every.begin(), every.end(), std::size_t{0});
    return bondsOfSystems(systems, kekulizeRingSystemsOneByOne(*copy, systems, allRings, every));
}

// The same, ring systems the memo knows answered from it.
std::vector<unsigned> kekulizeWithMemory(const Structure& structure, RDKit::RWMol& copy)
{
    const RDKit::RingInfo& rings = ringsOf(structure, copy, RingSearchKind::Smallest);
    if (std::optional<std::vector<unsigned>> withoutKekuleForm =
            structure.memory->drawnKekuleForms.kekulize(copy, rings)) {
        return std::move(*withoutKekuleForm);
    }
    // Aromatic atoms or bonds outside the ring systems: the whole assignment, which
    // then raises wherever a system by system one would.
    if (&rings != copy.getRingInfo()) {
        *copy.getRingInfo() = rings;
    }
    copy.updatePropertyCache(false);
    RDKit::MolOps::Kekulize(copy, false, kDrawnKekuleBackTracks);
    return {};
}

}  // namespace

std::unordered_map<BondId, BondType> displayBondTypes(const Structure& structure, const KekuleTypeMap& kekule)
{
    std::unordered_map<BondId, BondType> types = structure.bondTypesById();
    if (!hasAromaticRecord(structure.bonds)) {
        return types;
    }
    try {
        // The library's Kekulé pattern depends on atom order. Ordering the atoms by
        // id keeps a ring drawn the same way after removals have shifted indexes.
        const std::vector<AtomId> idsByIndex = structure.atomIdsByIndex();
        // Ids mostly run in index order already; renumbering then only copies.
        const bool renumbered =
            !structure.memory->shortcuts || !std::is_sorted(idsByIndex.begin(), idsByIndex.end());
        std::vector<unsigned> order(idsByIndex.size());
        std::iota(order.begin(), order.end(), 0u);
        std::vector<unsigned> renumberedIndex;
        if (renumbered) {
            std::sort(order.begin(), order.end(),
                      [&](unsigned a, unsigned b) { return idsByIndex[a] < idsByIndex[b]; });
            renumberedIndex.resize(order.size());
            for (unsigned position = 0; position < order.size(); ++position) {
                renumberedIndex[order[position]] = position;
            }
        }
        const auto makeCopy = [&]() -> MoleculeCopy {
            auto copy = std::make_unique<RDKit::RWMol>(structure.molecule);
            if (renumbered) {
                copy->updatePropertyCache(false);
                const std::unique_ptr<RDKit::ROMol> inIdOrder(RDKit::MolOps::renumberAtoms(*copy, order));
                copy = std::make_unique<RDKit::RWMol>(*inIdOrder);
            }
            return copy;
        };
        MoleculeCopy copy = makeCopy();
        const std::vector<unsigned> withoutKekuleForm = structure.memory->shortcuts
                                                            ? kekulizeWithMemory(structure, *copy)
                                                            : kekulizeSystemBySystem(structure, copy, makeCopy);
        const RDKit::RWMol& kekulized = *copy;
        boost::dynamic_bitset<> drawnAromatic(kekulized.getNumBonds());
        for (const unsigned index : withoutKekuleForm) {
            drawnAromatic.set(index);
        }
        // A plain copy keeps every bond at its index (the library finds a bond by
        // index in linear time: listed once); a renumbered one is searched for the
        // bond between the record's atoms.
        std::vector<const RDKit::Bond*> bondAtIndex;
        if (!renumbered) {
            bondAtIndex.reserve(kekulized.getNumBonds());
            for (const RDKit::Bond* bond : kekulized.bonds()) {
                bondAtIndex.push_back(bond);
            }
        }
        const auto kekulizedBond = [&](BondId id, const BondRecord& record) -> const RDKit::Bond* {
            if (!renumbered) {
                return bondAtIndex.at(structure.bondIndexById.at(id));
            }
            const unsigned begin = renumberedIndex.at(structure.atomIndexById.at(record.begin));
            const unsigned end = renumberedIndex.at(structure.atomIndexById.at(record.end));
            return kekulized.getBondBetweenAtoms(begin, end);
        };

        // Gathered first and written at the end, so that a failure on the way leaves
        // the recorded types whole.
        std::vector<std::pair<BondId, BondType>> shown;
        for (const auto& [id, record] : structure.bonds) {
            if (record.type != BondType::Aromatic) {
                continue;
            }
            const RDKit::Bond* bond = kekulizedBond(id, record);
            if (bond && drawnAromatic.test(bond->getIdx())) {
                continue;  // its ring system has no Kekulé form: drawn aromatic, as recorded
            }
            if (const auto drawn = drawnKekuleType(kekule, id)) {
                shown.emplace_back(id, *drawn);
                continue;
            }
            shown.emplace_back(id, drawnTypeOf(bond));
        }
        for (const auto& [id, type] : shown) {
            types[id] = type;
        }
        return types;
    } catch (const std::exception&) {
        return types;
    }
}

}  // namespace core

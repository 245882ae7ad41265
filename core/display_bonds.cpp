#include "core/structure.h"

#include "core/kekule_form_memo.h"

#include <GraphMol/MolOps.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>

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

// The whole-molecule Kekulé assignment of a copy in id order, ring systems the memo
// knows answered from it. Raises where the library's would.
void kekulizeWithMemory(const Structure& structure, RDKit::RWMol& copy)
{
    const RDKit::RingInfo& rings = structure.ringsOf(copy, RingSearchKind::Smallest);
    switch (structure.drawnKekuleForms.kekulize(copy, rings)) {
    case KekuleFormMemo::Outcome::Kekulized:
        return;
    case KekuleFormMemo::Outcome::NoKekuleForm:
        throw std::runtime_error("no Kekulé form");
    case KekuleFormMemo::Outcome::NotAnswered:
        if (&rings != copy.getRingInfo()) {
            *copy.getRingInfo() = rings;
        }
        copy.updatePropertyCache(false);
        RDKit::MolOps::Kekulize(copy, false, kDrawnKekuleBackTracks);
        return;
    }
}

}  // namespace

std::unordered_map<BondId, BondType> Structure::displayBondTypes(const KekuleTypeMap& kekule) const
{
    std::unordered_map<BondId, BondType> types = bondTypesById();
    if (!hasAromaticRecord(bonds)) {
        return types;
    }
    try {
        // The library's Kekulé pattern depends on atom order. Ordering the atoms by
        // id keeps a ring drawn the same way after removals have shifted indexes.
        const std::vector<AtomId> idsByIndex = atomIdsByIndex();
        std::vector<unsigned> order(idsByIndex.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](unsigned a, unsigned b) { return idsByIndex[a] < idsByIndex[b]; });
        std::vector<unsigned> renumberedIndex(order.size());
        for (unsigned position = 0; position < order.size(); ++position) {
            renumberedIndex[order[position]] = position;
        }
        // Ids mostly run in index order already; renumbering then only copies.
        const bool inIdOrder = std::is_sorted(idsByIndex.begin(), idsByIndex.end());
        auto copy = std::make_unique<RDKit::RWMol>(molecule);
        if (!shortcuts || !inIdOrder) {
            copy->updatePropertyCache(false);
            const std::unique_ptr<RDKit::ROMol> renumbered(RDKit::MolOps::renumberAtoms(*copy, order));
            copy = std::make_unique<RDKit::RWMol>(*renumbered);
        }
        RDKit::RWMol& kekulized = *copy;
        if (shortcuts) {
            kekulizeWithMemory(*this, kekulized);
        } else {
            findRings(kekulized, RingSearchKind::Smallest);
            RDKit::MolOps::Kekulize(kekulized, false, kDrawnKekuleBackTracks);
        }

        std::unordered_map<BondId, BondType> display = types;
        for (const auto& [id, record] : bonds) {
            if (record.type != BondType::Aromatic) {
                continue;
            }
            if (const auto drawn = drawnKekuleType(kekule, id)) {
                display[id] = *drawn;
                continue;
            }
            const unsigned begin = renumberedIndex.at(atomIndexById.at(record.begin));
            const unsigned end = renumberedIndex.at(atomIndexById.at(record.end));
            display[id] = drawnTypeOf(kekulized.getBondBetweenAtoms(begin, end));
        }
        return display;
    } catch (const std::exception&) {
        return types;
    }
}

}  // namespace core

#include "core/structure.h"

#include <GraphMol/MolOps.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>

namespace core {

namespace {

constexpr unsigned kKekuleBackTracks = 100;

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

}  // namespace

std::unordered_map<BondId, BondType> Structure::displayBondTypes(const KekuleTypeMap& kekule) const
{
    std::unordered_map<BondId, BondType> types = bondTypesById();
    if (!hasAromaticRecord(bonds)) {
        return types;
    }
    try {
        auto copy = std::make_unique<RDKit::RWMol>(molecule);
        copy->updatePropertyCache(false);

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
        if (!shortcuts || !inIdOrder) {
            const std::unique_ptr<RDKit::ROMol> renumbered(RDKit::MolOps::renumberAtoms(*copy, order));
            copy = std::make_unique<RDKit::RWMol>(*renumbered);
        }
        RDKit::RWMol& kekulized = *copy;
        findRings(kekulized, RingSearchKind::Smallest);
        RDKit::MolOps::Kekulize(kekulized, false, kKekuleBackTracks);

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

#include "core/document/document_growth.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document_limits.h"
#include "core/model/bond_graph_limits.h"
#include "core/model/structure.h"

#include <GraphMol/ROMol.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace core {

namespace {

// Atoms with more than four bonds are what give a part more rings than atoms.
constexpr std::uint64_t kMostBondsWithoutExtraRings = 4;

// What a command tree places: atoms, bonds, and the new bonds at each existing
// atom and at each atom still to be placed.
struct Growth {
    std::vector<const PlaceAtomCommand*> placements;
    std::vector<const PlaceBondCommand*> bonds;
    std::unordered_map<AtomId, std::uint64_t> bondsAtAtom;
    std::unordered_map<const PlaceAtomCommand*, std::uint64_t> bondsAtPlacement;

    void addBondEnd(AtomId atom, const PlaceAtomCommand* placement)
    {
        if (placement != nullptr)
            ++bondsAtPlacement[placement];
        else
            ++bondsAtAtom[atom];
    }

    void count(const Command& command)
    {
        if (const auto* composite = dynamic_cast<const CompositeCommand*>(&command)) {
            for (const auto& child : composite->children)
                count(*child);
        } else if (const auto* placement = dynamic_cast<const PlaceAtomCommand*>(&command)) {
            placements.push_back(placement);
        } else if (const auto* bond = dynamic_cast<const PlaceBondCommand*>(&command)) {
            bonds.push_back(bond);
            addBondEnd(bond->beginAtomId, bond->beginPlacement);
            addBondEnd(bond->endAtomId, bond->endPlacement);
        }
    }
};

std::uint64_t bondsOf(const Structure& structure, AtomId atom)
{
    const auto index = structure.atomIndexById.find(atom);
    return index == structure.atomIndexById.end() ? 0
                                                  : structure.molecule.getAtomWithIdx(index->second)->getDegree();
}

// Whether the structure with the new bonds would hold a part with more rings
// beyond its atoms than any molecule has, counted over every bond.
bool holdsTooManyRings(const Structure& structure, const Growth& growth)
{
    const std::size_t atoms = structure.molecule.getNumAtoms();
    BondGraphTally tally(atoms + growth.placements.size());
    for (const RDKit::Bond* bond : structure.molecule.bonds())
        tally.addBond(bond->getBeginAtomIdx(), bond->getEndAtomIdx());
    const auto indexOf = [&](AtomId atom, const PlaceAtomCommand* placement) -> std::optional<std::size_t> {
        if (placement != nullptr) {
            const auto pending = std::find(growth.placements.begin(), growth.placements.end(), placement);
            if (pending == growth.placements.end())
                return std::nullopt;
            return atoms + static_cast<std::size_t>(pending - growth.placements.begin());
        }
        const auto index = structure.atomIndexById.find(atom);
        if (index == structure.atomIndexById.end())
            return std::nullopt;
        return index->second;
    };
    for (const PlaceBondCommand* bond : growth.bonds) {
        const auto begin = indexOf(bond->beginAtomId, bond->beginPlacement);
        const auto end = indexOf(bond->endAtomId, bond->endPlacement);
        if (begin && end)
            tally.addBond(*begin, *end);
    }
    return tally.finding().has_value();
}

}  // namespace

std::optional<DocumentLimitExcess> limitPassedBy(const Structure& structure, const Command& command)
{
    Growth growth;
    growth.count(command);
    const std::uint64_t atoms = structure.atoms.size() + growth.placements.size();
    if (atoms > kMostDocumentAtoms)
        return DocumentLimitExcess{DocumentLimit::Atoms, atoms};
    const std::uint64_t bonds = structure.bonds.size() + growth.bonds.size();
    if (bonds > kMostDocumentBonds)
        return DocumentLimitExcess{DocumentLimit::Bonds, bonds};
    bool crowdsRings = false;
    for (const auto& [atom, added] : growth.bondsAtAtom) {
        const std::uint64_t total = bondsOf(structure, atom) + added;
        if (total > kMostBondsPerAtom)
            return DocumentLimitExcess{DocumentLimit::BondsPerAtom, total};
        crowdsRings = crowdsRings || total > kMostBondsWithoutExtraRings;
    }
    for (const auto& [placement, added] : growth.bondsAtPlacement) {
        if (added > kMostBondsPerAtom)
            return DocumentLimitExcess{DocumentLimit::BondsPerAtom, added};
        crowdsRings = crowdsRings || added > kMostBondsWithoutExtraRings;
    }
    // The whole graph is counted only when a new bond leaves an atom with more than
    // four, so that ordinary drawing, and the replay of it, never pays for it.
    if (crowdsRings && holdsTooManyRings(structure, growth))
        return DocumentLimitExcess{DocumentLimit::RingsBeyondAtoms, 0};
    return std::nullopt;
}

DocumentLimitError::DocumentLimitError(DocumentLimitExcess excess)
    : std::invalid_argument("Document::execute: the command would take the document past its limits"),
      excess(excess)
{}

}  // namespace core

#include "core/perception/structure_summary.h"

#include "core/model/structure.h"
#include "core/perception/shortcuts/atom_kinds.h"
#include "core/perception/shortcuts/perception_memory.h"

#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/MolOps.h>

#include <exception>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace core {

namespace {

StructureSummary summaryOf(const RDKit::ROMol& molecule)
{
    constexpr bool kHeavyAtomsOnly = false;
    constexpr bool kSeparateIsotopes = true;
    constexpr bool kAbbreviateHydrogenIsotopes = true;
    return {RDKit::Descriptors::calcExactMW(molecule, kHeavyAtomsOnly),
            RDKit::Descriptors::calcAMW(molecule, kHeavyAtomsOnly),
            RDKit::Descriptors::calcMolFormula(molecule, kSeparateIsotopes, kAbbreviateHydrogenIsotopes), true};
}

// A copy of the molecule with its hydrogens worked out: fully sanitised where the
// library accepts that, else with only a strict valence update. Raises on a
// valence violation.
RDKit::RWMol preparedCopy(const Structure& structure)
{
    try {
        RDKit::RWMol copy(structure.molecule);
        sanitizeCopyForAtomCounts(structure, copy);
        return copy;
    } catch (const std::exception&) {
        RDKit::RWMol copy(structure.molecule);
        copy.updatePropertyCache(true);
        return copy;
    }
}

std::optional<StructureSummary> summaryAfterSanitizing(const Structure& structure)
{
    try {
        RDKit::RWMol copy(structure.molecule);
        sanitizeCopyForAtomCounts(structure, copy);
        return summaryOf(copy);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<StructureSummary> summaryAfterValenceUpdate(const Structure& structure)
{
    try {
        RDKit::RWMol copy(structure.molecule);
        copy.updatePropertyCache(true);
        return summaryOf(copy);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The hydrogens the strict valence update gives each atom, worked out once per kind
// of atom. Raises where the update of a copy of the whole molecule raises: every
// kind is updated, as that update reaches every atom.
std::vector<unsigned> strictHydrogenTotals(const RDKit::ROMol& molecule)
{
    const AtomKinds kinds = atomKinds(molecule, {});
    const std::vector<std::unique_ptr<RDKit::RWMol>> updated = strictlyUpdatedKinds(molecule, kinds);
    std::vector<unsigned> totals;
    totals.reserve(kinds.kindOfAtom.size());
    for (const std::size_t kind : kinds.kindOfAtom) {
        totals.push_back(updated[kind]->getAtomWithIdx(0)->getTotalNumHs());
    }
    return totals;
}

// summaryAfterValenceUpdate without copying the bonds: the formula and masses read
// each atom's element, isotope, charge and hydrogens alone, so the atoms by
// themselves, in the same order and each holding its hydrogens, add up to the same
// summary to the last bit.
std::optional<StructureSummary> summaryOfAtomsAlone(const Structure& structure)
{
    try {
        const std::vector<unsigned> hydrogens = strictHydrogenTotals(structure.molecule);
        RDKit::RWMol atoms;
        for (const RDKit::Atom* atom : structure.molecule.atoms()) {
            RDKit::Atom* alone = atom->copy();
            alone->setNumExplicitHs(hydrogens[atom->getIdx()]);
            alone->setNoImplicit(true);
            constexpr bool kUpdateLabel = false;
            constexpr bool kTakeOwnership = true;
            atoms.addAtom(alone, kUpdateLabel, kTakeOwnership);
        }
        atoms.updatePropertyCache(false);
        return summaryOf(atoms);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

StructureSummary summarizeMolecule(const Structure& structure)
{
    if (structure.memory->shortcuts) {
        // Where the strict valence update passes, full sanitisation leaves every
        // atom the hydrogens that update gives it and the same total charge: its
        // clean-up only moves charges within a group, and the hydrogen adjustment
        // keeps each aromatic atom the count of its Kekulé form. Where sanitisation fails, the plain order
        // falls back to that very update. So the cheap update goes first.
        if (std::optional<StructureSummary> summary = summaryOfAtomsAlone(structure)) {
            return *summary;
        }
        return summaryAfterSanitizing(structure).value_or(StructureSummary{});
    }
    // Sanitising also kekulizes and perceives aromaticity; a drawing that only
    // fails those still has a formula.
    if (std::optional<StructureSummary> summary = summaryAfterSanitizing(structure)) {
        return *summary;
    }
    return summaryAfterValenceUpdate(structure).value_or(StructureSummary{});
}

StructureSummary summarizeSelection(const Structure& structure, const std::vector<AtomId>& ids)
{
    try {
        const RDKit::RWMol whole = preparedCopy(structure);
        RDKit::RWMol selection;
        std::vector<unsigned> sourceIndexes;
        std::unordered_set<AtomId> added;
        for (const AtomId id : ids) {
            const auto index = structure.atomIndexById.find(id);
            if (index == structure.atomIndexById.end() || !structure.atoms.contains(id) ||
                !added.insert(id).second) {
                continue;
            }
            // Each selected atom keeps the hydrogens it has in the whole structure;
            // bonds to unselected atoms are cut, not capped.
            const RDKit::Atom* source = whole.getAtomWithIdx(index->second);
            RDKit::Atom atom(*source);
            atom.setNumExplicitHs(source->getTotalNumHs());
            atom.setNoImplicit(true);
            selection.addAtom(&atom, true, false);
            sourceIndexes.push_back(index->second);
        }
        for (unsigned first = 0; first < sourceIndexes.size(); ++first) {
            for (unsigned second = first + 1; second < sourceIndexes.size(); ++second) {
                if (const RDKit::Bond* bond =
                        whole.getBondBetweenAtoms(sourceIndexes[first], sourceIndexes[second])) {
                    selection.addBond(first, second, bond->getBondType());
                }
            }
        }
        selection.updatePropertyCache(true);
        return summaryOf(selection);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace core

/*
 * Checks atoms' valences for the editing tools. bondSum counts an atom's drawn bonds, with an
 * aromatic bond weighing its remembered Kekulé order but never less than 1.5. hasValenceProblem
 * uses that count, plus overridden hydrogens and radicals, to clear atoms within the element's
 * largest valence. Only charged atoms and atoms the count cannot clear go on to
 * Structure::checkAtomValence, which runs the library's strict check on a copy of the molecule.
 * canAddBond works separately: it compares whole bond orders with the element's default valence.
 */
#include "core/valence.h"

#include "core/structure.h"

#include <GraphMol/PeriodicTable.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <exception>

namespace core {

namespace {

// Floor for an aromatic bond in bondSum. A bond remembered as single, or not remembered at all,
// still counts 1.5, so a ring-fusion carbon with three aromatic bonds sums to at least 4.5.
constexpr double kAromaticBondMinimumOrder = 1.5;

// Every type other than double and triple counts 1, aromatic included.
std::int32_t newBondWeight(BondType type)
{
    switch (type) {
    case BondType::Double:
        return 2;
    case BondType::Triple:
        return 3;
    default:
        return 1;
    }
}

bool touches(const BondRecord& bond, AtomId atom)
{
    return bond.begin == atom || bond.end == atom;
}

// Scans every bond of the structure. A bond with both ends on the atom is counted once. A benzene
// carbon whose Kekulé bonds are single and double sums to max(1, 1.5) + max(2, 1.5) = 3.5.
double bondSum(const Structure& structure, AtomId atom)
{
    double sum = 0.0;
    for (const auto& [id, bond] : structure.bonds) {
        if (!touches(bond, atom)) {
            continue;
        }
        if (bond.type == BondType::Aromatic) {
            sum += std::max<double>(bondOrderWeight(structure, id, bond), kAromaticBondMinimumOrder);
        } else {
            sum += newBondWeight(bond.type);
        }
    }
    return sum;
}

}  // namespace

// An aromatic bond with no remembered Kekulé type counts 1.
std::int32_t bondOrderWeight(const Structure& structure, BondId id, const BondRecord& bond)
{
    if (bond.type != BondType::Aromatic) {
        return newBondWeight(bond.type);
    }
    const auto drawn = structure.kekuleTypes.find(id);
    return drawn == structure.kekuleTypes.end() ? 1 : newBondWeight(drawn->second);
}

// Only drawn bonds are summed; implicit hydrogens and overrides are not. A carbon whose default
// valence is 4 and which has a double and a single bond (sum 3) accepts a new single bond (4) but
// not a double one (5).
bool canAddBond(const Structure& structure, AtomId atom, BondType type)
{
    const AtomRecord* record = structure.findAtom(atom);
    if (!record) {
        return false;
    }
    if (record->overrides.charge.value_or(0) != 0) {
        return true;
    }
    const auto* table = RDKit::PeriodicTable::getTable();
    const int defaultValence = table->getDefaultValence(table->getAtomicNumber(record->symbol));
    if (defaultValence < 0) {
        return true;
    }
    std::int32_t sum = 0;
    for (const auto& [id, bond] : structure.bonds) {
        if (touches(bond, atom)) {
            sum += bondOrderWeight(structure, id, bond);
        }
    }
    return defaultValence >= sum + newBondWeight(type);
}

// A negative entry in the valence list means any valence is allowed. Any exception from the lookup
// also gives none.
std::optional<std::int32_t> largestValence(const std::string& symbol)
{
    try {
        const auto& valences = RDKit::PeriodicTable::getTable()->getValenceList(symbol);
        int largest = 0;
        for (const int valence : valences) {
            if (valence < 0) {
                return std::nullopt;
            }
            largest = std::max(largest, valence);
        }
        if (largest <= 0) {
            return std::nullopt;
        }
        return largest;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool hasValenceProblem(const Structure& structure, AtomId atom)
{
    const AtomRecord* record = structure.findAtom(atom);
    if (!record) {
        return false;
    }
    const AtomPropertyOverrides& overrides = record->overrides;
    // Negative radical counts are clamped to 0. An atom with no bonds, hydrogens or radicals
    // totals 0 and is never flagged.
    const double hydrogens = overrides.implicitHCount.value_or(0);
    const double radicals = std::max(overrides.radicalElectrons.value_or(0), 0);
    const double total = radicals + (bondSum(structure, atom) + hydrogens);
    if (total <= 0.0) {
        return false;
    }
    if (overrides.charge.value_or(0) == 0) {
        const auto largest = largestValence(record->symbol);
        // With a largest valence of 4, a total of 3.5 clears the atom. A total of 4.5 falls
        // through to the library check, and a failed check (none) counts as no problem.
        if (largest && total <= *largest) {
            return false;
        }
    }
    return structure.checkAtomValence(atom).value_or(false);
}

std::optional<bool> Structure::checkAtomValence(AtomId id) const
{
    const auto found = atomIndexById.find(id);
    if (found == atomIndexById.end()) {
        return std::nullopt;
    }
    try {
        RDKit::RWMol copy(molecule);
        // The non-strict update fills the cache without throwing for over-valent atoms. The strict
        // calculations then throw AtomValenceException for this atom only. The structure's own
        // molecule is never touched.
        copy.updatePropertyCache(false);
        RDKit::Atom* atom = copy.getAtomWithIdx(found->second);
        atom->calcExplicitValence(true);
        atom->calcImplicitValence(true);
        return false;
    } catch (const RDKit::AtomValenceException&) {
        return true;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace core

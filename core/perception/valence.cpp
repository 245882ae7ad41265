#include "core/perception/valence.h"

#include "core/model/structure.h"
#include "core/perception/shortcuts/atom_kinds.h"
#include "core/perception/shortcuts/perception_memory.h"

#include <GraphMol/PeriodicTable.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace core {

std::int32_t bondTypeValence(BondType type)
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

namespace {

constexpr double kAromaticBondMinimumOrder = 1.5;

bool touches(const BondRecord& bond, AtomId atom)
{
    return bond.begin == atom || bond.end == atom;
}

// What one bond record adds to the bond sum of each of its atoms.
double bondSumTerm(const Structure& structure, BondId id, const BondRecord& bond)
{
    if (bond.type == BondType::Aromatic) {
        return std::max<double>(bondOrderWeight(structure, id, bond), kAromaticBondMinimumOrder);
    }
    return bondTypeValence(bond.type);
}

double bondSum(const Structure& structure, AtomId atom)
{
    double sum = 0.0;
    for (const auto& [id, bond] : structure.bonds) {
        if (touches(bond, atom)) {
            sum += bondSumTerm(structure, id, bond);
        }
    }
    return sum;
}

// Every atom's bond sum in one walk over the bonds, by library atom index, added in
// the same order as bondSum adds them.
std::vector<double> bondSums(const Structure& structure)
{
    std::vector<double> sums(structure.molecule.getNumAtoms(), 0.0);
    const auto add = [&](AtomId atom, double term) {
        if (const auto index = structure.atomIndexById.find(atom); index != structure.atomIndexById.end()) {
            sums[index->second] += term;
        }
    };
    for (const auto& [id, bond] : structure.bonds) {
        const double term = bondSumTerm(structure, id, bond);
        add(bond.begin, term);
        if (bond.end != bond.begin) {
            add(bond.end, term);
        }
    }
    return sums;
}

// Counting bonds and overrides clears most atoms (false); absent when the library's
// strict check has to decide: charged atoms and those over the element's largest
// valence by the count, such as a ring-fusion carbon whose aromatic bonds add to 4.5.
std::optional<bool> valenceDecidedByCount(const AtomRecord& record, double sumOfBonds,
                                          const std::optional<std::int32_t>& largest)
{
    const AtomPropertyOverrides& overrides = record.overrides;
    const double hydrogens = overrides.implicitHCount.value_or(0);
    const double radicals = std::max(overrides.radicalElectrons.value_or(0), 0);
    const double total = radicals + (sumOfBonds + hydrogens);
    if (total <= 0.0) {
        return false;
    }
    if (overrides.charge.value_or(0) == 0) {
        if (largest && total <= *largest) {
            return false;
        }
    }
    return std::nullopt;
}

// Whether the library's strict check finds the atom, whose property cache is up to
// date, over its valence; none when the check fails otherwise.
std::optional<bool> strictCheck(RDKit::Atom& atom)
{
    try {
        atom.calcExplicitValence(true);
        atom.calcImplicitValence(true);
        return false;
    } catch (const RDKit::AtomValenceException&) {
        return true;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// checkAtomValences worked out once per kind of atom. Every kind's cache is
// updated, as the whole copy's update reaches every atom, so that it raises where
// that does.
std::unordered_map<AtomId, bool> checkValencesByKind(const Structure& structure, const std::vector<AtomId>& ids)
{
    const AtomKinds kinds = atomKinds(structure.molecule, {});
    std::vector<std::unique_ptr<RDKit::RWMol>> smallOfKind;
    smallOfKind.reserve(kinds.firstAtomOfKind.size());
    for (const unsigned first : kinds.firstAtomOfKind) {
        smallOfKind.push_back(atomWithNeighbours(structure.molecule, first));
        smallOfKind.back()->getAtomWithIdx(0)->updatePropertyCache(false);
    }
    std::vector<std::optional<std::optional<bool>>> checkedOfKind(smallOfKind.size());
    std::unordered_map<AtomId, bool> overValent;
    for (const AtomId id : ids) {
        const auto found = structure.atomIndexById.find(id);
        if (found == structure.atomIndexById.end()) {
            continue;
        }
        const std::size_t kind = kinds.kindOfAtom[found->second];
        if (!checkedOfKind[kind]) {
            checkedOfKind[kind] = strictCheck(*smallOfKind[kind]->getAtomWithIdx(0));
        }
        if (*checkedOfKind[kind]) {
            overValent[id] = **checkedOfKind[kind];
        }
    }
    return overValent;
}

}  // namespace

std::int32_t bondOrderWeight(const Structure& structure, BondId id, const BondRecord& bond)
{
    if (bond.type != BondType::Aromatic) {
        return bondTypeValence(bond.type);
    }
    const auto drawn = structure.kekuleTypes.find(id);
    return drawn == structure.kekuleTypes.end() ? 1 : bondTypeValence(drawn->second);
}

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
    return defaultValence >= sum + bondTypeValence(type);
}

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
    if (const auto decided =
            valenceDecidedByCount(*record, bondSum(structure, atom), largestValence(record->symbol))) {
        return *decided;
    }
    return checkAtomValence(structure, atom).value_or(false);
}

std::unordered_set<AtomId> atomsWithValenceProblems(const Structure& structure)
{
    const std::vector<double> sums = bondSums(structure);
    // A drawing holds few elements; the periodic table looks each one up by name.
    std::unordered_map<std::string, std::optional<std::int32_t>> largestBySymbol;
    std::vector<AtomId> undecided;
    for (const auto& [id, record] : structure.atoms) {
        const auto index = structure.atomIndexById.find(id);
        const double sum = index == structure.atomIndexById.end() ? 0.0 : sums.at(index->second);
        auto largest = largestBySymbol.find(record.symbol);
        if (largest == largestBySymbol.end()) {
            largest = largestBySymbol.emplace(record.symbol, largestValence(record.symbol)).first;
        }
        if (!valenceDecidedByCount(record, sum, largest->second)) {
            undecided.push_back(id);
        }
    }
    std::unordered_set<AtomId> problems;
    for (const auto& [id, overValent] : checkAtomValences(structure, undecided)) {
        if (overValent) {
            problems.insert(id);
        }
    }
    return problems;
}

std::optional<bool> checkAtomValence(const Structure& structure, AtomId id)
{
    const auto checked = checkAtomValences(structure, {id});
    const auto found = checked.find(id);
    if (found == checked.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::unordered_map<AtomId, bool> checkAtomValences(const Structure& structure, const std::vector<AtomId>& ids)
{
    std::unordered_map<AtomId, bool> overValent;
    if (ids.empty()) {
        return overValent;
    }
    try {
        if (structure.memory->shortcuts) {
            return checkValencesByKind(structure, ids);
        }
        // One copy serves every atom: an atom's strict check reads only its own
        // bonds and hydrogens, never another atom's cached valence.
        RDKit::RWMol copy(structure.molecule);
        copy.updatePropertyCache(false);
        for (const AtomId id : ids) {
            const auto found = structure.atomIndexById.find(id);
            if (found == structure.atomIndexById.end()) {
                continue;
            }
            if (const auto checked = strictCheck(*copy.getAtomWithIdx(found->second))) {
                overValent[id] = *checked;
            }
        }
    } catch (const std::exception&) {
        overValent.clear();
    }
    return overValent;
}

}  // namespace core

#include "core/perception/structure_perception.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <GraphMol/MolOps.h>
#include <GraphMol/SanitException.h>

#include "core/model/aromatic_flags.h"
#include "core/model/structure.h"
#include "core/perception/aromatic_systems.h"
#include "core/perception/fragment_perception.h"
#include "core/perception/hydrogen_placement.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/perception_changes.h"
#include "core/perception/perception_delta.h"
#include "core/perception/ring_system_perception.h"
#include "core/perception/shortcuts/atom_kinds.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/shortcuts/ring_system_memo.h"

namespace core {
namespace {

bool hasHydrogenOverride(const Structure& structure, AtomId id)
{
    const AtomRecord* record = structure.findAtom(id);
    return record != nullptr && record->overrides.implicitHCount.has_value();
}

// Found through its atoms: the library's lookup by index walks the whole bond list.
RDKit::Bond& libraryBondOf(Structure& structure, const BondRecord& record)
{
    return *structure.molecule.getBondBetweenAtoms(structure.atomIndexById.at(record.begin),
                                                   structure.atomIndexById.at(record.end));
}

bool isAromatic(const RDKit::Bond& bond)
{
    return bond.getBondType() == RDKit::Bond::AROMATIC;
}

std::optional<BondType> rememberedKekuleType(const KekuleTypeMap& kekuleTypes, BondId id)
{
    const auto found = kekuleTypes.find(id);
    if (found == kekuleTypes.end() || found->second == BondType::Aromatic) {
        return std::nullopt;
    }
    return found->second;
}

// Makes a copy of the structure's molecule the working molecule that perception
// reasons about: without the hydrogens that earlier runs fixed (overrides keep
// theirs), and with every aromatic bond outside a ring made non-aromatic again.
// Returns its rings. With shortcuts, a remembered ring search stays off the copy
// and the property cache is left to the ring systems that are perceived afresh.
const RDKit::RingInfo& prepareWorkingMolecule(const Structure& structure, RDKit::RWMol& working,
                                              const std::vector<BondId>& bondIds)
{
    for (const auto& [id, count] : structure.automaticHydrogens) {
        const auto index = structure.atomIndexById.find(id);
        if (hasHydrogenOverride(structure, id) || index == structure.atomIndexById.end()) {
            continue;
        }
        RDKit::Atom* atom = working.getAtomWithIdx(index->second);
        atom->setNumExplicitHs(0);
        atom->setNoImplicit(false);
    }
    if (!structure.memory->shortcuts) {
        working.updatePropertyCache(false);
    }
    working.getRingInfo()->reset();
    const RDKit::RingInfo& rings = ringsOf(structure, working, RingSearchKind::Symmetrized);

    for (RDKit::Bond* bond : working.bonds()) {
        if (!isAromatic(*bond) || rings.numBondRings(bond->getIdx()) > 0) {
            continue;
        }
        const auto remembered = rememberedKekuleType(structure.kekuleTypes, bondIds.at(bond->getIdx()));
        bond->setBondType(libraryBondType(remembered.value_or(BondType::Single)));
        bond->setIsAromatic(false);
    }
    for (RDKit::Atom* atom : working.atoms()) {
        if (atom->getIsAromatic()) {
            refreshAtomAromaticFlag(working, atom->getIdx());
        }
    }
    if (!structure.memory->shortcuts) {
        working.updatePropertyCache(false);
    }
    return rings;
}

// Atoms that look like the drawn NH of a heteroaromatic ring: every drawn bond single.
std::set<unsigned> preferredHydrogenAtoms(const Structure& structure)
{
    std::set<unsigned> preferred;
    for (const auto& [id, count] : structure.automaticHydrogens) {
        if (const auto index = structure.atomIndexById.find(id); index != structure.atomIndexById.end()) {
            preferred.insert(index->second);
        }
    }
    // By library index: whether every drawn bond of the atom seen so far is single.
    enum class DrawnBonds : std::uint8_t {
        None,
        AllSingle,
        NotAllSingle
    };
    std::vector<DrawnBonds> drawn(structure.molecule.getNumAtoms(), DrawnBonds::None);
    for (const auto& [id, bond] : structure.bonds) {
        const bool single = bond.type == BondType::Single;
        for (const AtomId atom : {bond.begin, bond.end}) {
            const auto index = structure.atomIndexById.find(atom);
            if (index == structure.atomIndexById.end()) {
                continue;
            }
            DrawnBonds& seen = drawn[index->second];
            seen = single && seen != DrawnBonds::NotAllSingle ? DrawnBonds::AllSingle : DrawnBonds::NotAllSingle;
        }
    }
    for (unsigned index = 0; index < drawn.size(); ++index) {
        if (drawn[index] == DrawnBonds::AllSingle) {
            preferred.insert(index);
        }
    }
    return preferred;
}

// Whether the atom is past its valence even with every Kekulé-typed bond at it
// single: then the drawing made it so (a boron with a drawn double bond beside its
// ring bonds), not the Kekulé types.
bool pastItsValenceWithKekuleBondsSingle(const RDKit::ROMol& test, const RDKit::Atom& atom,
                                         const std::vector<BondId>& bondIds, const KekuleTypeMap& newKekuleTypes)
{
    const std::unique_ptr<RDKit::RWMol> alone = atomWithNeighbours(test, atom.getIdx());
    unsigned aloneIndex = 0;
    for (const RDKit::Bond* bond : test.atomBonds(&atom)) {
        if (newKekuleTypes.contains(bondIds.at(bond->getIdx()))) {
            RDKit::Bond* single = alone->getBondWithIdx(aloneIndex);
            single->setBondType(RDKit::Bond::SINGLE);
            single->setIsAromatic(false);
        }
        ++aloneIndex;
    }
    try {
        alone->getAtomWithIdx(0)->updatePropertyCache(true);
    } catch (const RDKit::AtomValenceException&) {
        return true;
    }
    return false;
}

// Step of the run that must not fail half-way: raises before writing anything.
// Works on the given molecule, which it leaves with the new Kekulé types. Only what
// those types do to the atoms they reach is checked: an atom drawn past its valence
// (a neutral nitrogen with four bonds, a noble gas with one, a boron with a double
// bond beside its ring bonds) says nothing of them, and would otherwise stop every
// run over the drawing, leaving its rings with whatever earlier runs found, which
// the same drawing reopened and perceived once lacks.
void checkKekuleTypesValence(RDKit::RWMol& test, const std::vector<BondId>& bondIds,
                             const KekuleTypeMap& newKekuleTypes)
{
    std::vector<RDKit::Atom*> reached;
    for (RDKit::Bond* bond : test.bonds()) {
        const auto entry = newKekuleTypes.find(bondIds.at(bond->getIdx()));
        if (entry == newKekuleTypes.end()) {
            continue;
        }
        bond->setBondType(libraryBondType(entry->second));
        bond->setIsAromatic(false);
        for (RDKit::Atom* atom : {bond->getBeginAtom(), bond->getEndAtom()}) {
            atom->setIsAromatic(false);
            reached.push_back(atom);
        }
    }
    // An atom's valence reads only the atom and the bonds at it.
    for (RDKit::Atom* atom : reached) {
        try {
            atom->updatePropertyCache(true);
        } catch (const RDKit::AtomValenceException&) {
            if (!pastItsValenceWithKekuleBondsSingle(test, *atom, bondIds, newKekuleTypes)) {
                throw;
            }
        }
    }
}

PerceptionInputs perceptionInputs(const Structure& structure)
{
    PerceptionInputs inputs;
    for (const auto& [id, record] : structure.atoms) {
        const auto index = structure.atomIndexById.find(id);
        if (record.overrides.implicitHCount && index != structure.atomIndexById.end()) {
            inputs.overridden.insert(index->second);
            inputs.overriddenCounts.emplace(index->second, *record.overrides.implicitHCount);
        }
    }
    inputs.preferred = preferredHydrogenAtoms(structure);
    return inputs;
}

// The ring systems' part of the run over the whole molecule at once, as the plain
// algorithm does it: Kekulé step, aromaticity, both hydrogen searches and the
// hydrogens' own Kekulé form.
SystemOutcome perceiveWholeMolecule(RDKit::RWMol& working, const PerceptionInputs& inputs)
{
    constexpr bool kShortcuts = false;
    SystemOutcome outcome;
    const AromaticSystems drawn = aromaticSystemsOf(working);
    const LibraryBondTypes drawnTypes = libraryBondTypes(working);
    kekulizeSystems(working, drawn, kShortcuts);
    outcome.preAromaticTypes = libraryBondTypes(working);
    RDKit::MolOps::setAromaticity(working);
    for (const std::size_t s : keepAromaticWhereHydrogensDo(working, drawn, drawnTypes, outcome.preAromaticTypes,
                                                            inputs.overridden, inputs.preferred, kShortcuts)) {
        for (std::size_t bond = 0; bond < drawnTypes.size(); ++bond) {
            if (drawn.selections[s].bonds.test(bond)) {
                outcome.preAromaticTypes[bond] = drawnTypes[bond];
            }
        }
    }

    // An aromatic system without a Kekulé form gets one hydrogen where the drawing
    // left it out (the NH of pyrrole); overridden atoms keep the user's count.
    outcome.placed =
        findHydrogenPlacements(working, inputs.overridden, inputs.overriddenCounts, inputs.preferred, kShortcuts);
    if (!inputs.overridden.empty()) {
        // What the overridden atoms would get without their overrides.
        RDKit::RWMol withoutOverrides(working);
        for (const unsigned index : inputs.overridden) {
            clearHydrogenSettings(*withoutOverrides.getAtomWithIdx(index));
        }
        for (const unsigned index :
             findHydrogenPlacements(withoutOverrides, {}, {}, inputs.overridden, kShortcuts)) {
            if (inputs.overridden.contains(index)) {
                outcome.overriddenPlaced.push_back(index);
            }
        }
    }
    if (!outcome.placed.empty()) {
        RDKit::RWMol withHydrogens(working);
        for (const unsigned index : outcome.placed) {
            giveOneHydrogen(*withHydrogens.getAtomWithIdx(index));
        }
        withHydrogens.updatePropertyCache(false);
        kekulizeEveryAromaticSystem(withHydrogens, kShortcuts);
        for (const RDKit::Bond* bond : withHydrogens.bonds()) {
            auto& preType = outcome.preAromaticTypes[bond->getIdx()];
            if (preType == RDKit::Bond::AROMATIC && !isAromatic(*bond)) {
                preType = bond->getBondType();
            }
        }
    }
    return outcome;
}

PerceptionDelta perceiveWithoutBonds(Structure& structure)
{
    for (RDKit::Atom* atom : structure.molecule.atoms()) {
        atom->setIsAromatic(false);
    }
    if (structure.automaticHydrogens.empty() && structure.overriddenAutomaticHydrogens.empty()) {
        return {};
    }
    applyAutomaticHydrogens(structure, {});
    PerceptionDelta delta;
    delta.valid = true;
    delta.previousKekuleTypes = std::exchange(structure.kekuleTypes, {});
    delta.previousAutomaticHydrogens = std::exchange(structure.automaticHydrogens, {});
    delta.previousOverriddenAutomaticHydrogens = std::exchange(structure.overriddenAutomaticHydrogens, {});
    return delta;
}

}  // namespace

PerceptionDelta perceiveStructure(Structure& structure, bool hydrogensPlacedOutside)
{
    if (structure.molecule.getNumBonds() == 0) {
        return perceiveWithoutBonds(structure);
    }
    const std::vector<BondId> bondIds = structure.bondIdsByIndex();

    RDKit::RWMol working(structure.molecule);
    const RDKit::RingInfo& rings = prepareWorkingMolecule(structure, working, bondIds);
    const PerceptionInputs inputs = perceptionInputs(structure);
    const SystemOutcome outcome = structure.memory->shortcuts
                                      ? perceiveRingSystems(structure.memory->perceivedRingSystems, working, rings,
                                                            inputs, hydrogensPlacedOutside)
                                      : perceiveWholeMolecule(working, inputs);
    if (working.getNumBonds() != structure.molecule.getNumBonds() ||
        working.getNumAtoms() != structure.molecule.getNumAtoms()) {
        return {};
    }
    const std::vector<AtomId> atomIds = outcome.placed.empty() && outcome.overriddenPlaced.empty()
                                            ? std::vector<AtomId>{}
                                            : structure.atomIdsByIndex();
    HydrogenCountMap newAutomaticHydrogens;
    for (const unsigned index : outcome.placed) {
        newAutomaticHydrogens[atomIds.at(index)] = 1;
    }
    HydrogenCountMap newOverriddenAutomaticHydrogens;
    for (const unsigned index : outcome.overriddenPlaced) {
        newOverriddenAutomaticHydrogens[atomIds.at(index)] = 1;
    }
    std::vector<bool> aromatic;
    aromatic.reserve(working.getNumBonds());
    for (const RDKit::Bond* bond : working.bonds()) {
        aromatic.push_back(isAromatic(*bond));
    }
    const LibraryBondTypes& preAromaticTypes = outcome.preAromaticTypes;

    // Remember, for every newly aromatic bond, the type to draw: the drawn one
    // when it was a Kekulé type, else the remembered one, else the library's.
    KekuleTypeMap newKekuleTypes;
    for (std::size_t i = 0; i < aromatic.size(); ++i) {
        const RDKit::Bond::BondType preType = preAromaticTypes[i];
        if (!aromatic[i] || preType == RDKit::Bond::AROMATIC) {
            continue;
        }
        const BondId id = bondIds.at(i);
        const BondType drawn = structure.bonds.at(id).type;
        const bool drawnIsKekule = drawn == BondType::Single || drawn == BondType::Double ||
                                   drawn == BondType::Wedge || drawn == BondType::Hash;
        newKekuleTypes[id] =
            drawnIsKekule ? drawn
                          : rememberedKekuleType(structure.kekuleTypes, id).value_or(bondTypeFromLibrary(preType));
    }
    if (structure.memory->shortcuts) {
        // Nothing reads the working molecule after the test.
        checkKekuleTypesValence(working, bondIds, newKekuleTypes);
    } else {
        RDKit::RWMol test(working);
        checkKekuleTypesValence(test, bondIds, newKekuleTypes);
    }

    std::vector<std::pair<BondId, BondType>> changes;
    PerceptionDelta delta;
    for (std::size_t i = 0; i < aromatic.size(); ++i) {
        const BondId id = bondIds.at(i);
        const BondType drawn = structure.bonds.at(id).type;
        if (aromatic[i] == (drawn == BondType::Aromatic)) {
            continue;
        }
        const RDKit::Bond::BondType preType = preAromaticTypes[i];
        BondType newType = BondType::Aromatic;
        if (!aromatic[i]) {
            newType = rememberedKekuleType(structure.kekuleTypes, id)
                          .value_or(preType == RDKit::Bond::AROMATIC ? BondType::Aromatic
                                                                     : bondTypeFromLibrary(preType));
        }
        delta.previousBondTypes.emplace_back(id, drawn);
        changes.emplace_back(id, newType);
    }

    for (const auto& [id, type] : changes) {
        BondRecord& record = structure.bonds.at(id);
        record.type = type;
        setLibraryBondType(libraryBondOf(structure, record), type);
    }
    refreshAtomAromaticFlags(structure.molecule);
    applyAutomaticHydrogens(structure, newAutomaticHydrogens);
    delta.valid = true;
    delta.previousKekuleTypes = std::exchange(structure.kekuleTypes, std::move(newKekuleTypes));
    delta.previousAutomaticHydrogens =
        std::exchange(structure.automaticHydrogens, std::move(newAutomaticHydrogens));
    delta.previousOverriddenAutomaticHydrogens =
        std::exchange(structure.overriddenAutomaticHydrogens, std::move(newOverriddenAutomaticHydrogens));
    return delta;
}

PerceptionDelta perceiveAromaticity(Structure& structure)
{
    if (structure.batchDepth > 0) {
        return {};
    }
    try {
        constexpr bool kNoHydrogensOutside = false;
        if (!structure.memory->shortcuts) {
            return perceiveStructure(structure, kNoHydrogensOutside);
        }
        std::optional<PerceptionDelta> delta = perceiveWaitingFragments(structure);
        if (!delta) {
            delta = perceiveStructure(structure, kNoHydrogensOutside);
            if (delta->valid) {
                delta->changedEntries = mapChanges(*delta, structure);
            }
        }
        settleWaitingPerception(structure, *delta);
        return std::move(*delta);
    } catch (const std::exception&) {
        // Everything up to the final write works on copies, so nothing has changed.
        return {};
    }
}

void applyAutomaticHydrogens(Structure& structure, const HydrogenCountMap& newHydrogens)
{
    // An atom's own hydrogen override stays in force either way: a restored map may
    // list an atom that was given an override after the map was made.
    for (const auto& [id, count] : structure.automaticHydrogens) {
        const auto index = structure.atomIndexById.find(id);
        if (newHydrogens.contains(id) || index == structure.atomIndexById.end() ||
            hasHydrogenOverride(structure, id)) {
            continue;
        }
        RDKit::Atom* atom = structure.molecule.getAtomWithIdx(index->second);
        atom->setNumExplicitHs(0);
        atom->setNoImplicit(false);
    }
    for (const auto& [id, count] : newHydrogens) {
        const auto index = structure.atomIndexById.find(id);
        if (index == structure.atomIndexById.end() || hasHydrogenOverride(structure, id)) {
            continue;
        }
        RDKit::Atom* atom = structure.molecule.getAtomWithIdx(index->second);
        atom->setNumExplicitHs(count);
        atom->setNoImplicit(true);
    }
}

void restoreBondTypes(Structure& structure, const std::vector<std::pair<BondId, BondType>>& previousTypes)
{
    for (const auto& [id, type] : previousTypes) {
        const auto record = structure.bonds.find(id);
        const auto index = structure.bondIndexById.find(id);
        if (record == structure.bonds.end() || index == structure.bondIndexById.end()) {
            continue;
        }
        record->second.type = type;
        setLibraryBondType(libraryBondOf(structure, record->second), type);
        structure.waitingPerception.markAtom(record->second.begin);
        structure.waitingPerception.markAtom(record->second.end);
    }
}

void applyPerceptionDelta(Structure& structure, const PerceptionDelta& delta)
{
    if (delta.changedEntries) {
        restorePerceptionChanges(structure, {delta.previousBondTypes, *delta.changedEntries});
        return;
    }
    structure.waitingPerception.markWholeStructure();
    restoreBondTypes(structure, delta.previousBondTypes);
    structure.kekuleTypes = delta.previousKekuleTypes;
    refreshAtomAromaticFlags(structure.molecule);
    applyAutomaticHydrogens(structure, delta.previousAutomaticHydrogens);
    structure.automaticHydrogens = delta.previousAutomaticHydrogens;
    structure.overriddenAutomaticHydrogens = delta.previousOverriddenAutomaticHydrogens;
}

}  // namespace core

/*
 * Works out the Kekulé bond types, aromaticity and automatic hydrogen placements of each ring
 * system, reusing memo entries keyed by each system's contents. perceiveRingSystems splits the
 * molecule into systems, builds every system's key in the memo's shared buffer, and runs the
 * library's steps (ring install, Kekulé step, aromaticity, two hydrogen searches) only on the
 * systems the memo lacks. Remembered systems just have their stored post-aromaticity state written
 * back onto the molecule. RunSystem tracks, per system, whether its entry is the memo's own or a
 * copy being added to. Results reach the memo only once every step has finished.
 */
#include "core/perception/ring_system_perception.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/perception/aromatic_systems.h"
#include "core/perception/hydrogen_placement.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/shortcuts/fused_ring_aromaticity.h"

namespace core {
namespace {

using Entry = RingSystemMemo::Entry;
using KeyView = RingSystemMemo::KeyView;
using SystemState = RingSystemMemo::SystemState;

// Marks an atom that lies in no ring system; no system index can reach this value.
constexpr std::size_t kNoSystem = std::numeric_limits<std::size_t>::max();

// One ring system in this run: what the memo knows of it and what this run adds.
struct RunSystem {
    std::vector<unsigned> atoms;     // in system order
    std::vector<unsigned> bonds;     // both ends in the system, by ascending index
    std::vector<std::size_t> rings;  // in the library's ring order
    // keyBegin and keyEnd bound this system's key inside the memo's shared key buffer; keyOf turns
    // them into a view.
    std::size_t keyBegin = 0;
    std::size_t keyEnd = 0;
    // Null when the memo holds no entry for this system's key; such a system starts with changed
    // set, and computed is then its whole entry.
    Entry* remembered = nullptr;
    Entry computed;        // what this run adds, over a copy of the remembered entry
    bool changed = false;  // computed holds something the memo lacks

    // Reads computed once the system is unknown or something was added, and otherwise the memo's
    // own entry, which is left unmodified.
    const Entry& entry() const { return changed ? computed : *remembered; }
    Entry& entryToChange()
    {
        // Copies the remembered entry on the first change only, so later changes add onto that
        // copy and the memo's entry is replaced only at the end of the run.
        if (!changed) {
            computed = *remembered;
            changed = true;
        }
        return computed;
    }
};

// The molecule's bonds by index: the library finds a bond by index by walking its
// bond list, so one walk serves the whole run.
std::vector<RDKit::Bond*> bondsByIndex(RDKit::RWMol& molecule)
{
    // Each slot is filled by the bond of that index, so bonds[i] is bond i.
    std::vector<RDKit::Bond*> bonds(molecule.getNumBonds());
    for (RDKit::Bond* bond : molecule.bonds()) {
        bonds[bond->getIdx()] = bond;
    }
    return bonds;
}

SystemState stateOf(const RDKit::RWMol& molecule, const std::vector<RDKit::Bond*>& bonds, const RunSystem& system)
{
    // A snapshot of the atoms' aromatic flags, explicit hydrogen counts and no-implicit flags, and
    // the bonds' types and aromatic flags, in the order of system.atoms and system.bonds; putState
    // reads it back by the same positions, so a state fits only the system it was taken from.
    SystemState state;
    state.atoms.reserve(system.atoms.size());
    for (const unsigned index : system.atoms) {
        const RDKit::Atom& atom = *molecule.getAtomWithIdx(index);
        state.atoms.push_back({atom.getIsAromatic(), atom.getNumExplicitHs(), atom.getNoImplicit()});
    }
    state.bonds.reserve(system.bonds.size());
    for (const unsigned index : system.bonds) {
        state.bonds.push_back({bonds[index]->getBondType(), bonds[index]->getIsAromatic()});
    }
    return state;
}

LibraryBondTypes typesOf(const std::vector<RDKit::Bond*>& bonds, const RunSystem& system)
{
    // Types go in system.bonds order, so entry i belongs to bond system.bonds[i], which is how
    // kekulizedTypes and typesWithPlacedHydrogens are read later.
    LibraryBondTypes types;
    types.reserve(system.bonds.size());
    for (const unsigned index : system.bonds) {
        types.push_back(bonds[index]->getBondType());
    }
    return types;
}

void putState(RDKit::RWMol& molecule, const std::vector<RDKit::Bond*>& bonds, const RunSystem& system,
              const SystemState& state)
{
    for (std::size_t i = 0; i < system.atoms.size(); ++i) {
        RDKit::Atom* atom = molecule.getAtomWithIdx(system.atoms[i]);
        atom->setIsAromatic(state.atoms[i].aromatic);
        atom->setNumExplicitHs(state.atoms[i].explicitHydrogens);
        atom->setNoImplicit(state.atoms[i].noImplicit);
    }
    for (std::size_t i = 0; i < system.bonds.size(); ++i) {
        bonds[system.bonds[i]]->setBondType(state.bonds[i].type);
        bonds[system.bonds[i]]->setIsAromatic(state.bonds[i].aromatic);
    }
}

void installRingsOf(RDKit::RWMol& molecule, const RDKit::RingInfo& allRings,
                    const std::vector<RunSystem*>& systems)
{
    std::vector<std::size_t> rings;
    for (const RunSystem* system : systems) {
        rings.insert(rings.end(), system->rings.begin(), system->rings.end());
    }
    // Installs just the rings of the given systems, concatenated in system order, so the library's
    // next steps see only those rings.
    installRings(molecule, allRings, std::move(rings));
}

AromaticSystems aromaticAmong(const RDKit::RWMol& molecule, const std::vector<RunSystem*>& systems)
{
    // An empty list gives an empty result without calling the search.
    if (systems.empty()) {
        return {};
    }
    std::vector<std::vector<unsigned>> atoms;
    atoms.reserve(systems.size());
    for (const RunSystem* system : systems) {
        // The result's positions refer back to this order; callers use them to index the systems
        // vector they passed in.
        atoms.push_back(system->atoms);
    }
    return aromaticSystemsAmong(molecule, std::move(atoms));
}

void kekulize(RDKit::RWMol& molecule, const std::vector<RunSystem*>& systems)
{
    if (!systems.empty()) {
        kekulizeSystems(molecule, aromaticAmong(molecule, systems), true);
    }
}

bool holdsOverriddenAtom(const RunSystem& system, const PerceptionInputs& inputs)
{
    return std::any_of(system.atoms.begin(), system.atoms.end(),
                       [&](unsigned atom) { return inputs.overridden.contains(atom); });
}

// Both hydrogen searches of the systems, in place on the molecule after
// aromaticity perception; each system is put back as it was afterwards.
void placeHydrogensOf(RDKit::RWMol& molecule, const std::vector<RDKit::Bond*>& bonds,
                      const std::vector<RunSystem*>& systems, const PerceptionInputs& inputs)
{
    for (RunSystem* system : systems) {
        for (const unsigned index : system->atoms) {
            // Overridden atoms take their set hydrogen count with no implicit ones, so the first
            // search sees the overrides in place.
            if (const auto count = inputs.overriddenCounts.find(index); count != inputs.overriddenCounts.end()) {
                RDKit::Atom* atom = molecule.getAtomWithIdx(index);
                atom->setNumExplicitHs(count->second);
                atom->setNoImplicit(true);
            }
        }
        updateAtomCaches(molecule, system->atoms);
    }
    const AromaticSystems aromatic = aromaticAmong(molecule, systems);
    for (const auto& [position, atom] :
         placeHydrogens(molecule, aromatic, inputs.overridden, inputs.preferred, true)) {
        // Each placement is filed under the system whose aromatic system found it, through
        // positions back into systems.
        systems[aromatic.positions[position]]->computed.placements.push_back(atom);
    }
    std::vector<RunSystem*> withOverrides;
    for (RunSystem* system : systems) {
        // Undoes the overrides and placements: each system returns to its recorded
        // post-aromaticity state, which is why afterAromaticity must be taken before this function
        // runs.
        putState(molecule, bonds, *system, system->computed.afterAromaticity);
        updateAtomCaches(molecule, system->atoms);
        if (holdsOverriddenAtom(*system, inputs)) {
            withOverrides.push_back(system);
        }
    }
    // Only overridden atoms keep a placement of the second search, so systems
    // without one need not run it. It asks what they would get without their
    // overrides.
    for (RunSystem* system : withOverrides) {
        for (const unsigned index : system->atoms) {
            // Drops the hydrogen settings of the overridden atoms only, so the search sees them as
            // not overridden; the overridden set is passed as preferred below.
            if (inputs.overridden.contains(index)) {
                clearHydrogenSettings(*molecule.getAtomWithIdx(index));
            }
        }
        updateAtomCaches(molecule, system->atoms);
    }
    const AromaticSystems overriddenAromatic = aromaticAmong(molecule, withOverrides);
    for (const auto& [position, atom] :
         placeHydrogens(molecule, overriddenAromatic, {}, inputs.overridden, true)) {
        // Placements on atoms that are not overridden are dropped, since the first search already
        // decided those.
        if (inputs.overridden.contains(atom)) {
            withOverrides[overriddenAromatic.positions[position]]->computed.overriddenPlacements.push_back(atom);
        }
    }
    for (RunSystem* system : withOverrides) {
        // Restores the overridden systems once more, so every system leaves in its
        // afterAromaticity state.
        putState(molecule, bonds, *system, system->computed.afterAromaticity);
        updateAtomCaches(molecule, system->atoms);
    }
}

// The system's bond types after the Kekulé step with its placed hydrogens in, on the
// molecule in its state after aromaticity perception, which is put back afterwards.
LibraryBondTypes typesWithPlacedHydrogen(RDKit::RWMol& molecule, const RDKit::RingInfo& rings,
                                         const std::vector<RDKit::Bond*>& bonds, RunSystem& system,
                                         const Entry& entry)
{
    // Works on this one system alone: its rings only, one hydrogen on each placed atom, then the
    // Kekulé step restricted to it.
    installRingsOf(molecule, rings, {&system});
    for (const unsigned index : entry.placements) {
        giveOneHydrogen(*molecule.getAtomWithIdx(index));
    }
    updateAtomCaches(molecule, system.atoms);
    kekulize(molecule, {&system});
    LibraryBondTypes types = typesOf(bonds, system);
    putState(molecule, bonds, system, entry.afterAromaticity);
    return types;
}

}  // namespace

SystemOutcome perceiveRingSystems(RingSystemMemo& memo, RDKit::RWMol& working, const RDKit::RingInfo& rings,
                                  const PerceptionInputs& inputs, bool hydrogensPlacedOutside)
{
    const std::vector<RDKit::Bond*> bonds = bondsByIndex(working);
    const RingSystemLayout layout = ringSystemLayout(rings);
    std::vector<RunSystem> systems(layout.systems.size());
    // Lets the bond walk below tell with two lookups whether both ends sit in the same system; a
    // bond joining two systems, or leaving one, belongs to none.
    std::vector<std::size_t> systemOfAtom(working.getNumAtoms(), kNoSystem);
    for (std::size_t s = 0; s < systems.size(); ++s) {
        systems[s].atoms = layout.systems[s];
        systems[s].rings = layout.rings[s];
        for (const unsigned atom : systems[s].atoms) {
            systemOfAtom[atom] = s;
        }
    }
    for (const RDKit::Bond* bond : working.bonds()) {
        const std::size_t s = systemOfAtom[bond->getBeginAtomIdx()];
        if (s != kNoSystem && s == systemOfAtom[bond->getEndAtomIdx()]) {
            systems[s].bonds.push_back(bond->getIdx());
        }
    }

    // Every step of the systems without a remembered result, restricted to them.
    RingSystemMemo::Key& keyBuffer = memo.keyRoom();
    // Every key is appended before any view of the buffer is taken, since appending could move the
    // buffer and leave earlier views dangling; keyOf is first used after this loop.
    keyBuffer.clear();
    for (std::size_t s = 0; s < systems.size(); ++s) {
        systems[s].keyBegin = keyBuffer.size();
        appendRingSystemKey(keyBuffer, working, rings, {systems[s].atoms, systems[s].rings}, systemOfAtom, s,
                            &inputs);
        systems[s].keyEnd = keyBuffer.size();
    }
    const auto keyOf = [&](const RunSystem& system) {
        return KeyView(keyBuffer).subspan(system.keyBegin, system.keyEnd - system.keyBegin);
    };
    std::vector<RunSystem*> unknown;
    for (RunSystem& system : systems) {
        system.remembered = memo.find(keyOf(system));
        if (system.remembered == nullptr) {
            unknown.push_back(&system);
            // Unknown systems start changed, so entry() reads computed and entryToChange never
            // copies from a null entry.
            system.changed = true;
        }
    }
    installRingsOf(working, rings, unknown);
    for (const RunSystem* system : unknown) {
        updateAtomCaches(working, system->atoms);
    }
    const AromaticSystems drawn = aromaticAmong(working, unknown);
    // Library types are read before the Kekulé step and again after it, and
    // keepAromaticWhereHydrogensDo gets both along with the drawn aromatic systems.
    const LibraryBondTypes drawnTypes = libraryBondTypes(working);
    kekulize(working, unknown);
    for (RunSystem* system : unknown) {
        system->computed.kekulizedTypes = typesOf(bonds, *system);
    }
    if (!unknown.empty()) {
        const LibraryBondTypes kekulizedTypes = libraryBondTypes(working);
        setAromaticityMirrored(working);
        for (const std::size_t kept : keepAromaticWhereHydrogensDo(working, drawn, drawnTypes, kekulizedTypes,
                                                                   inputs.overridden, inputs.preferred, true)) {
            // Returned values are positions in drawn; those systems' Kekulé types are read again
            // from the molecule as the call left it.
            RunSystem& system = *unknown[drawn.positions[kept]];
            system.computed.kekulizedTypes = typesOf(bonds, system);
        }
    }
    for (RunSystem* system : unknown) {
        // Recorded before placeHydrogensOf, which restores each unknown system to exactly this
        // state.
        system->computed.afterAromaticity = stateOf(working, bonds, *system);
    }
    placeHydrogensOf(working, bonds, unknown, inputs);
    for (RunSystem& system : systems) {
        if (system.remembered != nullptr) {
            // Remembered systems never went through the library's steps; writing their stored
            // state makes the molecule look as if they had.
            putState(working, bonds, system, system.remembered->afterAromaticity);
        }
    }

    SystemOutcome outcome;
    outcome.preAromaticTypes.reserve(bonds.size());
    // Every bond starts from its current type; bonds inside a system then take that system's
    // Kekulé types, and bonds in no system keep these.
    for (const RDKit::Bond* bond : bonds) {
        outcome.preAromaticTypes.push_back(bond->getBondType());
    }
    for (const RunSystem& system : systems) {
        const Entry& entry = system.entry();
        for (std::size_t i = 0; i < system.bonds.size(); ++i) {
            outcome.preAromaticTypes[system.bonds[i]] = entry.kekulizedTypes[i];
        }
        outcome.placed.insert(outcome.placed.end(), entry.placements.begin(), entry.placements.end());
        outcome.overriddenPlaced.insert(outcome.overriddenPlaced.end(), entry.overriddenPlacements.begin(),
                                        entry.overriddenPlacements.end());
    }
    // Bonds left aromatic by the Kekulé step take their type from a Kekulé form
    // with the placed hydrogens in, once any hydrogen was placed.
    if (!outcome.placed.empty() || hydrogensPlacedOutside) {
        for (RunSystem& system : systems) {
            const LibraryBondTypes& before = system.entry().kekulizedTypes;
            // Systems whose Kekulé types hold no aromatic bond have nothing to settle and skip the
            // extra Kekulé step.
            if (std::find(before.begin(), before.end(), RDKit::Bond::AROMATIC) == before.end()) {
                continue;
            }
            if (!system.entry().typesWithPlacedHydrogens) {
                // Reuses a remembered result where there is one; otherwise computes it on a copy
                // of the entry so the memo stays unchanged until the end.
                Entry& entry = system.entryToChange();
                entry.typesWithPlacedHydrogens = typesWithPlacedHydrogen(working, rings, bonds, system, entry);
            }
            const LibraryBondTypes& withPlacedHydrogens = *system.entry().typesWithPlacedHydrogens;
            for (std::size_t i = 0; i < system.bonds.size(); ++i) {
                RDKit::Bond::BondType& type = outcome.preAromaticTypes[system.bonds[i]];
                const RDKit::Bond::BondType withHydrogens = withPlacedHydrogens[i];
                // Example: a bond AROMATIC after the Kekulé step and DOUBLE in the form with
                // hydrogens becomes DOUBLE; AROMATIC in both stays AROMATIC, and a bond that was
                // not aromatic is never changed.
                if (type == RDKit::Bond::AROMATIC && withHydrogens != RDKit::Bond::AROMATIC) {
                    type = withHydrogens;
                }
            }
        }
    }

    // Only now, with every step of the run done, is anything remembered: a run that
    // raised half-way leaves the memo as it was.
    const std::uint64_t run = memo.startRun();
    for (RunSystem& system : systems) {
        // Every system of this run, new, changed or unchanged, is stamped with the run's number
        // before forgetOlderRuns is called.
        system.computed.lastRun = run;
        if (system.remembered == nullptr) {
            const KeyView key = keyOf(system);
            // An unknown system adds a new entry under its key; a changed remembered one is
            // replaced by its updated copy; an untouched one only gets the stamp.
            memo.remember(key, std::move(system.computed));
        } else if (system.changed) {
            *system.remembered = std::move(system.computed);
        } else {
            system.remembered->lastRun = run;
        }
    }
    memo.forgetOlderRuns();
    return outcome;
}

}  // namespace core

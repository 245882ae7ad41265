/*
 * Kekulizes a molecule copy ring system by ring system, reusing the bond types remembered for
 * systems seen before. The library runs once, masked to the systems not yet known, and their new
 * types are stored. The memo keys the copy's systems, lookUp splits them into known entries and
 * unknown indexes, and each call is stamped as a run so that entries unused by recent runs are
 * dropped.
 */
#include "core/kekule_form_memo.h"

#include <exception>
#include <optional>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

namespace core {

KekuleFormMemo::Outcome KekuleFormMemo::kekulize(RDKit::RWMol& copy, const RDKit::RingInfo& rings)
{
    // If the copy cannot be keyed, the call returns before any bond or ring is touched.
    if (!systems.key(copy, rings)) {
        return Outcome::NotAnswered;
    }
    const std::size_t systemCount = systems.layout.systems.size();
    const auto [known, unknown] = systems.lookUp(entries);

    if (!unknown.empty()) {
        // The rings may be the copy's own; replacing them needs them kept aside.
        std::optional<RDKit::RingInfo> ownRings;
        const RDKit::RingInfo* allRings = &rings;
        // installRingsOf replaces the copy's ring information. When `rings` is that same object it
        // would change while being read, so a copy of it is read instead.
        if (allRings == copy.getRingInfo()) {
            ownRings = rings;
            allRings = &*ownRings;
        }
        boost::dynamic_bitset<> atoms(copy.getNumAtoms());
        boost::dynamic_bitset<> bonds(copy.getNumBonds());
        for (const std::size_t s : unknown) {
            for (const unsigned atom : systems.layout.systems[s]) {
                atoms.set(atom);
            }
            for (const RDKit::Bond* bond : systems.bonds[s]) {
                bonds.set(bond->getIdx());
            }
            // Atom caches are refreshed only for atoms of systems the library is about to assign.
            updateAtomCaches(copy, systems.layout.systems[s]);
        }
        systems.installRingsOf(copy, *allRings, unknown);
        try {
            // The bit masks confine the library to the unknown systems, and false keeps aromatic
            // flags as they are. Known systems get their types in the loop below. After a throw no
            // entry is stored.
            RDKit::MolOps::details::KekulizeFragment(copy, atoms, bonds, false, kDrawnKekuleBackTracks);
        } catch (const std::exception&) {
            // Every system would have to be tried alone to know which one failed;
            // nothing is remembered instead.
            return Outcome::NoKekuleForm;
        }
    }

    // Every system of this call, whether reused or new, is stamped with this run so that
    // forgetOlder keeps it.
    const std::uint64_t run = runs.start();
    for (std::size_t s = 0; s < systemCount; ++s) {
        const std::vector<RDKit::Bond*>& systemBonds = systems.bonds[s];
        if (known[s] != nullptr) {
            for (std::size_t i = 0; i < systemBonds.size(); ++i) {
                // types[i] belongs to systemBonds[i], since both follow ascending bond index.
                systemBonds[i]->setBondType(known[s]->types[i]);
            }
            known[s]->lastRun = run;
            continue;
        }
        Entry entry;
        entry.types.reserve(systemBonds.size());
        for (const RDKit::Bond* bond : systemBonds) {
            entry.types.push_back(bond->getBondType());
        }
        entry.lastRun = run;
        const RingSystemMemo::KeyView key = systems.keyOf(s);
        entries.emplace(RingSystemMemo::Key(key.begin(), key.end()), std::move(entry));
    }
    // This runs after the new entries are stamped, so they are never among those forgotten.
    runs.forgetOlder(entries);
    return Outcome::Kekulized;
}

}  // namespace core

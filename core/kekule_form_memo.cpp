#include "core/kekule_form_memo.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

#include "core/perception.h"

namespace core {
namespace {

constexpr std::size_t kNoSystem = std::numeric_limits<std::size_t>::max();

bool isAromatic(const RDKit::Bond& bond)
{
    return bond.getIsAromatic() || bond.getBondType() == RDKit::Bond::AROMATIC;
}

}  // namespace

KekuleFormMemo::Outcome KekuleFormMemo::kekulize(RDKit::RWMol& copy, const RDKit::RingInfo& rings)
{
    const RingSystemLayout layout = ringSystemLayout(rings);
    std::vector<std::size_t> systemOfAtom(copy.getNumAtoms(), kNoSystem);
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        for (const unsigned atom : layout.systems[s]) {
            systemOfAtom[atom] = s;
        }
    }
    for (const RDKit::Atom* atom : copy.atoms()) {
        if (atom->getIsAromatic() && systemOfAtom[atom->getIdx()] == kNoSystem) {
            return Outcome::NotAnswered;
        }
    }
    std::vector<std::vector<RDKit::Bond*>> systemBonds(layout.systems.size());
    for (RDKit::Bond* bond : copy.bonds()) {
        const std::size_t s = systemOfAtom[bond->getBeginAtomIdx()];
        if (s != kNoSystem && s == systemOfAtom[bond->getEndAtomIdx()]) {
            systemBonds[s].push_back(bond);
        } else if (isAromatic(*bond)) {
            return Outcome::NotAnswered;
        }
    }

    keyBuffer.clear();
    std::vector<std::size_t> keyBegins;
    keyBegins.reserve(layout.systems.size() + 1);
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        keyBegins.push_back(keyBuffer.size());
        appendRingSystemKey(keyBuffer, copy, rings, {layout.systems[s], layout.rings[s]}, systemOfAtom, s,
                            nullptr);
    }
    keyBegins.push_back(keyBuffer.size());
    const auto keyOf = [&](std::size_t s) {
        return RingSystemMemo::KeyView(keyBuffer).subspan(keyBegins[s], keyBegins[s + 1] - keyBegins[s]);
    };
    std::vector<Entry*> known(layout.systems.size(), nullptr);
    std::vector<std::size_t> unknown;
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        if (const auto found = entries.find(keyOf(s)); found != entries.end()) {
            known[s] = &found->second;
        } else {
            unknown.push_back(s);
        }
    }

    if (!unknown.empty()) {
        // The rings may be the copy's own; replacing them needs them kept aside.
        std::optional<RDKit::RingInfo> ownRings;
        const RDKit::RingInfo* allRings = &rings;
        if (allRings == copy.getRingInfo()) {
            ownRings = rings;
            allRings = &*ownRings;
        }
        std::vector<std::size_t> ringIndexes;
        boost::dynamic_bitset<> atoms(copy.getNumAtoms());
        boost::dynamic_bitset<> bonds(copy.getNumBonds());
        for (const std::size_t s : unknown) {
            ringIndexes.insert(ringIndexes.end(), layout.rings[s].begin(), layout.rings[s].end());
            for (const unsigned atom : layout.systems[s]) {
                atoms.set(atom);
            }
            for (const RDKit::Bond* bond : systemBonds[s]) {
                bonds.set(bond->getIdx());
            }
            updateAtomCaches(copy, layout.systems[s]);
        }
        std::sort(ringIndexes.begin(), ringIndexes.end());
        RDKit::RingInfo& restricted = *copy.getRingInfo();
        restricted.reset();
        restricted.initialize();
        for (const std::size_t ring : ringIndexes) {
            restricted.addRing(allRings->atomRings()[ring], allRings->bondRings()[ring]);
        }
        try {
            RDKit::MolOps::details::KekulizeFragment(copy, atoms, bonds, false, kDrawnKekuleBackTracks);
        } catch (const std::exception&) {
            // Every system would have to be tried alone to know which one failed;
            // nothing is remembered instead.
            return Outcome::NoKekuleForm;
        }
    }

    const std::uint64_t run = runs.start();
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        if (known[s] != nullptr) {
            for (std::size_t i = 0; i < systemBonds[s].size(); ++i) {
                systemBonds[s][i]->setBondType(known[s]->types[i]);
            }
            known[s]->lastRun = run;
            continue;
        }
        Entry entry;
        entry.types.reserve(systemBonds[s].size());
        for (const RDKit::Bond* bond : systemBonds[s]) {
            entry.types.push_back(bond->getBondType());
        }
        entry.lastRun = run;
        const RingSystemMemo::KeyView key = keyOf(s);
        entries.emplace(RingSystemMemo::Key(key.begin(), key.end()), std::move(entry));
    }
    runs.forgetOlder(entries);
    return Outcome::Kekulized;
}

}  // namespace core

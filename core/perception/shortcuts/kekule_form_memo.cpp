/*
 * Keys the copy's ring systems and looks them up. The library kekulizes only the unknown systems:
 * all together first, then one by one after a failure. Remembered types are then written onto
 * known systems and new systems are recorded. Every entry touched is stamped with this run so that
 * forgetOlder can prune by age.
 */
#include "core/perception/shortcuts/kekule_form_memo.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace core {

std::optional<std::vector<unsigned>> KekuleFormMemo::kekulize(RDKit::RWMol& copy, const RDKit::RingInfo& rings)
{
    // On false the copy is unchanged and the caller must ask the library.
    if (!systems.key(copy, rings)) {
        return std::nullopt;
    }
    const std::size_t systemCount = systems.layout.systems.size();
    const auto [known, unknown] = systems.lookUp(entries);

    std::vector<std::size_t> withoutKekuleForm;
    if (!unknown.empty()) {
        // The rings may be the copy's own; replacing them needs them kept aside.
        std::optional<RDKit::RingInfo> ownRings;
        const RDKit::RingInfo* allRings = &rings;
        if (allRings == copy.getRingInfo()) {
            ownRings = rings;
            allRings = &*ownRings;
        }
        // Saved so that a failed joint attempt can be undone before the one-by-one retry, which
        // reports the systems without a form.
        const RingSystemsBefore before(copy, systems, unknown);
        try {
            kekulizeRingSystems(copy, systems, *allRings, unknown);
        } catch (const std::exception&) {
            before.putBack();
            withoutKekuleForm = kekulizeRingSystemsOneByOne(copy, systems, *allRings, unknown);
        }
    }

    std::vector<unsigned> leftAsTheyWere;
    const std::uint64_t run = runs.start();
    for (std::size_t s = 0; s < systemCount; ++s) {
        const std::vector<RDKit::Bond*>& systemBonds = systems.bonds[s];
        // Stored types go on by position, which lines up because both lists follow ascending bond
        // index. A known system without a form reports its bonds as unchanged.
        if (known[s] != nullptr) {
            if (known[s]->types) {
                for (std::size_t i = 0; i < systemBonds.size(); ++i) {
                    systemBonds[i]->setBondType((*known[s]->types)[i]);
                }
            } else {
                for (const RDKit::Bond* bond : systemBonds) {
                    leftAsTheyWere.push_back(bond->getIdx());
                }
            }
            known[s]->lastRun = run;
            continue;
        }
        // A system in withoutKekuleForm is stored with no types. Any other system is stored with
        // the types just assigned.
        Entry entry;
        if (std::find(withoutKekuleForm.begin(), withoutKekuleForm.end(), s) != withoutKekuleForm.end()) {
            for (const RDKit::Bond* bond : systemBonds) {
                leftAsTheyWere.push_back(bond->getIdx());
            }
        } else {
            entry.types.emplace();
            entry.types->reserve(systemBonds.size());
            for (const RDKit::Bond* bond : systemBonds) {
                entry.types->push_back(bond->getBondType());
            }
        }
        entry.lastRun = run;
        const RingSystemMemo::KeyView key = systems.keyOf(s);
        entries.emplace(RingSystemMemo::Key(key.begin(), key.end()), std::move(entry));
    }
    runs.forgetOlder(entries);
    return leftAsTheyWere;
}

}  // namespace core

#pragma once

// Valence checks of a structure's atoms for the editing tools and the canvas.

#include "core/model/structure_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace core {

struct Structure;

// The valence a bond of the type gives each of its atoms, as the library counts
// it: an aromatic bond, whose Kekulé type is not asked for here, counts as single.
std::int32_t bondTypeValence(BondType type);

// The valence a bond record gives each of its atoms; an aromatic bond counts as the
// Kekulé type perception remembered for it.
std::int32_t bondOrderWeight(const Structure& structure, BondId id, const BondRecord& bond);

// Whether a new bond of the given type fits the atom's default valence. Charged
// atoms and elements that allow any valence are not limited.
bool canAddBond(const Structure& structure, AtomId atom, BondType type);

// The element's largest allowed valence; absent when any valence is allowed, for
// the noble gases and for a symbol the periodic table lacks.
std::optional<std::int32_t> largestValence(const std::string& symbol);

// Whether the atom is over its valence. Counting bonds and overrides clears most
// atoms; the library decides charged atoms and those the count cannot clear.
bool hasValenceProblem(const Structure& structure, AtomId atom);

// Every atom hasValenceProblem flags, with one library copy of the molecule for all
// the atoms the count cannot clear; a canvas rebuild asks this once.
std::unordered_set<AtomId> atomsWithValenceProblems(const Structure& structure);

// The library's strict valence test of one atom: true when it is over-valent,
// absent for an unknown id or another library failure.
std::optional<bool> checkAtomValence(const Structure& structure, AtomId id);
// The same test for several atoms on one shared copy; an unknown id or another
// library failure leaves the atom out.
std::unordered_map<AtomId, bool> checkAtomValences(const Structure& structure, const std::vector<AtomId>& ids);

}  // namespace core

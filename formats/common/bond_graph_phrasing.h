#pragma once

#include "core/model/bond_graph_limits.h"
#include "formats/common/failure_phrasing.h"

#include <string>

namespace formats_common {

// Why a bond graph is refused, as a predicate for the reader's subject
// ("Record 2 of this file" + " " + predicate + ", so none of it was imported.").
std::string denseBondGraphPredicate(const core::BondGraphFinding& finding, const AtomNamer& nameAtom);

// The same for a record that states more bonds than its atoms could carry with
// none of them crowded, before one bond is read, so that no atom can be named yet.
std::string overstatedBondCountPredicate();

// Whether a record's stated bond count is more than its atoms could carry without
// one of them bonded to more than core::kMostBondsPerAtom others.
bool bondCountCrowdsAnAtom(std::uint64_t atoms, std::uint64_t bonds);

}  // namespace formats_common

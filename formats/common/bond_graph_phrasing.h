#pragma once

#include "core/model/bond_graph_limits.h"
#include "formats/common/failure_phrasing.h"

#include <string>

namespace formats_common {

// Why a bond graph is refused, as a predicate for the reader's subject
// ("Record 2 of this file" + " " + predicate + ", so none of it was imported.").
std::string denseBondGraphPredicate(const core::BondGraphFinding& finding, const AtomNamer& nameAtom);

}  // namespace formats_common

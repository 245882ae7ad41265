#pragma once

#include "core/model/cancellation.h"
#include "core/model/structure_types.h"

#include <memory>
#include <optional>
#include <vector>

namespace RDKit {
class RWMol;
}

namespace core {

struct Structure;

// A copy of a drawn structure's molecule on its way to a new layout, with the ids
// of its atoms and bonds by library index.
struct CleanupLayoutJob {
    std::unique_ptr<RDKit::RWMol> molecule;
    std::vector<AtomId> atomIds;
    std::vector<BondId> bondIds;
    // The structure's switch for ways to the same result with less work or less
    // waiting (here: the layout's distance matrix by breadth-first search,
    // labellings skipped where their inputs match the drawing's, and the tries of
    // flipped wedges run side by side).
    bool shortcuts = true;
};

struct AtomPosition {
    AtomId id = 0;
    double x = 0.0;
    double y = 0.0;

    bool operator==(const AtomPosition&) const = default;
};

struct BondTypeChange {
    BondId id = 0;
    BondType type = BondType::Single;

    bool operator==(const BondTypeChange&) const = default;
};

// New positions (layout units, y down) and the wedges flipped to keep R/S labels.
// Both lists empty: nothing to apply.
struct CleanupLayoutResult {
    std::vector<AtomPosition> positions;
    std::vector<BondTypeChange> bondTypes;

    bool operator==(const CleanupLayoutResult&) const = default;
};

// A copy of the structure's molecule with its conformer, wedges and properties;
// none for an empty structure. GUI thread.
std::optional<CleanupLayoutJob> makeCleanupLayoutJob(const Structure& structure);

// Lays the molecule out again, keeping drawn double bonds cis or trans. Where a
// stereocentre's label changed, the first wedge or hash starting at it is flipped
// if that brings the label back. The flag
// is read once, before anything starts; a run never raises and gives an empty
// result on any failure.
CleanupLayoutResult runCleanupLayoutJob(CleanupLayoutJob job, CancellationFlag flag);

}  // namespace core

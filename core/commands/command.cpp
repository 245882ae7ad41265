#include "core/commands/command.h"

#include "core/model/structure.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"

#include <utility>

namespace core {

BatchGuard::BatchGuard(Structure* structure) : structure(structure)
{
    ++structure->batchDepth;
}

BatchGuard::~BatchGuard()
{
    release();
}

void BatchGuard::release()
{
    if (structure == nullptr)
        return;
    --structure->batchDepth;
    structure = nullptr;
}

void PerceptionSnapshot::capture(Structure& structure)
{
    PerceptionDelta fresh = perceiveAromaticity(structure);
    if (!structure.memory->shortcuts) {
        if (fresh.valid && !captured) {
            wholeDelta = std::make_unique<PerceptionDelta>(std::move(fresh));
            captured = true;
        }
        return;
    }
    if (!captured) {
        if (!fresh.valid)
            return;
        changes.previousBondTypes = std::move(fresh.previousBondTypes);
        changes.previousBondTypes.shrink_to_fit();
        captured = true;
    }
    // Undo puts the maps back onto those the latest run left, so the map changes
    // follow that run: they lead back to the maps from before the command even if
    // a redo perceived otherwise than the first run. A failed run changed nothing.
    changes.maps = fresh.valid ? mapChanges(fresh, structure) : PerceptionMapChanges{};
}

void PerceptionSnapshot::keepUnchanged()
{
    if (!captured) {
        changes.previousBondTypes.clear();
        captured = true;
    }
    changes.maps = {};
}

void PerceptionSnapshot::restore(Structure& structure) const
{
    if (!captured)
        return;
    if (wholeDelta)
        applyPerceptionDelta(structure, *wholeDelta);
    else
        restorePerceptionChanges(structure, changes);
}

}  // namespace core

/*
 * Holds a structure's batch depth raised until a guard is released or destroyed, and keeps the
 * first valid perception delta for undo to apply back.
 */
#include "core/command.h"

#include "core/structure.h"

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
    PerceptionDelta fresh = structure.perceiveAromaticity();
    // Later runs still perceive, but their deltas are dropped.
    if (fresh.valid && !captured) {
        delta = std::move(fresh);
        captured = true;
    }
}

void PerceptionSnapshot::restore(Structure& structure) const
{
    if (captured)
        structure.applyPerceptionDelta(delta);
}

}  // namespace core

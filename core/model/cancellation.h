#pragma once

#include <atomic>
#include <memory>

namespace core {

// Shared between the GUI thread, which may set it once, and the one job that holds
// a copy. Nothing else is published through it, so plain atomic loads and stores do.
using CancellationFlag = std::shared_ptr<std::atomic<bool>>;

CancellationFlag makeCancellationFlag();
void requestCancellation(const CancellationFlag& flag);
bool isCancellationRequested(const CancellationFlag& flag);

}  // namespace core

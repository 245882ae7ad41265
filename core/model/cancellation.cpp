/*
 * Creates, sets and reads the shared cancellation flag; a null flag is never requested, and
 * requesting it does nothing.
 */
#include "core/model/cancellation.h"

namespace core {

CancellationFlag makeCancellationFlag()
{
    return std::make_shared<std::atomic<bool>>(false);
}

void requestCancellation(const CancellationFlag& flag)
{
    if (flag) {
        flag->store(true);
    }
}

bool isCancellationRequested(const CancellationFlag& flag)
{
    return flag && flag->load();
}

}  // namespace core

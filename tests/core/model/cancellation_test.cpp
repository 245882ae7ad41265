/*
 * Checks that a copy of a cancellation flag sees a request made through the original, while a
 * newly made flag starts unrequested.
 */
#include "core/model/cancellation.h"

#include <gtest/gtest.h>

namespace {

TEST(Cancellation, ACopyOfTheFlagSeesTheRequest)
{
    const core::CancellationFlag flag = core::makeCancellationFlag();
    const core::CancellationFlag jobCopy = flag;
    EXPECT_FALSE(core::isCancellationRequested(jobCopy));
    core::requestCancellation(flag);
    EXPECT_TRUE(core::isCancellationRequested(jobCopy));
    EXPECT_FALSE(core::isCancellationRequested(core::makeCancellationFlag()));
}

}  // namespace

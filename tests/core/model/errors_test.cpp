/*
 * Checks that an invalid-argument error's message is the operation name, a colon and a space, and
 * then the detail.
 */
#include "core/model/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Errors, InvalidArgumentTextStartsWithTheOperation)
{
    try {
        core::raiseInvalidArgument("MoveAtomCommand::execute", "unknown atom id");
        FAIL() << "nothing was raised";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "MoveAtomCommand::execute: unknown atom id");
    }
}

}  // namespace

#pragma once

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

// Misuse of the core raises std::invalid_argument whose exact text is the contract.
template <typename Action>
void expectMisuse(Action&& action, const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no exception; expected \"" << text << "\"";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), text);
    }
}

}  // namespace test_support

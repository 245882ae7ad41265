#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/model/chemistry_versions.h"

namespace test_support {

// Differential tests of the copies of library rules begin with
// ASSERT_TRUE(libraryIsOfTheMirroredSeries()): with a library of another series
// every copy steps aside and comparing it with the library would prove nothing, so
// they fail saying why and what to do.
inline ::testing::AssertionResult libraryIsOfTheMirroredSeries()
{
    if (core::linkedLibraryIsOfPinnedSeries()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "The copies of library rules are disabled because the chemistry library is version "
            << core::chemistryLibraryVersion() << ", not " << core::kPinnedLibrarySeries
            << ": the library answers in place of each of them. Compare each with the library in this version, "
               "update those that differ, then kPinnedLibrarySeries:";
    for (const std::string_view piece : core::kPiecesOfThePinnedSeries) {
        failure << "\n  " << piece;
    }
    return failure;
}

// While it lives, the program takes the chemistry library for a release of
// another series than the pinned one.
class AnotherLibrarySeries {
public:
    static constexpr std::string_view kVersion = "2099.03.1";

    AnotherLibrarySeries() { core::takeLinkedLibraryAs(kVersion); }
    ~AnotherLibrarySeries() { core::takeLinkedLibraryAs({}); }
    AnotherLibrarySeries(const AnotherLibrarySeries&) = delete;
    AnotherLibrarySeries& operator=(const AnotherLibrarySeries&) = delete;
};

}  // namespace test_support

#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/model/chemistry_versions.h"

namespace test_support {

// Differential tests of the mirrored ring search begin with
// ASSERT_TRUE(libraryIsOfTheMirroredSeries()): with a library of another series the
// mirror is off and comparing it with the library would prove nothing, so they fail
// saying why and what to do.
inline ::testing::AssertionResult libraryIsOfTheMirroredSeries()
{
    if (core::linkedLibraryIsOfPinnedSeries()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "The ring search mirror is disabled because the chemistry library is version "
           << core::chemistryLibraryVersion() << ", not " << core::kPinnedLibrarySeries
           << ": every ring search is left to the library. Compare each step of smallestRingSet with the "
              "library function of the same name in this version, update the steps where they differ, then "
              "kPinnedLibrarySeries.";
}

}  // namespace test_support

#include "core/model/chemistry_versions.h"

#include <vector>

#include <gtest/gtest.h>

namespace core {
namespace {

// The mirrors of library steps run only with the series they copy, in any of its
// releases.
TEST(PinnedLibrarySeries, HoldsEveryReleaseOfTheSeriesAndNoOther)
{
    struct Case {
        const char* version;
        bool pinned;
    };
    const std::vector<Case> cases{
        {"2022.09.3", true},  {"2022.09.1", true},  {"2022.09.1b1", true}, {"2022.09", true},
        {"2022.03.5", false}, {"2023.09.1", false}, {"2021.09.4", false},  {"2022.091", false},
        {"2022.0", false},    {"", false},          {" 2022.09.3", false}, {"2022.9.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(isOfPinnedLibrarySeries(c.version), c.pinned);
    }
    EXPECT_EQ(linkedLibraryIsOfPinnedSeries(), isOfPinnedLibrarySeries(chemistryLibraryVersion()));
}

}  // namespace
}  // namespace core

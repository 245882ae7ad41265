// Random drawings made through the editor's own commands, each saved and
// reopened, journaled and restored, and exported to every format and read back.
// Whatever the editor lets a user draw, it writes so that it reads it back; a
// writer that cannot carry something refuses with a sentence.

#include "tests/test_support/held_document_round_trips.h"
#include "tests/test_support/open_babel_runner.h"
#include "tests/test_support/random_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr int kEditsPerDrawing = 60;
constexpr std::uint32_t kSeeds = 40;

TEST(DrawingRoundTrip, EveryRoadGivesBackWhatWasDrawnOrRefusesWithASentence)
{
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const formats_test::TemporaryFolder folder;
        const std::filesystem::path journal = folder.path() / "drawing.journal";
        core::Document document;
        ASSERT_TRUE(document.openJournal(journal, {}));
        std::mt19937 random(seed);
        test_support::RandomDrawing drawing(document, [&random](std::size_t count) { return random() % count; });
        for (int edit = 0; edit < kEditsPerDrawing; ++edit) {
            drawing.edit();
        }
        document.journal->flush();
        for (const std::string& fault : test_support::roundTripFaults(document, journal, folder.path())) {
            ADD_FAILURE() << fault;
        }
    }
}

}  // namespace

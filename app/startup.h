#pragma once

#include <filesystem>
#include <vector>

namespace app {

// Names the application (which also names its data folder), sets its version and
// registers the bundled typeface, warning in the log when it does not resolve.
void configureApplication();

// Deletes the empty journals an earlier run left behind and returns the others,
// oldest first. Run before any tab of this run makes its own journal.
std::vector<std::filesystem::path> collectRecoverableJournals();

}  // namespace app

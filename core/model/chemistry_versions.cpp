#include "core/model/chemistry_versions.h"

#include <atomic>

#include <RDGeneral/versions.h>

namespace core {
namespace {

std::string& reportedVersion()
{
    static std::string version = RDKit::rdkitVersion;
    return version;
}

// Whether the reported version is of the pinned series: asked on every perception
// step, so worked out once per report; unknown (-1) until first asked.
constinit std::atomic<int> reportedVersionIsPinned{-1};

}  // namespace

std::string chemistryLibraryVersion()
{
    return reportedVersion();
}

bool isOfPinnedLibrarySeries(std::string_view libraryVersion)
{
    // "2022.09" itself or any release of it, "2022.09.3" or "2022.09.1b1", but not "2022.091".
    return libraryVersion.starts_with(kPinnedLibrarySeries) &&
           (libraryVersion.size() == kPinnedLibrarySeries.size() ||
            libraryVersion[kPinnedLibrarySeries.size()] == '.');
}

bool linkedLibraryIsOfPinnedSeries()
{
    int pinned = reportedVersionIsPinned.load(std::memory_order_relaxed);
    if (pinned < 0) {
        // Threads that meet it unknown at once all store the same answer.
        pinned = isOfPinnedLibrarySeries(chemistryLibraryVersion()) ? 1 : 0;
        reportedVersionIsPinned.store(pinned, std::memory_order_relaxed);
    }
    return pinned == 1;
}

void takeLinkedLibraryAs(std::string_view libraryVersion)
{
    reportedVersion() = libraryVersion.empty() ? std::string(RDKit::rdkitVersion) : std::string(libraryVersion);
    reportedVersionIsPinned.store(isOfPinnedLibrarySeries(reportedVersion()) ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace core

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

// Asked on every perception step, so worked out once per report.
std::atomic<bool>& reportedVersionIsPinned()
{
    static std::atomic<bool> pinned = isOfPinnedLibrarySeries(reportedVersion());
    return pinned;
}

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
    return reportedVersionIsPinned().load(std::memory_order_relaxed);
}

void takeLinkedLibraryAs(std::string_view libraryVersion)
{
    reportedVersion() = libraryVersion.empty() ? std::string(RDKit::rdkitVersion) : std::string(libraryVersion);
    reportedVersionIsPinned().store(isOfPinnedLibrarySeries(reportedVersion()), std::memory_order_relaxed);
}

}  // namespace core

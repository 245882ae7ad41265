#include "core/model/chemistry_versions.h"

#include <RDGeneral/versions.h>

namespace core {

std::string chemistryLibraryVersion()
{
    return RDKit::rdkitVersion;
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
    static const bool pinned = isOfPinnedLibrarySeries(chemistryLibraryVersion());
    return pinned;
}

}  // namespace core

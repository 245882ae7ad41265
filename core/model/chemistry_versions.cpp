#include "core/model/chemistry_versions.h"

#include <RDGeneral/versions.h>

namespace core {

std::string chemistryLibraryVersion()
{
    return RDKit::rdkitVersion;
}

}  // namespace core

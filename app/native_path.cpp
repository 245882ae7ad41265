/*
 * Converts paths between Qt strings and std::filesystem paths by way of std::string, and decides
 * whether two paths name one file by comparing their weakly canonical forms.
 */
#include "app/native_path.h"

#include <system_error>

namespace app {

std::filesystem::path toNativePath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

QString qstringFromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code errorA;
    std::error_code errorB;
    const std::filesystem::path canonicalA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path canonicalB = std::filesystem::weakly_canonical(b, errorB);
    // If either canonical form cannot be made, the paths are compared as given, so two spellings
    // of one file then count as different.
    if (errorA || errorB)
        return a == b;
    return canonicalA == canonicalB;
}

}  // namespace app

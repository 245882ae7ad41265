#pragma once

#include <QString>

#include <filesystem>

namespace app {

// Paths travel as UTF-8 filesystem paths; Qt hands us QStrings. Converting through
// UTF-8 keeps non-ASCII names intact in both directions.
std::filesystem::path toNativePath(const QString& path);
QString qstringFromPath(const std::filesystem::path& path);

// Whether two paths name one file: compared in their weakly canonical form (links
// resolved where the file exists), or as given when that form cannot be made.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace app

#pragma once

#include <QString>

#include <filesystem>

namespace app {

// Paths travel as UTF-8 filesystem paths; Qt hands us QStrings. Converting through
// UTF-8 keeps non-ASCII names intact in both directions.
std::filesystem::path toNativePath(const QString& path);
QString toQString(const std::filesystem::path& path);

} // namespace app

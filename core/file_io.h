#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Writes the bytes to the target's path with ".part" appended, forces them to the
// disk, then moves that file over the target. The target is thus either the whole
// old file or the whole new one, also after a power cut. On failure the ".part"
// file is removed and the target is untouched.
bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes);

}  // namespace core

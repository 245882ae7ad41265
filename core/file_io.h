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

// Paths travel in the program's text files as UTF-8. Text that is not valid UTF-8
// raises std::invalid_argument.
std::filesystem::path utf8ToPath(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);

}  // namespace core

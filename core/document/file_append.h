#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>

namespace core {

// Appends the bytes of a file from an offset on, at most the given number of
// them, to another file, which is made when missing. Only a regular file is
// written to (links followed), as every other write of the program does: a pipe
// in its place would hold the write until a reader came, and a device would take
// the bytes and keep none. False when not every byte was written; bytes written
// before a failure stay.
bool appendFileBytes(const std::filesystem::path& from, std::uint64_t offset, const std::filesystem::path& to,
                     std::uint64_t most = std::numeric_limits<std::uint64_t>::max());

}  // namespace core

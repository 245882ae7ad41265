#pragma once

#include "core/document/file_replacement.h"
#include "core/model/structure_types.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The native structure file: line-oriented text that stores every atom and bond
// record with its id, the scene coordinates unscaled, the property overrides and
// metadata lines kept verbatim.
namespace core {

enum class NativeReadStatus : std::int32_t {
    Ok = 0,
    CannotOpen = 1,
    BadMagic = 2,
    UnsupportedVersion = 3,
    ValidationFailed = 4,
    Malformed = 5,
};

struct NativeFileContent {
    std::vector<AtomRecord> atoms;  // in file order
    std::vector<BondRecord> bonds;  // in file order
    std::vector<std::string> metadata;

    bool operator==(const NativeFileContent&) const = default;
};

struct NativeReadResult {
    NativeReadStatus status = NativeReadStatus::Ok;
    NativeFileContent content;  // empty unless status is Ok
};

// Writes version 2 through a temporary file that replaces the target only once it
// is complete (replaceFile). Refuses content with a coordinate that is not finite,
// which the reader would refuse in turn; the target is then untouched.
FileReplaceResult writeNativeFile(const std::filesystem::path& path, const NativeFileContent& content);
// The whole text of a native file as writeNativeFile writes it.
std::string formatNativeFile(const NativeFileContent& content);

// Reads native text from a stream that is already open; never answers CannotOpen.
NativeReadResult readNativeStream(std::istream& in);

// Ids, element symbols, override ranges, finite coordinates and bond ends as the
// structure accepts them.
bool validateNativeContent(const NativeFileContent& content);

// Line readers of the format.
bool readCountLine(std::string_view line, std::string_view keyword, std::uint64_t& count);
bool readAtomLine(std::istream& in, std::int32_t version, AtomRecord& record);
bool readBondLine(std::istream& in, BondRecord& record);

}  // namespace core

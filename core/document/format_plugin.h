#pragma once

#include "core/document/parsed_structure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Structure;

// Every status below Refused is a success; what to show comes from message and
// droppedFormatting alone.
enum class ResultStatus : std::int32_t {
    Ok = 0,
    OkWithNotices = 1,
    Refused = 2,
};

enum class RefusalKind : std::int32_t {
    None = 0,
    // Set only by the shell, for files no plug-in serves and formats refused by name.
    UnsupportedFormat = 1,
    ImportRefused = 2,
    ExportRefused = 3,
};

// What a note of a successful import tells the user, which names the notice it
// is shown under.
enum class ImportNoteKind : std::int32_t {
    StructureChanged = 0,
    PartLeftOut = 1,
    UnpairedElectronsNotPlaced = 2,
    RepeatingUnitImportedOnce = 3,
};

struct ImportNote {
    ImportNoteKind kind = ImportNoteKind::StructureChanged;
    std::string text;

    bool operator==(const ImportNote&) const = default;
};

// What an import brought in. A default record is a refusal with nothing to say.
struct ImportResult {
    ResultStatus status = ResultStatus::Refused;
    RefusalKind refusalKind = RefusalKind::None;
    // Whole sentences for the user, without a title. After a successful import,
    // the notes' texts joined with one space.
    std::string message;
    // The notes of a successful import, in the order they stand in the message.
    std::vector<ImportNote> notes;
    // A library's or an exception's own words, for the notice's Details.
    std::string details;
    std::vector<FormattingFeature> droppedFormatting;
    std::vector<ParsedStructure> structures;
};

struct ExportResult {
    ResultStatus status = ResultStatus::Refused;
    RefusalKind refusalKind = RefusalKind::None;
    std::string message;
    std::string details;
    std::vector<FormattingFeature> droppedFormatting;
    // The complete content of the file to write.
    std::string text;

    ExportResult() = default;
    ExportResult(ExportResult&&) = default;
    ExportResult& operator=(ExportResult&&) = default;
};

inline bool succeeded(ResultStatus status)
{
    return status < ResultStatus::Refused;
}

// One exchange format. Plug-ins are immutable, keep no state between calls, never
// call into Qt, and let no exception escape: everything they have to say travels
// back in the result records.
class IFormatPlugin {
public:
    virtual ~IFormatPlugin() = default;
    // Short lower-case id, such as "smiles".
    virtual std::string_view formatId() const = 0;
    // Lower case, without the dot.
    virtual std::vector<std::string> fileExtensions() const = 0;
    // The whole file as stored, undecoded.
    virtual ImportResult importStructure(const std::string& text) const = 0;
    virtual ExportResult exportStructure(const Structure& structure) const = 0;
};

}  // namespace core

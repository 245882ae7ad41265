/*
 * Builds the result records plug-ins return. One template fills both import and export refusals,
 * which differ only in the result type and the refusal kind passed in. Import notes go both into
 * the message shown and into the typed notes list.
 */
#include "formats/common/plugin_results.h"

namespace formats_common {

namespace {

// Result must have status, refusalKind, message and details fields; ImportResult and ExportResult
// both do.
template <typename Result>
Result refusal(core::RefusalKind kind, std::string message, std::string details)
{
    Result result;
    result.status = core::ResultStatus::Refused;
    result.refusalKind = kind;
    result.message = std::move(message);
    result.details = std::move(details);
    return result;
}

}  // namespace

core::ImportResult refusedImport(std::string message, std::string details)
{
    return refusal<core::ImportResult>(core::RefusalKind::ImportRefused, std::move(message), std::move(details));
}

void addImportNote(core::ImportResult& result, core::ImportNoteKind kind, std::string text)
{
    if (text.empty()) {
        return;
    }
    // The note is added to the message, separated from any text already there by a space: "A" then
    // "B" gives "A B".
    result.message += (result.message.empty() ? "" : " ") + text;
    result.notes.push_back({kind, std::move(text)});
}

core::ExportResult refusedExport(std::string message, std::string details)
{
    return refusal<core::ExportResult>(core::RefusalKind::ExportRefused, std::move(message), std::move(details));
}

}  // namespace formats_common

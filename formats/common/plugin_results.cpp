#include "formats/common/plugin_results.h"

namespace formats_common {

core::ImportResult refusedImport(std::string message, std::string details)
{
    core::ImportResult result;
    result.status = core::ResultStatus::Refused;
    result.refusalKind = core::RefusalKind::ImportRefused;
    result.message = std::move(message);
    result.details = std::move(details);
    return result;
}

core::ExportResult refusedExport(std::string message, std::string details)
{
    core::ExportResult result;
    result.status = core::ResultStatus::Refused;
    result.refusalKind = core::RefusalKind::ExportRefused;
    result.message = std::move(message);
    result.details = std::move(details);
    return result;
}

}  // namespace formats_common

/*
 * Writes the standard InChI of a structure, running the refusals in order: mass numbers InChI
 * cannot record, an empty canvas, features an InChI drops, a library failure, then the read-back
 * check. Only a drawing that passes all of them is saved. It is always saved with notices, since
 * its layout is dropped, and the library's warnings are translated into the message.
 */
#include "formats/inchi/inchi_writer.h"

#include "core/model/structure.h"
#include "formats/common/plugin_results.h"
#include "formats/inchi/inchi_library_messages.h"
#include "formats/inchi/inchi_of_structure.h"
#include "formats/inchi/inchi_read_back.h"
#include "formats/inchi/inchi_unrecorded_features.h"

#include <string_view>

namespace formats_inchi {

namespace {

constexpr std::string_view kUnwritableStructure =
    "This structure could not be written as InChI, so it was not saved.";

core::ExportResult exportStandardInchi(const core::Structure& structure)
{
    if (auto refusal = unrecordedMassNumberRefusal(structure)) {
        return formats_common::refusedExport(std::move(*refusal));
    }
    // With the Export purpose the InChI is computed only when the check lets the drawing through,
    // so the output is set whenever the next two refusals pass.
    CheckedInchi checked = checkedStandardInchiOf(structure, InchiFor::Export);
    const InchiOutputCheck& check = checked.check;
    if (check.nothingDrawn) {
        return formats_common::refusedExport(
            "There is nothing on the canvas, and an InChI has to describe a molecule, so nothing "
            "was saved.");
    }
    if (auto refusal = describeExportRefusal(check.leftOut); !refusal.empty()) {
        return formats_common::refusedExport(std::move(refusal));
    }
    core::InchiOutput& output = *checked.output;
    if (output.inchi.empty()) {
        return formats_common::refusedExport(
            "The InChI library could not describe this structure, so it was not saved.",
            std::move(output.message));
    }
    if (auto refusal = unreadableInchiRefusal(structure, output)) {
        return std::move(*refusal);
    }
    core::ExportResult result;
    result.status = core::ResultStatus::OkWithNotices;
    result.text = output.inchi + "\n";
    result.droppedFormatting = {core::FormattingFeature::Layout};
    result.message = translateLibraryMessage(output.message);
    // The library's raw text goes under Details only when there is a translated message for it to
    // explain.
    if (!result.message.empty()) {
        result.details = std::move(output.message);
    }
    return result;
}

}  // namespace

core::ExportResult writeInchi(const core::Structure& structure)
{
    return formats_common::guardedExport(kUnwritableStructure, [&] { return exportStandardInchi(structure); });
}

}  // namespace formats_inchi

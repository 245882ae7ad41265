/*
 * Maps a transfer direction, a refusal kind or an import note kind to the translated title of the
 * notice that reports it, so that import and export share one set of titles.
 */
#include "app/format_notice_titles.h"

#include "app/shell_text.h"

namespace app {

QString couldNotTitle(Transfer transfer)
{
    return transfer == Transfer::Import ? tabManagerText("Could Not Import") : tabManagerText("Could Not Export");
}

QString refusalTitle(core::RefusalKind kind, Transfer transfer)
{
    if (kind == core::RefusalKind::UnsupportedFormat)
        return tabManagerText("Format Not Supported");
    return couldNotTitle(transfer);
}

QString importNoteTitle(core::ImportNoteKind kind)
{
    switch (kind) {
    case core::ImportNoteKind::PartLeftOut:
        return tabManagerText("Part of This File Was Left Out");
    case core::ImportNoteKind::UnpairedElectronsNotPlaced:
        return tabManagerText("Unpaired Electrons Not Placed");
    case core::ImportNoteKind::RepeatingUnitImportedOnce:
        return tabManagerText("Repeating Unit Imported Once");
    // StructureChanged breaks out of the switch and takes the fallback title below, which also
    // answers any kind value outside the listed cases.
    case core::ImportNoteKind::StructureChanged:
        break;
    }
    return tabManagerText("The Import Changed This Structure");
}

}  // namespace app

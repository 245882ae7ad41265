/*
 * Works out the InChIKey of the whole drawn structure through the InChI helpers and copies it to
 * the clipboard. It uses notices to report an empty canvas, a structure InChI cannot key, or a key
 * that leaves drawn features out.
 */
#include "app/inchi_key_copy.h"

#include "app/shell_text.h"
#include "core/model/structure.h"
#include "formats/inchi/inchi_of_structure.h"
#include "formats/inchi/inchi_unrecorded_features.h"
#include "ui_qt/notice_window.h"

#include <QClipboard>
#include <QGuiApplication>

namespace app {

void copyInchiKeyOfStructure(QWidget* noticeParent, const core::Structure& structure)
{
    const formats_inchi::CheckedInchiKey checked = formats_inchi::checkedInchiKeyOf(structure);
    const formats_inchi::InchiOutputCheck& check = checked.check;
    // An empty canvas is caught before the key is looked at, so the user is told there is nothing
    // to identify rather than that InChI could not describe the molecule.
    if (check.nothingDrawn) {
        ui_qt::showNotice(noticeParent, tabManagerText("No InChIKey"),
                          tabManagerText("There is nothing on the canvas to identify."),
                          ui_qt::NoticeTone::Refused, QString());
        return;
    }
    const std::string& key = checked.key;
    if (key.empty()) {
        ui_qt::showNotice(noticeParent, tabManagerText("No InChIKey"),
                          tabManagerText("An InChIKey could not be produced for this structure. InChI does not "
                                         "describe every molecule that can be drawn."),
                          ui_qt::NoticeTone::Refused, QString());
        return;
    }
    // The key is copied before the left-out check, so a key that leaves features out still reaches
    // the clipboard, and only a notice follows.
    QGuiApplication::clipboard()->setText(QString::fromStdString(key), QClipboard::Clipboard);

    const std::string leftOut = formats_inchi::describeUnrecordedFeatures(check.leftOut);
    if (leftOut.empty())
        return;
    ui_qt::showNotice(
        noticeParent, tabManagerText("InChIKey Copied"),
        tabManagerText("The key is on the clipboard. It does not describe everything on the canvas: %1.")
            .arg(QString::fromStdString(leftOut)),
        ui_qt::NoticeTone::Changed, QString());
}

}  // namespace app

/*
 * Turns a document-limit refusal into user-facing text and shows it as a Refused notice.
 * documentLimitText picks one sentence per limit and fills in the attempted count and, where there
 * is one, the limit's constant. showDocumentLimitRefusal wraps that sentence in a notice under a
 * caller-chosen title, and drawingLimitTitle supplies the title used for edits.
 */
#include "app/document_limit_notice.h"

#include "app/shell_text.h"

#include "core/document/document_growth.h"
#include "core/document/document_limits.h"
#include "core/model/bond_graph_limits.h"
#include "ui_qt/notice_window.h"

namespace app {

QString documentLimitText(const core::DocumentLimitExcess& excess)
{
    const auto count = static_cast<qulonglong>(excess.count);
    // RingsBeyondAtoms uses no count. BondsPerAtom, and any limit the switch does not list, leave
    // the switch and get the bonds-per-atom sentence after it.
    switch (excess.limit) {
    case core::DocumentLimit::Atoms:
        return tabManagerText("This would bring the drawing to %1 atoms. A drawing holds at most %2, the most "
                              "Tessaform opens again once it is saved, so nothing was changed.")
            .arg(count)
            .arg(static_cast<qulonglong>(core::kMostDocumentAtoms));
    case core::DocumentLimit::Bonds:
        return tabManagerText("This would bring the drawing to %1 bonds. A drawing holds at most %2, the most "
                              "Tessaform opens again once it is saved, so nothing was changed.")
            .arg(count)
            .arg(static_cast<qulonglong>(core::kMostDocumentBonds));
    case core::DocumentLimit::RingsBeyondAtoms:
        return tabManagerText("This would join atoms into more rings than any molecule of their size has, so "
                              "nothing was changed.");
    case core::DocumentLimit::BondsPerAtom:
        break;
    }
    return tabManagerText("This would bond an atom to %1 others. No molecule bonds an atom to more than %2, so "
                          "nothing was changed.")
        .arg(count)
        .arg(static_cast<qulonglong>(core::kMostBondsPerAtom));
}

// Passes an empty string as the notice's last argument, as the paste refusal does.
void showDocumentLimitRefusal(QWidget* parent, const QString& title, const core::DocumentLimitExcess& excess)
{
    ui_qt::showNotice(parent, title, documentLimitText(excess), ui_qt::NoticeTone::Refused, QString());
}

QString drawingLimitTitle()
{
    return tabManagerText("Drawing Limit Reached");
}

}  // namespace app

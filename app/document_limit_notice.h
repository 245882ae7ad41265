#pragma once

#include <QString>

class QWidget;

namespace core {
struct DocumentLimitExcess;
}

namespace app {

// Why the document refused to grow, in one sentence: what it would have held, and
// the most it holds.
QString documentLimitText(const core::DocumentLimitExcess& excess);

// A Refused notice with the title of the refused action and the limit's sentence.
void showDocumentLimitRefusal(QWidget* parent, const QString& title, const core::DocumentLimitExcess& excess);

// The title for an edit or a ring refused by the document's limits.
QString drawingLimitTitle();

}  // namespace app

#pragma once

#include "core/document/file_replacement.h"

#include <QString>

// What the user is told when a file could not be written: what happened, and what
// to do about it. The one home of these sentences, for the export notice and the
// save notices alike.
namespace app {

// "This file could not be written. ..." for a failed export.
QString exportFailureText(core::FileReplaceOutcome outcome);

// Where a failed save was to go: a place the user just chose, or the tab's own
// file, after which the Save As dialog asks for another.
enum class SaveTarget {
    ChosenLocation,
    PreviousLocation,
};
QString saveFailureText(core::FileReplaceOutcome outcome, SaveTarget target);

}  // namespace app

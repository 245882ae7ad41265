#pragma once

#include <QString>

class QWidget;

namespace app {

// Asks for a path with a modal file dialog; an empty text when the user cancels.
using PathDialog = QString (*)(QWidget* parent);

// The dialogs of the native open and save flows. They are reached through these
// pointers so that tests can answer them without a modal loop.
extern PathDialog askOpenStructurePath;
extern PathDialog askSaveStructurePath;

QString openStructureDialog(QWidget* parent);
// Adds ".tsfm" to a name typed without an extension.
QString saveStructureDialog(QWidget* parent);

} // namespace app

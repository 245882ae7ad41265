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
// The import and export dialogs of the exchange formats.
extern PathDialog askImportStructurePath;
extern PathDialog askExportStructurePath;

QString openStructureDialog(QWidget* parent);
// Adds ".tsfm" to a name typed without an extension.
QString saveStructureDialog(QWidget* parent);
QString importStructureDialog(QWidget* parent);
// One filter per format; a name typed without an extension takes the selected
// filter's suffix.
QString exportStructureDialog(QWidget* parent);

}  // namespace app

#include "app/file_dialogs.h"

#include "app/shell_text.h"

#include <QFileDialog>

namespace app {

namespace {

QString structureFilter()
{
    return tabManagerText("Tessaform Structure (*.tsfm)");
}

} // namespace

PathDialog askOpenStructurePath = &openStructureDialog;
PathDialog askSaveStructurePath = &saveStructureDialog;

QString openStructureDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, tabManagerText("Open Structure"), QString(), structureFilter());
}

QString saveStructureDialog(QWidget* parent)
{
    QFileDialog dialog(parent, tabManagerText("Save Structure"), QString(), structureFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tsfm"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace app

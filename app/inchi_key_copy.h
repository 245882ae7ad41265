#pragma once

class QWidget;

namespace core {
struct Structure;
}

namespace app {

// Copy InChIKey: puts the key of the whole structure on the clipboard, or says why
// there is none, and names what is drawn that the key does not describe. Notices
// go to the given parent. Runs the InChI library, so GUI thread only.
void copyInchiKeyOfStructure(QWidget* noticeParent, const core::Structure& structure);

}  // namespace app

#pragma once

#include "core/model/structure_types.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

namespace core {
class Command;
class CompositeCommand;
class Document;
struct Structure;
}  // namespace core

namespace ui_qt {
class MainWindow;
}

namespace app {

class TabRefresh;
class TabSessions;
struct TabSession;

// Turns the requests of a tab's canvas, of the popovers and of the edit actions
// into commands on that tab's document, then redraws the canvas and refreshes the
// window. A busy tab ignores the drawing requests.
class EditRequests {
public:
    EditRequests(ui_qt::MainWindow& window, TabSessions& sessions, TabRefresh& refresh);

    void placeAtomAtPoint(TabSession& session, QPointF point);
    void bondAtoms(TabSession& session, core::AtomId begin, core::AtomId end);
    void onBondDraggedToPoint(TabSession& session, core::AtomId atom, QPointF point);
    void growBondFromAtom(TabSession& session, core::AtomId atom, QPointF point);
    void retypeAtom(TabSession& session, core::AtomId atom, const QString& element);
    void onRelabelCommitted(TabSession& session, core::AtomId atom, const QString& element);
    void onBondRetypeRequested(TabSession& session, core::BondId bond, core::BondType type);
    void moveSelection(TabSession& session, const QList<core::AtomId>& atoms, QPointF offset);
    void openAtomPropertyPopover(TabSession& session, core::AtomId atom, QPoint globalPoint);
    void onAtomPropertiesApplied(TabSession& session, core::AtomId atom,
                                 const core::AtomPropertyOverrides& overrides);
    void onComponentSelectionRequested(TabSession& session, core::AtomId atom);

    void onRingTemplateRequested(TabSession& session, QPointF point);
    void onRingTemplateOnAtomRequested(TabSession& session, core::AtomId atom);
    void onRingTemplateOnBondRequested(TabSession& session, core::BondId bond);

    // The actions work on the current tab, and do nothing while there is none.
    void deleteSelection();
    void duplicateSelection();
    void undo();
    void redo();

private:
    using SelectionCommand = std::unique_ptr<core::CompositeCommand> (*)(core::Structure&,
                                                                         const std::vector<core::AtomId>&);

    void executeAndRebuild(TabSession& session, std::unique_ptr<core::Command> command);
    void applyToSelection(SelectionCommand makeCommand);
    void stepHistory(void (core::Document::*step)());

    ui_qt::MainWindow& window;
    TabSessions& sessions;
    TabRefresh& refresh;
};

}  // namespace app

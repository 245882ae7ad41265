/*
 * Places parsed structures beside a tab's current drawing, either into a caller's composite
 * command or as one undoable step of its own. It raises a notice when the placement found them too
 * large for the canvas or found no free room. placeParsedStructures does the placing itself; this
 * file supplies the canvas's areas, executes the composite on the document, scrolls to the placed
 * bounds, and words the notices by whether the structures arrived by paste or by import.
 */
#include "app/incoming_structures.h"

#include "app/shell_text.h"
#include "app/tab_session.h"

#include "core/commands/composite_command.h"
#include "core/document/parsed_structure.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/notice_window.h"

#include <QString>

#include <memory>

namespace app {

namespace {

struct PlacementNotice {
    QString title;
    QString text;
};

PlacementNotice doesNotFitNotice(IncomingSource source)
{
    if (source == IncomingSource::Paste)
        return {
            tabManagerText("Pasted Structure Does Not Fit"),
            tabManagerText("The pasted structure is larger than the canvas, so part of it lies past the edge "
                           "and cannot be scrolled to. Paste a smaller fragment, or delete the part you do not "
                           "need.")};
    return {tabManagerText("Imported Structure Does Not Fit"),
            tabManagerText("The imported structure is larger than the canvas, so part of it lies past the edge "
                           "and cannot be scrolled to. Import a smaller structure, or delete the part you do not "
                           "need.")};
}

PlacementNotice overlapNotice(IncomingSource source)
{
    if (source == IncomingSource::Paste)
        return {
            tabManagerText("No Room Left For the Paste"),
            tabManagerText("There was no room left to the right of what is already on the canvas, so the "
                           "pasted structure may overlap it. Move it somewhere clearer, or clean up the canvas "
                           "and paste again.")};
    return {tabManagerText("No Room Left For the Import"),
            tabManagerText("There was no room left to the right of what is already on the canvas, so the "
                           "imported structure may overlap it. Move it somewhere clearer, or clean up the canvas "
                           "and import again.")};
}

}  // namespace

PlacementResult placeIncomingStructures(TabSession& session, const std::vector<core::ParsedStructure>& structures,
                                        core::CompositeCommand& composite)
{
    // The visible rectangle, the placement rectangle and the atom margin are read from the canvas
    // at call time, so the placement follows the view as it is now.
    const ui_qt::DrawingCanvas& canvas = *session.canvas;
    const PlacementArea area{canvas.visibleSceneRect(), canvas.placementRect(), canvas.atomMargin()};
    return placeParsedStructures(session.document->structure, area, structures, composite);
}

PlacementResult bringInStructures(TabSession& session, const std::vector<core::ParsedStructure>& structures)
{
    auto composite = std::make_unique<core::CompositeCommand>(&session.document->structure);
    const PlacementResult placement = placeIncomingStructures(session, structures, *composite);
    // When nothing was placed, the composite is dropped unexecuted. No empty step lands in the
    // undo history, and the view does not scroll.
    if (!placement.placed)
        return placement;
    session.document->execute(std::move(composite));
    // Runs only after execute returns. It reveals the rectangle spanned by the placed structures'
    // left, top, right and bottom bounds, so the user sees everything that arrived.
    session.canvas->revealRect(
        QRectF(QPointF(placement.left, placement.top), QPointF(placement.right, placement.bottom)));
    return placement;
}

void showPlacementNotices(QWidget* parent, const PlacementResult& placement, IncomingSource source)
{
    if (!placement.doesNotFit && !placement.overlaps)
        return;
    // One notice: a structure that does not fit overlaps for the same reason.
    const PlacementNotice notice = placement.doesNotFit ? doesNotFitNotice(source) : overlapNotice(source);
    ui_qt::showNotice(parent, notice.title, notice.text, ui_qt::NoticeTone::Changed, QString());
}

}  // namespace app

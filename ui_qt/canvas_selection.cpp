// Selection, the relabel target with its typed symbol, and the ghost preview.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPolygonF>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "core/model/element_table.h"
#include "ui_qt/canvas_geometry.h"
#include "ui_qt/canvas_items.h"

namespace ui_qt {
namespace {

// Used both to pad the bounding box of the selected positions for hit tests and to pad the visible
// scene rectangle; one selected atom at (100, 100) gives a box from (74, 74) to (126, 126).
constexpr qreal kSelectionBoxMargin = 26.0;

bool isKnownSymbol(const QString& symbol)
{
    return core::isKnownElementSymbol(symbol.toStdString());
}

}  // namespace

void DrawingCanvas::clearSelection()
{
    discardItems(selectionRings);
    selectionRings.clear();
    selection.clear();
    emit selectionChanged();
}

// An atom without a position is ignored. remove() reports whether the atom was there, so `added`
// is true only when it was not; lastCtrlToggle records the atom and that outcome.
void DrawingCanvas::toggleAtomSelected(core::AtomId atom)
{
    if (!atomPositions.contains(atom)) {
        return;
    }
    const bool added = !selection.remove(atom);
    if (added) {
        selection.insert(atom);
    }
    lastCtrlToggle = gesture::CtrlToggle{atom, added};
    refreshSelectionRings();
    emit selectionChanged();
}

// The selection is rebuilt from `base` on each call, so a rubber band can pass the selection it
// started with and have each new rectangle added to it.
void DrawingCanvas::selectInRect(const QRectF& rect, QSet<core::AtomId> base)
{
    selection = std::move(base);
    for (auto it = atomPositions.constBegin(); it != atomPositions.constEnd(); ++it) {
        if (rect.contains(it.value())) {
            selection.insert(it.key());
        }
    }
    refreshSelectionRings();
    emit selectionChanged();
}

// Selected ids with no position are skipped; with none left the answer is false.
bool DrawingCanvas::selectionBoxContains(const QPointF& point) const
{
    // Bounded by a polygon of the positions: QRectF::united drops rectangles of zero
    // size, so uniting single points would keep only one of them.
    QPolygonF positions;
    for (const core::AtomId atom : selection) {
        const auto position = atomPositions.constFind(atom);
        if (position != atomPositions.constEnd()) {
            positions.append(*position);
        }
    }
    if (positions.isEmpty()) {
        return false;
    }
    return positions.boundingRect()
        .adjusted(-kSelectionBoxMargin, -kSelectionBoxMargin, kSelectionBoxMargin, kSelectionBoxMargin)
        .contains(point);
}

bool DrawingCanvas::selectionVisible() const
{
    const QRectF visible = visibleSceneRect().adjusted(-kSelectionBoxMargin, -kSelectionBoxMargin,
                                                       kSelectionBoxMargin, kSelectionBoxMargin);
    const auto shown = [&](core::AtomId atom) {
        const auto position = atomPositions.constFind(atom);
        return position != atomPositions.constEnd() && visible.contains(*position);
    };
    return (relabelTargetId && shown(*relabelTargetId)) ||
           std::any_of(selection.cbegin(), selection.cend(), shown);
}

// Every ring is recreated, one per selected atom that still has a position; a selected id without
// one keeps its place in `selection` but gets no ring.
void DrawingCanvas::refreshSelectionRings()
{
    discardItems(selectionRings);
    selectionRings.clear();
    for (const core::AtomId atom : selection) {
        const auto position = atomPositions.constFind(atom);
        if (position != atomPositions.constEnd()) {
            selectionRings.append(addSelectionRing(*scene(), *position));
        }
    }
}

// If every listed atom is already selected, all of them are removed; otherwise those with
// positions are added and the rest stay. With selection {1}, [1, 2] adds 2, and a second [1, 2]
// removes both. A pending relabel is committed first, while its target is still set.
void DrawingCanvas::toggleSelection(const QList<core::AtomId>& atoms)
{
    if (atoms.isEmpty()) {
        return;
    }
    commitRelabel();
    clearRelabelTarget();
    const bool allSelected =
        std::all_of(atoms.cbegin(), atoms.cend(), [&](core::AtomId atom) { return selection.contains(atom); });
    for (const core::AtomId atom : atoms) {
        if (allSelected) {
            selection.remove(atom);
        } else if (atomPositions.contains(atom)) {
            selection.insert(atom);
        }
    }
    refreshSelectionRings();
    emit selectionChanged();
}

// The target is used only when `atoms` is empty; otherwise the atoms join the current selection,
// and the signal fires only if something ends up selected.
void DrawingCanvas::restoreSelection(std::optional<core::AtomId> target, const QList<core::AtomId>& atoms)
{
    if (atoms.isEmpty()) {
        if (target) {
            setRelabelTarget(*target);
        }
        return;
    }
    for (const core::AtomId atom : atoms) {
        if (atomPositions.contains(atom)) {
            selection.insert(atom);
        }
    }
    if (!selection.isEmpty()) {
        refreshSelectionRings();
        emit selectionChanged();
    }
}

void DrawingCanvas::finishRelabel()
{
    commitRelabel();
    clearRelabelTarget();
}

// The pending symbol is committed before the old target is cleared, because commitRelabel needs
// relabelTargetId.
void DrawingCanvas::setRelabelTarget(core::AtomId atom)
{
    commitRelabel();
    clearRelabelTarget();
    clearSelection();
    // Listeners of the signals above may have rebuilt the scene: look the atom up afresh.
    const auto position = atomPositions.constFind(atom);
    if (position == atomPositions.constEnd()) {
        return;
    }
    relabelTargetId = atom;
    targetRing = addSelectionRing(*scene(), *position);
    emit selectionChanged();
}

// The typed symbol is cleared before the signal is emitted. It is sent only if it is a known
// element and differs from the target's current label, so typing "C" on an atom labelled "C" emits
// nothing.
void DrawingCanvas::commitRelabel()
{
    relabelTimer->stop();
    const QString symbol = typedSymbol;
    typedSymbol.clear();
    updateRelabelPreview(QString());
    if (relabelTargetId && !symbol.isEmpty() && isKnownSymbol(symbol) &&
        atomLabelTexts.value(*relabelTargetId) != symbol) {
        emit relabelCommitted(*relabelTargetId, symbol);
    }
}

// Unlike finishRelabel, this drops any typed symbol without committing it.
void DrawingCanvas::clearRelabelTarget()
{
    relabelTimer->stop();
    typedSymbol.clear();
    updateRelabelPreview(QString());
    discardItem(targetRing);
    targetRing = nullptr;
    relabelTargetId.reset();
}

// The typed letters are normalised to one capital followed by lower case, so c then L gives "Cl".
// When the extended text is neither a symbol nor the start of one, the letter alone starts a new
// symbol if it is one. Otherwise the key changes nothing and the timer is not restarted.
void DrawingCanvas::typeRelabelLetter(QChar letter)
{
    const QString extended = typedSymbol + letter;
    const QString candidate = extended.left(1).toUpper() + extended.mid(1).toLower();
    const QString alone = QString(letter).toUpper();
    // A letter that only begins a symbol (Z of Zn) waits for the next one; dropping
    // it would turn z then n into N.
    if (isKnownSymbol(candidate) || core::beginsLongerElementSymbol(candidate.toStdString())) {
        typedSymbol = candidate;
    } else if (isKnownSymbol(alone)) {
        typedSymbol = alone;
    } else {
        return;
    }
    relabelTimer->start();
    updateRelabelPreview(typedSymbol);
}

// Every isotope label is shown again before the target's is hidden, so moving the preview to
// another atom leaves no other isotope hidden. Empty text only clears the preview.
void DrawingCanvas::updateRelabelPreview(const QString& text)
{
    discardItem(relabelPreview);
    relabelPreview = nullptr;
    // The preview covers the target's symbol; its isotope would sit beside the wrong one.
    for (const SubLabels& subLabels : std::as_const(atomSubLabels)) {
        if (QGraphicsSimpleTextItem* isotope = subLabels[static_cast<std::size_t>(SubLabelKind::Isotope)]) {
            isotope->setVisible(true);
        }
    }
    if (text.isEmpty() || !relabelTargetId) {
        return;
    }
    const SubLabels targetSubLabels = atomSubLabels.value(*relabelTargetId);
    if (QGraphicsSimpleTextItem* isotope = targetSubLabels[static_cast<std::size_t>(SubLabelKind::Isotope)]) {
        isotope->setVisible(false);
    }
    const auto position = atomPositions.constFind(*relabelTargetId);
    if (position == atomPositions.constEnd()) {
        return;
    }
    relabelPreview = makeElementText(text, text, atomLabelFont());
    const QSizeF size = relabelPreview->boundingRect().size();
    // The preview is centred on the atom: its top-left corner is the position minus half the
    // text's size.
    relabelPreview->setPos(*position - QPointF(size.width() / 2.0, size.height() / 2.0));
    relabelPreview->setZValue(kRelabelPreviewZ);
    scene()->addItem(relabelPreview);
}

// ghostIndex must index ghostCandidates; the Tab handler keeps it in range by taking it modulo the
// list size.
void DrawingCanvas::refreshGhostPreview()
{
    discardItem(ghostGroup);
    ghostGroup = nullptr;
    if (ghostCandidates.isEmpty() || !ghostAtom) {
        return;
    }
    const auto from = atomPositions.constFind(*ghostAtom);
    if (from == atomPositions.constEnd()) {
        return;
    }
    const QPointF candidate = ghostCandidates.at(ghostIndex);
    const QPointF direction = unitVector(*from, candidate);

    // The new atom's label is not drawn yet: measure the one it will get.
    QGraphicsSimpleTextItem* measure = makeElementText(ghostElement, ghostElement, atomLabelFont());
    const QSizeF size = measure->boundingRect().size();
    discardItem(measure);
    const QRectF newLabel(QPointF(-size.width() / 2.0, -size.height() / 2.0), size);

    // The new label is centred on the origin, so its exit distance along -direction, back towards
    // the existing atom, trims the candidate end; the same value fills both fields of its
    // LabelTrim.
    const qreal newLabelTrim = labelExitDistance(newLabel, -direction, 0.0);
    const LabelTrim trimAtCandidate{newLabelTrim, newLabelTrim};
    const LabelTrim trimAtAtom = labelTrimAt(*from, direction, 0.0);
    ghostGroup = addGhostBond(*scene(), trimBondSegment(*from, candidate, trimAtAtom, trimAtCandidate), candidate,
                              ghostElement);
}

}  // namespace ui_qt

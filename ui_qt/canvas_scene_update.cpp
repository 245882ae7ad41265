// Rebuilding the scene in place: the items of atoms and bonds whose drawing did not
// change stay as they are, changed ones are updated, and new items are stacked where
// a fresh rebuild would have added them. Items of equal stacking value stack in the
// order they were added, and overlapping labels of different elements show it.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <utility>

#include "ui_qt/canvas_geometry.h"

namespace ui_qt {
namespace {

// Each move walks the scene's whole list of items; past this many moves, adding
// every item afresh costs less.
constexpr qsizetype kMostRestackedItems = 64;

// Whether the label that bonds are trimmed at stays as it was.
bool sameLabelPlace(const AtomDrawing& a, const AtomDrawing& b)
{
    return a.symbol == b.symbol && samePoint(a.position, b.position);
}

bool sameBondDrawing(const BondDrawing& a, const BondDrawing& b)
{
    return a.id == b.id && samePoint(a.begin, b.begin) && samePoint(a.end, b.end) && a.type == b.type;
}

bool sameAtomDrawing(const AtomDrawing& a, const AtomDrawing& b)
{
    return a.id == b.id && a.symbol == b.symbol && samePoint(a.position, b.position) &&
           a.overrides == b.overrides && a.implicitHydrogens == b.implicitHydrogens &&
           a.valenceProblem == b.valenceProblem;
}

// True when no id comes twice and the ids already shown come in the order in which
// their items stack, so that kept items need no moving.
template <typename Id, typename Drawing, typename Shown>
bool keepsStackingOrder(const QList<Drawing>& drawings, const QHash<Id, Shown>& shown)
{
    QSet<Id> seen;
    seen.reserve(drawings.size());
    int lastRank = -1;
    for (const Drawing& drawing : drawings) {
        if (seen.contains(drawing.id)) {
            return false;
        }
        seen.insert(drawing.id);
        const auto kept = shown.constFind(drawing.id);
        if (kept != shown.constEnd()) {
            if (kept->rank <= lastRank) {
                return false;
            }
            lastRank = kept->rank;
        }
    }
    return true;
}

// The shown ids that `drawings` leaves out.
template <typename Id, typename Drawing, typename Shown>
QList<Id> idsLeftOut(const QList<Drawing>& drawings, const QHash<Id, Shown>& shown)
{
    QSet<Id> wanted;
    wanted.reserve(drawings.size());
    for (const Drawing& drawing : drawings) {
        wanted.insert(drawing.id);
    }
    QList<Id> gone;
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
        if (!wanted.contains(it.key())) {
            gone.append(it.key());
        }
    }
    return gone;
}

// Stacks every made item (they were added last, in `order`'s order) before the
// first older item of its own stacking value that follows it in `order`, which is
// where a fresh rebuild would have added it. False, having moved nothing, when that
// takes more than kMostRestackedItems moves.
bool stackMadeItems(const QList<QGraphicsItem*>& order, const QList<QGraphicsItem*>& madeItems)
{
    const QSet<QGraphicsItem*> made(madeItems.cbegin(), madeItems.cend());
    QList<std::pair<QGraphicsItem*, QGraphicsItem*>> moves;  // an item, the older one it goes before
    QHash<qreal, QGraphicsItem*> nextOlder;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QGraphicsItem* item = *it;
        if (!made.contains(item)) {
            nextOlder.insert(item->zValue(), item);
        } else if (QGraphicsItem* older = nextOlder.value(item->zValue())) {
            if (moves.size() == kMostRestackedItems) {
                return false;
            }
            moves.append(std::pair(item, older));
        }
    }
    // Earlier items first, so that made items going before the same older one keep
    // their own order.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        it->first->stackBefore(it->second);
    }
    return true;
}

}  // namespace

void DrawingCanvas::updateScene(const QList<AtomDrawing>& atoms, const QList<BondDrawing>& bonds)
{
    const bool hadSelection = resetToolsForRebuild();
    // Bonds are trimmed at the labels at their ends: atoms first.
    updateAtoms(atoms);
    updateBonds(bonds);
    labelChangeCells.clear();
    allLabelsChanged = false;
    reportRebuild(hadSelection);
}

void DrawingCanvas::updateAtoms(const QList<AtomDrawing>& atoms)
{
    const bool inPlace = keepsStackingOrder(atoms, shownAtoms);
    for (const core::AtomId id : idsLeftOut(atoms, shownAtoms)) {
        markLabelsChangedAround(atomPositions.value(id));
        forgetAtom(id);
    }
    if (inPlace) {
        QList<QGraphicsItem*> made;
        for (qsizetype i = 0; i < atoms.size(); ++i) {
            const AtomDrawing& atom = atoms[i];
            ShownAtom& shown = shownAtoms[atom.id];
            if (!shown.label || !sameLabelPlace(shown.drawing, atom)) {
                if (shown.label) {
                    markLabelsChangedAround(shown.drawing.position);
                }
                markLabelsChangedAround(atom.position);
            }
            if (!shown.label || !sameAtomDrawing(shown.drawing, atom)) {
                drawAtom(atom, shown, made);
            }
            shown.rank = static_cast<int>(i);
        }
        nextAtomRank = static_cast<int>(atoms.size());
        if (made.isEmpty() || stackMadeItems(atomItemsInOrder(atoms), made)) {
            return;
        }
    }
    allLabelsChanged = true;
    for (const core::AtomId id : shownAtoms.keys()) {
        forgetAtom(id);
    }
    nextAtomRank = 0;
    for (const AtomDrawing& atom : atoms) {
        addAtom(atom.id, atom.symbol, atom.position, atom.overrides, atom.implicitHydrogens, atom.valenceProblem);
    }
}

void DrawingCanvas::updateBonds(const QList<BondDrawing>& bonds)
{
    const bool inPlace = keepsStackingOrder(bonds, shownBonds);
    for (const core::BondId id : idsLeftOut(bonds, shownBonds)) {
        forgetBond(id);
    }
    if (inPlace) {
        QList<QGraphicsItem*> made;
        for (qsizetype i = 0; i < bonds.size(); ++i) {
            const BondDrawing& bond = bonds[i];
            ShownBond& shown = shownBonds[bond.id];
            // Trimming looks up the labels at both ends, the dearest part of a bond.
            const bool unchanged = shown.segment && sameBondDrawing(shown.drawing, bond) &&
                                   !labelsChangedAround(bond.begin) && !labelsChangedAround(bond.end);
            if (!unchanged) {
                drawBond(bond, shown, made);
            }
            shown.rank = static_cast<int>(i);
        }
        nextBondRank = static_cast<int>(bonds.size());
        if (made.isEmpty() || stackMadeItems(bondItemsInOrder(bonds), made)) {
            return;
        }
    }
    for (const core::BondId id : shownBonds.keys()) {
        forgetBond(id);
    }
    nextBondRank = 0;
    for (const BondDrawing& bond : bonds) {
        addBond(bond.id, bond.begin, bond.end, bond.type);
    }
}

void DrawingCanvas::markLabelsChangedAround(const QPointF& position)
{
    const std::optional<QPoint> cell = positionCell(position);
    if (!cell) {
        allLabelsChanged = true;
        return;
    }
    // A bond end finds its atom under a fuzzy comparison, in a neighbouring cell too.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            labelChangeCells.insert(*cell + QPoint(dx, dy));
        }
    }
}

bool DrawingCanvas::labelsChangedAround(const QPointF& position) const
{
    if (allLabelsChanged) {
        return true;
    }
    const std::optional<QPoint> cell = positionCell(position);
    return !cell || labelChangeCells.contains(*cell);
}

QList<QGraphicsItem*> DrawingCanvas::atomItemsInOrder(const QList<AtomDrawing>& atoms) const
{
    QList<QGraphicsItem*> items;
    for (const AtomDrawing& atom : atoms) {
        const ShownAtom& shown = *shownAtoms.constFind(atom.id);
        items.append(shown.label);
        for (QGraphicsSimpleTextItem* subLabel : atomSubLabels.value(atom.id)) {
            if (subLabel) {
                items.append(subLabel);
            }
        }
        if (shown.valenceRing) {
            items.append(shown.valenceRing);
        }
    }
    return items;
}

QList<QGraphicsItem*> DrawingCanvas::bondItemsInOrder(const QList<BondDrawing>& bonds) const
{
    QList<QGraphicsItem*> items;
    for (const BondDrawing& bond : bonds) {
        items.append(shownBonds.constFind(bond.id)->pieces);
    }
    return items;
}

}  // namespace ui_qt

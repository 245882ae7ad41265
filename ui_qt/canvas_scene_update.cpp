// Rebuilding the scene in place: the items of atoms and bonds whose drawing did not
// change stay as they are, changed ones are updated, and new items are stacked where
// a fresh rebuild would have added them. Items of equal stacking value stack in the
// order they were added, and overlapping labels of different elements show it.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui_qt/canvas_geometry.h"

namespace ui_qt {
namespace {

// Moving a made item into place among kept ones walks the scene's whole list of
// items; past this many made items among kept ones, adding every item afresh costs
// less.
constexpr qsizetype kMostRestackedItems = 64;

// Whether the label that bonds are trimmed at stays as it was, with every small
// text beside the symbol.
bool sameLabelPlace(const AtomDrawing& a, const AtomDrawing& b)
{
    return a.symbol == b.symbol && samePoint(a.position, b.position) && a.overrides == b.overrides &&
           a.implicitHydrogens == b.implicitHydrogens;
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

// Whether the ids of `drawings` ascend, so that none comes twice.
template <typename Drawing>
bool idsAscend(const QList<Drawing>& drawings)
{
    return std::adjacent_find(drawings.cbegin(), drawings.cend(),
                              [](const Drawing& a, const Drawing& b) { return a.id >= b.id; }) == drawings.cend();
}

// What `drawings` keeps of the shown ids, found in one walk over it.
struct KeptItems {
    // The index past the last shown id. None when an id comes twice, or when the
    // shown ids come out of the order in which their items stack, so that kept items
    // would need moving.
    std::optional<qsizetype> end;
    // Whether every shown id is among the drawings; false also where that takes a
    // set of their ids to tell.
    bool everyShownIdKept = false;
};

template <typename Id, typename Drawing, typename Shown>
KeptItems keptItems(const QList<Drawing>& drawings, const QHash<Id, Shown>& shown)
{
    // The shell gives ids in ascending order; only other orders need the set.
    const bool ascending = idsAscend(drawings);
    QSet<Id> seen;
    int lastRank = -1;
    bool inStackingOrder = true;
    qsizetype end = 0;
    qsizetype shownAmong = 0;
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        const Id id = drawings[i].id;
        if (!ascending) {
            if (seen.contains(id)) {
                return {};
            }
            seen.insert(id);
        }
        const auto kept = shown.constFind(id);
        if (kept != shown.constEnd()) {
            ++shownAmong;
            inStackingOrder = inStackingOrder && kept->rank > lastRank;
            lastRank = kept->rank;
            end = i + 1;
        }
    }
    // Distinct ids: when every shown one is among them, none is left out.
    return {inStackingOrder ? std::optional<qsizetype>(end) : std::nullopt,
            ascending && shownAmong == shown.size()};
}

// Whether the items made so far, while drawing the entry at `index`, are already
// more than can be moved into place among the kept ones, which end at `keptEnd`;
// stopping then spares updating what a fresh fill will redo.
bool tooManyToMove(const QList<QGraphicsItem*>& made, qsizetype index, qsizetype keptEnd)
{
    return index < keptEnd && made.size() > kMostRestackedItems;
}

// The shown ids that `drawings` leaves out.
template <typename Id, typename Drawing, typename Shown>
QList<Id> idsLeftOut(const QList<Drawing>& drawings, const QHash<Id, Shown>& shown, const KeptItems& kept)
{
    if (kept.everyShownIdKept) {
        return {};
    }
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
// where a fresh rebuild would have added it.
void stackMadeItems(const QList<QGraphicsItem*>& order, const QList<QGraphicsItem*>& madeItems)
{
    const QSet<QGraphicsItem*> made(madeItems.cbegin(), madeItems.cend());
    QList<std::pair<QGraphicsItem*, QGraphicsItem*>> moves;  // an item, the older one it goes before
    QHash<qreal, QGraphicsItem*> nextOlder;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QGraphicsItem* item = *it;
        if (!made.contains(item)) {
            nextOlder.insert(item->zValue(), item);
        } else if (QGraphicsItem* older = nextOlder.value(item->zValue())) {
            moves.append(std::pair(item, older));
        }
    }
    // Earlier items first, so that made items going before the same older one keep
    // their own order.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        it->first->stackBefore(it->second);
    }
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
    const KeptItems kept = keptItems(atoms, shownAtoms);
    const std::optional<qsizetype>& keptEnd = kept.end;
    for (const core::AtomId id : idsLeftOut(atoms, shownAtoms, kept)) {
        markLabelsChangedAround(atomPositions.value(id));
        forgetAtom(id);
    }
    if (keptEnd) {
        QList<QGraphicsItem*> made;
        qsizetype firstMaking = atoms.size();
        qsizetype i = 0;
        for (; i < atoms.size() && !tooManyToMove(made, i, *keptEnd); ++i) {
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
                if (firstMaking == atoms.size() && !made.isEmpty()) {
                    firstMaking = i;
                }
            }
            shown.rank = static_cast<int>(i);
        }
        nextAtomRank = static_cast<int>(atoms.size());
        if (i == atoms.size()) {
            if (!made.isEmpty()) {
                stackMadeItems(atomItemsInOrder(atoms, firstMaking), made);
            }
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
    const KeptItems kept = keptItems(bonds, shownBonds);
    const std::optional<qsizetype>& keptEnd = kept.end;
    for (const core::BondId id : idsLeftOut(bonds, shownBonds, kept)) {
        forgetBond(id);
    }
    if (keptEnd) {
        QList<QGraphicsItem*> made;
        qsizetype firstMaking = bonds.size();
        qsizetype i = 0;
        for (; i < bonds.size() && !tooManyToMove(made, i, *keptEnd); ++i) {
            const BondDrawing& bond = bonds[i];
            ShownBond& shown = shownBonds[bond.id];
            // Trimming looks up the labels at both ends, the dearest part of a bond.
            const bool unchanged = shown.segment && sameBondDrawing(shown.drawing, bond) &&
                                   !labelsChangedAround(bond.begin) && !labelsChangedAround(bond.end);
            if (!unchanged) {
                drawBond(bond, shown, made);
                if (firstMaking == bonds.size() && !made.isEmpty()) {
                    firstMaking = i;
                }
            }
            shown.rank = static_cast<int>(i);
        }
        nextBondRank = static_cast<int>(bonds.size());
        if (i == bonds.size()) {
            if (!made.isEmpty()) {
                stackMadeItems(bondItemsInOrder(bonds, firstMaking), made);
            }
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

QList<QGraphicsItem*> DrawingCanvas::atomItemsInOrder(const QList<AtomDrawing>& atoms, qsizetype from) const
{
    QList<QGraphicsItem*> items;
    for (qsizetype i = from; i < atoms.size(); ++i) {
        const AtomDrawing& atom = atoms[i];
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

QList<QGraphicsItem*> DrawingCanvas::bondItemsInOrder(const QList<BondDrawing>& bonds, qsizetype from) const
{
    QList<QGraphicsItem*> items;
    for (qsizetype i = from; i < bonds.size(); ++i) {
        items.append(shownBonds.constFind(bonds[i].id)->pieces);
    }
    return items;
}

}  // namespace ui_qt

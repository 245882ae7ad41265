#pragma once

// The pointer gesture under way on the drawing canvas, as one value: which gesture
// runs and only the data it needs. A press starts one, the release (or a pan's end)
// leaves it for Idle.

#include <QGraphicsRectItem>
#include <QPoint>
#include <QPointF>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "core/model/structure_types.h"

namespace ui_qt::gesture {

// No button is down, or the gesture was ended: the pointer hovers.
struct Idle {};

// A plain press on an unselected atom: the release decides between a new bond to
// another atom or to empty space, committing the ghost bond, or relabelling the atom.
struct BondDrag {
    core::AtomId from = 0;
    // The ghost candidate shown at the press, when the press hit the ghost's atom.
    std::optional<QPointF> ghostCommit;
};

// A press on empty canvas still within the drag threshold: a click, a bond retype or
// the start of a rubber band.
struct EmptyPress {
    QPointF pressPoint;
    // A selection or relabel target was in view: the press only clears it.
    bool selectionVisibleAtPress = false;
    // The bond under the press and the bond tool's type, when a bond tool is active.
    std::optional<std::pair<core::BondId, core::BondType>> bondRetype;
    // A Ctrl press: the band adds to the selection held at the press, never a click.
    bool additive = false;
    QSet<core::AtomId> pressSelection;
};

// An empty press that went beyond the threshold: selects what its rectangle holds.
struct RubberBand {
    QPointF pressPoint;
    bool additive = false;
    QSet<core::AtomId> pressSelection;
    std::unique_ptr<QGraphicsRectItem> item;
};

// A press on a selected atom (the anchor) or inside the selection's box.
struct SelectionMove {
    QPointF pressPoint;
    std::optional<core::AtomId> anchor;
    bool selectionVisibleAtPress = false;
    std::optional<std::pair<core::BondId, core::BondType>> bondRetype;
    bool movedBeyondThreshold = false;
};

// A press in ring-template mode, with what it hit; the release asks for the ring.
struct RingPress {
    QPointF pressPoint;
    std::optional<core::AtomId> atom;
    std::optional<core::BondId> bond;  // looked up only when no atom was hit
};

// The view follows the pointer while the button that started the pan is down.
struct Pan {
    Qt::MouseButton button = Qt::NoButton;
    QPoint lastPosition;
};

using Gesture = std::variant<Idle, BondDrag, EmptyPress, RubberBand, SelectionMove, RingPress, Pan>;

// Whether a rebuild of the scene ends the gesture: a rebuild empties the selection
// that these gestures start from or work on.
inline bool worksOnSelection(const Gesture& gesture)
{
    return std::holds_alternative<EmptyPress>(gesture) || std::holds_alternative<RubberBand>(gesture) ||
           std::holds_alternative<SelectionMove>(gesture);
}

// The last Ctrl-click on an atom, which a double-click takes back.
struct CtrlToggle {
    core::AtomId atom = 0;
    bool added = false;  // false: the click took the atom out of the selection
};

}  // namespace ui_qt::gesture

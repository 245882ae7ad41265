#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <utility>

#include "core/model/structure_types.h"
#include "ui_qt/canvas_gesture.h"
#include "ui_qt/cell_set.h"
#include "ui_qt/core_meta_types.h"

class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsSimpleTextItem;
class QTimer;

namespace ui_qt {

struct LabelTrim;

// One atom as the shell hands it over: what addAtom draws.
struct AtomDrawing {
    core::AtomId id = 0;
    QString symbol;
    QPointF position;
    core::AtomPropertyOverrides overrides;
    std::optional<int> implicitHydrogens;
    bool valenceProblem = false;
};

// One bond as the shell hands it over: what addBond draws.
struct BondDrawing {
    core::BondId id = 0;
    QPointF begin;
    QPointF end;
    core::BondType type = core::BondType::Single;
};

// The page of one tab: shows a structure handed over as plain values (positions,
// symbols, bond ends keyed by id) and turns pointer and key input into requests.
// It never changes a structure and keeps no link to one; the shell hands it the
// whole drawing again after every change (updateScene), often from inside the
// canvas's own signals.
class DrawingCanvas : public QGraphicsView {
    Q_OBJECT

public:
    explicit DrawingCanvas(QWidget* parent = nullptr);
    ~DrawingCanvas() override;

    // Filling the scene.
    void addAtom(core::AtomId id, const QString& symbol, const QPointF& position,
                 const core::AtomPropertyOverrides& overrides, std::optional<int> implicitHydrogens,
                 bool valenceProblem);
    void addBond(core::BondId id, const QPointF& begin, const QPointF& end, core::BondType type);
    void clearScene();
    // Shows what clearScene followed by addAtom for every atom and addBond for every
    // bond, in the order given, would show, but keeps the items of atoms and bonds
    // whose drawing did not change, so that an edit costs what it changes.
    void updateScene(const QList<AtomDrawing>& atoms, const QList<BondDrawing>& bonds);

    // Tools; none of them draws anything.
    void setActiveElement(const QString& symbol);
    void setActiveBondType(std::optional<core::BondType> type);
    void setRingTemplateMode(bool enabled);

    void setGhostPreview(core::AtomId atom, const QList<QPointF>& candidates, const QString& element);
    void clearGhostPreview();

    void zoomIn();
    void zoomOut();

    QRectF visibleSceneRect() const;
    QRectF placementRect() const;
    double atomMargin() const;
    void revealRect(const QRectF& rect);

    const std::optional<core::AtomId>& relabelTarget() const { return relabelTargetId; }
    const QSet<core::AtomId>& selectedAtoms() const { return selection; }

    void finishRelabel();
    void toggleSelection(const QList<core::AtomId>& atoms);
    void restoreSelection(std::optional<core::AtomId> target, const QList<core::AtomId>& atoms);

signals:
    void canvasClicked(QPointF scenePosition);
    void bondDraggedToAtom(core::AtomId beginId, core::AtomId endId);
    void bondDraggedToEmptySpace(core::AtomId beginId, QPointF scenePosition);
    void atomHoverEntered(core::AtomId id);
    void atomHoverLeft();
    void ghostPreviewCommitted(core::AtomId beginId, QPointF ghostPosition);
    void atomRightClicked(core::AtomId id, QPoint globalPos);
    void relabelCommitted(core::AtomId id, QString newElement);
    void selectionMoveCommitted(QList<core::AtomId> atomIds, QPointF delta);
    void selectionChanged();
    void componentSelectionRequested(core::AtomId atomId);
    void atomRetypeRequested(core::AtomId id, QString element);
    void bondRetypeRequested(core::BondId id, core::BondType type);
    void ringTemplateRequested(QPointF scenePosition);
    void ringTemplateOnAtomRequested(core::AtomId id);
    void ringTemplateOnBondRequested(core::BondId id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    // The isotope, implicit-hydrogen, radical and charge texts of one atom, each
    // null when absent.
    using SubLabels = std::array<QGraphicsSimpleTextItem*, 4>;

    // The items of one shown atom or bond, and its place in the order in which the
    // items of all atoms, or of all bonds, stack.
    struct ShownAtom {
        AtomDrawing drawing;
        QGraphicsSimpleTextItem* label = nullptr;
        QGraphicsEllipseItem* valenceRing = nullptr;
        int rank = 0;
    };
    struct ShownBond {
        BondDrawing drawing;
        std::optional<QLineF> segment;  // absent until first drawn
        QList<QGraphicsItem*> pieces;
        int rank = 0;
    };

    // Drawing (drawing_canvas.cpp). drawAtom and drawBond make or update the items of
    // one atom or bond; each item they make is appended to `made`.
    void drawAtom(const AtomDrawing& atom, ShownAtom& shown, QList<QGraphicsItem*>& made);
    void drawSubLabels(const AtomDrawing& atom, const QRectF& labelRect, bool restyle,
                       QList<QGraphicsItem*>& made);
    void drawBond(const BondDrawing& bond, ShownBond& shown, QList<QGraphicsItem*>& made);
    void forgetAtom(core::AtomId id);
    void forgetBond(core::BondId id);
    void recordAtomPosition(core::AtomId id, const QPointF& position);
    bool resetToolsForRebuild();
    void reportRebuild(bool hadSelection);
    LabelTrim labelTrimAt(const QPointF& position, const QPointF& direction, qreal halfWidth) const;
    std::optional<core::AtomId> atomAtPosition(const QPointF& position) const;
    void zoomBy(double factor);

    // Keeping unchanged items across a rebuild (canvas_scene_update.cpp).
    void updateAtoms(const QList<AtomDrawing>& atoms);
    void updateBonds(const QList<BondDrawing>& bonds);
    void markLabelsChangedAround(const QPointF& position);
    bool labelsChangedAround(const QPointF& position) const;
    // The items of the atoms or bonds from index `from` on, in the order they stack.
    QList<QGraphicsItem*> atomItemsInOrder(const QList<AtomDrawing>& atoms, qsizetype from) const;
    QList<QGraphicsItem*> bondItemsInOrder(const QList<BondDrawing>& bonds, qsizetype from) const;

    // Selection, relabelling and previews (canvas_selection.cpp).
    void clearSelection();
    void toggleAtomSelected(core::AtomId atom);
    void selectInRect(const QRectF& rect, QSet<core::AtomId> base);
    bool selectionBoxContains(const QPointF& point) const;
    bool selectionVisible() const;
    void refreshSelectionRings();
    void setRelabelTarget(core::AtomId atom);
    void commitRelabel();
    void clearRelabelTarget();
    void typeRelabelLetter(QChar letter);
    void updateRelabelPreview(const QString& text);
    void refreshGhostPreview();

    // Pointer and wheel (canvas_input.cpp).
    std::optional<core::AtomId> atomAt(const QPointF& point) const;
    std::optional<core::BondId> bondAt(const QPointF& point) const;
    QPointF scenePoint(const QPointF& viewportPosition) const;
    qreal dragThreshold() const;
    void pressLeft(QMouseEvent* event, const QPointF& point);
    void pressPlainLeft(const QPointF& point);
    void pressCtrlLeft(const QPointF& point);
    void pressRingTemplate(const QPointF& point);
    void pressRight(QMouseEvent* event, const QPointF& point);
    void startPan(QMouseEvent* event);
    void moveWithoutPan(const QPointF& point);
    void updateHover(const QPointF& point);
    void releaseLeft(const QPointF& point);
    void releaseMove(const gesture::SelectionMove& move, const QPointF& point);
    bool isPanning() const;
    void resetGesture();
    void restoreCursor();

    // Keys and focus (canvas_keys.cpp).
    bool handleRelabelKey(QKeyEvent* event);
    void forgetPanning();

    // Recorded copies of what is shown.
    QHash<core::AtomId, QPointF> atomPositions;
    QHash<core::AtomId, QString> atomLabelTexts;
    QHash<core::AtomId, QRectF> atomLabelRects;
    QHash<core::AtomId, SubLabels> atomSubLabels;
    QHash<core::BondId, std::pair<QPointF, QPointF>> bondEndpoints;
    // Atoms by the whole-unit cell of their position, so that bonds find the labels
    // at their ends without scanning every atom.
    QMultiHash<QPoint, core::AtomId> atomsByCell;
    QHash<core::AtomId, ShownAtom> shownAtoms;
    QHash<core::BondId, ShownBond> shownBonds;
    int nextAtomRank = 0;
    int nextBondRank = 0;
    // Cells near which an atom's label came, went or moved since the last update, so
    // that only bonds ending there need trimming again.
    CellSet labelChangeCells;
    bool allLabelsChanged = false;

    // Tools.
    QString activeElement;
    std::optional<core::BondType> activeBondType;
    bool ringTemplateMode = false;

    // Ghost preview of a new bond.
    std::optional<core::AtomId> ghostAtom;
    QList<QPointF> ghostCandidates;
    QString ghostElement;
    int ghostIndex = 0;
    QGraphicsItemGroup* ghostGroup = nullptr;

    // Typing an element symbol onto an atom.
    std::optional<core::AtomId> relabelTargetId;
    QGraphicsEllipseItem* targetRing = nullptr;
    QString typedSymbol;
    QGraphicsSimpleTextItem* relabelPreview = nullptr;
    QTimer* relabelTimer = nullptr;

    QSet<core::AtomId> selection;
    QList<QGraphicsEllipseItem*> selectionRings;
    double zoomFactor = 1.0;

    // The pointer gesture under way and the input state around it (canvas_input.cpp).
    gesture::Gesture currentGesture;
    std::optional<gesture::CtrlToggle> lastCtrlToggle;
    std::optional<core::AtomId> hoveredAtom;
    bool spaceHeld = false;
};

}  // namespace ui_qt

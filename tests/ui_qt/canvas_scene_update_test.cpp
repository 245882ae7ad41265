// A canvas updated in place must show exactly what a canvas filled afresh shows.
#include "ui_qt/drawing_canvas.h"

#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "tests/test_support/scene_comparison.h"
#include "ui_qt/canvas_items.h"

namespace {

using core::AtomId;
using core::BondId;
using core::BondType;
using test_support::paintedDifference;
using test_support::sceneDifference;
using ui_qt::AtomDrawing;
using ui_qt::BondDrawing;
using ui_qt::DrawingCanvas;

// Positions on a coarse grid, so that atoms often share a position or stand at
// bond length apart, with now and then one a hair off the grid.
constexpr double kGridStep = 35.0;
constexpr int kGridSpan = 8;
// A BondType made from a raw number rather than one of the named types listed in bondType(), so
// that the update and a fresh fill must both cope with the same unnamed value.
constexpr BondType kUnknownBondType = static_cast<BondType>(9);

// What the shell would hand the canvas: atoms and bonds by id, with bond ends
// taken from the atoms' positions.
struct Drawing {
    QList<AtomDrawing> atoms;
    // Each bond keeps its id and the ids of its two atoms, not positions, so moving an atom moves
    // the ends of every bond at it when bonds() is next read.
    QList<std::pair<BondId, std::pair<AtomId, AtomId>>> bondAtoms;
    // Looked up with value() in bonds(), so a bond id missing here would come out as a
    // default-constructed BondType instead of failing.
    QHash<BondId, BondType> bondTypes;
    // The next id never handed out; addAtom may hand out the one below it instead without moving
    // this on.
    AtomId nextAtom = 1;
    BondId nextBond = 1;

    // A linear scan that returns the first atom with the id, or nullptr; with duplicated ids the
    // later ones are never found.
    const AtomDrawing* findAtom(AtomId id) const
    {
        const auto found =
            std::find_if(atoms.cbegin(), atoms.cend(), [&](const AtomDrawing& atom) { return atom.id == id; });
        return found == atoms.cend() ? nullptr : &*found;
    }

    // Needs both atoms of every bond to be present, because it dereferences findAtom unchecked;
    // removeAtom keeps this by dropping the bonds at a removed atom.
    QList<BondDrawing> bonds() const
    {
        QList<BondDrawing> shown;
        for (const auto& [id, ends] : bondAtoms) {
            shown.append(
                {id, findAtom(ends.first)->position, findAtom(ends.second)->position, bondTypes.value(id)});
        }
        return shown;
    }
};

// Random edits of every kind the shell passes on to the canvas.
class RandomEditor {
public:
    // A fixed seed per sequence, so a failing step replays with the same edits.
    explicit RandomEditor(unsigned seed) : random(seed) {}

    // Adds all atoms before any bond so that every bond can pick from all of them; `atoms` bonds
    // for `atoms` atoms.
    void seed(Drawing& drawing, int atoms)
    {
        for (int i = 0; i < atoms; ++i) {
            addAtom(drawing);
        }
        for (int i = 0; i < atoms; ++i) {
            addBond(drawing);
        }
    }

    // Returns an atom that the shell would add to the canvas alone, as it does for a
    // click, before the next update.
    std::optional<AtomDrawing> edit(Drawing& drawing)
    {
        // Cases 0 to 8 each come up 1 time in 14; every other draw, 9 to 13, falls to the default,
        // so about 5 in 14 edits change a single atom.
        switch (pick(14)) {
        case 0:
            // Only an added atom is returned, because only that edit is also put on the canvas
            // alone before the next update.
            return addAtom(drawing);
        case 1:
            removeAtom(drawing);
            break;
        case 2:
            addBond(drawing);
            break;
        case 3:
            if (!drawing.bondAtoms.isEmpty()) {
                // takeAt both removes the bond and yields its id, which is then used to drop its
                // type so that no stale entry remains.
                drawing.bondTypes.remove(drawing.bondAtoms.takeAt(pick(drawing.bondAtoms.size())).first);
            }
            break;
        case 4:
            addRing(drawing);
            break;
        case 5:
            if (!drawing.bondAtoms.isEmpty()) {
                // The new type may equal the old one, which checks that an update with no visible
                // change leaves the scene as a fresh fill would.
                drawing.bondTypes[drawing.bondAtoms[pick(drawing.bondAtoms.size())].first] = bondType();
            }
            break;
        case 6:
            moveAtoms(drawing);
            break;
        case 7:
            setAllHydrogens(drawing);
            break;
        case 8:
            // Handed over in another order: the items must stack in the new one.
            std::shuffle(drawing.atoms.begin(), drawing.atoms.end(), random);
            break;
        default:
            editOneAtom(drawing);
            break;
        }
        return std::nullopt;
    }

    // Uniform over 0 to count - 1; count must be at least 1, which is why every caller with a list
    // checks it for emptiness first.
    int pick(qsizetype count)
    {
        return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(random);
    }

private:
    QPointF gridPoint()
    {
        // Each coordinate is one of 0, 35, ..., 245; for example draws of 3 and 5 give (105, 175).
        QPointF point(pick(kGridSpan) * kGridStep, pick(kGridSpan) * kGridStep);
        // Off by a hair, within or beyond the toolkit's fuzzy comparison of points.
        if (pick(10) == 0) {
            point.rx() += pick(2) == 0 ? 1e-9 : 1e-12;
        }
        return point;
    }

    BondType bondType()
    {
        constexpr BondType types[] = {BondType::Single, BondType::Double, BondType::Triple, BondType::Aromatic,
                                      BondType::Wedge,  BondType::Hash,   kUnknownBondType};
        // Seven types, so the unnamed one comes up about once in seven draws.
        return types[pick(std::size(types))];
    }

    QString symbol()
    {
        // Carbon is listed three times so that about 3 labels in 11 are carbons.
        static const QStringList symbols{"C", "C", "C", "N", "O", "S", "Cl", "Br", "H", "Xe", "W"};
        return symbols[pick(symbols.size())];
    }

    AtomDrawing addAtom(Drawing& drawing)
    {
        // Now and then an id below the newest one, as undo brings a removed atom back.
        AtomId id = drawing.nextAtom;
        // Reuses the id below the newest only when no atom holds it, and then leaves nextAtom
        // unchanged; e.g. with nextAtom 5 and atom 4 removed, the new atom is 4 and the next fresh
        // id is still 5. The check id > 1 keeps ids from reaching 0.
        if (pick(4) == 0 && id > 1 && !drawing.findAtom(id - 1)) {
            id -= 1;
        } else {
            ++drawing.nextAtom;
        }
        // New atoms show no hydrogen count, and one in eight carries a valence flag.
        const AtomDrawing atom{id, symbol(), gridPoint(), {}, std::nullopt, pick(8) == 0};
        drawing.atoms.append(atom);
        // Keeps atoms in id order, as after a reload; this also undoes an earlier shuffle.
        std::sort(drawing.atoms.begin(), drawing.atoms.end(),
                  [](const AtomDrawing& a, const AtomDrawing& b) { return a.id < b.id; });
        return atom;
    }

    void removeAtom(Drawing& drawing)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        // The atom's bonds go with it, so bonds() never looks up a missing atom.
        const AtomId id = drawing.atoms.takeAt(pick(drawing.atoms.size())).id;
        drawing.bondAtoms.removeIf(
            [&](const auto& bond) { return bond.second.first == id || bond.second.second == id; });
    }

    void addBond(Drawing& drawing)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        // Both ends are drawn independently, so a bond may start and end at the same atom and have
        // zero length.
        const AtomId begin = drawing.atoms[pick(drawing.atoms.size())].id;
        const AtomId end = drawing.atoms[pick(drawing.atoms.size())].id;
        const BondId id = drawing.nextBond++;
        drawing.bondAtoms.append({id, {begin, end}});
        drawing.bondTypes.insert(id, bondType());
    }

    void addRing(Drawing& drawing)
    {
        // The ring's centre is a grid point, but its corners lie 35 from it at multiples of 60
        // degrees, so most corners fall off the grid.
        const QPointF centre = gridPoint();
        const bool aromatic = pick(2) == 0;
        QList<AtomId> ring;
        for (int corner = 0; corner < 6; ++corner) {
            const double angle = corner * M_PI / 3.0;
            // Ring atoms always take fresh ids, never the reused one from addAtom.
            const AtomId id = drawing.nextAtom++;
            drawing.atoms.append({id,
                                  corner == 0 ? symbol() : QStringLiteral("C"),
                                  centre + kGridStep * QPointF(std::cos(angle), std::sin(angle)),
                                  {},
                                  std::nullopt,
                                  false});
            ring.append(id);
        }
        for (int corner = 0; corner < 6; ++corner) {
            const BondId id = drawing.nextBond++;
            drawing.bondAtoms.append({id, {ring[corner], ring[(corner + 1) % 6]}});
            // Without the aromatic type, the six bonds alternate double and single, starting with
            // double at corner 0.
            const BondType alternating = corner % 2 == 0 ? BondType::Double : BondType::Single;
            drawing.bondTypes.insert(id, aromatic ? BondType::Aromatic : alternating);
        }
    }

    void moveAtoms(Drawing& drawing)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        // Each component is 0, 35 or 70, so the offset may be zero and the move then changes
        // nothing.
        const QPointF offset(pick(3) * kGridStep, pick(3) * kGridStep);
        // From 1 to n draws with repeats, so one atom may be moved twice by the same offset.
        const int moved = 1 + pick(drawing.atoms.size());
        for (int i = 0; i < moved; ++i) {
            drawing.atoms[pick(drawing.atoms.size())].position += offset;
        }
    }

    void setAllHydrogens(Drawing& drawing)
    {
        // One draw decides for every atom: all get counts of 0 to 3, or all lose them.
        const bool shown = pick(2) == 0;
        for (AtomDrawing& atom : drawing.atoms) {
            atom.implicitHydrogens = shown ? std::optional<int>(pick(4)) : std::nullopt;
        }
    }

    void editOneAtom(Drawing& drawing)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        AtomDrawing& atom = drawing.atoms[pick(drawing.atoms.size())];
        // Eight outcomes: case 6 falls to the default with 7, so the valence flag is toggled in 2
        // of 8 edits and case 7 is the tiny nudge.
        switch (pick(8)) {
        case 0:
            atom.symbol = symbol();
            break;
        case 7:
            // A nudge that the toolkit's fuzzy comparison of points cannot see.
            atom.position += QPointF(1e-13, -1e-13) * atom.position.x();
            break;
        case 1:
            atom.position = gridPoint();
            break;
        case 2:
            // A charge from -2 to 2 in two thirds of cases, otherwise the override is cleared.
            atom.overrides.charge = pick(3) == 0 ? std::nullopt : std::optional<std::int32_t>(pick(5) - 2);
            break;
        case 3:
            atom.overrides.radicalElectrons = pick(2) == 0 ? std::nullopt : std::optional<std::int32_t>(pick(4));
            break;
        case 4:
            // An isotope from 1 to 200, or none.
            atom.overrides.isotope = pick(2) == 0 ? std::nullopt : std::optional<std::uint32_t>(1 + pick(200));
            break;
        case 5:
            atom.implicitHydrogens = pick(2) == 0 ? std::nullopt : std::optional<int>(pick(4));
            break;
        default:
            atom.valenceProblem = !atom.valenceProblem;
            break;
        }
    }

    // One engine for all draws, so the order of pick calls fixes the whole sequence of edits.
    std::mt19937 random;
};

class CanvasSceneUpdate : public ::testing::Test {
protected:
    CanvasSceneUpdate()
    {
        // Both canvases get the same size and are shown, so that they differ only in how their
        // scenes were filled; showToolFeedback also gives updated keyboard focus and types into
        // it.
        for (DrawingCanvas* canvas : {&updated, &fresh}) {
            canvas->resize(400, 300);
            canvas->show();
        }
    }

    // The fresh canvas filled the way the shell filled it before updates existed.
    void fillAfresh(const QList<AtomDrawing>& atoms, const QList<BondDrawing>& bonds)
    {
        // Clearing first drops everything from the previous step; atoms are then added before
        // bonds, each in the order given.
        fresh.clearScene();
        for (const AtomDrawing& atom : atoms) {
            fresh.addAtom(atom.id, atom.symbol, atom.position, atom.overrides, atom.implicitHydrogens,
                          atom.valenceProblem);
        }
        for (const BondDrawing& bond : bonds) {
            fresh.addBond(bond.id, bond.begin, bond.end, bond.type);
        }
    }

    // Leaves some tool feedback on the updated canvas, which the update must clear
    // as a fresh fill does.
    void showToolFeedback(const Drawing& drawing, RandomEditor& editor)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        const AtomDrawing& atom = drawing.atoms[editor.pick(drawing.atoms.size())];
        switch (editor.pick(4)) {
        case 0:
            // Selects a random atom with the first one; when they are the same atom the list holds
            // its id twice.
            updated.restoreSelection(std::nullopt, {atom.id, drawing.atoms.first().id});
            break;
        case 1:
            // Typing over the target hides its isotope until the typing ends.
            updated.restoreSelection(atom.id, {});
            updated.setFocus();
            QTest::keyClick(&updated, Qt::Key_N);
            break;
        case 2:
            // A ghost one grid step to the right of the atom, which the following update must
            // remove.
            updated.setGhostPreview(atom.id, {atom.position + QPointF(kGridStep, 0.0)}, QStringLiteral("O"));
            break;
        default:
            break;
        }
    }

    // Selection rings and the ghost preview read the recorded positions and labels:
    // drawn on both canvases, they must agree too.
    void drawSameFeedback(const Drawing& drawing)
    {
        if (drawing.atoms.isEmpty()) {
            return;
        }
        // The last atom in the list, which after a shuffle need not have the highest id.
        const AtomDrawing& atom = drawing.atoms.last();
        // The same feedback goes on both canvases after the update, so any difference comes from
        // positions or labels recorded by one of them.
        for (DrawingCanvas* canvas : {&updated, &fresh}) {
            canvas->restoreSelection(std::nullopt, {atom.id});
            canvas->setGhostPreview(atom.id, {atom.position + QPointF(0.0, kGridStep)}, QStringLiteral("N"));
        }
    }

    DrawingCanvas updated;
    DrawingCanvas fresh;
};

TEST_F(CanvasSceneUpdate, RandomEditsShowWhatAFreshFillShows)
{
    // Small drawings, then large ones where an edit makes more new items than the
    // canvas moves into place one by one.
    constexpr int kSmallSequences = 12;
    // Sequences 0 to 11 start with 4, 8, ..., 48 atoms; sequences 12 and 13 start with 150.
    constexpr int kSequences = 14;
    constexpr int kLargeDrawing = 150;
    constexpr int kSteps = 40;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        RandomEditor editor(static_cast<unsigned>(sequence) + 1U);
        Drawing drawing;
        editor.seed(drawing, sequence < kSmallSequences ? 4 + 4 * sequence : kLargeDrawing);
        // Only updated is cleared here; fresh is cleared by fillAfresh at every step.
        updated.clearScene();
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("sequence " + std::to_string(sequence) + ", step " + std::to_string(step));
            showToolFeedback(drawing, editor);
            // A placed atom goes onto updated alone, as a click would, and updateScene must then
            // reconcile it with the full list.
            if (const auto placed = editor.edit(drawing)) {
                updated.addAtom(placed->id, placed->symbol, placed->position, placed->overrides,
                                placed->implicitHydrogens, placed->valenceProblem);
            }
            updated.updateScene(drawing.atoms, drawing.bonds());
            fillAfresh(drawing.atoms, drawing.bonds());
            // sceneDifference compares the items themselves; paintedDifference compares what they
            // paint, so each catches what the other may miss.
            const auto difference = sceneDifference(*updated.scene(), *fresh.scene());
            ASSERT_FALSE(difference) << *difference;
            const auto painted = paintedDifference(*updated.scene(), *fresh.scene());
            ASSERT_FALSE(painted) << *painted;
            // An update must drop the selection and end any typing, as clearing does.
            EXPECT_TRUE(updated.selectedAtoms().isEmpty());
            EXPECT_FALSE(updated.relabelTarget());
            // At steps 4, 9, ..., 39 the feedback is compared; it then stays on updated, so the
            // next step's update must clear it too.
            if (step % 5 == 4) {
                drawSameFeedback(drawing);
                const auto feedbackDifference = sceneDifference(*updated.scene(), *fresh.scene());
                ASSERT_FALSE(feedbackDifference) << *feedbackDifference;
            }
        }
    }
}

TEST_F(CanvasSceneUpdate, ADuplicatedIdIsDrawnAsRepeatedAddsDrawIt)
{
    // Atom id 1 and bond id 1 each appear twice; the update must draw both copies, as two separate
    // adds on fresh do.
    const QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, std::nullopt, false},
                                   {2, "N", {35.0, 0.0}, {}, 1, false},
                                   {1, "O", {70.0, 0.0}, {}, std::nullopt, true}};
    const QList<BondDrawing> bonds{{1, {0.0, 0.0}, {35.0, 0.0}, BondType::Double},
                                   {1, {35.0, 0.0}, {70.0, 0.0}, BondType::Wedge}};
    updated.updateScene(atoms, bonds);
    fillAfresh(atoms, bonds);
    const auto difference = sceneDifference(*updated.scene(), *fresh.scene());
    EXPECT_FALSE(difference) << *difference;
}

TEST_F(CanvasSceneUpdate, AnAtomAddedAloneTrimsTheBondsAtItAtTheNextUpdate)
{
    // A bond end with no atom is not trimmed, until an atom placed by a click stands there.
    QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, std::nullopt, false}};
    // The bond's end at (70, 0) has no atom when the first update draws it.
    const QList<BondDrawing> bonds{{1, {0.0, 0.0}, {70.0, 0.0}, BondType::Single}};
    updated.updateScene(atoms, bonds);
    // Added by addAtom outside any update, then listed in atoms, so the second update must trim
    // the bond at it as a single update on fresh does.
    const AtomDrawing placed{2, "N", {70.0, 0.0}, {}, std::nullopt, false};
    updated.addAtom(placed.id, placed.symbol, placed.position, placed.overrides, placed.implicitHydrogens,
                    placed.valenceProblem);
    atoms.append(placed);

    updated.updateScene(atoms, bonds);
    fresh.updateScene(atoms, bonds);
    const auto difference = sceneDifference(*updated.scene(), *fresh.scene());
    EXPECT_FALSE(difference) << *difference;
}

TEST_F(CanvasSceneUpdate, UnchangedItemsAreKept)
{
    const QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, std::nullopt, false},
                                   {2, "N", {70.0, 0.0}, {}, 1, false},
                                   {3, "O", {140.0, 0.0}, {}, std::nullopt, false}};
    const QList<BondDrawing> bonds{{1, {0.0, 0.0}, {70.0, 0.0}, BondType::Single},
                                   {2, {70.0, 0.0}, {140.0, 0.0}, BondType::Double}};
    updated.updateScene(atoms, bonds);
    // The item pointers before the relabel; an equal list afterwards means no item was replaced,
    // added or reordered.
    const QList<QGraphicsItem*> before = updated.scene()->items();

    QList<AtomDrawing> relabelled = atoms;
    relabelled[0].symbol = QStringLiteral("S");
    updated.updateScene(relabelled, bonds);

    // Only the relabelled atom's label and its bond change; the same items stay in place.
    EXPECT_EQ(updated.scene()->items(), before);
    // The "S" text is found among the old pointers, so the label item itself took the new text.
    const auto label = std::find_if(before.cbegin(), before.cend(), [](QGraphicsItem* item) {
        const auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
        return text && text->text() == "S";
    });
    EXPECT_NE(label, before.cend());
}

TEST_F(CanvasSceneUpdate, UpdatingReportsWhatClearingReports)
{
    const QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, std::nullopt, false}};
    updated.updateScene(atoms, {});
    updated.restoreSelection(std::nullopt, {1});
    // Installed after the selection is made, so only the updates below are counted.
    QSignalSpy selectionChanged(&updated, &DrawingCanvas::selectionChanged);

    updated.updateScene(atoms, {});
    // The first update clears the selection and reports it once; the second finds nothing selected
    // and must not report again.
    EXPECT_EQ(selectionChanged.size(), 1);
    updated.updateScene(atoms, {});
    EXPECT_EQ(selectionChanged.size(), 1);
}

// The comparison itself must notice each kind of difference a faulty update could
// leave behind.
TEST_F(CanvasSceneUpdate, APlantedDifferenceIsCaught)
{
    // The two atoms stand 10 apart so that their labels overlap for the stacking plant, and atom
    // 2's valence flag is set.
    const QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, 2, false},
                                   {2, "N", {10.0, 0.0}, {}, std::nullopt, true}};
    const QList<BondDrawing> bonds{{1, {0.0, 0.0}, {70.0, 0.0}, BondType::Single},
                                   {2, {0.0, 0.0}, {0.0, 70.0}, BondType::Aromatic}};
    struct Plant {
        const char* name;
        std::function<void(QGraphicsScene&)> apply;
    };
    // The result of find_if is dereferenced unchecked, so each plant relies on the scene holding
    // an item of that type.
    const auto firstOf = [](QGraphicsScene& scene, int type) {
        const QList<QGraphicsItem*> items = test_support::itemsInDrawingOrder(scene);
        return *std::find_if(items.cbegin(), items.cend(),
                             [&](QGraphicsItem* item) { return item->type() == type; });
    };
    const Plant plants[] = {
        {"a label's text",
         [&](QGraphicsScene& scene) {
             static_cast<QGraphicsSimpleTextItem*>(firstOf(scene, QGraphicsSimpleTextItem::Type))->setText("X");
         }},
        {"a label's colour",
         [&](QGraphicsScene& scene) {
             static_cast<QGraphicsSimpleTextItem*>(firstOf(scene, QGraphicsSimpleTextItem::Type))
                 ->setBrush(Qt::red);
         }},
        {"a line a hair off",
         [&](QGraphicsScene& scene) {
             auto* line = static_cast<QGraphicsLineItem*>(firstOf(scene, QGraphicsLineItem::Type));
             // A shift of 1e-9 paints no differently, so sceneDifference must compare geometry
             // exactly.
             line->setLine(line->line().translated(1e-9, 0.0));
         }},
        {"two overlapping labels stacked the other way",
         [&](QGraphicsScene& scene) {
             QGraphicsItem* first = firstOf(scene, QGraphicsSimpleTextItem::Type);
             const QList<QGraphicsItem*> items = test_support::itemsInDrawingOrder(scene);
             QGraphicsItem* last = *std::find_if(items.crbegin(), items.crend(), [](QGraphicsItem* item) {
                 return item->type() == QGraphicsSimpleTextItem::Type;
             });
             // Puts the last label in drawing order beneath the first, which changes the painting
             // only where the two labels overlap.
             last->stackBefore(first);
         }},
        {"a hidden item", [&](QGraphicsScene& scene) { firstOf(scene, QGraphicsEllipseItem::Type)->hide(); }},
        {"an extra item", [&](QGraphicsScene& scene) { scene.addLine(QLineF(0.0, 0.0, 1.0, 1.0)); }},
        {"a lost tag",
         [&](QGraphicsScene& scene) {
             const QList<QGraphicsItem*> items = scene.items();
             (*std::find_if(items.cbegin(), items.cend(), [](QGraphicsItem* item) {
                 return item->data(ui_qt::ValenceProblemTag).isValid();
             }))->setData(ui_qt::ValenceProblemTag, QVariant());
         }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.name);
        // Each plant starts from scenes asserted equal, changes only updated, and then must be
        // seen; clearing after each plant gives the next a clean start.
        updated.updateScene(atoms, bonds);
        fresh.updateScene(atoms, bonds);
        ASSERT_FALSE(sceneDifference(*updated.scene(), *fresh.scene()));
        plant.apply(*updated.scene());
        EXPECT_TRUE(sceneDifference(*updated.scene(), *fresh.scene()));
        updated.clearScene();
    }
}

// The painted comparison sees a stroke a fraction of a pixel off, and a stroke
// that is not painted at all.
TEST_F(CanvasSceneUpdate, APaintedDifferenceIsCaught)
{
    const QList<AtomDrawing> atoms{{1, "C", {0.0, 0.0}, {}, std::nullopt, false},
                                   {2, "N", {70.0, 0.0}, {}, std::nullopt, false}};
    const QList<BondDrawing> bonds{{1, {0.0, 0.0}, {70.0, 0.0}, BondType::Double}};
    struct Plant {
        const char* name;
        std::function<void(QGraphicsLineItem&)> apply;
    };
    const Plant plants[] = {
        {"a line a third of a pixel off",
         [](QGraphicsLineItem& line) { line.setLine(line.line().translated(0.0, 1.0 / 3.0)); }},
        {"a line not painted", [](QGraphicsLineItem& line) { line.hide(); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.name);
        updated.updateScene(atoms, bonds);
        fresh.updateScene(atoms, bonds);
        ASSERT_FALSE(paintedDifference(*updated.scene(), *fresh.scene()));
        // The plant is applied to the first line item in drawing order only.
        const QList<QGraphicsItem*> items = test_support::itemsInDrawingOrder(*updated.scene());
        QGraphicsItem* line = *std::find_if(items.cbegin(), items.cend(), [](QGraphicsItem* item) {
            return item->type() == QGraphicsLineItem::Type;
        });
        plant.apply(static_cast<QGraphicsLineItem&>(*line));
        // Both a shift of a third of a unit and a hidden line must show up in the painted pixels.
        EXPECT_TRUE(paintedDifference(*updated.scene(), *fresh.scene()));
        updated.clearScene();
    }
}

}  // namespace

/*
 * Tests the ring tool's three canvas requests: a free ring at a point, a ring fused onto a bond
 * and a ring hung off an atom. Each test emits the canvas signals directly, then reads the
 * journal, the undo stack and the structure. Each insertion is one undo step, recorded in the
 * journal as one composite line whose count matches the atoms plus bonds added. A refused request
 * changes neither the undo stack nor the journal and shows a notice instead.
 */
#include "tests/test_support/edit_handler_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::bondBetween;
using enum core::BondType;

class RingHandlers : public test_support::EditHandlerFixture {
protected:
    // The line that opened the last composite in the journal.
    std::string lastCompositeLine()
    {
        // Searches from the end, so the most recent composite is found; an empty string means
        // there is none.
        const std::vector<std::string> lines = journalLines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->starts_with("COMPOSITE"))
                return *line;
        }
        return {};
    }
};

TEST_F(RingHandlers, TwoRingToolsDrawANaphthaleneOneStepEach)
{
    chooseRingTool();
    emit canvas().ringTemplateRequested(QPointF(0.0, 0.0));
    // Six atoms plus six bonds give the count 12.
    EXPECT_EQ(lastCompositeLine(), "COMPOSITE 12");

    // Corner 0 sits straight above the point, corner 1 to its lower right.
    const core::BondId shared = bondBetween(structure(), 2, 3)->id;
    emit canvas().ringTemplateOnBondRequested(shared);
    // The fused ring adds four atoms and five bonds (4 + 5 = 9), for a total of 10 atoms and 11
    // bonds.
    EXPECT_EQ(lastCompositeLine(), "COMPOSITE 9");

    EXPECT_EQ(document(0).undoStack.size(), 2u);
    EXPECT_EQ(structure().atoms.size(), 10u);
    EXPECT_EQ(structure().bonds.size(), 11u);
    for (const auto& [id, bond] : structure().bonds)
        EXPECT_EQ(bond.type, Aromatic) << "bond " << id;
    // New atoms 7 to 10 all lie to the right of atom 2, on the side of the shared bond away from
    // the first ring.
    for (core::AtomId atom = 7; atom <= 10; ++atom)
        EXPECT_GT(structure().findAtom(atom)->x, structure().findAtom(2)->x) << "new ring on the free side";

    window->undoAction->trigger();
    // Undo removes only the fused ring, leaving the first ring's six atoms.
    EXPECT_EQ(structure().atoms.size(), 6u);
}

TEST_F(RingHandlers, RingHungOffAnAtomIsJoinedByASingleBond)
{
    const core::AtomId anchor = clickAtom("N", QPointF(0.0, 0.0));
    chooseRingTool();
    // An atom id that does not exist adds nothing: the stack still holds only the atom placement.
    emit canvas().ringTemplateOnAtomRequested(999);
    EXPECT_EQ(document(0).undoStack.size(), 1u);

    emit canvas().ringTemplateOnAtomRequested(anchor);
    // Six ring atoms, six ring bonds and one joining bond give 13.
    EXPECT_EQ(lastCompositeLine(), "COMPOSITE 13");
    EXPECT_EQ(structure().atoms.size(), 7u);
    // The ring's first atom takes the next id after the anchor.
    ASSERT_NE(bondBetween(structure(), anchor, anchor + 1), nullptr);
    EXPECT_EQ(bondBetween(structure(), anchor, anchor + 1)->type, Single);
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(RingHandlers, FullAtomsRefuseWithTheirOwnText)
{
    const core::AtomId centre = clickAtom("C", QPointF(0.0, 0.0));
    chooseBondTool(Single);
    // Four single bonds fill the carbon, so both ring requests that involve it are refused.
    for (const QPointF end : {QPointF(70, 0), QPointF(-70, 0), QPointF(0, 70), QPointF(0, -70)})
        emit canvas().bondDraggedToEmptySpace(centre, end);
    const core::BondId bond = bondBetween(structure(), centre, 2)->id;
    // Undo-stack and journal sizes are saved first, so each case can show that a refusal adds to
    // neither.
    const std::size_t steps = document(0).undoStack.size();
    const std::size_t lines = journalLines().size();
    chooseRingTool();

    struct Case {
        const char* name;
        std::function<void()> request;
        QString text;
    };
    const Case cases[] = {
        {"on atom", [&] { emit canvas().ringTemplateOnAtomRequested(centre); },
         "This atom already carries as many bonds as it can. Hanging a ring off it would leave it over-valent, so "
         "nothing was inserted."},
        {"on bond", [&] { emit canvas().ringTemplateOnBondRequested(bond); },
         "One of this bond's atoms already carries as many bonds as it can. Fusing a ring here would leave it "
         "over-valent, so nothing was inserted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"No Room For a Ring"});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{c.text});
        EXPECT_EQ(document(0).undoStack.size(), steps);
        EXPECT_EQ(journalLines().size(), lines);
        // The notices are deleted between cases, so each case's notice lists show only its own
        // notice.
        for (QWidget* notice : test_support::visibleNotices())
            delete notice;
    }
}

}  // namespace

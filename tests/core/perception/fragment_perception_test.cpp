// Perception of only the fragments that edits touched, held against perception of
// the whole structure after every edit, undo and redo.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "tests/test_support/perceived_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using core::AtomId;
using core::BondType;
using core::Document;
using test_support::stateOf;

constexpr BondType Single = BondType::Single;
constexpr BondType Double = BondType::Double;
constexpr BondType Aromatic = BondType::Aromatic;

// The same edits on a document with the structure's shortcuts and on one without,
// compared after each.
class TwoDocuments {
public:
    TwoDocuments() { plain_.structure.memory->shortcuts = false; }

    void step(const std::string& what, const std::function<void(Document&)>& edit)
    {
        edit(fast_);
        edit(plain_);
        steps_.push_back(what);
        expectSame(what);
    }

    // Undoes every step, then redoes every step, comparing after each.
    void undoAndRedoAll()
    {
        for (std::size_t i = steps_.size(); i > 0; --i) {
            step("undo of " + steps_[i - 1], [](Document& d) { d.undo(); });
        }
        const std::size_t count = steps_.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            step("redo of " + steps_[i], [](Document& d) { d.redo(); });
        }
    }

    const Document& plain() const { return plain_; }

    // Both documents against one run over the finished drawing, as when it is
    // reopened from its file.
    void expectAsPerceivedOnce(const std::string& when)
    {
        SCOPED_TRACE(when + ", perceived once");
        core::Structure once;
        ASSERT_TRUE(once.loadContent(plain_.nativeContent()));
        EXPECT_EQ(test_support::chemistryOf(fast_.structure), test_support::chemistryOf(once));
        EXPECT_EQ(test_support::chemistryOf(plain_.structure), test_support::chemistryOf(once));
    }

private:
    void expectSame(const std::string& when)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(stateOf(fast_.structure), stateOf(plain_.structure));
    }

    Document fast_;
    Document plain_;
    std::vector<std::string> steps_;
};

std::function<void(Document&)> placeAtom(const std::string& symbol, double x, double y)
{
    return [=](Document& d) { d.execute(std::make_unique<core::PlaceAtomCommand>(&d.structure, symbol, x, y)); };
}

std::function<void(Document&)> placeBond(AtomId a, AtomId b, BondType type)
{
    return [=](Document& d) { d.execute(std::make_unique<core::PlaceBondCommand>(&d.structure, a, b, type)); };
}

// Draws a ring in one edit, as the ring tool does; returns its atom ids, which both
// documents hand out alike.
std::vector<AtomId> drawRing(TwoDocuments& documents, const std::vector<std::string>& symbols,
                             const std::vector<BondType>& types, double centreX)
{
    documents.step("ring at " + std::to_string(centreX), [&](Document& d) {
        auto composite = std::make_unique<core::CompositeCommand>(&d.structure);
        std::vector<core::PlaceAtomCommand*> atoms;
        const auto n = static_cast<double>(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / n;
            auto atom = std::make_unique<core::PlaceAtomCommand>(
                &d.structure, symbols[i], centreX + 60.0 * std::cos(angle), 60.0 * std::sin(angle));
            atoms.push_back(atom.get());
            composite->add(std::move(atom));
        }
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            composite->add(std::make_unique<core::PlaceBondCommand>(&d.structure, atoms[i],
                                                                    atoms[(i + 1) % atoms.size()], types[i]));
        }
        d.execute(std::move(composite));
    });
    const std::vector<AtomId> all = documents.plain().structure.atomIdsByIndex();
    return {all.end() - static_cast<std::ptrdiff_t>(symbols.size()), all.end()};
}

// A ring system without a Kekulé form takes its bond types from one with the placed
// hydrogens in once any hydrogen is placed anywhere, so placing the first hydrogen
// in one fragment, or taking the last one away, changes another. Fragments also
// merge by a new bond and split when an atom goes.
TEST(FragmentPerception, MergesSplitsAndHydrogensPlacedElsewhereGiveWhatTheWholeRunGives)
{
    TwoDocuments documents;
    const std::vector<AtomId> metalRing =
        drawRing(documents, {"C", "C", "Zn", "C", "C", "C"}, std::vector<BondType>(6, Aromatic), 0.0);
    const std::vector<AtomId> benzene = drawRing(documents, {"C", "C", "C", "C", "C", "C"},
                                                 {Single, Double, Single, Double, Single, Double}, 300.0);
    const std::vector<AtomId> pyrrole =
        drawRing(documents, {"N", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic), 600.0);
    ASSERT_FALSE(documents.plain().structure.automaticHydrogens.empty()) << "the fixture places no hydrogen";

    documents.step("lone atom", placeAtom("O", 900.0, 0.0));
    documents.step("merge pyrrole and benzene", placeBond(benzene[0], pyrrole[2], Single));
    documents.step("merge metal ring and benzene", placeBond(metalRing[0], benzene[3], Single));
    documents.step("relabel in the metal ring", [&](Document& d) {
        d.execute(std::make_unique<core::RelabelAtomCommand>(&d.structure, metalRing[4], "N"));
    });
    documents.step("split off the pyrrole", [&](Document& d) {
        d.execute(std::make_unique<core::RemoveAtomCommand>(&d.structure, benzene[0]));
    });
    documents.step("take the pyrrole's nitrogen", [&](Document& d) {
        d.execute(std::make_unique<core::RemoveAtomCommand>(&d.structure, pyrrole[0]));
    });
    documents.step("retype the metal ring's first bond", [&](Document& d) {
        const core::BondId bond = d.structure.bondIdsByIndex().front();
        d.execute(std::make_unique<core::ChangeBondTypeCommand>(&d.structure, bond, Double));
    });
    // Undo gives the ring its aromatic bonds back: atoms away from the retyped bond
    // must come back aromatic too.
    drawRing(documents, {"C", "C", "C", "C", "C", "C"}, std::vector<BondType>(6, Aromatic), 1200.0);
    documents.step("make a bond of the late benzene triple", [&](Document& d) {
        const core::BondId bond = d.structure.bondIdsByIndex().back();
        d.execute(std::make_unique<core::ChangeBondTypeCommand>(&d.structure, bond, BondType::Triple));
    });
    documents.undoAndRedoAll();
}

// A run that meets an atom drawn past its valence (here a neon with a bond) must
// still perceive the rings beside it: a run that gave up would leave the pyrrole
// with what earlier edits found, which one run over the reopened drawing does not.
TEST(FragmentPerception, EditsBesideAnAtomPastItsValenceGiveWhatOneRunOverTheDrawingGives)
{
    TwoDocuments documents;
    drawRing(documents, {"N", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic), 0.0);
    ASSERT_FALSE(documents.plain().structure.automaticHydrogens.empty()) << "the pyrrole gets no hydrogen";
    documents.step("neon", placeAtom("Ne", 300.0, 0.0));
    documents.step("carbon", placeAtom("C", 370.0, 0.0));
    const std::vector<AtomId> atoms = documents.plain().structure.atomIdsByIndex();
    documents.step("neon bonded to the carbon", placeBond(atoms[atoms.size() - 2], atoms.back(), Single));
    documents.expectAsPerceivedOnce("pyrrole beside the neon");

    drawRing(documents, {"C", "C", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single, Double}, 600.0);
    documents.expectAsPerceivedOnce("benzene drawn after the neon");
    EXPECT_EQ(documents.plain().structure.kekuleTypes.size(), 11u) << "the benzene is not aromatic";
}

// The same for an atom past its valence inside the ring system itself: four borons
// in a bridged ring, one bond of which is made aromatic (a boron takes an automatic
// hydrogen), then the bridge made double. Both bridgeheads then have four bonds as
// drawn, whatever the Kekulé types of their ring bonds.
TEST(FragmentPerception, ARingAtomPastItsValenceAsDrawnGivesWhatOneRunOverTheDrawingGives)
{
    TwoDocuments documents;
    const std::vector<AtomId> borons =
        drawRing(documents, {"B", "B", "B", "B"}, std::vector<BondType>(4, Single), 0.0);
    const core::BondId ringBond = documents.plain().structure.bondIdsByIndex().back();
    documents.step("bridge", placeBond(borons[1], borons[3], Single));
    const core::BondId bridge = documents.plain().structure.bondIdsByIndex().back();
    const auto retype = [](core::BondId bond, BondType type) {
        return [=](Document& d) {
            d.execute(std::make_unique<core::ChangeBondTypeCommand>(&d.structure, bond, type));
        };
    };
    documents.step("a ring bond made aromatic", retype(ringBond, Aromatic));
    ASSERT_FALSE(documents.plain().structure.automaticHydrogens.empty()) << "no boron gets a hydrogen";
    documents.expectAsPerceivedOnce("a ring bond made aromatic");
    documents.step("bridge made double", retype(bridge, Double));
    documents.expectAsPerceivedOnce("bridge made double");
}

}  // namespace

/*
 * Tests that app::makeBondRetypeCommand turns a click with a bond type into a command, or into
 * nullptr when nothing would change. A plain retype yields one ChangeBondTypeCommand. Asking for
 * Single on a perceived aromatic bond that is drawn double yields a CompositeCommand that writes
 * out the whole ring. A wedge or hash may also swap the bond's ends, so that it begins at the atom
 * that can be a stereocentre. The wedge cases are checked against the exported InChI and SMILES,
 * undo and redo, the journal text and a replay of that journal.
 */
#include "app/bond_retype.h"

#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure_commands.h"
#include "core/perception/display_bonds.h"
#include "core/perception/structure_perception.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"

#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/structure_fixtures.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using enum core::BondType;

// A benzene drawn with the aromatic bond tool, perceived as a command would leave it.
test_support::RingIds perceivedAromaticBenzene(core::Structure& structure)
{
    // Each of the six ring bonds is drawn aromatic. Perception then fills kekuleTypes, which
    // displayBondTypes uses to draw alternating single and double bonds.
    test_support::RingIds ring =
        test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"}, std::vector(6, Aromatic));
    core::perceiveAromaticity(structure);
    return ring;
}

core::BondId firstBondDrawn(const core::Structure& structure, const std::vector<core::BondId>& bonds,
                            core::BondType type)
{
    // The types come from displayBondTypes, as the canvas draws them, not from the bonds' stored
    // Aromatic type. The first bond in the order given with the asked type is returned. If none
    // matches, the test is failed and 0 is returned.
    const auto drawn = core::displayBondTypes(structure, structure.kekuleTypes);
    for (const core::BondId bond : bonds) {
        if (drawn.at(bond) == type)
            return bond;
    }
    ADD_FAILURE() << "no bond drawn with the type";
    return 0;
}

TEST(BondRetype, PlainRetypesAndNoOps)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::BondId bond = structure.addBond(a, structure.addAtom("C", 70.0, 0.0), Double);

    // This tests three no-ops: the same type again, bond id 99 that does not exist, and
    // makeBondTypeCommand asked for the type the bond already has.
    EXPECT_EQ(app::makeBondRetypeCommand(structure, bond, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, 99, Single), nullptr);
    EXPECT_EQ(app::makeBondTypeCommand(structure, bond, Double), nullptr);

    const auto wedge = app::makeBondRetypeCommand(structure, bond, Wedge);
    const auto* retype = dynamic_cast<const core::ChangeBondTypeCommand*>(wedge.get());
    ASSERT_NE(retype, nullptr);
    EXPECT_EQ(retype->bondId, bond);
    EXPECT_EQ(retype->newType, Wedge);
}

TEST(BondRetype, AromaticBondAskedForItsKekuleTypesMostlyDoesNothing)
{
    core::Structure structure;
    const test_support::RingIds ring = perceivedAromaticBenzene(structure);
    const core::BondId drawnDouble = firstBondDrawn(structure, ring.bonds, Double);
    const core::BondId drawnSingle = firstBondDrawn(structure, ring.bonds, Single);

    // Double on either drawn kind, and Single on a bond already drawn single, all leave the
    // aromatic ring as it is.
    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnDouble, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnSingle, Double), nullptr);
    EXPECT_EQ(app::makeBondRetypeCommand(structure, drawnSingle, Single), nullptr);
    // Other types still retype the one bond.
    EXPECT_NE(dynamic_cast<core::ChangeBondTypeCommand*>(
                  app::makeBondRetypeCommand(structure, drawnSingle, Triple).get()),
              nullptr);
}

TEST(BondRetype, SingleOnABondDrawnDoubleMakesTheRingExplicitInOneStep)
{
    core::Document document;
    const test_support::RingIds ring = perceivedAromaticBenzene(document.structure);
    const auto drawnBefore = core::displayBondTypes(document.structure, document.structure.kekuleTypes);
    const core::BondId clicked = firstBondDrawn(document.structure, ring.bonds, Double);

    auto command = app::makeBondRetypeCommand(document.structure, clicked, Single);
    const auto* composite = dynamic_cast<const core::CompositeCommand*>(command.get());
    ASSERT_NE(composite, nullptr);
    // One child per ring bond, six in all, sorted by bond id. The whole ring changes in a single
    // undoable step.
    ASSERT_EQ(composite->children.size(), 6u);
    std::vector<core::BondId> order;
    for (const auto& child : composite->children)
        order.push_back(dynamic_cast<const core::ChangeBondTypeCommand&>(*child).bondId);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    document.execute(std::move(command));
    EXPECT_EQ(document.undoStack.size(), 1u);
    for (const core::BondId bond : ring.bonds) {
        SCOPED_TRACE(bond);
        // The clicked bond becomes Single, and every other bond keeps the type it was drawn with
        // before.
        const core::BondType expected = bond == clicked ? Single : drawnBefore.at(bond);
        EXPECT_EQ(document.structure.findBond(bond)->type, expected);
    }

    document.undo();
    for (const core::BondId bond : ring.bonds)
        EXPECT_EQ(document.structure.findBond(bond)->type, Aromatic);
}

TEST(BondRetype, MakingARingExplicitBringsBackADrawnWedgeAndLeavesOtherFragments)
{
    core::Structure structure;
    const test_support::RingIds ring = perceivedAromaticBenzene(structure);
    // This second ring, offset 500, must stay aromatic: the composite touches only the clicked
    // ring's six bonds.
    test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"}, std::vector(6, Aromatic), 500.0);
    core::perceiveAromaticity(structure);
    const core::BondId clicked = firstBondDrawn(structure, ring.bonds, Double);
    const core::BondId remembered = clicked == ring.bonds[0] ? ring.bonds[1] : ring.bonds[0];
    // This bond's remembered Kekulé type is set to Hash, so writing out the ring gives it Hash
    // rather than single or double.
    structure.kekuleTypes[remembered] = Hash;

    const auto command = app::makeBondRetypeCommand(structure, clicked, Single);
    const auto* composite = dynamic_cast<const core::CompositeCommand*>(command.get());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->children.size(), 6u);
    for (const auto& child : composite->children) {
        const auto& retype = dynamic_cast<const core::ChangeBondTypeCommand&>(*child);
        EXPECT_NE(std::find(ring.bonds.begin(), ring.bonds.end(), retype.bondId), ring.bonds.end());
        if (retype.bondId == remembered) {
            EXPECT_EQ(retype.newType, Hash);
        }
        if (retype.bondId == clicked) {
            EXPECT_EQ(retype.newType, Single);
        }
    }
}

// A wedge or hash given to a drawn bond, pasted from a SMILES whose atom order
// fixes which end the bond begins at.
struct WedgeCase {
    const char* name;
    const char* smiles;
    unsigned begin;  // atom indexes in the SMILES; the bond begins at `begin`
    unsigned end;
    // This is the type asked for on the drawn bond, Wedge or Hash.
    core::BondType type;
    // True when the retype swaps the bond's ends, so that it begins at the atom `end` names.
    bool turnedRound;
    bool namesCentre;  // the exported InChI holds a /t layer
};

// In "butan-2-ol from the methyl" the bond runs from atom 0 to atom 1, the stereocentre, so it is
// turned round. In "from the centre" it already begins at the centre and is kept. Between two
// plain atoms nothing turns, and no stereo layer appears.
const WedgeCase kWedgeCases[] = {
    {"butan-2-ol from the methyl", "CC(O)CC", 0, 1, Wedge, true, true},
    {"butan-2-ol hashed from the methyl", "CC(O)CC", 0, 1, Hash, true, true},
    {"butan-2-ol from the centre", "OC(C)CC", 1, 2, Wedge, false, true},
    {"alanine from the nitrogen", "NC(C)C(=O)O", 0, 1, Hash, true, true},
    {"ring centre from a ring CH2", "O=C1CCCC(C)C1", 4, 5, Wedge, true, true},
    {"ring centre to its methyl", "O=C1CCCC(C)C1", 5, 6, Hash, false, true},
    {"between two centres", "CC(O)C(O)C", 1, 3, Wedge, false, true},
    {"between two plain atoms", "CC(O)CC", 3, 4, Wedge, false, false},
};

// A pasted drawing in a document that journals from the start.
std::unique_ptr<core::Document> journaledPaste(const std::string& smiles, const std::filesystem::path& journal)
{
    // The journal is opened before the paste, so the paste is journaled along with everything
    // after it.
    auto document = std::make_unique<core::Document>();
    EXPECT_TRUE(document->openJournal(journal, {}));
    auto paste = std::make_unique<core::CompositeCommand>(&document->structure);
    core::addParsedStructureCommands(test_support::smilesAsPasted(smiles), {}, *paste);
    document->execute(std::move(paste));
    return document;
}

TEST(BondRetype, AWedgeOrHashStartsAtTheEndThatCanBeAStereocentre)
{
    for (const WedgeCase& c : kWedgeCases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const auto document = journaledPaste(c.smiles, dir.file("paste.journal"));
        core::Structure& structure = document->structure;
        const std::vector<core::AtomId> ids = structure.atomIdsByIndex();
        const core::AtomId begin = ids.at(c.begin);
        const core::AtomId end = ids.at(c.end);
        core::BondId bond = 0;
        // Bonds are matched in either direction, because the test does not assume which end the
        // paste put first.
        for (const auto& [id, record] : structure.bonds) {
            if ((record.begin == begin && record.end == end) || (record.begin == end && record.end == begin))
                bond = id;
        }
        ASSERT_NE(bond, 0u);
        // The paste keeps the SMILES order, so the bond begins where the case says.
        const core::BondRecord before = *structure.findBond(bond);
        ASSERT_EQ(before, (core::BondRecord{bond, begin, end, Single}));
        // This is the record the retype must leave: same id, ends swapped only when turnedRound,
        // and the asked type.
        const core::BondRecord after = c.turnedRound ? core::BondRecord{bond, end, begin, c.type}
                                                     : core::BondRecord{bond, begin, end, c.type};

        document->execute(app::makeBondRetypeCommand(structure, bond, c.type));
        EXPECT_EQ(*structure.findBond(bond), after);
        const core::ExportResult inchi = formats_inchi::InchiFormatPlugin().exportStructure(structure);
        // A stereo layer /t in the InChI, and @ in the SMILES, appear only when the wedge begins
        // at a real centre.
        EXPECT_EQ(inchi.text.find("/t") != std::string::npos, c.namesCentre) << inchi.text << inchi.message;
        const std::string smiles = formats_smiles::SmilesFormatPlugin().exportStructure(structure).text;
        EXPECT_EQ(smiles.find('@') != std::string::npos, c.namesCentre) << smiles;
        // Asked again, with the click or a drag from either end, the bond stays.
        EXPECT_EQ(app::makeBondRetypeCommand(structure, bond, c.type), nullptr);

        document->undo();
        EXPECT_EQ(*structure.findBond(bond), before);
        document->redo();
        EXPECT_EQ(*structure.findBond(bond), after);

        // The journal keeps the plain retype record, and replaying it turns the
        // bond the same way.
        const std::string journal = test_support::readFile(dir.file("paste.journal"));
        // The journal holds the plain CHANGE_BOND_TYPE record; no swap of the ends is written
        // separately.
        EXPECT_NE(
            journal.find("CHANGE_BOND_TYPE " + std::to_string(bond) + (c.type == Wedge ? " WEDGE\n" : " HASH\n")),
            std::string::npos);
        core::Document replayed;
        // The replay must run exactly four records, and give the same turned bond that undo then
        // restores.
        ASSERT_EQ(replayed.replayJournal(dir.file("paste.journal")).recordsReplayed, 4u);
        EXPECT_EQ(*replayed.structure.findBond(bond), after);
        replayed.undo();
        EXPECT_EQ(*replayed.structure.findBond(bond), before);
    }
}

TEST(BondRetype, AWedgeLeftPointingAwayFromItsCentreIsTurnedByAnotherClick)
{
    core::Document document;
    auto paste = std::make_unique<core::CompositeCommand>(&document.structure);
    core::ParsedStructure parsed = test_support::smilesAsPasted("CC(O)CC");
    // The first bond is set to a wedge from the methyl, atom 0, toward the centre, atom 1. It
    // points away from its centre.
    parsed.bonds.front().kind = Wedge;
    core::addParsedStructureCommands(parsed, {}, *paste);
    document.execute(std::move(paste));
    const std::vector<core::AtomId> ids = document.structure.atomIdsByIndex();
    const core::BondId bond = document.structure.bondIdsByIndex().front();
    ASSERT_EQ(*document.structure.findBond(bond), (core::BondRecord{bond, ids[0], ids[1], Wedge}));

    // Asking Wedge on a bond that is already a wedge does not return nullptr here: the command
    // swaps the ends so the wedge begins at the centre.
    document.execute(app::makeBondRetypeCommand(document.structure, bond, Wedge));
    EXPECT_EQ(*document.structure.findBond(bond), (core::BondRecord{bond, ids[1], ids[0], Wedge}));
    document.undo();
    EXPECT_EQ(*document.structure.findBond(bond), (core::BondRecord{bond, ids[0], ids[1], Wedge}));
}

}  // namespace

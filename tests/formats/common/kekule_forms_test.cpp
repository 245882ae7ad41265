// A drawing whose aromatic rings have no Kekulé form is refused by the writers
// whose readers need one, in the readers' words, before anything is written.

#include "formats/common/kekule_forms.h"

#include "core/model/structure.h"
#include "tests/test_support/aromatic_ring_drawings.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(KekuleForms, RingsTheCanvasKeepsWithoutAFormAreRefused)
{
    struct Case {
        const char* name;
        core::ParsedStructure drawn;
        std::optional<std::string> refusal;
    };
    const std::string noForm = "This structure has an aromatic ring with no alternating single/double form, which "
                               "Tessaform cannot read back from SMILES, so it was not saved.";
    const Case cases[] = {
        {"benzene", test_support::aromaticRingDrawing({"C", "C", "C", "C", "C", "C"}), std::nullopt},
        // The canvas gives the nitrogen the hydrogen of pyrrole.
        {"pyrrole without its NH", test_support::aromaticRingDrawing({"N", "C", "C", "C", "C"}), std::nullopt},
        {"cyclopentadienyl", test_support::aromaticRingDrawing({"C", "C", "C", "C", "C"}), noForm},
        {"the tetrazete cation as a tetrahedron",
         test_support::aromaticRingDrawing({"N", "N", "N", "N"}, {1}, {{0, 2}, {1, 3}}), noForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(c.drawn);
        EXPECT_EQ(formats_common::missingKekuleFormRefusal(document->structure, "SMILES"), c.refusal);
    }
}

// Where perception gives up on a drawing, an aromatic bond drawn outside any ring
// stays as drawn; the readers refuse its atoms as aromatic in no ring.
TEST(KekuleForms, AnAromaticAtomInNoRingIsRefusedInTheReadersWords)
{
    core::Structure structure;
    const core::AtomId first = structure.addAtom("C", 0.0, 0.0);
    structure.addBond(first, structure.addAtom("C", 70.0, 0.0), core::BondType::Aromatic);
    EXPECT_EQ(formats_common::missingKekuleFormRefusal(structure, "SMILES"),
              "This structure marks atom 1 as aromatic, but it is not in a ring that can be aromatic, which "
              "Tessaform cannot read back from SMILES, so it was not saved.");
}

}  // namespace

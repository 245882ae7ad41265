// The editor keeps a ring drawn with aromatic bonds aromatic, with a hydrogen of
// its own where it needs one, even where the ring's Kekulé form is not aromatic.
// The writers that carry aromatic bonds keep them for such a ring; those that put
// only the Kekulé form in a file refuse it, since it would come back another ring.
// A ring with no Kekulé form at all is refused by the writers whose readers need
// one, in the readers' words, before anything is written.

#include "formats/common/kekule_form.h"

#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "core/model/structure.h"
#include "tests/test_support/aromatic_ring_drawings.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/RWMol.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// A ring of the given elements, every bond drawn aromatic but the one after
// the atom at `singleAfter` (none when out of range).
std::unique_ptr<core::Document> drawnRing(const std::vector<std::string>& elements, std::size_t singleAfter)
{
    core::ParsedStructure ring;
    const std::size_t size = elements.size();
    for (std::size_t i = 0; i < size; ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
        ring.atoms.push_back({elements[i], 1.5 * std::cos(angle), 1.5 * std::sin(angle), {}});
        ring.bonds.push_back(
            {i, (i + 1) % size, i == singleAfter ? core::BondType::Single : core::BondType::Aromatic});
    }
    return test_support::documentFromParsed(ring, test_support::kAtCanvasScale);
}

bool losesAromaticBonds(const core::Document& document)
{
    RDKit::RWMol copy(document.structure.molecule);
    copy.updatePropertyCache(false);
    return formats_common::kekuleFormLosesAromaticBonds(copy);
}

TEST(KekuleForm, OnlyARingTheEditorHoldsAromaticAgainstItsKekuleFormLosesItsAromaticBonds)
{
    constexpr std::size_t kNoSingleBond = 99;
    struct Case {
        const char* name;
        std::vector<std::string> elements;
        std::size_t singleAfter;
        bool loses;
    };
    const Case cases[] = {
        {"benzene", {"C", "C", "C", "C", "C", "C"}, kNoSingleBond, false},
        {"pyrrole drawn without its NH", {"N", "C", "C", "C", "C"}, kNoSingleBond, false},
        {"pyridine", {"N", "C", "C", "C", "C", "C"}, kNoSingleBond, false},
        {"a thiaphosphinine given a PH", {"P", "S", "C", "C", "C", "C"}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(losesAromaticBonds(*drawnRing(c.elements, c.singleAfter)), c.loses);
    }
}

TEST(KekuleForm, WritersThatStoreOnlyTheKekuleFormRefuseSuchARingAndTheOthersKeepItAromatic)
{
    const auto document = drawnRing({"P", "S", "C", "C", "C", "C"}, 3);
    const std::string held = formats_smiles::SmilesFormatPlugin().exportStructure(document->structure).text;
    ASSERT_EQ(held, "c1c[pH]scc-1");

    const formats_mol::MolFormatPlugin mol(formats_mol::MolFormatPlugin::Mol);
    const formats_mol::MolFormatPlugin sd(formats_mol::MolFormatPlugin::Sd);
    const formats_pdb::PdbFormatPlugin pdb;
    for (const auto& [plugin, format] :
         {std::pair<const core::IFormatPlugin*, std::string>{&mol, "MOL"}, {&sd, "SDF"}, {&pdb, "PDB"}}) {
        SCOPED_TRACE(format);
        const core::ExportResult written = plugin->exportStructure(document->structure);
        EXPECT_EQ(written.status, core::ResultStatus::Refused);
        EXPECT_EQ(written.message,
                  "This structure has a ring drawn aromatic that is not aromatic in its alternating single/double "
                  "form, which Tessaform cannot read back from " +
                      format + ", so it was not saved.");
    }

    const formats_cml::CmlFormatPlugin cml;
    const formats_cdxml::CdxmlFormatPlugin cdxml;
    for (const core::IFormatPlugin* plugin : std::vector<const core::IFormatPlugin*>{&cml, &cdxml}) {
        SCOPED_TRACE(plugin->formatId());
        const core::ExportResult written = plugin->exportStructure(document->structure);
        ASSERT_TRUE(core::succeeded(written.status)) << written.message;
        const core::ImportResult read = plugin->importStructure(written.text);
        ASSERT_TRUE(core::succeeded(read.status)) << read.message;
        const auto back = test_support::documentFromParsed(read.structures, test_support::kAtCanvasScale);
        EXPECT_EQ(formats_smiles::SmilesFormatPlugin().exportStructure(back->structure).text, held);
    }
}

TEST(KekuleForm, RingsTheCanvasKeepsWithoutAFormAreRefused)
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
TEST(KekuleForm, AnAromaticAtomInNoRingIsRefusedInTheReadersWords)
{
    core::Structure structure;
    const core::AtomId first = structure.addAtom("C", 0.0, 0.0);
    structure.addBond(first, structure.addAtom("C", 70.0, 0.0), core::BondType::Aromatic);
    EXPECT_EQ(formats_common::missingKekuleFormRefusal(structure, "SMILES"),
              "This structure marks atom 1 as aromatic, but it is not in a ring that can be aromatic, which "
              "Tessaform cannot read back from SMILES, so it was not saved.");
}

}  // namespace

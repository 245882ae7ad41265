// A drawing may hold an atom with more bonds than its element forms; every writer
// whose reader refuses such an atom refuses it first, in the reader's words. (An
// InChI records the unusual valence as drawn and says so.)

#include "core/model/structure.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A carbon (atom 1) bonded to five others, and a water beside it.
core::Structure pentavalentCarbonBesideWater()
{
    core::Structure structure;
    const core::AtomId centre = structure.addAtom("C", 0.0, 0.0);
    for (int i = 0; i < 5; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / 5.0;
        structure.addBond(centre, structure.addAtom("C", 70.0 * std::cos(angle), 70.0 * std::sin(angle)),
                          core::BondType::Single);
    }
    structure.addAtom("O", 300.0, 0.0);
    return structure;
}

struct Writer {
    std::unique_ptr<core::IFormatPlugin> plugin;
    std::string format;
};

// Every writer whose reader refuses an atom past its valence.
std::vector<Writer> refusingWriters()
{
    std::vector<Writer> writers;
    writers.push_back({std::make_unique<formats_smiles::SmilesFormatPlugin>(), "SMILES"});
    writers.push_back({std::make_unique<formats_mol::MolFormatPlugin>(formats_mol::MolFormatPlugin::Mol), "MOL"});
    writers.push_back({std::make_unique<formats_mol::MolFormatPlugin>(formats_mol::MolFormatPlugin::Sd), "SDF"});
    writers.push_back({std::make_unique<formats_pdb::PdbFormatPlugin>(), "PDB"});
    writers.push_back({std::make_unique<formats_cml::CmlFormatPlugin>(), "CML"});
    writers.push_back({std::make_unique<formats_cdxml::CdxmlFormatPlugin>(), "CDXML"});
    return writers;
}

void expectEveryWriterRefuses(const core::Structure& structure, const std::string& predicate)
{
    for (const Writer& writer : refusingWriters()) {
        SCOPED_TRACE(writer.format);
        const core::ExportResult written = writer.plugin->exportStructure(structure);
        EXPECT_EQ(written.status, core::ResultStatus::Refused);
        EXPECT_EQ(written.message, "This structure " + predicate + ", which Tessaform cannot read back from " +
                                       writer.format + ", so it was not saved.");
        EXPECT_TRUE(written.text.empty());
    }
}

TEST(OvervalentAtoms, EveryWriterRefusesInTheReadersWords)
{
    expectEveryWriterRefuses(pentavalentCarbonBesideWater(),
                             "gives atom 1 more bonds than an uncharged carbon can form");
}

// A centre (atom 1) of the element with four carbons around it.
core::Structure fourBondCentre(const std::string& element)
{
    core::Structure structure;
    const core::AtomId centre = structure.addAtom(element, 0.0, 0.0);
    for (int i = 0; i < 4; ++i) {
        structure.addBond(centre, structure.addAtom("C", 70.0 * (i - 1.5), 70.0), core::BondType::Single);
    }
    return structure;
}

TEST(OvervalentAtoms, ACarbonWithFourBondsIsWritten)
{
    EXPECT_TRUE(core::succeeded(formats_smiles::SmilesFormatPlugin().exportStructure(fourBondCentre("C")).status));
}

// The MOL reader would read such a nitrogen as a cation, another molecule than the
// one drawn, and the SMILES reader refuses it.
TEST(OvervalentAtoms, ANeutralNitrogenWithFourBondsIsRefused)
{
    const core::Structure structure = fourBondCentre("N");
    const formats_mol::MolFormatPlugin mol(formats_mol::MolFormatPlugin::Mol);
    EXPECT_EQ(mol.exportStructure(structure).message,
              "This structure gives atom 1 more bonds than an uncharged nitrogen can form, which Tessaform cannot "
              "read back from MOL, so it was not saved.");
    core::Structure ammonium = fourBondCentre("N");
    core::AtomPropertyOverrides cation;
    cation.charge = 1;
    ammonium.applyAtomPropertyOverrides(1, cation);
    EXPECT_TRUE(core::succeeded(mol.exportStructure(ammonium).status));
}

// Atoms the library lets pass on the held molecule, though every reader refuses them
// in the file written from it.
TEST(OvervalentAtoms, AnAtomPastItsValenceIsRefusedHoweverItWasDrawn)
{
    // A pinned hydrogen count spares an atom the check of the valences its element
    // takes at its charge; no file keeps the pin.
    core::Structure pinnedDication = fourBondCentre("C");
    core::AtomPropertyOverrides dication;
    dication.charge = 2;
    dication.implicitHCount = 0;
    pinnedDication.applyAtomPropertyOverrides(1, dication);
    {
        SCOPED_TRACE("a carbon of charge +2 with four bonds and no hydrogens pinned");
        expectEveryWriterRefuses(pinnedDication,
                                 "gives atom 1 more bonds than a carbon with a charge of +2 can form");
    }

    // A ring of three carbons (atoms 1 to 3) whose bond 1-2 is drawn aromatic; atoms 1
    // and 2 each carry a C=O (atoms 4 and 6) and atom 1 a methyl (atom 5). The library
    // forgives the aromatic atom 1 its five and a half bond orders; the files carry the
    // Kekulé form, where bond 1-2 is single and atom 1 has five bonds.
    core::ParsedStructure ring;
    ring.atoms = {{"C", 0.0, 0.0, {}},   {"C", 1.5, 0.0, {}},  {"C", 0.75, 1.3, {}},
                  {"O", -1.0, -1.0, {}}, {"C", -1.5, 0.5, {}}, {"O", 2.5, -1.0, {}}};
    ring.bonds = {{0, 1, core::BondType::Aromatic}, {1, 2, core::BondType::Single},
                  {2, 0, core::BondType::Single},   {0, 3, core::BondType::Double},
                  {0, 4, core::BondType::Single},   {1, 5, core::BondType::Double}};
    const auto drawn = test_support::documentFromParsed(ring, test_support::kAtCanvasScale);
    {
        SCOPED_TRACE("a carbon past its valence in the Kekulé form of a drawn aromatic bond");
        expectEveryWriterRefuses(drawn->structure, "gives atom 1 more bonds than an uncharged carbon can form");
    }
}

}  // namespace

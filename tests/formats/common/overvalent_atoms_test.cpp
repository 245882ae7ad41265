// A drawing may hold an atom with more bonds than its element forms; every writer
// whose reader refuses such an atom refuses it first, in the reader's words. (An
// InChI records the unusual valence as drawn and says so.)

#include "core/model/structure.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"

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

TEST(OvervalentAtoms, EveryWriterRefusesInTheReadersWords)
{
    const core::Structure structure = pentavalentCarbonBesideWater();
    struct Case {
        std::unique_ptr<core::IFormatPlugin> plugin;
        std::string format;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<formats_smiles::SmilesFormatPlugin>(), "SMILES"});
    cases.push_back({std::make_unique<formats_mol::MolFormatPlugin>(formats_mol::MolFormatPlugin::Mol), "MOL"});
    cases.push_back({std::make_unique<formats_mol::MolFormatPlugin>(formats_mol::MolFormatPlugin::Sd), "SDF"});
    cases.push_back({std::make_unique<formats_pdb::PdbFormatPlugin>(), "PDB"});
    cases.push_back({std::make_unique<formats_cml::CmlFormatPlugin>(), "CML"});
    cases.push_back({std::make_unique<formats_cdxml::CdxmlFormatPlugin>(), "CDXML"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const core::ExportResult written = c.plugin->exportStructure(structure);
        EXPECT_EQ(written.status, core::ResultStatus::Refused);
        EXPECT_EQ(written.message,
                  "This structure gives atom 1 more bonds than an uncharged carbon can form, which "
                  "Tessaform cannot read back from " +
                      c.format + ", so it was not saved.");
        EXPECT_TRUE(written.text.empty());
    }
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

}  // namespace

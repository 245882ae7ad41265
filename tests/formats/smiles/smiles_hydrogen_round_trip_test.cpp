// A SMILES the program wrote reads back with every hydrogen where it was: purines,
// indazoles, benzimidazoles and imidazoles, whose NH could sit on another nitrogen
// with the same formula, come in from SD records (V2000 and V3000, Kekulé bonds,
// hydrogens as counts or as atoms, aromatic bonds beside hydrogen atoms,
// heteroatoms listed first as many files list them), go out as SMILES and come
// back with the NH on the same nitrogen.

#include "formats/mol/mol_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using formats_mol::MolFormatPlugin;
using formats_smiles::SmilesFormatPlugin;

// The molecule as an SD record: heteroatoms before carbons, optionally with its
// hydrogens as atoms, with Kekulé or aromatic bonds and 2D coordinates.
std::string sdRecord(const std::string& smiles, bool hydrogensAsAtoms, bool v3000, bool aromaticBonds)
{
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    std::vector<unsigned> order;
    for (const RDKit::Atom* atom : molecule->atoms()) {
        if (atom->getAtomicNum() != 6) {
            order.push_back(atom->getIdx());
        }
    }
    for (const RDKit::Atom* atom : molecule->atoms()) {
        if (atom->getAtomicNum() == 6) {
            order.push_back(atom->getIdx());
        }
    }
    RDKit::RWMol record(*std::unique_ptr<RDKit::ROMol>(RDKit::MolOps::renumberAtoms(*molecule, order)));
    if (hydrogensAsAtoms) {
        RDKit::MolOps::addHs(record);
    }
    RDDepict::compute2DCoords(record);
    if (!aromaticBonds) {
        RDKit::MolOps::Kekulize(record);
    }
    return RDKit::MolToMolBlock(record, true, -1, !aromaticBonds, v3000) + "$$$$\n";
}

std::string canonical(const std::string& smiles)
{
    const std::unique_ptr<RDKit::ROMol> molecule(RDKit::SmilesToMol(smiles));
    const std::unique_ptr<RDKit::ROMol> heavy(RDKit::MolOps::removeHs(*molecule));
    return RDKit::MolToSmiles(*heavy);
}

std::string exportedSmiles(const core::ParsedStructure& parsed)
{
    const auto document = test_support::documentFromParsed(parsed);
    return SmilesFormatPlugin().exportStructure(document->structure).text;
}

TEST(SmilesHydrogenRoundTrip, AnImportedNhStaysOnItsNitrogenThroughAWrittenSmiles)
{
    const std::vector<std::string> molecules{
        "Clc1ncnc2[nH]cnc12",     // 6-chloropurine
        "S=c1[nH]cnc2[nH]cnc12",  // 6-mercaptopurine
        "c1ncc2[nH]cnc2n1",       // 7H-purine
        "c1ncc2nc[nH]c2n1",       // 9H-purine
        "c1ccc2[nH]ncc2c1",       // 1H-indazole
        "c1ccc2n[nH]cc2c1",       // 2H-indazole
        "Cc1ccc2[nH]cnc2c1",      // 5-methylbenzimidazole
        "Cc1ccc2nc[nH]c2c1",      // its 6-methyl tautomer
        "Cc1c[nH]cn1",            // 4-methylimidazole
        "Cc1cnc[nH]1",            // 5-methylimidazole
        "c1ccc(-c2ncc[nH]2)cc1",  // 2-phenylimidazole
        "Cn1cnc2c(Cl)ncnc21",     // 6-chloro-9-methylpurine, no NH
    };
    for (const std::string& smiles : molecules) {
        for (const bool hydrogensAsAtoms : {false, true}) {
            for (const bool v3000 : {false, true}) {
                for (const bool aromaticBonds : {false, true}) {
                    // Aromatic bonds without hydrogen atoms leave the NH unstated,
                    // and the reader refuses such a record.
                    if (aromaticBonds && !hydrogensAsAtoms) {
                        continue;
                    }
                    SCOPED_TRACE(smiles + (hydrogensAsAtoms ? ", hydrogens as atoms" : "") +
                                 (v3000 ? ", V3000" : "") + (aromaticBonds ? ", aromatic" : ""));
                    const core::ImportResult imported =
                        MolFormatPlugin(MolFormatPlugin::Sd)
                            .importStructure(sdRecord(smiles, hydrogensAsAtoms, v3000, aromaticBonds));
                    ASSERT_EQ(imported.structures.size(), 1u) << imported.message;
                    const std::string written = exportedSmiles(imported.structures[0]);
                    EXPECT_EQ(canonical(written), canonical(smiles));
                    const core::ImportResult readBack = SmilesFormatPlugin().importStructure(written);
                    ASSERT_EQ(readBack.structures.size(), 1u);
                    EXPECT_EQ(canonical(exportedSmiles(readBack.structures[0])), canonical(smiles));
                }
            }
        }
    }
}

}  // namespace

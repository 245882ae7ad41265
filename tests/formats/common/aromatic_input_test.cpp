// Aromatic rings written without the hydrogens their Kekulé form needs, on every
// way a structure comes in: each gives what drawing the same atoms and aromatic
// bonds on the canvas gives.

#include "formats/common/aromatic_input.h"

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/structure_summary.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/paste/pasted_text.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/cdxml_test_files.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/cml_text.h"
#include "tests/test_support/import_expectations.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/unsanitised_molecules.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/SanitException.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The SMILES's atoms and bonds as written, aromatic bonds aromatic and no atom
// given a hydrogen it does not state, laid out by the library: what a chemist draws
// on the canvas with the aromatic bond tool.
core::ParsedStructure drawnAsWritten(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule = test_support::unsanitisedMolecule(smiles);
    RDKit::MolOps::findSSSR(*molecule);
    RDDepict::compute2DCoords(*molecule);
    const RDKit::Conformer& conformer = molecule->getConformer();
    core::ParsedStructure drawn;
    for (const RDKit::Atom* atom : molecule->atoms()) {
        const RDGeom::Point3D& position = conformer.getAtomPos(atom->getIdx());
        core::AtomPropertyOverrides overrides;
        if (atom->getFormalCharge() != 0) {
            overrides.charge = atom->getFormalCharge();
        }
        if (atom->getNumExplicitHs() != 0) {
            overrides.implicitHCount = atom->getNumExplicitHs();
        }
        drawn.atoms.push_back({atom->getSymbol(), position.x, -position.y, overrides});
    }
    for (const RDKit::Bond* bond : molecule->bonds()) {
        drawn.bonds.push_back(
            {bond->getBeginAtomIdx(), bond->getEndAtomIdx(), core::bondTypeFromLibrary(bond->getBondType())});
    }
    return drawn;
}

// The drawing's bond orders as each format writes them: single, double, triple,
// aromatic.
struct BondOrderWords {
    const char* single;
    const char* double_;
    const char* triple;
    const char* aromatic;

    const char* of(core::BondType kind) const
    {
        switch (kind) {
        case core::BondType::Double:
            return double_;
        case core::BondType::Triple:
            return triple;
        case core::BondType::Aromatic:
            return aromatic;
        default:
            return single;
        }
    }
};

// A V2000 record of the drawing: aromatic bonds of type 4, and a hydrogen the
// drawing states as a hydrogen atom bonded to its atom.
std::string molRecord(const core::ParsedStructure& drawn)
{
    static constexpr BondOrderWords kMolOrders{"1", "2", "3", "4"};
    std::vector<std::pair<std::string, std::pair<double, double>>> atoms;
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, const char*>> bonds;
    std::string charges;
    char line[128];
    for (std::size_t i = 0; i < drawn.atoms.size(); ++i) {
        const core::ParsedAtom& atom = drawn.atoms[i];
        atoms.push_back({atom.symbol, {atom.x, -atom.y}});
        if (atom.overrides.charge) {
            std::snprintf(line, sizeof line, "M  CHG  1 %3zu %3d\n", i + 1, *atom.overrides.charge);
            charges += line;
        }
    }
    for (const core::ParsedBond& bond : drawn.bonds) {
        bonds.push_back({{bond.begin + 1, bond.end + 1}, kMolOrders.of(bond.kind)});
    }
    for (std::size_t i = 0; i < drawn.atoms.size(); ++i) {
        const core::ParsedAtom& atom = drawn.atoms[i];
        for (std::uint32_t h = 0; h < atom.overrides.implicitHCount.value_or(0); ++h) {
            atoms.push_back({"H", {atom.x + 0.5 + 0.3 * h, -atom.y + 0.5}});
            bonds.push_back({{i + 1, atoms.size()}, "1"});
        }
    }
    std::string text = "\n  drawn\n\n";
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(), bonds.size());
    text += line;
    for (const auto& [symbol, position] : atoms) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                      position.first, position.second, 0.0, symbol.c_str());
        text += line;
    }
    for (const auto& [ends, order] : bonds) {
        std::snprintf(line, sizeof line, "%3zu%3zu%3s  0\n", ends.first, ends.second, order);
        text += line;
    }
    return text + charges + "M  END\n";
}

std::string cmlFile(const core::ParsedStructure& drawn)
{
    static constexpr BondOrderWords kCmlOrders{"1", "2", "3", "A"};
    std::string atoms;
    for (std::size_t i = 0; i < drawn.atoms.size(); ++i) {
        const core::ParsedAtom& atom = drawn.atoms[i];
        std::string extra;
        if (atom.overrides.charge) {
            extra += " formalCharge=\"" + std::to_string(*atom.overrides.charge) + "\"";
        }
        if (atom.overrides.implicitHCount) {
            extra += " hydrogenCount=\"" + std::to_string(*atom.overrides.implicitHCount) + "\"";
        }
        atoms += test_support::cmlAtom("a" + std::to_string(i + 1), atom.symbol, atom.x, -atom.y, extra);
    }
    std::string bonds;
    for (const core::ParsedBond& bond : drawn.bonds) {
        bonds += test_support::cmlBond("a" + std::to_string(bond.begin + 1), "a" + std::to_string(bond.end + 1),
                                       kCmlOrders.of(bond.kind));
    }
    return test_support::cmlFile(atoms, bonds);
}

std::string cdxmlFile(const core::ParsedStructure& drawn)
{
    static constexpr BondOrderWords kCdxmlOrders{"1", "2", "3", "1.5"};
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    std::string inner;
    for (std::size_t i = 0; i < drawn.atoms.size(); ++i) {
        const core::ParsedAtom& atom = drawn.atoms[i];
        std::string attributes =
            "Element=" + cdxml_test::quoted(std::to_string(table->getAtomicNumber(atom.symbol)));
        if (atom.overrides.charge) {
            attributes += " Charge=" + cdxml_test::quoted(std::to_string(*atom.overrides.charge));
        }
        if (atom.overrides.implicitHCount) {
            attributes += " NumHydrogens=" + cdxml_test::quoted(std::to_string(*atom.overrides.implicitHCount));
        }
        inner += cdxml_test::node(static_cast<int>(i + 1), 20.0 * atom.x, 20.0 * atom.y, attributes);
    }
    for (const core::ParsedBond& bond : drawn.bonds) {
        inner += cdxml_test::bond(static_cast<int>(bond.begin + 1), static_cast<int>(bond.end + 1),
                                  "Order=" + cdxml_test::quoted(kCdxmlOrders.of(bond.kind)));
    }
    return cdxml_test::oneFragment(inner);
}

// The one structure an import gives, none when it is refused.
std::optional<core::ParsedStructure> imported(const core::IFormatPlugin& plugin, const std::string& text)
{
    core::ImportResult result = plugin.importStructure(text);
    if (!core::succeeded(result.status) || result.structures.size() != 1) {
        ADD_FAILURE() << result.message;
        return std::nullopt;
    }
    return std::move(result.structures.front());
}

std::optional<core::ParsedStructure> pasted(const std::string& text)
{
    std::vector<core::ParsedStructure> structures =
        formats_paste::layOutPastedText(formats_paste::readPastedText(text), core::makeCancellationFlag())
            .structures;
    if (structures.size() != 1 || structures.front().atoms.empty()) {
        return std::nullopt;
    }
    return std::move(structures.front());
}

// The formula of the structure placed on a canvas; "refused" when nothing came in.
std::string formulaOnCanvas(const std::optional<core::ParsedStructure>& parsed)
{
    if (!parsed) {
        return "refused";
    }
    return core::summarizeMolecule(test_support::documentFromParsed(*parsed)->structure).formula;
}

struct Road {
    const char* name;
    std::function<std::optional<core::ParsedStructure>(const std::string& smiles)> read;
};

const formats_mol::MolFormatPlugin kMol(formats_mol::MolFormatPlugin::Mol);
const formats_mol::MolFormatPlugin kSd(formats_mol::MolFormatPlugin::Sd);
const formats_smiles::SmilesFormatPlugin kSmiles;
const formats_cml::CmlFormatPlugin kCml;
const formats_cdxml::CdxmlFormatPlugin kCdxml;

const Road kRoads[] = {
    {"drawn on the canvas", [](const std::string& smiles) { return std::optional(drawnAsWritten(smiles)); }},
    {"MOL bond type 4",
     [](const std::string& smiles) { return imported(kMol, molRecord(drawnAsWritten(smiles))); }},
    {"SD file",
     [](const std::string& smiles) {
         const std::string record = molRecord(drawnAsWritten(smiles)) + "$$$$\n";
         return imported(kSd, record);
     }},
    {"SMILES file", [](const std::string& smiles) { return imported(kSmiles, smiles + "\n"); }},
    {"SMILES paste", [](const std::string& smiles) { return pasted(smiles); }},
    {"CML order A", [](const std::string& smiles) { return imported(kCml, cmlFile(drawnAsWritten(smiles))); }},
    {"CDXML Order 1.5",
     [](const std::string& smiles) { return imported(kCdxml, cdxmlFile(drawnAsWritten(smiles))); }},
};

struct Heterocycle {
    const char* name;
    const char* smiles;  // aromatic, without the hydrogens a Kekulé form needs
    const char* formula;
};

// Ring-NH heterocycles, and systems whose aromatic bonds also have an alternating
// form without those hydrogens that is no longer aromatic: the canvas keeps them
// aromatic with the hydrogens, and so must every way in.
const Heterocycle kHeterocycles[] = {
    {"pyrrole", "c1ccnc1", "C4H5N"},
    {"indole", "c1ccc2nccc2c1", "C8H7N"},
    {"imidazole", "c1cncn1", "C3H4N2"},
    {"benzimidazole", "c1ccc2ncnc2c1", "C7H6N2"},
    {"purine", "n1cnc2c1ncnc2", "C5H4N4"},
    {"pyrazole", "c1ccnn1", "C3H4N2"},
    {"1,2,3-triazole", "c1cnnn1", "C2H3N3"},
    {"1,2,4-triazole", "c1ncnn1", "C2H3N3"},
    {"tetrazole", "c1nnnn1", "CH2N4"},
    {"protoporphyrin IX", "C=CC1=C(C)c2cc3nc(cc4nc(cc5nc(cc1n2)c(C)c5CCC(=O)O)C(CCC(=O)O)=C4C)c(C)c3C=C",
     "C34H34N4O4"},
    {"thiadiazoledithione", "S=c1nnc(=S)s1", "C2H2N2S3"},
    {"chloroindazolone", "Clc1cccc2c1nnc2=O", "C7H5ClN2O"},
    {"aminotriazolediimine", "Nn1c(=N)nnc1=N", "C2H6N6"},
    {"tetrazolimine", "N=c1nnnn1", "CH3N5"},
    {"hydroxypurinone", "Oc1nc(O)c2nc(=O)nc2n1", "C5H4N4O3"},
    {"aminobenzimidazolethione", "Nc1ccc2nc(=S)nc2c1", "C7H7N3S"},
};

TEST(AromaticInput, RingNhHeterocyclesGetTheCanvasFormulaOnEveryRoad)
{
    for (const Heterocycle& heterocycle : kHeterocycles) {
        SCOPED_TRACE(heterocycle.name);
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            EXPECT_EQ(formulaOnCanvas(road.read(heterocycle.smiles)), heterocycle.formula);
        }
    }
}

// The real molecules with a ring NH, written as the library writes them back
// (aromatic, the NH bracketed) and then stripped of every NH: each road gives the
// formula the canvas gives the drawing, and that is the molecule's own.
TEST(AromaticInput, RealRingNhMoleculesWithoutTheirNhGetTheCanvasFormulaOnEveryRoad)
{
    int compared = 0;
    test_support::forEachRealSmiles([&](const std::string& written) {
        std::unique_ptr<RDKit::RWMol> molecule;
        try {
            molecule.reset(RDKit::SmilesToMol(written));
        } catch (const std::exception&) {
            return;
        }
        if (!molecule) {
            return;
        }
        std::string smiles = RDKit::MolToSmiles(*molecule);
        if (smiles.find("[nH]") == std::string::npos) {
            return;
        }
        for (std::size_t at = smiles.find("[nH]"); at != std::string::npos; at = smiles.find("[nH]", at)) {
            smiles.replace(at, 4, "n");
        }
        SCOPED_TRACE(smiles);
        const std::string formula = RDKit::Descriptors::calcMolFormula(*molecule);
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            EXPECT_EQ(formulaOnCanvas(road.read(smiles)), formula);
        }
        ++compared;
    });
    EXPECT_EQ(compared, 140);
}

// The hydrogens found arrive as the canvas's own, not as counts set by hand, so the
// next bond drawn to the atom takes its hydrogen away as on a drawn ring.
TEST(AromaticInput, FoundHydrogensArriveAutomatic)
{
    struct Case {
        const char* name;
        const char* smiles;
        std::size_t automaticHydrogens;
    };
    const Case cases[] = {{"pyrrole", "c1ccnc1", 1}, {"tetrazolimine", "N=c1nnnn1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            const std::optional<core::ParsedStructure> parsed = road.read(c.smiles);
            ASSERT_TRUE(parsed);
            for (const core::ParsedAtom& atom : parsed->atoms) {
                EXPECT_FALSE(atom.overrides.implicitHCount) << atom.symbol;
            }
            EXPECT_EQ(test_support::documentFromParsed(*parsed)->structure.automaticHydrogens.size(),
                      c.automaticHydrogens);
        }
    }
}

// The hydrogens the atom shows or is bonded to: its override, else the editor's own
// count, and its hydrogen atoms.
int hydrogensOn(const core::Structure& structure, core::AtomId atom)
{
    int hydrogens = 0;
    if (const auto count = structure.atomPropertyOverrides(atom).implicitHCount) {
        hydrogens = static_cast<int>(*count);
    } else {
        hydrogens = core::automaticHydrogenCount(structure, atom).value_or(-1);
    }
    const RDKit::Atom* libraryAtom = structure.molecule.getAtomWithIdx(structure.atomIndexById.at(atom));
    for (const RDKit::Atom* neighbour : structure.molecule.atomNeighbors(libraryAtom)) {
        hydrogens += neighbour->getAtomicNum() == 1 ? 1 : 0;
    }
    return hydrogens;
}

// Imidazole with its hydrogen on the nitrogen the canvas would not pick: input that
// states its hydrogens keeps them where it puts them.
TEST(AromaticInput, AStatedHydrogenStaysWhereTheInputPutsIt)
{
    constexpr std::size_t kStatedNitrogen = 4;
    constexpr std::size_t kOtherNitrogen = 2;
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::optional<core::ParsedStructure> parsed = road.read("c1cnc[nH]1");
        ASSERT_TRUE(parsed);
        const auto document = test_support::documentFromParsed(*parsed);
        const core::Structure& structure = document->structure;
        EXPECT_EQ(core::summarizeMolecule(structure).formula, "C3H4N2");
        EXPECT_TRUE(structure.automaticHydrogens.empty());
        const std::vector<core::AtomId> ids = structure.atomIdsByIndex();
        EXPECT_EQ(hydrogensOn(structure, ids.at(kOtherNitrogen)), 0);
        EXPECT_EQ(hydrogensOn(structure, ids.at(kStatedNitrogen)), 1);
    }
}

// Cyclopentadienyl written aromatic has no alternating form whatever hydrogens the
// canvas places: a file is refused as before, and a paste passes it over.
TEST(AromaticInput, ARingTheCanvasGivesNoFormIsStillRefused)
{
    const std::string ring = "c1cccc1";
    test_support::expectImportRefused(
        kMol.importStructure(molRecord(drawnAsWritten(ring))),
        "Record 1 of this file has an aromatic ring with no alternating single/double "
        "form, so none of it was imported.");
    test_support::expectImportRefused(
        kSmiles.importStructure(ring),
        "This SMILES string is written correctly, but it has an aromatic ring with no "
        "alternating single/double form, so nothing was imported.");
    EXPECT_FALSE(pasted(ring));
}

// The molecule as read, sanitised by the library without kekulisation where it has
// no Kekulé form, and otherwise with it.
std::unique_ptr<RDKit::RWMol> sanitisedAsRead(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule = test_support::unsanitisedMolecule(smiles);
    RDKit::RWMol kekulized(*molecule);
    try {
        RDKit::MolOps::sanitizeMol(kekulized);
        *molecule = kekulized;
    } catch (const RDKit::KekulizeException&) {
        unsigned int failed = 0;
        RDKit::MolOps::sanitizeMol(*molecule, failed,
                                   RDKit::MolOps::SANITIZE_ALL ^ RDKit::MolOps::SANITIZE_KEKULIZE);
    }
    return molecule;
}

TEST(AromaticInput, WrittenRingBondsKekulizedOutOfAromaticityComeBackAromatic)
{
    // The dithione's exocyclic double bonds 0 and 4 and the quinone's 0 and 4 stay
    // double; the biphenyl's bond 5 joins two rings and lies in none.
    struct Case {
        const char* smiles;
        std::vector<unsigned int> aromaticAfter;
    };
    const Case cases[] = {
        {"S=c1nnc(=S)s1", {1, 2, 3, 5, 6}},
        {"c1ccccc1c1ccccc1", {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
        {"O=c1ccc(=O)cc1", {1, 2, 3, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::vector<unsigned int> written =
            formats_common::aromaticBondIndexes(*test_support::unsanitisedMolecule(c.smiles));
        std::unique_ptr<RDKit::RWMol> molecule = sanitisedAsRead(c.smiles);

        formats_common::restoreWrittenAromaticRingBonds(*molecule, written);

        EXPECT_EQ(formats_common::aromaticBondIndexes(*molecule), c.aromaticAfter);
        for (const unsigned int bond : c.aromaticAfter) {
            EXPECT_TRUE(molecule->getBondWithIdx(bond)->getBeginAtom()->getIsAromatic());
            EXPECT_TRUE(molecule->getBondWithIdx(bond)->getEndAtom()->getIsAromatic());
        }
    }
}

TEST(AromaticInput, TheEditorFormsARingWhereItMayPlaceItsHydrogens)
{
    EXPECT_TRUE(formats_common::editorFormsEveryAromaticRing(*sanitisedAsRead("c1ccnc1")));
    EXPECT_TRUE(formats_common::editorFormsEveryAromaticRing(*sanitisedAsRead("c1ccccc1")));
    EXPECT_FALSE(formats_common::editorFormsEveryAromaticRing(*sanitisedAsRead("c1cccc1")));
    // A nitrogen pinned to no hydrogen takes none from the editor either.
    std::unique_ptr<RDKit::RWMol> pinned = sanitisedAsRead("c1ccnc1");
    pinned->getAtomWithIdx(3)->setNoImplicit(true);
    pinned->updatePropertyCache(false);
    EXPECT_FALSE(formats_common::editorFormsEveryAromaticRing(*pinned));
}

}  // namespace

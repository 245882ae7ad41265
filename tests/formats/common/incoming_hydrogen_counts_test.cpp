// Hydrogen counts that arrive with a structure, pasted or imported from any format.
// A count the format states only because it must (a bracket atom in SMILES, a count
// in a file) arrives automatic, so the next bond drawn to the atom takes a hydrogen
// away; a count the editor would not reach by itself stays the atom's override.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/valence.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/paste/pasted_text.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/cdxml_test_files.h"
#include "tests/test_support/document_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

core::ParsedStructure pasted(const std::string& text)
{
    std::vector<core::ParsedStructure> structures =
        formats_paste::layOutPastedText(formats_paste::readPastedText(text), core::makeCancellationFlag())
            .structures;
    const bool readOne = structures.size() == 1 && !structures.front().atoms.empty();
    EXPECT_TRUE(readOne) << text;
    return readOne ? std::move(structures.front()) : core::ParsedStructure{};
}

core::ParsedStructure imported(const core::IFormatPlugin& plugin, const std::string& text)
{
    const core::ImportResult result = plugin.importStructure(text);
    EXPECT_TRUE(core::succeeded(result.status)) << result.message;
    return result.structures.empty() ? core::ParsedStructure{} : result.structures.front();
}

std::string cmlAtom(const std::string& id, const std::string& element, double x, const std::string& hydrogens)
{
    return "<atom id=\"" + id + "\" elementType=\"" + element + "\" hydrogenCount=\"" + hydrogens + "\" x2=\"" +
           std::to_string(x) + "\" y2=\"0\"/>";
}

// Ethanol as Open Babel writes CML: a hydrogen count on every atom; the first
// carbon's count is given as the caller says.
std::string ethanolCml(const std::string& firstCarbonHydrogens)
{
    return "<molecule><atomArray>" + cmlAtom("a1", "C", 0.0, firstCarbonHydrogens) + cmlAtom("a2", "C", 1.5, "2") +
           cmlAtom("a3", "O", 3.0, "1") +
           "</atomArray><bondArray><bond atomRefs2=\"a1 a2\" order=\"1\"/><bond atomRefs2=\"a2 a3\" "
           "order=\"1\"/></bondArray></molecule>";
}

// Ethanol whose first carbon states its valence, which gives it three hydrogens.
const char* const kEthanolMolWithValence = R"(ethanol
  test

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  4  0  0  0  0  0  0
    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    3.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
M  END
)";

// The hydrogens the atom shows: its override, else the editor's own count.
int hydrogensOn(const core::Structure& structure, core::AtomId atom)
{
    if (const auto count = structure.atomPropertyOverrides(atom).implicitHCount) {
        return static_cast<int>(*count);
    }
    return core::automaticHydrogenCount(structure, atom).value_or(-1);
}

// Draws a single bond from the atom to a new carbon, as the bond tool does.
void growBond(core::Document& document, core::AtomId from)
{
    const core::AtomRecord* atom = document.structure.findAtom(from);
    auto composite = std::make_unique<core::CompositeCommand>(&document.structure);
    auto place = std::make_unique<core::PlaceAtomCommand>(&document.structure, "C", atom->x + 1.5, atom->y + 1.5);
    core::PlaceAtomCommand* placed = place.get();
    composite->add(std::move(place));
    composite->add(
        std::make_unique<core::PlaceBondCommand>(&document.structure, from, placed, core::BondType::Single));
    document.execute(std::move(composite));
}

struct Arrival {
    const char* what;
    std::function<core::ParsedStructure()> parsed;
    std::size_t atom;  // index of the atom the bond is drawn from
    int hydrogens;     // what the atom carries on arrival
};

TEST(IncomingHydrogenCounts, ACountThatRestatesTheEditorsArrivesAutomaticAndDropsWithTheNextBond)
{
    const formats_smiles::SmilesFormatPlugin smiles;
    const formats_mol::MolFormatPlugin mol(formats_mol::MolFormatPlugin::Mol);
    const formats_cml::CmlFormatPlugin cml;
    const formats_cdxml::CdxmlFormatPlugin cdxml;
    const Arrival arrivals[] = {
        {"pasted stereocentre", [] { return pasted("C[C@@H](O)CC"); }, 1, 1},
        {"pasted ammonium", [] { return pasted("[NH3+]CC(=O)[O-]"); }, 0, 3},
        {"pasted indole NH", [] { return pasted("c1ccc2[nH]ccc2c1"); }, 4, 1},
        {"pasted InChI", [] { return pasted("InChI=1S/C5H12O/c1-3-4-5(2)6/h5-6H,3-4H2,1-2H3/t5-/m1/s1"); }, 4, 1},
        {"SMILES file", [&] { return imported(smiles, "N[C@@H](C)C(=O)O"); }, 1, 1},
        {"MOL valence", [&] { return imported(mol, kEthanolMolWithValence); }, 0, 3},
        {"CML count", [&] { return imported(cml, ethanolCml("3")); }, 0, 3},
        {"CDXML count",
         [&] { return imported(cdxml, cdxml_test::oneFragment(cdxml_test::ethane("NumHydrogens=\"3\""))); }, 0, 3},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.what);
        const core::ParsedStructure parsed = arrival.parsed();
        ASSERT_LT(arrival.atom, parsed.atoms.size());
        for (const core::ParsedAtom& atom : parsed.atoms) {
            EXPECT_FALSE(atom.overrides.implicitHCount.has_value()) << atom.symbol;
        }
        const auto document = test_support::documentFromParsed(parsed);
        const core::AtomId atom = document->structure.atomIdsByIndex().at(arrival.atom);
        EXPECT_EQ(hydrogensOn(document->structure, atom), arrival.hydrogens);
        EXPECT_TRUE(core::pinnedHydrogenAtoms(document->structure).empty());
        EXPECT_TRUE(
            core::succeeded(formats_inchi::InchiFormatPlugin().exportStructure(document->structure).status));

        growBond(*document, atom);
        EXPECT_EQ(hydrogensOn(document->structure, atom), arrival.hydrogens - 1);
        EXPECT_EQ(core::checkAtomValence(document->structure, atom), std::optional<bool>(false));
    }
}

TEST(IncomingHydrogenCounts, ACountTheEditorWouldNotReachStaysAnOverride)
{
    const formats_cml::CmlFormatPlugin cml;
    const formats_cdxml::CdxmlFormatPlugin cdxml;
    const Arrival arrivals[] = {
        // The tautomer with the hydrogen on the later nitrogen: by itself the editor
        // would put it on the earlier one.
        {"pasted imidazole tautomer", [] { return pasted("c1cnc[nH]1"); }, 4, 1},
        {"CML carbon with one hydrogen", [&] { return imported(cml, ethanolCml("1")); }, 0, 1},
        {"CDXML carbon with none",
         [&] { return imported(cdxml, cdxml_test::oneFragment(cdxml_test::ethane("NumHydrogens=\"0\""))); }, 0, 0},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.what);
        const core::ParsedStructure parsed = arrival.parsed();
        ASSERT_LT(arrival.atom, parsed.atoms.size());
        EXPECT_EQ(parsed.atoms[arrival.atom].overrides.implicitHCount,
                  std::optional(static_cast<std::uint32_t>(arrival.hydrogens)));
        const auto document = test_support::documentFromParsed(parsed);
        const core::AtomId atom = document->structure.atomIdsByIndex().at(arrival.atom);
        growBond(*document, atom);
        EXPECT_EQ(hydrogensOn(document->structure, atom), arrival.hydrogens);
    }
}

}  // namespace

#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"

#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/cdxml_test_files.h"
#include "tests/test_support/cml_text.h"
#include "tests/test_support/import_expectations.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/pdb_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

// Bond graphs no molecule has are refused by every reader before a ring search
// could start on them, the same graphs written in each format; dense cages that
// molecules do have are read.
namespace {

struct Graph {
    int atoms = 0;
    std::vector<std::pair<int, int>> bonds;  // atom indexes from 0
};

// One carbon bonded to 21 others.
Graph star()
{
    Graph graph{22, {}};
    for (int i = 1; i < graph.atoms; ++i)
        graph.bonds.emplace_back(0, i);
    return graph;
}

// 67 atoms round a ring, each bonded to the next five: 202 rings beyond its atoms.
Graph denseBand()
{
    Graph graph{67, {}};
    for (int i = 0; i < graph.atoms; ++i) {
        for (int step = 1; step <= 5; ++step)
            graph.bonds.emplace_back(i, (i + step) % graph.atoms);
    }
    return graph;
}

// Every pair of 300 atoms bonded: the library's ring search took seconds on it,
// and minutes once the atoms were a few hundred more.
Graph everyPairOf300()
{
    Graph graph{300, {}};
    for (int i = 0; i < graph.atoms; ++i) {
        for (int j = i + 1; j < graph.atoms; ++j)
            graph.bonds.emplace_back(i, j);
    }
    return graph;
}

std::pair<double, double> positionOf(int atom, int atoms)
{
    const double angle = 2.0 * std::numbers::pi * atom / atoms;
    const double radius = 1.5 * atoms / (2.0 * std::numbers::pi);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

std::string cmlText(const Graph& graph)
{
    std::string atoms;
    std::string bonds;
    for (int i = 0; i < graph.atoms; ++i) {
        const auto [x, y] = positionOf(i, graph.atoms);
        atoms += test_support::cmlAtom("a" + std::to_string(i + 1), "C", x, y);
    }
    for (const auto& [a, b] : graph.bonds)
        bonds += test_support::cmlBond("a" + std::to_string(a + 1), "a" + std::to_string(b + 1));
    return test_support::cmlDocument(test_support::cmlMolecule(atoms, bonds));
}

std::string cdxmlText(const Graph& graph)
{
    std::string inner;
    for (int i = 0; i < graph.atoms; ++i) {
        const auto [x, y] = positionOf(i, graph.atoms);
        inner += cdxml_test::node(100 + i, x, y);
    }
    for (const auto& [a, b] : graph.bonds)
        inner += cdxml_test::bond(100 + a, 100 + b);
    return cdxml_test::oneFragment(inner);
}

std::string molText(const Graph& graph)
{
    std::string text = "\n  test\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS " +
                       std::to_string(graph.atoms) + " " + std::to_string(graph.bonds.size()) +
                       " 0 0 0\nM  V30 BEGIN ATOM\n";
    for (int i = 0; i < graph.atoms; ++i) {
        const auto [x, y] = positionOf(i, graph.atoms);
        text += "M  V30 " + std::to_string(i + 1) + " C " + std::to_string(x) + " " + std::to_string(y) + " 0 0\n";
    }
    text += "M  V30 END ATOM\nM  V30 BEGIN BOND\n";
    for (std::size_t k = 0; k < graph.bonds.size(); ++k) {
        text += "M  V30 " + std::to_string(k + 1) + " 1 " + std::to_string(graph.bonds[k].first + 1) + " " +
                std::to_string(graph.bonds[k].second + 1) + "\n";
    }
    return text + "M  V30 END BOND\nM  V30 END CTAB\nM  END\n$$$$\n";
}

std::string pdbText(const Graph& graph)
{
    std::vector<test_support::PdbAtom> atoms;
    for (int i = 0; i < graph.atoms; ++i) {
        const auto [x, y] = positionOf(i, graph.atoms);
        atoms.push_back({i + 1, "C", x, y, 0.0});
    }
    std::string text = test_support::pdbAtomLines("HETATM", atoms);
    for (const auto& [a, b] : graph.bonds)
        text += test_support::pdbConectLine(a + 1, {b + 1});
    return text + "END\n";
}

// The plug-ins whose readers refuse dense graphs, for their own writers' text.
std::vector<const core::IFormatPlugin*> writingPlugins()
{
    static const formats_cml::CmlFormatPlugin cml;
    static const formats_cdxml::CdxmlFormatPlugin cdxml;
    static const formats_mol::MolFormatPlugin mol(formats_mol::MolFormatPlugin::Mol);
    static const formats_pdb::PdbFormatPlugin pdb;
    return {&cml, &cdxml, &mol, &pdb};
}

struct Reader {
    const char* name;
    std::function<core::ImportResult(const Graph&)> import;
    std::string subject;
    std::string firstAtom;
};

std::vector<Reader> readers()
{
    static const formats_cml::CmlFormatPlugin cml;
    static const formats_cdxml::CdxmlFormatPlugin cdxml;
    static const formats_mol::MolFormatPlugin sd(formats_mol::MolFormatPlugin::Sd);
    static const formats_pdb::PdbFormatPlugin pdb;
    return {
        {"CML", [](const Graph& g) { return cml.importStructure(cmlText(g)); }, "This file", "atom \"a1\""},
        {"CDXML", [](const Graph& g) { return cdxml.importStructure(cdxmlText(g)); }, "This file",
         "the atom with id 100"},
        {"SD", [](const Graph& g) { return sd.importStructure(molText(g)); }, "Record 1 of this file", "atom 1"},
        {"PDB", [](const Graph& g) { return pdb.importStructure(pdbText(g)); }, "Record 1 of this file",
         "the atom with serial number 1"},
    };
}

TEST(DenseBondGraphRefusal, EveryReaderRefusesAnAtomWithMoreThanTwentyNeighbours)
{
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        test_support::expectImportRefused(reader.import(star()),
                                          reader.subject + " bonds " + reader.firstAtom +
                                              " to more than 20 other atoms, which no molecule does, so none of "
                                              "it was imported.");
    }
}

TEST(DenseBondGraphRefusal, EveryReaderRefusesAPartFarDenserInRingsThanAnyCage)
{
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        test_support::expectImportRefused(reader.import(denseBand()),
                                          reader.subject + " holds a part around " + reader.firstAtom +
                                              " with more rings than any molecule of its size has, so none of it "
                                              "was imported.");
    }
}

// Cages with more rings than atoms, as the editor draws them, are written by each
// plug-in and read back whole: five carbons each bonded to the other four.
TEST(DenseBondGraphRefusal, EveryReaderReadsTheCageTheEditorWrites)
{
    const core::ParsedStructure cage = test_support::completeGraphOfFiveCarbons();
    const auto drawn = test_support::documentFromParsed({cage}, test_support::kAtCanvasScale);
    for (const core::IFormatPlugin* plugin : writingPlugins()) {
        SCOPED_TRACE(plugin->formatId());
        const core::ExportResult written = plugin->exportStructure(drawn->structure);
        ASSERT_LT(written.status, core::ResultStatus::Refused) << written.message;
        const core::ImportResult read = plugin->importStructure(written.text);
        ASSERT_LT(read.status, core::ResultStatus::Refused) << read.message;
        ASSERT_EQ(read.structures.size(), 1u);
        EXPECT_EQ(read.structures[0].atoms.size(), cage.atoms.size());
        EXPECT_EQ(read.structures[0].bonds.size(), cage.bonds.size());
    }
}

// The B12 icosahedron drawn without hydrogens is no longer refused for its rings;
// its borons, five bonds each, meet the readers' valence check, which allows boron
// three.
TEST(DenseBondGraphRefusal, TheBoronIcosahedronIsRefusedOnlyForItsValence)
{
    const auto drawn =
        test_support::documentFromParsed({test_support::boronIcosahedron()}, test_support::kAtCanvasScale);
    for (const core::IFormatPlugin* plugin : writingPlugins()) {
        SCOPED_TRACE(plugin->formatId());
        // The readers take the cage's rings but not boron's five bonds, so each
        // writer refuses it first, in the readers' words.
        const core::ExportResult written = plugin->exportStructure(drawn->structure);
        EXPECT_EQ(written.status, core::ResultStatus::Refused);
        EXPECT_NE(written.message.find("more bonds than an uncharged boron can form"), std::string::npos)
            << written.message;
    }
}

TEST(DenseBondGraphRefusal, EveryPairOfAtomsBondedIsRefused)
{
    const Graph graph = everyPairOf300();
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        const core::ImportResult result = reader.import(graph);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_TRUE(result.message.starts_with(reader.subject + " ")) << result.message;
    }
}

}  // namespace

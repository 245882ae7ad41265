/*
 * Checks the app's format registry against literal expectations. It covers the ordered table of
 * plug-in rows with their names and extensions, how an extension is taken from a path and matched
 * to a plug-in, and recognition of a twelve-byte binary header. It also covers the refusal
 * messages for formats that are neither read nor written, and the file-dialog filter strings. The
 * row table, the generic refusal texts and the filter strings all list formats in the same order,
 * so reordering the registry or changing a name or extension fails several of these tests at once.
 */
#include "app/format_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(FormatRegistry, RowsInOrderWithTheirExtensions)
{
    // One expected registry row; extensions are compared as a whole vector, so their order within
    // a row is checked too.
    struct Row {
        std::string id;
        std::string shortName;
        std::string longName;
        std::vector<std::string> extensions;
    };
    const Row expected[] = {
        {"smiles", "SMILES", "SMILES", {"smi", "smiles"}},
        {"mol", "MOL", "MDL Molfile", {"mol"}},
        {"sdf", "SD", "SD File", {"sdf"}},
        {"pdb", "PDB", "Protein Data Bank", {"pdb", "ent"}},
        {"inchi", "InChI", "InChI", {"inchi"}},
        {"cml", "CML", "Chemical Markup Language", {"cml"}},
        {"cdxml", "CDXML", "ChemDraw XML", {"cdxml"}},
    };
    // Rows are compared by index, so the registry's order is itself part of what is tested.
    const auto rows = app::formatRegistry();
    // ASSERT rather than EXPECT stops the test on a size mismatch, so the loop below never reads
    // past the end of expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(rows[i].plugin->formatId(), expected[i].id);
        EXPECT_EQ(rows[i].shortName, expected[i].shortName);
        EXPECT_EQ(rows[i].longName, expected[i].longName);
        EXPECT_EQ(rows[i].plugin->fileExtensions(), expected[i].extensions);
    }
}

TEST(FormatRegistry, ExtensionRule)
{
    // One path with the extension it should yield and the format id of the plug-in that should
    // serve it.
    struct Case {
        std::string path;
        std::string extension;
        std::string servedBy;  // empty: no plug-in
    };
    // Worked rules: "X.SDF" gives lower-case "sdf"; a name that is only a dot plus letters
    // (".smi"), a trailing dot or ".." gives no extension; only the last dot counts
    // ("archive.tar.CDXML" gives "cdxml"); a dot in a folder name is ignored; "ent" is served by
    // the pdb plug-in through its extension list; "tsfm" is a real extension that no plug-in
    // serves.
    const Case cases[] = {
        {"/data/X.SDF", "sdf", "sdf"},
        {"/data/.smi", "", ""},
        {"/data/a.", "", ""},
        {"/data/..", "", ""},
        {"a", "", ""},
        {"/data/archive.tar.CDXML", "cdxml", "cdxml"},
        {"/dotted.dir/noext", "", ""},
        {"/data/protein.ent", "ent", "pdb"},
        {"/data/Ärger.Smiles", "smiles", "smiles"},
        {"/data/structure.tsfm", "tsfm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Built from a u8string so the non-ASCII case is read as UTF-8, whatever the narrow
        // encoding of the locale.
        const std::filesystem::path path = std::filesystem::path(std::u8string(c.path.begin(), c.path.end()));
        EXPECT_EQ(app::fileExtensionOf(path), c.extension);
        const core::IFormatPlugin* plugin = app::pluginForPath(path);
        // A null plug-in is turned into an empty id so that it can be compared with servedBy.
        EXPECT_EQ(plugin == nullptr ? ""s : std::string(plugin->formatId()), c.servedBy);
    }
}

TEST(FormatRegistry, BinaryChemDrawHeaderNeedsAllTwelveBytes)
{
    // The length is passed explicitly, so all twelve bytes, including the non-printing ones at the
    // end, are kept in the string.
    const std::string header("VjCD0100\x04\x03\x02\x01", 12);
    EXPECT_TRUE(app::hasBinaryChemDrawHeader(header));
    // Bytes after the header still match, so only a prefix of the content is checked.
    EXPECT_TRUE(app::hasBinaryChemDrawHeader(header + "more"));
    // Eleven bytes are not enough, and a difference in the last byte also fails: every one of the
    // twelve bytes counts.
    EXPECT_FALSE(app::hasBinaryChemDrawHeader(header.substr(0, 11)));
    EXPECT_FALSE(app::hasBinaryChemDrawHeader("VjCD0100\x04\x03\x02\x02"s));
}

TEST(FormatRegistry, RefusalsByNameAndGenericOnes)
{
    const std::string header("VjCD0100\x04\x03\x02\x01", 12);
    // The header in the content wins over a name that would otherwise be read: a ".cdxml" path
    // with the binary header is refused.
    const core::ImportResult binary = app::refuseUnsupportedImport("/data/drawing.cdxml", header);
    EXPECT_EQ(binary.status, core::ResultStatus::Refused);
    EXPECT_EQ(binary.refusalKind, core::RefusalKind::UnsupportedFormat);
    EXPECT_EQ(binary.message.rfind("This is a binary ChemDraw file (.cdx)", 0), 0u);

    // The ".cdx" name alone, with ordinary text as content, gives the same refusal text, so either
    // the name or the header triggers it.
    EXPECT_EQ(app::refuseUnsupportedImport("/data/text.cdx", "plain text").message, binary.message);
    // The upper-case "MOL2" still reaches the named refusal, so the extension is lower-cased
    // before the lookup.
    EXPECT_EQ(
        app::refuseUnsupportedImport("/data/m.MOL2", "").message.rfind("Tessaform cannot read Tripos Mol2", 0),
        0u);
    // A dot-file name has no extension, so the generic text applies; it lists every readable
    // format with all of its extensions, in registry order.
    EXPECT_EQ(app::refuseUnsupportedImport("/data/.smi", "").message,
              "Tessaform cannot read this kind of file, so nothing was imported. It reads SMILES (.smi, .smiles), "
              "MOL (.mol), SD (.sdf), PDB (.pdb, .ent), InChI (.inchi), CML (.cml) and CDXML (.cdxml) files.");

    // An export to a known but unwritable format gets a named refusal that points to formats that
    // can be written.
    const core::ExportResult mol2 = app::refuseUnsupportedExport("/data/out.mol2");
    EXPECT_EQ(mol2.refusalKind, core::RefusalKind::UnsupportedFormat);
    EXPECT_EQ(mol2.message,
              "Tessaform cannot write Tripos Mol2 files (.mol2), so nothing was saved. Save as MOL or "
              "SDF instead.");
    // The generic export text lists only the first extension of each format (.smi, not .smiles;
    // .pdb, not .ent).
    EXPECT_EQ(
        app::refuseUnsupportedExport("/data/out.tsfm").message,
        "Tessaform cannot write this kind of file, so nothing was saved. It writes SMILES (.smi), MOL (.mol), "
        "SD (.sdf), PDB (.pdb), InChI (.inchi), CML (.cml) and CDXML (.cdxml) files.");
    // findUnsupportedFormat knows "rxn" but not "XYZ"; a null result sends callers to the generic
    // refusal.
    EXPECT_EQ(app::findUnsupportedFormat("XYZ"), nullptr);
    ASSERT_NE(app::findUnsupportedFormat("rxn"), nullptr);
}

TEST(FormatRegistry, DialogFilters)
{
    // Qt's ";;" separates filters. The first entry joins every extension, then there is one entry
    // per format under its long name, and "All files (*)" comes last.
    EXPECT_EQ(app::importFileFilter(),
              "Structure files (*.smi *.smiles *.mol *.sdf *.pdb *.ent *.inchi *.cml *.cdxml);;"
              "SMILES (*.smi *.smiles);;MDL Molfile (*.mol);;SD File (*.sdf);;Protein Data Bank (*.pdb *.ent);;"
              "InChI (*.inchi);;Chemical Markup Language (*.cml);;ChemDraw XML (*.cdxml);;All files (*)");
    const QList<app::ExportFilter> filters = app::exportFileFilters();
    // One export filter per registry row; each offers only the format's first extension, as the
    // pdb entry at index 3 shows.
    ASSERT_EQ(filters.size(), 7);
    EXPECT_EQ(filters[3].filterText, "Protein Data Bank (*.pdb)");
    EXPECT_EQ(filters[3].suffix, "pdb");
    EXPECT_EQ(app::suffixForExportFilter("MDL Molfile (*.mol)"), "mol");
    // Filter text that matches no entry falls back to the "smi" suffix.
    EXPECT_EQ(app::suffixForExportFilter("nothing like it"), "smi");
}

}  // namespace

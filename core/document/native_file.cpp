/*
 * Reads and writes the native text format: a magic line with a version, then counted sections of
 * atom lines, bond lines and metadata lines. readNativeStream checks the magic and version,
 * readContent parses each counted section with the line readers, and validateNativeContent then
 * checks the parsed content as a whole before anything is returned. formatNativeFile always writes
 * the current version, and writeNativeFile refuses content whose coordinates the reader would
 * reject. Structure::loadContent moves validated content into an empty structure, sets the id
 * counters past the loaded ids and runs aromaticity perception once.
 */
#include "core/document/native_file.h"

#include "core/model/bond_graph_limits.h"
#include "core/model/element_table.h"
#include "core/model/structure.h"
#include "core/document/document_limits.h"
#include "core/document/file_replacement.h"
#include "core/model/text_fields.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <istream>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace core {

namespace {

constexpr std::string_view kMagic = "KESTRAVIN_NATIVE";
// Files are written at version 2 only, while versions 1 and 2 are both read.
constexpr std::int32_t kWrittenVersion = 2;

// Version 1 atom lines lack the trailing isotope token, so they have 8 tokens against 9.
std::size_t atomTokenCount(std::int32_t version)
{
    return version == 1 ? 8 : 9;
}

// Reads a count line such as "ATOM_COUNT 3" from the stream. A count above the
// most the editor builds is refused before a single item is read for it.
NativeReadStatus readCount(std::istream& in, std::string_view keyword, std::uint64_t most, std::uint64_t& count)
{
    std::string line;
    if (!readTextLine(in, line) || !readCountLine(line, keyword, count))
        return NativeReadStatus::Malformed;
    // A line that does not parse is Malformed, but a count that parses and is too large is
    // ValidationFailed, so no memory is reserved for an oversized count.
    return count > most ? NativeReadStatus::ValidationFailed : NativeReadStatus::Ok;
}

NativeReadStatus readContent(std::istream& in, std::int32_t version, NativeFileContent& content)
{
    // One count variable serves all three sections, and each readCount overwrites it before its
    // loop.
    std::uint64_t count = 0;
    if (const auto status = readCount(in, "ATOM_COUNT", kMostDocumentAtoms, count); status != NativeReadStatus::Ok)
        return status;
    for (std::uint64_t i = 0; i < count; ++i) {
        AtomRecord atom;
        if (!readAtomLine(in, version, atom))
            return NativeReadStatus::Malformed;
        content.atoms.push_back(std::move(atom));
    }
    if (const auto status = readCount(in, "BOND_COUNT", kMostDocumentBonds, count); status != NativeReadStatus::Ok)
        return status;
    for (std::uint64_t i = 0; i < count; ++i) {
        BondRecord bond;
        if (!readBondLine(in, bond))
            return NativeReadStatus::Malformed;
        content.bonds.push_back(bond);
    }
    if (const auto status = readCount(in, "METADATA_COUNT", kMostNativeMetadataLines, count);
        status != NativeReadStatus::Ok)
        return status;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string line;
        if (!readTextLine(in, line))
            return NativeReadStatus::Malformed;
        // Metadata lines are kept as whole lines and their contents are not checked.
        content.metadata.push_back(std::move(line));
    }
    // Every line of the format ends with a line end, the last one too. When the
    // last line the counts call for runs into the end of the file instead, the
    // file was cut short inside it, and what was read of it is only a part.
    return in.eof() ? NativeReadStatus::Malformed : NativeReadStatus::Ok;
}

bool isValidId(std::uint64_t id)
{
    // Zero and kExhaustedId are rejected as ids for both atoms and bonds.
    return id != 0 && id != kExhaustedId;
}

bool validOverrides(const AtomPropertyOverrides& overrides)
{
    const auto& o = overrides;
    // An absent override always passes. A present one must lie within its range: charge -128..127,
    // radical electrons 0..255, implicit H up to 255, isotope 1..65535.
    return (!o.charge || (*o.charge >= -128 && *o.charge <= 127)) &&
           (!o.implicitHCount || *o.implicitHCount <= 255) &&
           (!o.radicalElectrons || (*o.radicalElectrons >= 0 && *o.radicalElectrons <= 255)) &&
           (!o.isotope || (*o.isotope >= 1 && *o.isotope <= 65535));
}

// An unordered pair of atoms, smaller id first.
struct AtomPairHash {
    std::size_t operator()(const std::pair<AtomId, AtomId>& pair) const
    {
        const std::size_t first = std::hash<AtomId>{}(pair.first);
        // Mixes the second hash into the first with the golden-ratio constant and shifts, so (1,2)
        // and (2,1) hash differently. The callers make this work by ordering each pair with
        // std::minmax.
        return first ^ (std::hash<AtomId>{}(pair.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
    }
};

}  // namespace

bool readCountLine(std::string_view line, std::string_view keyword, std::uint64_t& count)
{
    const auto tokens = splitTokens(line);
    if (tokens.size() != 2 || tokens[0] != keyword)
        return false;
    const auto value = parseId(tokens[1]);
    if (!value)
        return false;
    count = *value;
    return true;
}

bool readAtomLine(std::istream& in, std::int32_t version, AtomRecord& record)
{
    std::string line;
    if (!readTextLine(in, line))
        return false;
    const auto tokens = splitTokens(line);
    // The token layout is ATOM, id, symbol, x, y, charge, radical electrons, implicit H and then,
    // from version 2, isotope. The symbol is not checked here; validateNativeContent checks it.
    if (tokens.size() != atomTokenCount(version) || tokens[0] != "ATOM")
        return false;
    const auto id = parseId(tokens[1]);
    const auto x = parseFiniteReal(tokens[3]);
    const auto y = parseFiniteReal(tokens[4]);
    if (!id || !x || !y)
        return false;
    AtomPropertyOverrides overrides;
    if (!parseOptionalInt(tokens[5], overrides.charge) ||
        !parseOptionalInt(tokens[6], overrides.radicalElectrons) ||
        !parseOptionalUnsigned(tokens[7], overrides.implicitHCount))
        return false;
    // For version 1 the isotope override stays unset.
    if (version != 1 && !parseOptionalUnsigned(tokens[8], overrides.isotope))
        return false;
    record = AtomRecord{*id, std::string(tokens[2]), *x, *y, overrides};
    return true;
}

bool readBondLine(std::istream& in, BondRecord& record)
{
    std::string line;
    if (!readTextLine(in, line))
        return false;
    const auto tokens = splitTokens(line);
    if (tokens.size() != 5 || tokens[0] != "BOND")
        return false;
    const auto id = parseId(tokens[1]);
    const auto begin = parseId(tokens[2]);
    const auto end = parseId(tokens[3]);
    const auto type = parseBondTypeName(tokens[4]);
    if (!id || !begin || !end || !type)
        return false;
    record = BondRecord{*id, *begin, *end, *type};
    return true;
}

bool validateNativeContent(const NativeFileContent& content)
{
    std::unordered_map<AtomId, std::size_t> atomIndexes;
    for (const auto& atom : content.atoms) {
        // Maps each atom id to its position in file order, which serves as the vertex index for
        // the bond tally. A repeated id fails the emplace and the file is rejected.
        if (!isValidId(atom.id) || !atomIndexes.emplace(atom.id, atomIndexes.size()).second)
            return false;
        if (!isKnownElementSymbol(atom.symbol) || !validOverrides(atom.overrides))
            return false;
        if (!std::isfinite(atom.x) || !std::isfinite(atom.y))
            return false;
    }
    std::unordered_set<BondId> bondIds;
    std::unordered_set<std::pair<AtomId, AtomId>, AtomPairHash> bondedPairs;
    BondGraphTally graph(atomIndexes.size());
    for (const auto& bond : content.bonds) {
        if (!isValidId(bond.id) || !bondIds.insert(bond.id).second)
            return false;
        const auto begin = atomIndexes.find(bond.begin);
        const auto end = atomIndexes.find(bond.end);
        // A bond from an atom to itself, or to an id no atom has, is rejected.
        if (bond.begin == bond.end || begin == atomIndexes.end() || end == atomIndexes.end())
            return false;
        // Normalizing with minmax makes bonds 2-5 and 5-2 the same pair, so a second bond between
        // one pair of atoms is rejected whatever its order.
        if (!bondedPairs.insert(std::minmax(bond.begin, bond.end)).second)
            return false;
        if (!graph.addBond(begin->second, end->second))
            return false;
    }
    // All earlier checks having passed, the result rests on the tally reporting no finding.
    return !graph.finding();
}

NativeReadResult readNativeStream(std::istream& in)
{
    std::string line;
    // Empty input is treated as a bad magic line.
    if (!readTextLine(in, line))
        return {NativeReadStatus::BadMagic, {}};
    const auto magic = splitTokens(line);
    // The magic line must be exactly two tokens, the magic word and an integer version.
    const auto version = magic.size() == 2 && magic[0] == kMagic ? parseInt(magic[1]) : std::nullopt;
    if (!version)
        return {NativeReadStatus::BadMagic, {}};
    if (*version != 1 && *version != 2)
        return {NativeReadStatus::UnsupportedVersion, {}};

    NativeReadResult result;
    // On any failure the partly read content is discarded and an empty result carries the status.
    if (const auto status = readContent(in, *version, result.content); status != NativeReadStatus::Ok)
        return {status, {}};
    if (!validateNativeContent(result.content))
        return {NativeReadStatus::ValidationFailed, {}};
    return result;
}

std::string formatNativeFile(const NativeFileContent& content)
{
    std::string text;
    // Joins the tokens with single spaces and ends each line with a line end, which readContent's
    // end-of-file check relies on.
    const auto appendLine = [&text](std::initializer_list<std::string_view> tokens) {
        bool first = true;
        for (const auto token : tokens) {
            if (!first)
                text += ' ';
            text += token;
            first = false;
        }
        text += '\n';
    };
    // Saving content read from a version 1 file therefore produces a version 2 file with an
    // isotope field on each atom line.
    appendLine({kMagic, std::to_string(kWrittenVersion)});
    appendLine({"ATOM_COUNT", std::to_string(content.atoms.size())});
    for (const auto& atom : content.atoms) {
        const auto& o = atom.overrides;
        appendLine({"ATOM", std::to_string(atom.id), atom.symbol, formatNativeReal(atom.x),
                    formatNativeReal(atom.y), formatOptionalInt(o.charge), formatOptionalInt(o.radicalElectrons),
                    formatOptionalUnsigned(o.implicitHCount), formatOptionalUnsigned(o.isotope)});
    }
    appendLine({"BOND_COUNT", std::to_string(content.bonds.size())});
    for (const auto& bond : content.bonds) {
        appendLine({"BOND", std::to_string(bond.id), std::to_string(bond.begin), std::to_string(bond.end),
                    bondTypeName(bond.type)});
    }
    appendLine({"METADATA_COUNT", std::to_string(content.metadata.size())});
    // Each metadata line is written back as a single token, so its inner spaces pass through
    // unchanged.
    for (const auto& line : content.metadata)
        appendLine({line});
    return text;
}

FileReplaceResult writeNativeFile(const std::filesystem::path& path, const NativeFileContent& content)
{
    // The reader's parseFiniteReal would reject a non-finite coordinate, so nothing is written
    // rather than leaving a file that cannot be loaded.
    for (const auto& atom : content.atoms) {
        if (!std::isfinite(atom.x) || !std::isfinite(atom.y))
            return {FileReplaceOutcome::NotWritten};
    }
    return replaceFile(path, formatNativeFile(content));
}

bool Structure::loadContent(const NativeFileContent& content, bool* perceptionChangedBondTypes)
{
    // Content is loaded only into an empty structure; otherwise false is returned and nothing is
    // changed.
    if (!atoms.empty() || !bonds.empty())
        return false;
    waitingPerception.markWholeStructure();
    AtomId largestAtomId = 0;
    for (const auto& atom : content.atoms) {
        insertAtomWithId(atom.id, atom.symbol, atom.x, atom.y);
        applyAtomPropertyOverrides(atom.id, atom.overrides);
        largestAtomId = std::max(largestAtomId, atom.id);
    }
    BondId largestBondId = 0;
    for (const auto& bond : content.bonds) {
        insertBondWithId(bond.id, bond.begin, bond.end, bond.type);
        largestBondId = std::max(largestBondId, bond.id);
    }
    // The counters go to one past the largest ids. For example, atoms 3 and 7 with bond 4 give a
    // next atom id of 8 and a next bond id of 5.
    raiseIdCounters(largestAtomId + 1, largestBondId + 1);
    // Loading is not an undoable step, so the delta is only read, not kept.
    const PerceptionDelta delta = core::perceiveAromaticity(*this);
    // Reports whether perception changed any bond type, taken from whether the delta recorded any
    // previous bond types.
    if (perceptionChangedBondTypes != nullptr)
        *perceptionChangedBondTypes = !delta.previousBondTypes.empty();
    return true;
}

}  // namespace core

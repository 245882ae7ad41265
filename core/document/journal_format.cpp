/*
 * Writes journal records as lines of space-separated tokens and reads them back one record at a
 * time. A line starts with a keyword from kKeywords, whose token counts bound the line's shape; a
 * composite line carries its child count, and its children follow as their own lines, depth first.
 * Reals go through formatJournalReal and parseJournalReal, which also carry infinities and NaNs.
 * Reading stops at a line length limit, a depth limit and a budget of lines, so a damaged or huge
 * journal fails instead of taking memory without bound.
 */
#include "core/document/journal_format.h"

#include "core/model/text_fields.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

namespace core {

namespace {

// Bits of an IEEE 754 double: the sign, the top mantissa bit that marks a quiet NaN, the whole
// 52-bit mantissa, and the all-ones exponent that every NaN has.
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kMantissaMask = kQuietBit | (kQuietBit - 1);
constexpr std::uint64_t kNanExponent = std::uint64_t{0x7ff} << 52;

double nanWithBits(bool negative, std::uint64_t mantissa)
{
    return std::bit_cast<double>((negative ? kSignBit : 0) | kNanExponent | mantissa);
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    // Only the text is lowered, so the second argument must already be lower case; the
    // four-iterator equal also fails when the lengths differ.
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// "inf", "infinity", "nan" or "nan(" word characters ")", any letter case, unsigned.
std::optional<double> parseSpecialReal(std::string_view word, bool negative)
{
    if (equalsIgnoringCase(word, "inf") || equalsIgnoringCase(word, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (equalsIgnoringCase(word, "nan"))
        return nanWithBits(negative, kQuietBit);
    // A payload form needs at least five characters; "nan()" passes, and its empty payload gives
    // the plain quiet NaN.
    if (word.size() < 5 || !equalsIgnoringCase(word.substr(0, 4), "nan(") || word.back() != ')')
        return std::nullopt;
    const std::string_view payload = word.substr(4, word.size() - 5);
    const bool wordCharacters = std::all_of(payload.begin(), payload.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!wordCharacters)
        return std::nullopt;
    // The one payload the writer gives a meaning is "snan"; "nan(ind)" is the
    // plain quiet pattern, which the writer shows as "-nan(ind)" when negative.
    const std::uint64_t mantissa = equalsIgnoringCase(payload, "snan") ? (kQuietBit >> 1) : kQuietBit;
    return nanWithBits(negative, mantissa);
}

void writeOverrides(std::ostream& out, const AtomPropertyOverrides& overrides)
{
    // Written in the order parseFields reads them back: charge, radical electrons, implicit
    // hydrogen count, isotope.
    out << ' ' << formatOptionalInt(overrides.charge) << ' ' << formatOptionalInt(overrides.radicalElectrons)
        << ' ' << formatOptionalUnsigned(overrides.implicitHCount) << ' '
        << formatOptionalUnsigned(overrides.isotope);
}

struct KeywordShape {
    std::string_view keyword;
    JournalRecordKind kind;
    // Token counts include the keyword. The writer always emits the upper count; the lower one
    // lets PLACE_ATOM leave out its placed id and SET_ATOM_PROPERTIES its isotope.
    std::size_t minTokens;
    std::size_t maxTokens;
};

constexpr KeywordShape kKeywords[] = {
    {"PLACE_ATOM", JournalRecordKind::PlaceAtom, 4, 5},
    {"PLACE_BOND", JournalRecordKind::PlaceBond, 4, 4},
    {"REMOVE_ATOM", JournalRecordKind::RemoveAtom, 2, 2},
    {"MOVE_ATOM", JournalRecordKind::MoveAtom, 4, 4},
    {"RELABEL_ATOM", JournalRecordKind::RelabelAtom, 3, 3},
    {"CHANGE_BOND_TYPE", JournalRecordKind::ChangeBondType, 3, 3},
    {"SET_ATOM_PROPERTIES", JournalRecordKind::SetAtomProperties, 5, 6},
    {"COMPOSITE", JournalRecordKind::Composite, 2, 2},
    {"UNDO", JournalRecordKind::Undo, 1, 1},
    {"REDO", JournalRecordKind::Redo, 1, 1},
};

std::string_view keywordOf(JournalRecordKind kind)
{
    for (const auto& shape : kKeywords) {
        if (shape.kind == kind)
            return shape.keyword;
    }
    // None has no keyword, and writeJournalRecord then writes nothing at all.
    return {};
}

// Fills the record's fields from the tokens after the keyword; false when one
// does not parse.
bool parseFields(JournalRecordKind kind, const std::vector<std::string_view>& tokens, JournalRecord& record)
{
    const auto assignId = [](std::string_view token, std::uint64_t& field) {
        const auto value = parseId(token);
        if (value)
            field = *value;
        return value.has_value();
    };
    const auto assignReal = [](std::string_view token, double& field) {
        const auto value = parseJournalReal(token);
        if (value)
            field = *value;
        return value.has_value();
    };
    const auto assignBondType = [](std::string_view token, BondType& field) {
        const auto value = parseBondTypeName(token);
        if (value)
            field = *value;
        return value.has_value();
    };

    switch (kind) {
    case JournalRecordKind::PlaceAtom:
        // tokens[0] is the keyword; the symbol is kept as written, unchecked.
        record.symbol = tokens[1];
        return assignReal(tokens[2], record.x) && assignReal(tokens[3], record.y) &&
               (tokens.size() < 5 || assignId(tokens[4], record.placedAtomId));
    case JournalRecordKind::PlaceBond:
        return assignId(tokens[1], record.bondBegin) && assignId(tokens[2], record.bondEnd) &&
               assignBondType(tokens[3], record.bondType);
    case JournalRecordKind::RemoveAtom:
        return assignId(tokens[1], record.atomId);
    case JournalRecordKind::MoveAtom:
        return assignId(tokens[1], record.atomId) && assignReal(tokens[2], record.dx) &&
               assignReal(tokens[3], record.dy);
    case JournalRecordKind::RelabelAtom:
        record.newSymbol = tokens[2];
        return assignId(tokens[1], record.atomId);
    case JournalRecordKind::ChangeBondType:
        return assignId(tokens[1], record.bondId) && assignBondType(tokens[2], record.bondType);
    case JournalRecordKind::SetAtomProperties: {
        auto& o = record.overrides;
        return assignId(tokens[1], record.atomId) && parseOptionalInt(tokens[2], o.charge) &&
               parseOptionalInt(tokens[3], o.radicalElectrons) &&
               parseOptionalUnsigned(tokens[4], o.implicitHCount) &&
               (tokens.size() < 6 || parseOptionalUnsigned(tokens[5], o.isotope));
    }
    case JournalRecordKind::Composite:
    case JournalRecordKind::Undo:
    case JournalRecordKind::Redo:
    case JournalRecordKind::None:
        return true;
    }
    return false;
}

// Reads a record at the given composite depth; each line it reads is taken from
// linesLeft, and a record that needs more than are left fails before reading it.
bool readRecord(std::istream& in, int depth, JournalRecord& record, std::uint64_t& linesLeft)
{
    // The line is counted before it is read, and children draw on the same counter, so the budget
    // bounds a whole composite tree: with two lines left, a COMPOSITE 3 fails on its second child.
    if (linesLeft == 0)
        return false;
    --linesLeft;
    std::string line;
    if (!readJournalLine(in, line))
        return false;
    const auto tokens = splitTokens(line);
    if (tokens.empty())
        return false;
    const auto shape = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                    [&](const KeywordShape& s) { return s.keyword == tokens[0]; });
    if (shape == std::end(kKeywords) || tokens.size() < shape->minTokens || tokens.size() > shape->maxTokens)
        return false;

    // Reset so that no field of the caller's earlier record carries over into this one.
    record = JournalRecord{};
    record.kind = shape->kind;
    if (!parseFields(shape->kind, tokens, record))
        return false;
    if (shape->kind != JournalRecordKind::Composite)
        return true;

    // Depth starts at zero, so composites nest at most kMaxCompositeDepth deep, and a deeper one
    // fails before any child is read.
    if (depth >= kMaxCompositeDepth)
        return false;
    const auto childCount = parseId(tokens[1]);
    if (!childCount)
        return false;
    // No reserve from the count: a huge count fails at the end of the file.
    for (std::uint64_t i = 0; i < *childCount; ++i) {
        JournalRecord child;
        if (!readRecord(in, depth + 1, child, linesLeft))
            return false;
        // Undo and redo are accepted only at the top level.
        if (child.kind == JournalRecordKind::Undo || child.kind == JournalRecordKind::Redo)
            return false;
        record.children.push_back(std::move(child));
    }
    return true;
}

}  // namespace

std::string formatJournalReal(double value)
{
    // Infinities and NaNs have no decimal form, so they are spelled as words that parseSpecialReal
    // reads back.
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (!std::isnan(value))
        return formatShortestReal(value);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kSignBit) != 0;
    const std::uint64_t mantissa = bits & kMantissaMask;
    // The text keeps only the sign and the quiet bit: a negative NaN whose mantissa is just the
    // quiet bit becomes -nan(ind), other quiet ones nan or -nan, and those without the quiet bit
    // nan(snan), which reads back with only the bit below it set.
    if (negative && mantissa == kQuietBit)
        return "-nan(ind)";
    const std::string sign = negative ? "-" : "";
    return sign + ((mantissa & kQuietBit) != 0 ? "nan" : "nan(snan)");
}

std::optional<double> parseJournalReal(std::string_view token)
{
    // Decimal first; only a token it refuses is tried as a word.
    if (const auto value = parseDecimalReal(token))
        return value;
    // Only a leading minus is taken off, so "-NaN(ind)" reads as the quiet pattern with the sign
    // bit set; a leading plus is not stripped here.
    const bool negative = !token.empty() && token.front() == '-';
    return parseSpecialReal(negative ? token.substr(1) : token, negative);
}

void writeJournalRecord(std::ostream& out, const JournalRecord& record)
{
    const std::string_view keyword = keywordOf(record.kind);
    if (keyword.empty())
        return;
    out << keyword;
    switch (record.kind) {
    case JournalRecordKind::PlaceAtom:
        out << ' ' << record.symbol << ' ' << formatJournalReal(record.x) << ' ' << formatJournalReal(record.y)
            << ' ' << record.placedAtomId;
        break;
    case JournalRecordKind::PlaceBond:
        out << ' ' << record.bondBegin << ' ' << record.bondEnd << ' ' << bondTypeName(record.bondType);
        break;
    case JournalRecordKind::RemoveAtom:
        out << ' ' << record.atomId;
        break;
    case JournalRecordKind::MoveAtom:
        out << ' ' << record.atomId << ' ' << formatJournalReal(record.dx) << ' ' << formatJournalReal(record.dy);
        break;
    case JournalRecordKind::RelabelAtom:
        out << ' ' << record.atomId << ' ' << record.newSymbol;
        break;
    case JournalRecordKind::ChangeBondType:
        out << ' ' << record.bondId << ' ' << bondTypeName(record.bondType);
        break;
    case JournalRecordKind::SetAtomProperties:
        out << ' ' << record.atomId;
        writeOverrides(out, record.overrides);
        break;
    case JournalRecordKind::Composite:
        // Only the count goes on this line; each child follows on its own line, depth first, as
        // readRecord expects.
        out << ' ' << record.children.size();
        break;
    case JournalRecordKind::Undo:
    case JournalRecordKind::Redo:
    case JournalRecordKind::None:
        break;
    }
    out << '\n';
    if (record.kind == JournalRecordKind::Composite) {
        for (const auto& child : record.children)
            writeJournalRecord(out, child);
    }
}

bool readJournalRecord(std::istream& in, JournalRecord& record, std::uint64_t mostLines)
{
    // mostLines caps the lines this record and all its children may take together.
    return readRecord(in, 0, record, mostLines);
}

bool readJournalLine(std::istream& in, std::string& line)
{
    using Traits = std::istream::traits_type;
    line.clear();
    // The sentry, told not to skip whitespace, fails on a stream already in error and leaves
    // leading spaces in the line.
    const std::istream::sentry sentry(in, /*noskipws=*/true);
    if (!sentry)
        return false;
    // Read through the buffer so that the line stops growing at the limit: a
    // journal is read a record at a time precisely so its size costs no memory.
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        // Byte by byte from the buffer; a file that ends without a line feed makes even its last
        // partial line fail, with eofbit and failbit set.
        const Traits::int_type next = buffer.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof())) {
            in.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        const char c = Traits::to_char_type(next);
        if (c == '\n')
            break;
        // The +2 counts the byte being added and the line feed still to come: with a limit of 8,
        // at most 7 bytes are kept, 8 with the line feed.
        if (line.size() + 2 > kLongestJournalLine) {
            in.setstate(std::ios::failbit);
            return false;
        }
        line.push_back(c);
    }
    // A CR before the line feed is dropped, so CRLF journals read the same.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace core

/*
 * Tests the journal's text format: writeJournalRecord puts a JournalRecord out as a keyword line
 * with space-separated fields, readJournalRecord parses it back from a stream, and
 * formatJournalReal and parseJournalReal handle the real numbers inside. The helpers build records
 * of each kind, so cases compare written text and read-back records directly. A composite writes a
 * count line followed by its children and may nest sixteen levels deep. Malformed, cut-off or
 * out-of-range lines make the read fail instead of giving a partial record.
 */
#include "core/document/journal_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using core::JournalRecord;
using core::JournalRecordKind;

// Captures exactly what one write produces.
std::string written(const JournalRecord& record)
{
    std::ostringstream out;
    core::writeJournalRecord(out, record);
    return out.str();
}

// Reads one record from the start of text; an empty optional means the read failed, and any text
// after that record is ignored.
std::optional<JournalRecord> readOne(const std::string& text)
{
    std::istringstream in(text);
    JournalRecord record;
    if (!core::readJournalRecord(in, record))
        return std::nullopt;
    return record;
}

// Sets only the fields a PlaceAtom uses and leaves every other field at its default.
JournalRecord placeAtom(std::string symbol, double x, double y, core::AtomId id)
{
    JournalRecord record;
    record.kind = JournalRecordKind::PlaceAtom;
    record.symbol = std::move(symbol);
    record.x = x;
    record.y = y;
    record.placedAtomId = id;
    return record;
}

JournalRecord removeAtom(core::AtomId id)
{
    JournalRecord record;
    record.kind = JournalRecordKind::RemoveAtom;
    record.atomId = id;
    return record;
}

JournalRecord composite(std::vector<JournalRecord> children)
{
    JournalRecord record;
    record.kind = JournalRecordKind::Composite;
    record.children = std::move(children);
    return record;
}

// Puts levels lines of "COMPOSITE 1" in front, each wrapping the next; nested(2, X) is two such
// lines then X.
std::string nested(int levels, const std::string& innermost)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "COMPOSITE 1\n";
    return text + innermost;
}

TEST(JournalFormat, WritesEachKindAsItsLine)
{
    JournalRecord bond;
    bond.kind = JournalRecordKind::PlaceBond;
    bond.bondBegin = 3;
    bond.bondEnd = 4;
    bond.bondType = core::BondType::Wedge;
    JournalRecord move;
    move.kind = JournalRecordKind::MoveAtom;
    move.atomId = 2;
    move.dx = 5;
    move.dy = -0.5;
    JournalRecord relabel;
    relabel.kind = JournalRecordKind::RelabelAtom;
    relabel.atomId = 7;
    relabel.newSymbol = "Cl";
    JournalRecord retype;
    retype.kind = JournalRecordKind::ChangeBondType;
    retype.bondId = 9;
    // 42 is none of the named bond types; it is written as SINGLE.
    retype.bondType = static_cast<core::BondType>(42);
    JournalRecord properties;
    properties.kind = JournalRecordKind::SetAtomProperties;
    properties.atomId = 3;
    // The first override is -1 and the third 2, the other two unset, which the text writes as _.
    properties.overrides = {-1, std::nullopt, 2u, std::nullopt};
    JournalRecord undo;
    undo.kind = JournalRecordKind::Undo;
    JournalRecord redo;
    redo.kind = JournalRecordKind::Redo;

    struct Case {
        JournalRecord record;
        const char* text;
    };
    const Case cases[] = {
        {placeAtom("C", 0.5, 1e-4, 12), "PLACE_ATOM C 0.5 1e-04 12\n"},
        {bond, "PLACE_BOND 3 4 WEDGE\n"},
        {removeAtom(18446744073709551615u), "REMOVE_ATOM 18446744073709551615\n"},
        {move, "MOVE_ATOM 2 5 -0.5\n"},
        {relabel, "RELABEL_ATOM 7 Cl\n"},
        {retype, "CHANGE_BOND_TYPE 9 SINGLE\n"},
        {properties, "SET_ATOM_PROPERTIES 3 -1 _ 2 _\n"},
        {undo, "UNDO\n"},
        {redo, "REDO\n"},
        {JournalRecord{}, ""},
        {composite({removeAtom(1), composite({removeAtom(2)})}),
         "COMPOSITE 2\nREMOVE_ATOM 1\nCOMPOSITE 1\nREMOVE_ATOM 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.record), c.text);
        // The round trip is skipped for the empty record, which writes nothing, and for the
        // retype, whose text names SINGLE rather than 42.
        if (c.record.kind != JournalRecordKind::None && c.record.kind != JournalRecordKind::ChangeBondType) {
            EXPECT_EQ(readOne(c.text), c.record);
        }
    }
}

TEST(JournalFormat, ReadsTheOptionalTrailingFields)
{
    // Runs of spaces and a tab both separate fields, and a missing atom id reads as 0.
    const auto place = readOne("PLACE_ATOM  C\t1 2\n");
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, placeAtom("C", 1, 2, 0));

    // A trailing carriage return is accepted, and a missing last override stays unset.
    const auto properties = readOne("SET_ATOM_PROPERTIES 3 -1 _ 2\r\n");
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->atomId, 3u);
    EXPECT_EQ(properties->overrides, (core::AtomPropertyOverrides{-1, std::nullopt, 2u, std::nullopt}));
}

TEST(JournalFormat, RefusesUnreadableLines)
{
    // Wrong case, a leading '+', hex reals, too few or too many fields, an id past 64 bits, a
    // negative third override, a first override of 2147483648 and trailing words all make the read
    // fail.
    const char* lines[] = {
        "",
        "   \n",
        "place_atom C 1 2\n",
        "PLACE_ATOM C +1 2\n",
        "PLACE_ATOM C 1\n",
        "PLACE_ATOM C 1 2 3 4\n",
        "PLACE_ATOM C 0x1p1 2\n",
        "PLACE_BOND 1 2 single\n",
        "PLACE_BOND 1 2\n",
        "REMOVE_ATOM +4\n",
        "REMOVE_ATOM 18446744073709551616\n",
        "SET_ATOM_PROPERTIES 3 -1 _ -2 _\n",
        "SET_ATOM_PROPERTIES 3 2147483648 _ _ _\n",
        "UNDO now\n",
        "NATIVE_SOURCE /a.tsfm\n",
        // Cut off while being written: must not run as "REMOVE_ATOM 1".
        "REMOVE_ATOM 12",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(readOne(line));
    }
}

TEST(JournalFormat, CompositeReadsExactlyItsChildren)
{
    // A count of zero takes no children; the line after it is left for the next read.
    EXPECT_EQ(readOne("COMPOSITE 0\nREMOVE_ATOM 1\n"), composite({}));
    // UNDO is not accepted as a composite's child.
    EXPECT_FALSE(readOne("COMPOSITE 2\nREMOVE_ATOM 1\nUNDO\n"));
    // Running out of lines before the count is reached fails.
    EXPECT_FALSE(readOne("COMPOSITE 2\nREMOVE_ATOM 1\n"));
    EXPECT_FALSE(readOne("COMPOSITE 18446744073709551615\nREMOVE_ATOM 1\n"));

    // The read must stop right after the composite's one child, so the next call picks up
    // REMOVE_ATOM 2.
    std::istringstream in("COMPOSITE 1\nREMOVE_ATOM 1\nREMOVE_ATOM 2\n");
    JournalRecord record;
    ASSERT_TRUE(core::readJournalRecord(in, record));
    EXPECT_EQ(record, composite({removeAtom(1)}));
    ASSERT_TRUE(core::readJournalRecord(in, record));
    EXPECT_EQ(record, removeAtom(2));
}

TEST(JournalFormat, CompositesNestSixteenLevelsDeep)
{
    // Sixteen wrappers are read back intact; a seventeenth makes the read fail.
    JournalRecord expected = removeAtom(5);
    for (int i = 0; i < 16; ++i)
        expected = composite({expected});
    EXPECT_EQ(readOne(nested(16, "REMOVE_ATOM 5\n")), expected);
    EXPECT_FALSE(readOne(nested(17, "REMOVE_ATOM 5\n")));
}

TEST(JournalFormat, RealsRoundTripIncludingInfinitiesAndNotANumbers)
{
    // Builds a double from raw bits, so NaNs of a chosen sign and payload can be written.
    const auto nanBits = [](std::uint64_t bits) { return std::bit_cast<double>(bits); };
    struct Case {
        double value;
        const char* text;
        const char* rewritten;  // the text of the value read back
    };
    const Case cases[] = {
        {0.5, "0.5", "0.5"},
        {1e-4, "1e-04", "1e-04"},
        {1e300, "1e+300", "1e+300"},
        {-0.0, "-0", "-0"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        {nanBits(0x7ff8000000000000), "nan", "nan"},
        {nanBits(0xfff8000000000000), "-nan(ind)", "-nan(ind)"},
        // The text keeps no payload, so a negative quiet one reads back plain.
        {nanBits(0xfff8000000000001), "-nan", "-nan(ind)"},
        {nanBits(0x7ff4000000000000), "nan(snan)", "nan(snan)"},
        {nanBits(0xfff0000000000001), "-nan(snan)", "-nan(snan)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The written text must match exactly; parsing it and writing again gives rewritten, which
        // differs only where the text kept less than the bits.
        EXPECT_EQ(core::formatJournalReal(c.value), c.text);
        const auto back = core::parseJournalReal(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(core::formatJournalReal(*back), c.rewritten);
    }
}

TEST(JournalFormat, ReadsEveryListedRealForm)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Reading accepts more spellings than writing gives: inf, infinity and nan in any case, and
    // nan with a bracketed tag of letters, digits and underscores or an empty one.
    EXPECT_EQ(core::parseJournalReal("-inf"), -inf);
    EXPECT_EQ(core::parseJournalReal("INFINITY"), inf);
    EXPECT_EQ(core::parseJournalReal("-Infinity"), -inf);
    EXPECT_EQ(core::parseJournalReal("2.5E-3"), 2.5e-3);
    for (const char* text : {"NaN", "nan(ind)", "-NAN(IND)", "nan(123_abc)", "nan()"}) {
        SCOPED_TRACE(text);
        const auto value = core::parseJournalReal(text);
        ASSERT_TRUE(value);
        EXPECT_TRUE(std::isnan(*value));
        // The sign of a NaN follows a leading minus.
        EXPECT_EQ(std::signbit(*value), text[0] == '-');
    }
    // A leading '+', a bad or unclosed bracket, a partial word, hex, a doubled sign, a bare
    // exponent and a stray symbol are all refused.
    for (const char* text : {"+inf", "+1", "nan(a-b)", "nan(", "infin", "0x10", "--1", "1e+", "?"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::parseJournalReal(text));
    }
    // Special values are accepted as record fields too.
    const auto place = readOne("PLACE_ATOM C 1 -inf\n");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->y, -inf);
}

}  // namespace

#pragma once

#include "core/commands/journal_record.h"
#include "core/document/document_limits.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The text of the recovery journal: an optional "NATIVE_SOURCE " line, then one
// record per executed, undone or redone command; a composite is its own line
// followed by its children's records.
namespace core {

inline constexpr std::string_view kNativeSourcePrefix = "NATIVE_SOURCE ";
// Composite records nest at most this deep, the outermost at depth 0.
inline constexpr int kMaxCompositeDepth = 16;

// Writes the record's lines, each with a line end; a record of kind None writes
// nothing. Does not flush.
void writeJournalRecord(std::ostream& out, const JournalRecord& record);

// Reads one record from the stream's current line. False when the lines there
// do not form a whole record, including a last line cut off before its line end,
// and when the record would span more than mostLines lines: the line past them
// is not read, so a composite that claims more children than a replay may still
// run fails before it grows.
bool readJournalRecord(std::istream& in, JournalRecord& record, std::uint64_t mostLines = kMostJournalSteps);

// Reads one line, one trailing CR dropped. False at the end of the input, for a
// last line cut off before its line end, and for a line longer than
// kLongestJournalLine with its line end, of which no more than that is read.
bool readJournalLine(std::istream& in, std::string& line);

// Reals as the journal writes them: shortest round-trip text, "inf", "-inf",
// and the not-a-number forms "nan", "-nan", "-nan(ind)", "nan(snan)", "-nan(snan)".
std::string formatJournalReal(double value);
// Decimal text as parseDecimalReal takes it, or "inf", "infinity", "nan" or
// "nan(" letters, digits, underscores ")" in any letter case, with an optional "-".
std::optional<double> parseJournalReal(std::string_view token);

}  // namespace core

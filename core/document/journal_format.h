#pragma once

#include "core/commands/journal_record.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The text of the recovery journal: an optional "NATIVE_SOURCE " line, then one
// record per executed, undone or redone command; a composite is its own line
// followed by its children's records.
namespace core {

inline constexpr std::string_view kNativeSourcePrefix = "NATIVE_SOURCE ";

// Writes the record's lines, each with a line end; a record of kind None writes
// nothing. Does not flush.
void writeJournalRecord(std::ostream& out, const JournalRecord& record);

// Reads one record from the stream's current line. False when the lines there
// do not form a whole record, including a last line cut off before its line end.
bool readJournalRecord(std::istream& in, JournalRecord& record);

// Reals as the journal writes them: shortest round-trip text, "inf", "-inf",
// and the not-a-number forms "nan", "-nan", "-nan(ind)", "nan(snan)", "-nan(snan)".
std::string formatJournalReal(double value);
// Decimal text as parseDecimalReal takes it, or "inf", "infinity", "nan" or
// "nan(" letters, digits, underscores ")" in any letter case, with an optional "-".
std::optional<double> parseJournalReal(std::string_view token);

}  // namespace core

/*
 * Splits PDB text into records at END lines and tallies each record's lines by their six-character
 * tag, so a record can be checked before the chemistry library parses it. normaliseLineEndings
 * turns CR LF and lone CR into LF. splitRecords cuts the LF-ended text after each closing END
 * line. summariseRecord walks one record's lines, counting MODEL, ENDMDL and atom lines and noting
 * where CONECT lines fall relative to the first ENDMDL. modelCount turns such a summary into a
 * number of models.
 */
#include "formats/pdb/pdb_records.h"

#include <algorithm>
#include <functional>

namespace formats_pdb {

namespace {

// Drops one trailing CR, so tag and END tests still match lines from CR LF text that was never
// normalised.
std::string_view withoutFinalCr(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// "END", alone or followed by spaces only; "ENDMDL" goes on within the record.
bool closesRecord(std::string_view line)
{
    line = withoutFinalCr(line);
    // For a line of exactly "END", the search starts at its end and finds nothing, so it matches,
    // as does "END   ". "ENDMDL" has 'M' at index 3 and does not match.
    return line.starts_with("END") && line.find_first_not_of(' ', 3) == std::string_view::npos;
}

bool isBlank(std::string_view text)
{
    // Empty text counts as blank.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Calls the visitor with every line, the text after the last LF included.
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& visit)
{
    std::size_t start = 0;
    // Text ending in LF yields a final empty line, and empty text yields one empty line.
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

// A CONECT line gives its own atom's serial in columns 7 to 11 and the serials of
// the atoms bonded to it after them.
bool namesBondedAtom(std::string_view conectLine)
{
    // Index 11 is column 12, the first after the own serial in columns 7 to 11. "CONECT    5" is
    // 11 characters long and names no partner.
    constexpr std::size_t kFirstPartnerColumn = 11;
    return conectLine.size() > kFirstPartnerColumn &&
           conectLine.find_first_not_of(' ', kFirstPartnerColumn) != std::string_view::npos;
}

}  // namespace

std::string normaliseLineEndings(std::string_view text)
{
    std::string normalised;
    normalised.reserve(text.size());
    // "a\r\nb\rc" becomes "a\nb\nc": a CR writes LF and swallows the LF that directly follows it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalised += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            normalised += text[i];
        }
    }
    return normalised;
}

std::vector<std::string> splitRecords(std::string_view text)
{
    std::vector<std::string> records;
    std::string current;
    forEachLine(text, [&](std::string_view line) {
        // Every line gets an LF back, including the empty line after a final LF. That line leaves
        // only "\n" in current, which the blank test below discards.
        current.append(line);
        current += '\n';
        if (closesRecord(line)) {
            records.push_back(std::move(current));
            current.clear();
        }
    });
    // Trailing non-blank text with no END line still forms a last record.
    if (!isBlank(current)) {
        records.push_back(std::move(current));
    }
    return records;
}

RecordSummary summariseRecord(std::string_view record)
{
    RecordSummary summary;
    bool endmdlSeen = false;
    forEachLine(record, [&](std::string_view rawLine) {
        const std::string_view line = withoutFinalCr(rawLine);
        // A bare five-character "MODEL" line would otherwise be skipped by the length test below.
        if (line == "MODEL") {
            ++summary.models;
            summary.hasModelLine = true;
            return;
        }
        if (line.size() < 6) {
            return;
        }
        const std::string_view tag = line.substr(0, 6);
        if (tag == "CONECT") {
            summary.hasConect = true;
            (endmdlSeen ? summary.conectAfterFirstEndmdl : summary.conectBeforeFirstEndmdl) = true;
            summary.conectPartnerBeforeFirstEndmdl =
                summary.conectPartnerBeforeFirstEndmdl || (!endmdlSeen && namesBondedAtom(line));
        } else if (tag == "ATOM  " || tag == "HETATM") {
            summary.hasAtomLine = summary.hasAtomLine || tag == "ATOM  ";
            ++summary.atomLines;
            // Incremented on every atom line and reset at every ENDMDL, so it ends as the count
            // after the last ENDMDL.
            ++summary.atomLinesAfterLastEndmdl;
            if (!endmdlSeen) {
                ++summary.atomLinesBeforeFirstEndmdl;
            }
        } else if (tag == "ENDMDL") {
            ++summary.endmdls;
            summary.atomLinesAfterLastEndmdl = 0;
            endmdlSeen = true;
        } else if (tag == "MODEL ") {
            ++summary.models;
            summary.hasModelLine = true;
        }
    });
    return summary;
}

std::uint64_t modelCount(const RecordSummary& summary)
{
    // Two MODEL lines, one ENDMDL and atoms after it give max(2, 1+1) = 2. No MODEL or ENDMDL but
    // ten atoms give max(0, 0+1) = 1. A record without atoms or MODEL lines gives 0.
    const std::uint64_t openModel = summary.atomLinesAfterLastEndmdl > 0 ? 1 : 0;
    return std::max(summary.models, summary.endmdls + openModel);
}

}  // namespace formats_pdb

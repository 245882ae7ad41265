#include "formats/mol/mol_atom_query_entries.h"

#include "formats/common/text_values.h"
#include "formats/mol/mol_fields.h"
#include "formats/mol/mol_reader.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace formats_mol {

namespace {

constexpr std::string_view kV3000Prefix = "M  V30 ";

// The next line of `rest` without its line end; `rest` moves past it.
std::string_view takeLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool equalsIgnoringCase(std::string_view text, std::string_view upper)
{
    return std::equal(text.begin(), text.end(), upper.begin(), upper.end(),
                      [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
}

class QueryTally {
public:
    void add(std::uint64_t atomNumber, std::uint64_t entries)
    {
        std::uint64_t& total = entriesByAtom_[atomNumber];
        total += entries;
        if (!firstOverlongAtom_ && total > kMostAtomQueryEntries) {
            firstOverlongAtom_ = atomNumber;
        }
    }

    // The first atom to pass the limit, with all the entries the record gives it.
    std::optional<OverlongAtomQuery> overlong() const
    {
        if (!firstOverlongAtom_) {
            return std::nullopt;
        }
        return OverlongAtomQuery{*firstOverlongAtom_, entriesByAtom_.at(*firstOverlongAtom_)};
    }

private:
    std::unordered_map<std::uint64_t, std::uint64_t> entriesByAtom_;
    std::optional<std::uint64_t> firstOverlongAtom_;
};

// "M  ALS aaa nnn e 1111 2222 ...": the elements the line lists for its atom.
void tallyAtomList(std::string_view line, QueryTally& tally)
{
    constexpr std::size_t kFirstEntry = 16;
    constexpr std::size_t kEntryWidth = 4;
    const std::uint64_t written = line.size() > kFirstEntry ? (line.size() - kFirstEntry) / kEntryWidth : 0;
    tally.add(fieldCount(line, 7, 3), std::min(fieldCount(line, 10, 3), written));
}

// "M  SUB nnn aaaa vvvv ...", and the same shape for RBC and UNS: one condition
// for the atom of each pair.
void tallyAtomConditions(std::string_view line, QueryTally& tally)
{
    const std::uint64_t pairs = fieldCount(line, 6, 3);
    for (std::uint64_t pair = 0; pair < pairs; ++pair) {
        const std::size_t at = 9 + 8 * pair;
        if (at >= line.size()) {
            return;
        }
        tally.add(fieldCount(line, at, 4), 1);
    }
}

// "M  MRV SMA aaaaa smarts".
void tallySmarts(std::string_view line, QueryTally& tally)
{
    constexpr std::size_t kSmarts = 15;
    const std::string_view smarts =
        line.size() > kSmarts ? formats_common::trimAsciiWhitespace(line.substr(kSmarts)) : std::string_view();
    tally.add(fieldCount(line, 10, 5), smarts.size());
}

// A V3000 atom line after its prefix: "index type x y z aamap ...". A list type,
// "[C,N]" or "NOT[C,N]", has one entry more than it has commas.
void tallyV3000Atom(std::string_view atomLine, std::uint64_t atomNumber, QueryTally& tally)
{
    const std::vector<std::string> fields = formats_common::splitOnWhitespace(atomLine);
    if (fields.size() < 2 || fields[1].find('[') == std::string::npos) {
        return;
    }
    tally.add(atomNumber, 1 + static_cast<std::uint64_t>(std::count(fields[1].begin(), fields[1].end(), ',')));
}

}  // namespace

std::optional<OverlongAtomQuery> findOverlongAtomQuery(std::string_view record)
{
    QueryTally tally;
    bool inAtomBlock = false;
    std::uint64_t v3000Atoms = 0;
    std::string continued;
    for (std::string_view rest = record; !rest.empty();) {
        const std::string_view line = takeLine(rest);
        if (!line.starts_with(kV3000Prefix)) {
            if (line.starts_with("M  ALS")) {
                tallyAtomList(line, tally);
            } else if (line.starts_with("M  SUB") || line.starts_with("M  RBC") || line.starts_with("M  UNS")) {
                tallyAtomConditions(line, tally);
            } else if (line.starts_with("M  MRV SMA")) {
                tallySmarts(line, tally);
            }
            continue;
        }
        // A V3000 line ending in "-" goes on in the next one, as the library reads it.
        continued += line.substr(kV3000Prefix.size());
        if (!continued.empty() && continued.back() == '-') {
            continued.pop_back();
            continue;
        }
        const std::string_view content = formats_common::trimAsciiWhitespace(continued);
        if (equalsIgnoringCase(content, "BEGIN ATOM")) {
            inAtomBlock = true;
        } else if (equalsIgnoringCase(content, "END ATOM")) {
            inAtomBlock = false;
        } else if (inAtomBlock) {
            tallyV3000Atom(content, ++v3000Atoms, tally);
        }
        continued.clear();
    }
    return tally.overlong();
}

}  // namespace formats_mol

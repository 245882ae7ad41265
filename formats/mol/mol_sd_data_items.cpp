#include "formats/mol/mol_sd_data_items.h"

#include "formats/mol/mol_fields.h"

#include <cstdint>

namespace formats_mol {

namespace {

// Where one record stands as its lines go by.
class RecordReading {
public:
    // Whether the line belongs to the connection table; the lines of the data
    // items after it do not.
    bool keeps(std::string_view line)
    {
        if (line.starts_with("$$$$")) {
            *this = RecordReading();
            return true;
        }
        if (tableEnded_) {
            return false;
        }
        // The three header lines and the counts line are free text to this scan.
        if (linesSeen_ < kHeaderLines) {
            ++linesSeen_;
            return true;
        }
        // Lines the library takes as the text of the line before, whatever they say.
        if (textLinesAhead_ > 0) {
            --textLinesAhead_;
            return true;
        }
        if (line.starts_with("M  END")) {
            tableEnded_ = true;
        } else if (line.starts_with("A") || line.starts_with("G")) {
            // An atom alias or a group abbreviation: its text is on the next line.
            textLinesAhead_ = 1;
        } else if (line.starts_with("S  SKP")) {
            textLinesAhead_ = fieldCount(line, 6, 3);
        }
        return true;
    }

private:
    static constexpr int kHeaderLines = 4;

    int linesSeen_ = 0;
    std::uint64_t textLinesAhead_ = 0;
    bool tableEnded_ = false;
};

}  // namespace

std::string withoutDataItems(std::string_view sdText)
{
    std::string kept;
    RecordReading record;
    for (std::string_view rest = sdText; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = end == std::string_view::npos ? rest : rest.substr(0, end + 1);
        rest.remove_prefix(line.size());
        if (record.keeps(line)) {
            kept += line;
        }
    }
    return kept;
}

}  // namespace formats_mol

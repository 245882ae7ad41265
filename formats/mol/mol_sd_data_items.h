#pragma once

#include <string>
#include <string_view>

namespace formats_mol {

// The SD text with every record's data items left out: the lines after the
// record's "M  END" up to the "$$$$" line that closes it. The editor uses none of
// them, and the library stores each item in a property list it searches item by
// item, so a record of 100,000 items took seconds per megabyte. The connection
// tables and the record boundaries stay line for line as they were, so the library
// reads the same structures and the same number of records. A data line cannot be
// "$$$$", so those lines are the record boundaries here as in the library.
std::string withoutDataItems(std::string_view sdText);

}  // namespace formats_mol

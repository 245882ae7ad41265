#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// True when the text begins with "InChI=" (case-sensitive).
bool startsWithInchiPrefix(const std::string& text);

// True when the text begins with "InChI=1S/", the prefix of a standard InChI.
bool isStandardInchi(std::string_view text);

// True when a hydrogen layer ("/h") of the InChI holds a mobile group such as
// "(H,9,10)": hydrogens the InChI gives to a set of atoms rather than to one.
bool hasMobileHydrogenGroups(std::string_view inchi);

// How many lines findInchiLines would give, counted without copying any, so that
// a file of too many strings is refused at the cost of one pass over its bytes.
std::size_t countInchiLines(const std::string& text);

// The lines that begin with "InChI=", trimmed (one trailing CR dropped, then the
// spaces and tabs around the line), each with its line number counted from 1
// (blank lines count), so that callers can name the line of a bad entry.
std::vector<std::pair<std::size_t, std::string>> findInchiLines(const std::string& text);

// The number of the first line, counted as findInchiLines counts, that holds
// something other than blanks, an InChI, or the AuxInfo and InChIKey lines the
// InChI library writes beside an InChI; 0 when there is none.
std::size_t firstLineBesideInchis(const std::string& text);

// True when an "AuxInfo=" line carries a coordinate layer ("/rC:") with digits in it.
bool hasAuxInfoCoordinates(const std::string& text);

}  // namespace core

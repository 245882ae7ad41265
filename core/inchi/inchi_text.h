#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace core {

// True when the text begins with "InChI=" (case-sensitive).
bool startsWithInchiPrefix(const std::string& text);

// Drops one trailing CR, then the spaces and tabs around the line.
std::string trimInchiLine(const std::string& line);

// How many lines findInchiLines would give, counted without copying any, so that
// a file of too many strings is refused at the cost of one pass over its bytes.
std::size_t countInchiLines(const std::string& text);

// The trimmed lines that begin with "InChI=", each with its line number counted
// from 1 (blank lines count), so that callers can name the line of a bad entry.
std::vector<std::pair<std::size_t, std::string>> findInchiLines(const std::string& text);

// True when an "AuxInfo=" line carries a coordinate layer ("/rC:") with digits in it.
bool hasAuxInfoCoordinates(const std::string& text);

}  // namespace core

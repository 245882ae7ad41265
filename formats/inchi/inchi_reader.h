#pragma once

#include "core/document/format_plugin.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace formats_inchi {

// A file or a paste may bring at most this many InChI strings.
inline constexpr std::size_t kMaxInchiStrings = 1000;

// A text's InChI lines (core::findInchiLines) weighed against the limits before
// the InChI library reads any of them: the lines are counted first, without
// copying one, then the atoms each would build (atomsBuiltFromInchi) are added
// up. The file reader and the paste both go by it, since the library's reading
// and the layout of thousands of strings, or of one string that adds thousands
// of protons, take minutes and gigabytes.
struct WeighedInchiLines {
    enum class Verdict {
        Within,
        TooManyStrings,  // more than kMaxInchiStrings
        TooManyAtoms     // more than formats_common::kMostImportedAtoms
    };
    Verdict verdict = Verdict::Within;
    std::size_t strings = 0;
    std::size_t atoms = 0;                                   // 0 when the strings were too many to weigh
    std::vector<std::pair<std::size_t, std::string>> lines;  // only when within the limits
};
WeighedInchiLines weighInchiLines(const std::string& text);

// Every line that begins "InChI=", each laid out as a pasted InChI is, or the
// refusal of the whole file. Never throws.
core::ImportResult readInchi(const std::string& text);

}  // namespace formats_inchi

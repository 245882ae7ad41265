#pragma once

#include <string>
#include <string_view>

namespace formats_inchi {

// The InChI library's warnings after a successful export, in the program's own
// words: "The InChI was saved." and one note per warning that matters, or empty
// when nothing needs saying. Warnings it does not know get one note pointing to
// Details, where the caller puts the library's own text.
std::string translateLibraryMessage(std::string_view message);

// True when the library's message says it accepted an unusual valence.
bool reportsUnusualValence(std::string_view message);

// True when the library's message says anything of the structure beyond having
// left undefined stereo out.
bool reportsMoreThanOmittedStereo(std::string_view message);

}  // namespace formats_inchi

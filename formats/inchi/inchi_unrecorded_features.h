#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {
struct Structure;
}

// What a drawing holds that an InChI has no place for. The export refuses such a
// drawing; Copy InChIKey copies its key anyway and says what the key leaves out.
namespace formats_inchi {

struct UnrecordedFeatures {
    // Atoms whose implicit hydrogen count is set to something the editor would
    // not arrive at by itself.
    std::uint64_t pinnedHydrogenAtoms = 0;
    // Wedge and hash bonds in a drawing where they label no stereocentre.
    std::uint64_t unanchoredStereoBonds = 0;

    bool operator==(const UnrecordedFeatures&) const = default;
};

UnrecordedFeatures countUnrecordedFeatures(const core::Structure& structure);
// The same count with the question whether any atom gets an R/S label put to
// `labelsAnyAtom`, which is asked only about a drawing with wedges or hashes.
UnrecordedFeatures countUnrecordedFeatures(const core::Structure& structure,
                                           const std::function<bool()>& labelsAnyAtom);

// "1 atom with a pinned hydrogen count", "2 wedge and hash bonds that name no
// stereocentre": pinned hydrogens first, nothing for a zero count.
std::vector<std::string> unrecordedFeaturePhrases(const UnrecordedFeatures& features);

// What any InChI output of the drawing is checked for first: whether anything is
// drawn, and what an InChI would leave out of it. The export refuses both; Copy
// InChIKey refuses an empty canvas and names what the key leaves out.
struct InchiOutputCheck {
    bool nothingDrawn = false;
    UnrecordedFeatures leftOut;

    bool refusesExport() const { return nothingDrawn || leftOut != UnrecordedFeatures{}; }
};
InchiOutputCheck checkInchiOutput(const core::Structure& structure);

// The joined phrases; empty when nothing is left out.
std::string describeUnrecordedFeatures(const UnrecordedFeatures& features);

// Why the export refuses the drawing; empty when nothing is left out.
std::string describeExportRefusal(const UnrecordedFeatures& features);

}  // namespace formats_inchi

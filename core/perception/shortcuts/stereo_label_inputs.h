#pragma once

// What stereo labelling reads of a prepared molecule, so that one labelling stands
// for another with the same inputs.

#include <optional>
#include <string>
#include <vector>

namespace RDKit {
class RWMol;
}

namespace core {

// What the second half of the stereo labelling (the library's stereo perception
// with clean-up and its CIP labeller, finishStereoLabels) reads from a molecule
// that prepareStereoFromDrawing has prepared. Two prepared molecules with equal
// inputs get the same labels, and one raises exactly when the other does, so a
// labelling of one stands for the other. The coordinates are not among the inputs:
// the preparation has turned them into chiral tags and bond directions already.
class StereoLabelInputs {
public:
    // The inputs of a prepared molecule. Gives it the ring search that the
    // library's perception would otherwise start with (the same search on the same
    // graph, so its labels do not change). None where the reads are not known: the
    // newer stereo perception, another library series, query atoms or bonds, a
    // property the comparison cannot read.
    static std::optional<StereoLabelInputs> capture(RDKit::RWMol& prepared);

    bool operator==(const StereoLabelInputs&) const = default;

private:
    StereoLabelInputs() = default;

    // Numbers per atom and per bond in index order, each record of the same length.
    std::vector<long long> atoms;
    std::vector<long long> bonds;
    // Property names and values of each atom and bond, as text.
    std::vector<std::string> properties;
    std::vector<long long> stereoGroups;
    std::vector<long long> rings;
};

}  // namespace core

/*
 * Counts what an InChI cannot hold about a drawing: pinned hydrogen counts, and wedge or hash
 * bonds when no atom gets an R/S label. It turns those counts into phrases and into the export's
 * refusal sentence. checkInchiOutput adds the empty-canvas case. Phrases come in a fixed order,
 * pinned hydrogens before stereo bonds, and a zero count gives no phrase.
 */
#include "formats/inchi/inchi_unrecorded_features.h"

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/cip_labels.h"
#include "formats/common/counted_phrases.h"

namespace formats_inchi {
namespace {

// Singular and plural wording for one counted feature; countedPhrase picks between them by the
// count.
struct CountedPhrase {
    const char* singular;
    const char* plural;
};

constexpr CountedPhrase kPinnedHydrogenPhrase{"atom with a pinned hydrogen count",
                                              "atoms with pinned hydrogen counts"};
constexpr CountedPhrase kStereoBondPhrase{"wedge or hash bond that names no stereocentre",
                                          "wedge and hash bonds that name no stereocentre"};

void addCountedPhrase(std::uint64_t count, const CountedPhrase& phrase, std::vector<std::string>& phrases)
{
    // A zero count adds nothing, so an empty list means nothing is left out, which
    // describeExportRefusal relies on.
    if (count == 0) {
        return;
    }
    phrases.push_back(formats_common::countedPhrase(count, phrase.singular, phrase.plural));
}

}  // namespace

UnrecordedFeatures countUnrecordedFeatures(const core::Structure& structure)
{
    // This overload labels the structure itself; callers that hold a working copy pass their own
    // question instead.
    return countUnrecordedFeatures(structure, [&] { return core::labelsAnyAtom(structure); });
}

UnrecordedFeatures countUnrecordedFeatures(const core::Structure& structure,
                                           const std::function<bool()>& labelsAnyAtom)
{
    UnrecordedFeatures features;
    features.pinnedHydrogenAtoms = core::pinnedHydrogenAtoms(structure).size();
    const std::uint64_t stereoBonds = formats_common::countWedgeAndHashBonds(structure);
    // One labelled centre means the marks say something the InChI keeps; the
    // library weighs each mark itself then. Labelling is the costly query, so it
    // runs only for a drawing that has marks at all.
    if (stereoBonds > 0 && !labelsAnyAtom()) {
        // Either all the marks count as unanchored or none do: with 3 wedges and one labelled
        // centre, the count is 0.
        features.unanchoredStereoBonds = stereoBonds;
    }
    return features;
}

InchiOutputCheck checkInchiOutput(const core::Structure& structure)
{
    if (structure.atoms.empty()) {
        // An empty canvas is reported with zero counts, and no labelling is run.
        return {true, {}};
    }
    return {false, countUnrecordedFeatures(structure)};
}

std::vector<std::string> unrecordedFeaturePhrases(const UnrecordedFeatures& features)
{
    std::vector<std::string> phrases;
    addCountedPhrase(features.pinnedHydrogenAtoms, kPinnedHydrogenPhrase, phrases);
    addCountedPhrase(features.unanchoredStereoBonds, kStereoBondPhrase, phrases);
    return phrases;
}

std::string describeUnrecordedFeatures(const UnrecordedFeatures& features)
{
    return formats_common::joinPhrases(unrecordedFeaturePhrases(features));
}

std::string describeExportRefusal(const UnrecordedFeatures& features)
{
    const std::string described = describeUnrecordedFeatures(features);
    // An empty description means nothing is left out, and the caller then lets the export go on.
    if (described.empty()) {
        return {};
    }
    return "This structure cannot be saved as InChI: it has " + described +
           ". InChI records the molecule rather than the drawing and has nowhere to put these, "
           "so it was not saved.";
}

}  // namespace formats_inchi

/*
 * Expands CDXML abbreviation nodes, each a labelled node carrying one inner fragment, into the
 * fragment that holds them. readAbbreviation reads the label and the BondOrdering list, rejects
 * atom-only properties on the node, and reads the single inner fragment. expandAbbreviations
 * handles each abbreviation in turn. It removes the inner bonds that reach attachment points and
 * pairs the outer bonds touching the abbreviation's node with those points. It rewires those outer
 * bonds onto the inner atoms, then appends the inner nodes and bonds to the outer fragment,
 * recording the node ids the abbreviation became. Anything it cannot follow throws Refusal, which
 * stops the whole import.
 */
#include "formats/cdxml/cdxml_abbreviations.h"

#include "formats/cdxml/cdxml_fragment_reading.h"
#include "formats/cdxml/cdxml_node_reading.h"
#include "formats/common/quoted_text.h"
#include "formats/common/text_values.h"

#include <unordered_map>

namespace formats_cdxml {

namespace {

// Where an attachment point joins the inside of its abbreviation.
struct InnerAttachment {
    // Id of the inner atom that the attachment point's bond joins.
    int innerAtom = 0;
    // Order of that inner bond; it must equal the order of the outer bond matched to the point.
    std::string order;
    // Set once a bond to the point is seen. A second bond to the point is refused, and so is a
    // point that never gets a bond.
    bool bonded = false;
};

// Indexes of a fragment's bonds by the ids of their ends, kept as bonds are
// appended, so each abbreviation finds its outer bonds without a scan of all.
using BondsByEnd = std::unordered_map<int, std::vector<std::size_t>>;

// A bond whose two ends are the same id is indexed once, so it is not counted twice against an
// abbreviation.
void indexBond(BondsByEnd& index, const CdxmlBond& bond, std::size_t bondIndex)
{
    index[bond.begin].push_back(bondIndex);
    if (bond.end != bond.begin) {
        index[bond.end].push_back(bondIndex);
    }
}

// The abbreviation "Ph" (the atom with id 12), or an abbreviation (the atom with id 12).
std::string describeAbbreviation(const CdxmlAbbreviation& abbreviation)
{
    const std::string atom = " (" + describeAtom(abbreviation.id) + ")";
    if (abbreviation.label.empty()) {
        return "an abbreviation" + atom;
    }
    return "the abbreviation " + formats_common::quotedFileText(abbreviation.label) + atom;
}

[[noreturn]] void refuseAttachment(const CdxmlAbbreviation& abbreviation, const FragmentContext& context)
{
    throw Refusal(context.name + " attaches " + describeAbbreviation(abbreviation) +
                  " to the rest of the structure in a way Tessaform cannot follow, so none of it was imported.");
}

// True only when the attribute is present and differs exactly from every harmless word. For
// example, a Charge of "00" does not match "0", so it counts as present.
bool presentAndNot(const formats_common::XmlTree& node, std::string_view name,
                   std::initializer_list<std::string_view> harmless)
{
    const std::optional<std::string> value = trimmedAttribute(node, name);
    if (!value) {
        return false;
    }
    for (std::string_view word : harmless) {
        if (*value == word) {
            return false;
        }
    }
    return true;
}

// The inner bonds that reach an attachment point leave the inner fragment; what they
// join inside is recorded per attachment point.
std::map<int, InnerAttachment> takeAttachmentBonds(CdxmlAbbreviation& abbreviation, const FragmentContext& context)
{
    CdxmlFragment& inner = abbreviation.inner;
    std::map<int, InnerAttachment> attachments;
    for (const auto& [pointId, number] : inner.attachmentPoints) {
        // Gives every point an entry with bonded false first, so a point with no bond is caught by
        // the last loop.
        attachments[pointId];
    }
    std::vector<CdxmlBond> keptBonds;
    for (CdxmlBond& bond : inner.bonds) {
        const bool beginIsPoint = inner.attachmentPoints.contains(bond.begin);
        const bool endIsPoint = inner.attachmentPoints.contains(bond.end);
        // A bond from one attachment point to another has no inner atom to hand over.
        if (beginIsPoint && endIsPoint) {
            refuseAttachment(abbreviation, context);
        }
        if (!beginIsPoint && !endIsPoint) {
            keptBonds.push_back(std::move(bond));
            continue;
        }
        InnerAttachment& attachment = attachments[beginIsPoint ? bond.begin : bond.end];
        if (attachment.bonded) {
            refuseAttachment(abbreviation, context);
        }
        // The other end of the bond is the inner atom; the bond itself does not go into keptBonds.
        attachment = {beginIsPoint ? bond.end : bond.begin, bond.order, true};
    }
    for (const auto& [pointId, attachment] : attachments) {
        if (!attachment.bonded) {
            refuseAttachment(abbreviation, context);
        }
    }
    inner.bonds = std::move(keptBonds);
    return attachments;
}

// Pairs each outer bond with the attachment point it reaches: the only one, or the
// one whose ExternalConnectionNum picks the bond's id from BondOrdering.
std::map<std::size_t, int> matchOuterBonds(const CdxmlAbbreviation& abbreviation,
                                           const std::vector<std::size_t>& outerBonds,
                                           const std::vector<std::optional<int>>& bondIds,
                                           const FragmentContext& context)
{
    const std::map<int, int>& points = abbreviation.inner.attachmentPoints;
    std::map<std::size_t, int> pointOfBond;
    // With a single outer bond, BondOrdering is not read. The caller's count check ensures there
    // is exactly one attachment point here.
    if (outerBonds.size() == 1) {
        pointOfBond[outerBonds.front()] = points.begin()->first;
        return pointOfBond;
    }
    if (outerBonds.empty()) {
        return pointOfBond;
    }
    const std::vector<int>& ordering = abbreviation.bondOrdering;
    // Each outer bond needs its own entry, so a shorter list cannot name them all.
    if (ordering.size() < outerBonds.size()) {
        refuseAttachment(abbreviation, context);
    }
    std::unordered_map<int, std::vector<std::size_t>> outerBondsById;
    for (std::size_t bondIndex : outerBonds) {
        // An outer bond without an id can never be picked through BondOrdering.
        if (bondIds[bondIndex]) {
            outerBondsById[*bondIds[bondIndex]].push_back(bondIndex);
        }
    }
    for (const auto& [pointId, number] : points) {
        // The point's number is a 1-based position in BondOrdering. With BondOrdering "7 9", a
        // point numbered 2 takes the outer bond whose id is 9.
        if (number < 1 || static_cast<std::size_t>(number) > ordering.size()) {
            refuseAttachment(abbreviation, context);
        }
        const auto wanted = outerBondsById.find(ordering[static_cast<std::size_t>(number - 1)]);
        if (wanted == outerBondsById.end()) {
            refuseAttachment(abbreviation, context);
        }
        for (std::size_t bondIndex : wanted->second) {
            // The outer bond and point counts are equal and each point claims at least one bond,
            // so refusing a bond claimed twice leaves every outer bond paired with exactly one
            // point.
            if (!pointOfBond.emplace(bondIndex, pointId).second) {
                refuseAttachment(abbreviation, context);
            }
        }
    }
    return pointOfBond;
}

// Rewires the outer bonds onto the inner atoms their attachment points lead to.
void resolveAbbreviation(CdxmlAbbreviation& abbreviation, std::vector<CdxmlBond>& outerBonds,
                         const std::vector<std::optional<int>>& outerBondIds,
                         const std::vector<std::size_t>& bondsTouchingIt, const FragmentContext& context)
{
    // Attachment bonds are taken first so that malformed attachment points are refused before the
    // counts are compared. Equal counts are what lets matchOuterBonds pair every outer bond.
    const std::map<int, InnerAttachment> attachments = takeAttachmentBonds(abbreviation, context);
    if (bondsTouchingIt.size() != attachments.size()) {
        refuseAttachment(abbreviation, context);
    }
    for (const auto& [bondIndex, pointId] :
         matchOuterBonds(abbreviation, bondsTouchingIt, outerBondIds, context)) {
        const InnerAttachment& attachment = attachments.at(pointId);
        CdxmlBond& bond = outerBonds[bondIndex];
        // Orders are compared as the text the file gives.
        if (bond.order != attachment.order) {
            throw Refusal(context.name + " draws the bond to " + describeAbbreviation(abbreviation) +
                          " with one order and defines it inside the abbreviation with another, so none of it was "
                          "imported.");
        }
        // Both ends are checked, so the bond is rewired whichever end names the abbreviation.
        if (bond.begin == abbreviation.id) {
            bond.begin = attachment.innerAtom;
        }
        if (bond.end == abbreviation.id) {
            bond.end = attachment.innerAtom;
        }
    }
}

void mergeAbbreviation(CdxmlAbbreviation& abbreviation, CdxmlFragment& outer,
                       std::vector<std::optional<int>>& bondIds, BondsByEnd& bondsByEnd)
{
    CdxmlFragment& inner = abbreviation.inner;
    // Creates the abbreviation's entry even when its inner fragment has no nodes.
    std::vector<int>& expandedTo = outer.abbreviationAtoms[abbreviation.id];
    for (CdxmlNode& node : inner.nodes) {
        expandedTo.push_back(node.id);
        outer.nodes.push_back(std::move(node));
    }
    for (auto& [nestedId, atoms] : inner.abbreviationAtoms) {
        // try_emplace keeps an entry already recorded under the same id, so a nested record never
        // overwrites one in the outer fragment.
        outer.abbreviationAtoms.try_emplace(nestedId, std::move(atoms));
    }
    for (CdxmlBond& bond : inner.bonds) {
        // Each inner bond is indexed at its new position so that later abbreviations find it. Its
        // empty id keeps bondIds aligned with outer.bonds and means BondOrdering can never pick
        // it.
        indexBond(bondsByEnd, bond, outer.bonds.size());
        outer.bonds.push_back(std::move(bond));
        bondIds.push_back(std::nullopt);
    }
}

// Refuses what belongs to atoms (a charge, a mass number, ...) on the abbreviation's node.
void checkAbbreviationAttributes(const formats_common::XmlTree& node, const CdxmlAbbreviation& abbreviation,
                                 const FragmentContext& context)
{
    std::string what;
    // Only the first property found is named in the refusal.
    if (presentAndNot(node, "Charge", {"0"})) {
        what = "a charge";
    } else if (presentAndNot(node, "Isotope", {"0"})) {
        what = "a mass number";
    } else if (presentAndNot(node, "Radical", {"None"})) {
        what = "a radical";
    } else if (presentAndNot(node, "EnhancedStereoType", {"Absolute", "Unspecified"})) {
        what = "a stereo mark";
    } else if (formats_common::findAttribute(node, "ElementList") ||
               formats_common::findAttribute(node, "GenericList")) {
        what = "a list of alternative elements";
    } else {
        return;
    }
    throw Refusal(context.name + " gives " + describeAbbreviation(abbreviation) + " " + what +
                  " that belongs to none of the atoms it stands for, so none of it was imported.");
}

}  // namespace

CdxmlAbbreviation readAbbreviation(const formats_common::XmlTree& node, int id, FragmentContext& context)
{
    CdxmlAbbreviation abbreviation;
    abbreviation.id = id;
    abbreviation.label = nodeLabelText(node);
    checkAbbreviationAttributes(node, abbreviation, context);
    if (const auto ordering = formats_common::findAttribute(node, "BondOrdering")) {
        for (const std::string& token : formats_common::splitOnWhitespace(*ordering)) {
            // An unreadable token is kept as -1 so that later positions still line up with the
            // points' numbers.
            abbreviation.bondOrdering.push_back(formats_common::parseWholeNumber(token).value_or(-1));
        }
    }
    std::size_t innerFragments = 0;
    for (const auto& [key, child] : node) {
        if (key == "fragment") {
            abbreviation.inner = readFragment(child, context);
            ++innerFragments;
        }
    }
    // Refuses both a missing inner fragment and more than one. Every inner fragment found has
    // already been read when this check runs.
    if (innerFragments != 1) {
        throw Refusal(context.name + " uses " + describeAbbreviation(abbreviation) +
                      " without saying what it stands for, so none of it was imported.");
    }
    return abbreviation;
}

void expandAbbreviations(CdxmlFragment& fragment, std::vector<std::optional<int>>& bondIds,
                         std::vector<CdxmlAbbreviation>& abbreviations, const FragmentContext& context)
{
    // Returns with bondIds and the fragment unchanged.
    if (abbreviations.empty()) {
        return;
    }
    BondsByEnd bondsByEnd;
    for (std::size_t i = 0; i < fragment.bonds.size(); ++i) {
        indexBond(bondsByEnd, fragment.bonds[i], i);
    }
    // Stands for an abbreviation that no bond touches. resolveAbbreviation then refuses it unless
    // it has no attachment points.
    const std::vector<std::size_t> noBonds;
    for (CdxmlAbbreviation& abbreviation : abbreviations) {
        const auto touching = bondsByEnd.find(abbreviation.id);
        // Each abbreviation is resolved before it is merged, so its inner bonds cannot be mistaken
        // for its outer ones. The inner bonds of earlier abbreviations are in the index by the
        // time later ones are resolved.
        resolveAbbreviation(abbreviation, fragment.bonds, bondIds,
                            touching == bondsByEnd.end() ? noBonds : touching->second, context);
        mergeAbbreviation(abbreviation, fragment, bondIds, bondsByEnd);
    }
}

}  // namespace formats_cdxml

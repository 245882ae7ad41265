#include "formats/cdxml/cdxml_node_reading.h"

#include "core/model/element_table.h"
#include "formats/cdxml/cdxml_limits.h"
#include "formats/common/quoted_text.h"
#include "formats/common/text_values.h"

namespace formats_cdxml {

namespace {

constexpr int kHeaviestElement = 118;

[[noreturn]] void refuseAtom(const FragmentContext& context, const std::string& rest)
{
    throw Refusal(context.name + " " + rest + ", so none of it was imported.");
}

std::string quoted(std::string_view text)
{
    return formats_common::quotedFileText(text);
}

std::string knownSymbolOf(int atomicNumber)
{
    const auto& table = core::elementTable();
    if (atomicNumber < 1 || static_cast<std::size_t>(atomicNumber) > table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(atomicNumber - 1)].symbol;
}

[[noreturn]] void refuseQueryAtom(const FragmentContext& context, std::string_view shownAs, int id)
{
    refuseAtom(context, "uses " + quoted(shownAs) + " for " + describeAtom(id) +
                            ", which is not an element Tessaform can draw (it is an R-group or query atom)");
}

[[noreturn]] void refuseElementList(const FragmentContext& context, int id)
{
    refuseAtom(context, "gives " + describeAtom(id) +
                            " a list of alternative elements, which is a query rather than one structure");
}

// Absent when the node has no such attribute; refused when its text is no whole
// number. `what` names the value in the sentence ("a charge").
std::optional<int> readWholeNumberAttribute(const formats_common::XmlTree& node, std::string_view attributeName,
                                            std::string_view what, int id, const FragmentContext& context)
{
    const std::optional<std::string> text = formats_common::findAttribute(node, attributeName);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<int> value = formats_common::parseWholeNumber(*text);
    if (!value) {
        refuseAtom(context, "gives " + describeAtom(id) + " " + std::string(what) + " of " + quoted(*text) +
                                ", which is not a whole number");
    }
    return value;
}

int readAtomicNumber(const formats_common::XmlTree& node, int id, const FragmentContext& context)
{
    const std::optional<int> element = readWholeNumberAttribute(node, "Element", "an element number", id, context);
    if (!element) {
        return 6;
    }
    const int number = *element;
    if (number < 0 || number > kHeaviestElement) {
        refuseAtom(context, "gives " + describeAtom(id) + " the element number " + std::to_string(number) +
                                ", which no element has");
    }
    const std::string symbol = knownSymbolOf(number);
    if (number == 0 || !core::isKnownElementSymbol(symbol)) {
        const std::string label = nodeLabelText(node);
        refuseQueryAtom(context, label.empty() ? "element " + std::to_string(number) : label, id);
    }
    return number;
}

int readRadicalElectrons(const formats_common::XmlTree& node, int id, const FragmentContext& context)
{
    const std::optional<std::string> radical = trimmedAttribute(node, "Radical");
    if (!radical || *radical == "None") {
        return 0;
    }
    if (*radical == "Doublet") {
        return 1;
    }
    if (*radical == "Singlet" || *radical == "Triplet") {
        return 2;
    }
    refuseAtom(context, "gives " + describeAtom(id) + " the radical state " + quoted(*radical) +
                            ", which Tessaform does not know");
}

void checkEnhancedStereo(const formats_common::XmlTree& node, int id, const FragmentContext& context)
{
    const std::optional<std::string> type = trimmedAttribute(node, "EnhancedStereoType");
    if (type == "Or") {
        refuseAtom(context, "marks the stereocentre at " + describeAtom(id) +
                                " as \"or\" (the configuration drawn or its mirror image, not known which), which "
                                "Tessaform cannot draw");
    }
    if (type == "And") {
        refuseAtom(context, "marks the stereocentre at " + describeAtom(id) +
                                " as \"and\" (a mixture of the configuration drawn and its mirror image), which "
                                "Tessaform cannot draw");
    }
}

}  // namespace

CdxmlNode readNodeAttributes(const formats_common::XmlTree& node, int id, const FragmentContext& context)
{
    CdxmlNode record;
    record.id = id;
    record.fileId = id;
    if (formats_common::findAttribute(node, "ElementList") || formats_common::findAttribute(node, "GenericList")) {
        refuseElementList(context, id);
    }
    record.atomicNumber = readAtomicNumber(node, id, context);
    if (const auto charge = readWholeNumberAttribute(node, "Charge", "a charge", id, context)) {
        if (*charge > kLargestCharge || *charge < -kLargestCharge) {
            refuseAtom(context, "gives " + describeAtom(id) + " a charge of " + std::to_string(*charge) +
                                    ", which no atom can carry");
        }
        record.charge = *charge;
    }
    if (const auto isotope = readWholeNumberAttribute(node, "Isotope", "a mass number", id, context)) {
        if (*isotope < 0 || *isotope > kLargestMassNumber) {
            refuseAtom(context, "gives " + describeAtom(id) + " a mass number of " + std::to_string(*isotope) +
                                    ", which no isotope has");
        }
        record.isotope = *isotope;
    }
    if (const auto hydrogens = readWholeNumberAttribute(node, "NumHydrogens", "a hydrogen count", id, context)) {
        if (*hydrogens < 0 || *hydrogens > kMostHydrogens) {
            refuseAtom(context, "gives " + std::to_string(*hydrogens) + " hydrogens to " + describeAtom(id) +
                                    ", which no atom can carry");
        }
        record.hydrogenCount = *hydrogens;
    }
    record.radicalElectrons = readRadicalElectrons(node, id, context);
    checkEnhancedStereo(node, id, context);
    record.position = formats_common::findAttribute(node, "p");
    return record;
}

void refuseNodeType(std::string_view nodeType, const formats_common::XmlTree& node, int id,
                    const FragmentContext& context)
{
    const std::string atom = describeAtom(id);
    if (nodeType == "GenericNickname") {
        std::string shownAs = formats_common::findAttribute(node, "GenericNickname").value_or(nodeLabelText(node));
        refuseQueryAtom(context, shownAs.empty() ? "R" : shownAs, id);
    }
    if (nodeType == "ElementList" || nodeType == "ElementListNickname") {
        refuseElementList(context, id);
    }
    if (nodeType == "AnonymousAlternativeGroup" || nodeType == "NamedAlternativeGroup") {
        refuseAtom(context, "uses " + atom +
                                " to stand for a choice of groups, which is a query rather than one structure");
    }
    if (nodeType == "MultiAttachment" || nodeType == "VariableAttachment") {
        refuseAtom(context,
                   "bonds " + atom +
                       " to several atoms at once (a multi-centre or variable attachment), which Tessaform "
                       "cannot draw");
    }
    if (nodeType == "LinkNode") {
        refuseAtom(context,
                   "repeats " + atom + " a variable number of times, which is a query rather than one structure");
    }
    if (nodeType == "Formula") {
        refuseAtom(context, "gives " + atom + " the formula " + quoted(nodeLabelText(node)) +
                                " without the structure it stands for");
    }
    if (nodeType == "Unspecified") {
        refuseAtom(context,
                   "labels " + atom + " " + quoted(nodeLabelText(node)) + ", which does not say what the atom is");
    }
    refuseAtom(context, "gives " + atom + " the type " + quoted(nodeType) + ", which Tessaform does not know");
}

std::string nodeLabelText(const formats_common::XmlTree& node)
{
    std::string label;
    for (const auto& [key, text] : node) {
        if (key != "t") {
            continue;
        }
        for (const auto& [styleKey, styled] : text) {
            if (styleKey == "s") {
                label += styled.data();
            }
        }
    }
    return std::string(formats_common::trimAsciiWhitespace(label));
}

}  // namespace formats_cdxml

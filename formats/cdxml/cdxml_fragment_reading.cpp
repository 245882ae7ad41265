/*
 * Reads one fragment element's children in order. By NodeType, "n" children become atoms,
 * attachment points or abbreviations, and "b" children become bonds, with each bond's own id kept
 * in a parallel list; other children are ignored. Each bond's order and display are checked as it
 * is read. Abbreviations are expanded and wavy bonds checked only after every child, since both
 * need the full bond list. Node ids join context.fileIds, and a colour other than the foreground
 * sets context.usesColor. Any problem throws a Refusal naming the fragment.
 */
#include "formats/cdxml/cdxml_fragment_reading.h"

#include "formats/cdxml/cdxml_abbreviations.h"
#include "formats/cdxml/cdxml_node_reading.h"
#include "formats/common/quoted_text.h"
#include "formats/common/text_values.h"

#include <unordered_set>

namespace formats_cdxml {

namespace {

[[noreturn]] void refuse(const FragmentContext& context, const std::string& rest)
{
    throw Refusal(context.name + " " + rest + ", so none of it was imported.");
}

std::string describeBondBetween(int begin, int end)
{
    return "the atoms with ids " + std::to_string(begin) + " and " + std::to_string(end);
}

void noteColor(const formats_common::XmlTree& element, FragmentContext& context)
{
    // An absent colour, or one matching the table's foreground, leaves usesColor as it was.
    if (const auto color = formats_common::findAttribute(element, "color")) {
        if (differsFromForeground(context.colorTable, *color)) {
            context.usesColor = true;
        }
    }
}

int readNodeId(const formats_common::XmlTree& node, FragmentContext& context)
{
    // A missing or non-numeric id refuses. fileIds is the file-wide set, so an id already claimed
    // by any node read earlier refuses too.
    const auto idText = formats_common::findAttribute(node, "id");
    const std::optional<int> id = idText ? formats_common::parseWholeNumber(*idText) : std::nullopt;
    if (!id) {
        throw Refusal(context.name +
                      " has an atom with no usable id, so its bonds cannot be read and none of it was "
                      "imported.");
    }
    if (!context.fileIds.insert(*id).second) {
        throw Refusal(context.name + " gives the id " + std::to_string(*id) +
                      " to two atoms, so its bonds cannot be read and none of it was imported.");
    }
    return *id;
}

std::string normalisedOrder(const formats_common::XmlTree& bondElement)
{
    // Runs of whitespace become single spaces and the ends are trimmed, so "  1   2 " gives "1 2";
    // an absent or blank Order gives "1".
    const auto text = formats_common::findAttribute(bondElement, "Order");
    const std::vector<std::string> tokens = formats_common::splitOnWhitespace(text.value_or(""));
    if (tokens.empty()) {
        return "1";
    }
    std::string order = tokens.front();
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        order += " " + tokens[i];
    }
    return order;
}

// A wavy single bond beside a double bond leaves the double bond's configuration
// unknown, which the editor cannot show; elsewhere it is a plain single bond.
void checkWavyBonds(const CdxmlFragment& fragment, const FragmentContext& context)
{
    // Runs after abbreviations are expanded, so their bonds count too; wavy double bonds were
    // already refused by readBond.
    std::unordered_set<int> doubleBondAtoms;
    for (const CdxmlBond& bond : fragment.bonds) {
        if (bond.order == "2") {
            doubleBondAtoms.insert(bond.begin);
            doubleBondAtoms.insert(bond.end);
        }
    }
    for (const CdxmlBond& bond : fragment.bonds) {
        if (bond.wavy && bond.order == "1" &&
            (doubleBondAtoms.contains(bond.begin) || doubleBondAtoms.contains(bond.end))) {
            refuse(context,
                   "draws the bond between " + describeBondBetween(bond.begin, bond.end) +
                       " wavy next to a double bond (its configuration unknown), which Tessaform cannot draw");
        }
    }
}

// The "B" or "E" id of a bond.
int readBondEnd(const formats_common::XmlTree& bondElement, std::string_view end, const FragmentContext& context)
{
    // Only the presence of a whole number is checked here; whether it names an atom of the
    // fragment is checked when the molecule is built.
    const auto text = formats_common::findAttribute(bondElement, end);
    const std::optional<int> id = text ? formats_common::parseWholeNumber(*text) : std::nullopt;
    if (!id) {
        refuse(context, "has a bond that does not say which two atoms it joins");
    }
    return *id;
}

// Words that follow a quoted bond order the editor cannot draw; may be empty.
std::string explainBondOrder(std::string_view order)
{
    // After normalisedOrder a space can only lie between tokens, so it marks a list of orders.
    if (order.find(' ') != std::string_view::npos) {
        return " (a query for any of those orders)";
    }
    if (order == "dative") {
        return " (a dative bond)";
    }
    if (order == "ionic") {
        return " (an ionic bond)";
    }
    if (order == "hydrogen") {
        return " (a hydrogen bond)";
    }
    if (order == "threecenter") {
        return " (a three-centre bond)";
    }
    if (order == "any") {
        return " (a query for a bond of any order)";
    }
    return {};
}

// Every stored wedge starts at the bond's begin atom.
CdxmlBond readBond(const formats_common::XmlTree& bondElement, const FragmentContext& context)
{
    // With Display "WedgeEnd", B = 5 and E = 7, the bond is stored from 7 to 5 as a begin wedge.
    // bondName is built before that swap, so messages keep the file's order.
    CdxmlBond bond;
    bond.begin = readBondEnd(bondElement, "B", context);
    bond.end = readBondEnd(bondElement, "E", context);
    const std::string bondName = "the bond between " + describeBondBetween(bond.begin, bond.end);
    bond.order = normalisedOrder(bondElement);
    // Only single, double, triple and aromatic 1.5 pass; a multi-token query such as "1 2" is
    // refused here.
    if (bond.order != "1" && bond.order != "2" && bond.order != "3" && bond.order != "1.5") {
        refuse(context, "gives " + bondName + " the order " + formats_common::quotedFileText(bond.order) +
                            explainBondOrder(bond.order) + ", which Tessaform cannot draw");
    }
    const std::string display = trimmedAttribute(bondElement, "Display").value_or("");
    if (display == kWedgeBegin || display == kWedgedHashBegin) {
        bond.display = display;
    } else if (display == "WedgeEnd" || display == "WedgedHashEnd") {
        std::swap(bond.begin, bond.end);
        bond.display = display == "WedgeEnd" ? kWedgeBegin : kWedgedHashBegin;
    } else if (display == "HollowWedgeBegin" || display == "HollowWedgeEnd") {
        refuse(context, "draws " + bondName + " as a hollow wedge, which Tessaform cannot draw");
    } else if (display == "WavyWedgeBegin" || display == "WavyWedgeEnd") {
        refuse(context, "draws " + bondName + " as a wavy wedge, which Tessaform cannot draw");
    } else if (display == "Wavy" && bond.order == "2") {
        refuse(context, "draws the double bond between " + describeBondBetween(bond.begin, bond.end) +
                            " wavy (its configuration unknown), which Tessaform cannot draw");
    }
    // Any other Display leaves display empty, and the wavy flag is kept for any order that got
    // this far.
    bond.wavy = display == "Wavy";
    return bond;
}

}  // namespace

CdxmlFragment readFragment(const formats_common::XmlTree& fragmentElement, FragmentContext& context)
{
    CdxmlFragment fragment;
    // In step with fragment.bonds: each bond's own id, which abbreviations refer to.
    std::vector<std::optional<int>> bondIds;
    std::vector<CdxmlAbbreviation> abbreviations;
    for (const auto& [key, child] : fragmentElement) {
        if (key == "n") {
            const int id = readNodeId(child, context);
            noteColor(child, context);
            // A node without a NodeType is an element.
            const std::string nodeType = trimmedAttribute(child, "NodeType").value_or("Element");
            if (nodeType == "Element") {
                fragment.nodes.push_back(readNodeAttributes(child, id, context));
            } else if (nodeType == "ExternalConnectionPoint") {
                const auto number = formats_common::findAttribute(child, "ExternalConnectionNum");
                // The attachment number is 0 when ExternalConnectionNum is absent and −1 when it
                // is not a whole number.
                fragment.attachmentPoints[id] =
                    number ? formats_common::parseWholeNumber(*number).value_or(-1) : 0;
            } else if (nodeType == "Nickname" || nodeType == "Fragment") {
                abbreviations.push_back(readAbbreviation(child, id, context));
            } else {
                refuseNodeType(nodeType, child, id, context);
            }
        } else if (key == "b") {
            noteColor(child, context);
            fragment.bonds.push_back(readBond(child, context));
            const auto bondId = formats_common::findAttribute(child, "id");
            // A missing or unreadable bond id is kept as nullopt, so bondIds stays aligned with
            // fragment.bonds.
            bondIds.push_back(bondId ? formats_common::parseWholeNumber(*bondId) : std::nullopt);
        }
    }
    // Waits for every child, because an abbreviation may name bonds that appear later in the
    // element.
    expandAbbreviations(fragment, bondIds, abbreviations, context);
    checkWavyBonds(fragment, context);
    return fragment;
}

}  // namespace formats_cdxml

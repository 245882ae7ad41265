#include "formats/cdxml/cdxml_reader.h"

#include "formats/cdxml/cdxml_brackets.h"
#include "formats/cdxml/cdxml_fragment_reading.h"
#include "formats/cdxml/cdxml_molecule_building.h"
#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/common/hydrogen_counts.h"
#include "formats/common/import_limits.h"
#include "formats/common/parsed_conversion.h"
#include "formats/common/plugin_results.h"
#include "formats/common/text_values.h"
#include "formats/common/xml_reading.h"

#include <GraphMol/RWMol.h>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace formats_cdxml {

namespace {

const formats_common::XmlTree* findRoot(const formats_common::XmlTree& tree)
{
    const formats_common::XmlTree* root = nullptr;
    for (const auto& [key, child] : tree) {
        if (key == "CDXML") {
            root = &child;
        }
    }
    return root;
}

bool hasChildNamed(const formats_common::XmlTree& element, std::string_view name)
{
    return std::any_of(element.begin(), element.end(), [name](const auto& child) { return child.first == name; });
}

bool namesAtomMap(const formats_common::XmlTree& step)
{
    for (std::string_view name : {"ReactionStepAtomMap", "ReactionStepAtomMapManual", "ReactionStepAtomMapAuto"}) {
        const auto value = formats_common::findAttribute(step, name);
        if (value && !formats_common::splitOnWhitespace(*value).empty()) {
            return true;
        }
    }
    return false;
}

// Whether an arrow or curve draws a head at either end.
bool hasArrowhead(const formats_common::XmlTree& element)
{
    for (std::string_view end : {"ArrowheadHead", "ArrowheadTail"}) {
        const auto head = trimmedAttribute(element, end);
        if (head && *head != "None" && *head != "Unspecified") {
            return true;
        }
    }
    return false;
}

bool drawsReactionArrow(std::string_view key, const formats_common::XmlTree& element)
{
    if (key == "scheme" || key == "step") {
        return true;
    }
    if (key == "arrow") {
        const bool saysWhichHeads = formats_common::findAttribute(element, "ArrowheadHead") ||
                                    formats_common::findAttribute(element, "ArrowheadTail");
        return !saysWhichHeads || hasArrowhead(element);
    }
    if (key == "curve") {
        return hasArrowhead(element);
    }
    if (key == "graphic") {
        const auto arrowType = trimmedAttribute(element, "ArrowType");
        return arrowType && *arrowType != "NoHead";
    }
    return false;
}

// What the walk over the document finds outside the fragments themselves.
struct CdxmlDocument {
    // Top-level fragments, in document order; they point into the parsed tree.
    std::vector<const formats_common::XmlTree*> fragments;
    bool hasReaction = false;
    bool hasAtomMap = false;
    std::vector<CdxmlBracket> brackets;
};

// Walks the element's children, not into fragments, text or nodes.
void scanDocument(const formats_common::XmlTree& element, CdxmlDocument& document)
{
    for (const auto& [key, child] : element) {
        if (formats_common::isMetadataKey(key) || key == "t" || key == "n") {
            continue;
        }
        if (key == "fragment") {
            if (hasChildNamed(child, "n")) {
                document.fragments.push_back(&child);
            }
            continue;
        }
        if (key == "altgroup") {
            throw Refusal("This file defines the groups an R-group stands for, which is a query rather than one "
                          "structure, so none of it was imported.");
        }
        if (key == "bracketedgroup") {
            document.brackets.push_back(readBracket(child));
        }
        if (drawsReactionArrow(key, child)) {
            document.hasReaction = true;
        }
        if (key == "step" && namesAtomMap(child)) {
            document.hasAtomMap = true;
        }
        scanDocument(child, document);
    }
}

// Adds the element nodes anywhere below the element, nested abbreviations included.
void countElementNodes(const formats_common::XmlTree& element, std::int64_t& count)
{
    for (const auto& [key, child] : element) {
        if (formats_common::isMetadataKey(key)) {
            continue;
        }
        if (key == "n" && trimmedAttribute(child, "NodeType").value_or("Element") == "Element") {
            ++count;
        }
        countElementNodes(child, count);
    }
}

// Fragments read one after another, with the file-wide state their reading shares.
struct ReadFragments {
    std::vector<CdxmlFragment> fragments;
    std::vector<std::string> names;
    bool usesColor = false;
};

ReadFragments readAllFragments(const CdxmlDocument& document, const ColorTable& colors,
                               std::unordered_set<int>& fileIds)
{
    ReadFragments read;
    const std::size_t count = document.fragments.size();
    for (std::size_t i = 0; i < count; ++i) {
        FragmentContext context{colors, describeFragment(i, count), false, fileIds};
        CdxmlFragment fragment = readFragment(*document.fragments[i], context);
        if (fragment.nodes.empty()) {
            throw Refusal(context.name + " contains no atoms, so none of it was imported.");
        }
        if (!fragment.attachmentPoints.empty()) {
            throw Refusal(
                context.name +
                " has an attachment point that is not inside an abbreviation, so none of it was imported.");
        }
        read.usesColor = read.usesColor || context.usesColor;
        read.fragments.push_back(std::move(fragment));
        read.names.push_back(std::move(context.name));
    }
    return read;
}

std::int64_t firstFreeId(const std::unordered_set<int>& fileIds, const FileBrackets& brackets)
{
    if (fileIds.empty() && brackets.brackets.empty()) {
        return 2;
    }
    const int largestNodeId = fileIds.empty() ? 0 : *std::max_element(fileIds.begin(), fileIds.end());
    return static_cast<std::int64_t>(std::max(largestNodeId, brackets.largestObjectId)) + 1;
}

// A repeated group that no fragment holds cannot be expanded, and dropping it
// would import a different molecule; one repeat is the drawing as it stands.
void checkUnusedBrackets(const FileBrackets& brackets)
{
    for (std::size_t i = 0; i < brackets.brackets.size(); ++i) {
        const CdxmlBracket& bracket = brackets.brackets[i];
        if (brackets.used[i] || bracket.usage != "MultipleGroup") {
            continue;
        }
        const auto repeatCount = formats_common::parseWholeNumber(bracket.repeatCount.value_or(std::string()));
        if (!bracket.repeatCount || repeatCount != 1) {
            throw Refusal(
                "This file repeats a group in brackets in a way Tessaform cannot follow, so none of it was "
                "imported.");
        }
    }
}

core::ParsedStructure convert(const BuiltMolecule& built)
{
    core::ParsedStructure parsed = formats_common::toParsedStructure(*built.molecule);
    // A count the file leaves open is the editor's to work out.
    for (std::size_t i = 0; i < parsed.atoms.size() && i < built.hydrogenCounts.size(); ++i) {
        if (!built.hydrogenCounts[i].given) {
            parsed.atoms[i].overrides.implicitHCount.reset();
        }
    }
    return parsed;
}

core::ImportResult readOrRefuse(const std::string& text)
{
    formats_common::XmlDocument xml = formats_common::readXmlDocument(text, formats_common::kUnreadableFile);
    if (xml.refusal) {
        return std::move(*xml.refusal);
    }
    const formats_common::XmlTree* root = findRoot(xml.tree);
    if (root == nullptr) {
        return formats_common::refusedImport("This file is XML but not ChemDraw XML, so nothing was imported.");
    }
    const ColorTable colors = readColorTable(*root);
    CdxmlDocument document;
    scanDocument(*root, document);
    if (document.fragments.empty()) {
        return formats_common::refusedImport(std::string(formats_common::kNoStructures));
    }
    std::int64_t elementNodes = 0;
    countElementNodes(*root, elementNodes);
    if (std::cmp_greater(elementNodes, formats_common::kMostImportedAtoms)) {
        throwAtomLimitRefusal(elementNodes);
    }

    std::unordered_set<int> fileIds;
    ReadFragments read = readAllFragments(document, colors, fileIds);
    std::int64_t atomTotal = 0;
    for (const CdxmlFragment& fragment : read.fragments) {
        atomTotal += static_cast<std::int64_t>(fragment.nodes.size());
    }
    if (std::cmp_greater(atomTotal, formats_common::kMostImportedAtoms)) {
        throwAtomLimitRefusal(atomTotal);
    }

    FileBrackets brackets(std::move(document.brackets));
    ExpansionBudget budget{fileIds, firstFreeId(fileIds, brackets), atomTotal};
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < read.fragments.size(); ++i) {
        applyBrackets(read.fragments[i], brackets, budget, read.names[i], notes);
    }
    checkUnusedBrackets(brackets);

    core::ImportResult result;
    for (std::size_t i = 0; i < read.fragments.size(); ++i) {
        BuiltMolecule built;
        try {
            built = buildMolecule(read.fragments[i], read.names[i]);
        } catch (const Refusal&) {
            throw;
        } catch (const std::exception& failure) {
            return formats_common::refusedImport(describeBuildFailure(failure, read.fragments[i], read.names[i]),
                                                 failure.what());
        }
        result.structures.push_back(convert(built));
    }

    if (read.usesColor) {
        result.droppedFormatting.push_back(core::FormattingFeature::Colors);
    }
    if (document.hasReaction) {
        result.droppedFormatting.push_back(core::FormattingFeature::ReactionArrows);
    }
    if (document.hasAtomMap) {
        result.droppedFormatting.push_back(core::FormattingFeature::AtomMapping);
    }
    for (std::string& note : notes) {
        formats_common::addImportNote(result, core::ImportNoteKind::RepeatingUnitImportedOnce, std::move(note));
    }
    result.status = result.droppedFormatting.empty() ? core::ResultStatus::Ok : core::ResultStatus::OkWithNotices;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

core::ImportResult readCdxml(const std::string& text)
{
    return formats_common::guardedImport(formats_common::kUnreadableFile, [&text]() {
        try {
            return readOrRefuse(text);
        } catch (const Refusal& refusal) {
            return formats_common::refusedImport(refusal.what());
        }
    });
}

}  // namespace formats_cdxml

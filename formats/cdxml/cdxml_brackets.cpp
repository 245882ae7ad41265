/*
 * Applies a file's brackets to one fragment at a time. FileBrackets indexes every bracket by the
 * object ids it names, so applyBrackets visits only the brackets naming this fragment's atoms or
 * expanded abbreviations. groupOf turns each of those brackets into a set of atom ids. A
 * MultipleGroup counted above one is expanded by GroupExpansion over a FragmentGraph, whose id
 * index follows the copies it appends; every other bracket joins one note. ExpansionBudget is
 * shared across fragments: copies draw ids from nextFreeId, join fileIds and add to atomTotal,
 * which is checked against the import atom limit before any copy is made.
 */
#include "formats/cdxml/cdxml_brackets.h"

#include "formats/common/import_limits.h"
#include "formats/common/quoted_text.h"
#include "formats/common/text_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace formats_cdxml {

namespace {

// Copies of a group with no bond out of it stand side by side, this far apart.
constexpr double kGapBetweenCopies = 30.0;

std::string refusalEnding()
{
    return ", so none of it was imported.";
}

// What one fragment's nodes and bonds look like while its brackets are applied.
class FragmentGraph {
public:
    // Maps each node id to its index in fragment.nodes, keeping the first index if an id repeats;
    // new nodes must go through addNode to stay findable.
    explicit FragmentGraph(CdxmlFragment& fragment) : fragment(fragment)
    {
        for (std::size_t i = 0; i < fragment.nodes.size(); ++i) {
            nodeIndex.emplace(fragment.nodes[i].id, i);
        }
    }

    bool hasNode(int id) const { return nodeIndex.contains(id); }
    // Throws std::out_of_range for an unknown id, so callers test hasNode first. The reference
    // lasts only until the next addNode, whose push_back may move the nodes.
    CdxmlNode& node(int id) { return fragment.nodes[nodeIndex.at(id)]; }

    void addNode(CdxmlNode node)
    {
        nodeIndex.emplace(node.id, fragment.nodes.size());
        fragment.nodes.push_back(std::move(node));
    }

    // Atoms reached from `start` over bonds without entering `barrier`.
    std::unordered_set<int> reachable(int start, const std::set<int>& barrier, bool stayInside) const
    {
        // The neighbour lists are rebuilt from every bond on each call. With stayInside the walk
        // enters only atoms in barrier, otherwise only atoms outside it; start itself is counted
        // whichever side it lies on.
        std::unordered_map<int, std::vector<int>> neighbours;
        for (const CdxmlBond& bond : fragment.bonds) {
            neighbours[bond.begin].push_back(bond.end);
            neighbours[bond.end].push_back(bond.begin);
        }
        std::unordered_set<int> seen{start};
        std::vector<int> pending{start};
        while (!pending.empty()) {
            const int atom = pending.back();
            pending.pop_back();
            for (int next : neighbours[atom]) {
                if (barrier.contains(next) != stayInside || !seen.insert(next).second) {
                    continue;
                }
                pending.push_back(next);
            }
        }
        return seen;
    }

    CdxmlFragment& fragment;

private:
    std::unordered_map<int, std::size_t> nodeIndex;
};

// A node id is taken as it is, an abbreviation id stands for its expanded atoms still in the
// fragment, and any other id is ignored. The set drops duplicates and orders atoms by id.
std::set<int> groupOf(const CdxmlBracket& bracket, const FragmentGraph& graph)
{
    std::set<int> group;
    for (int objectId : bracket.objectIds) {
        if (graph.hasNode(objectId)) {
            group.insert(objectId);
        } else if (const auto expanded = graph.fragment.abbreviationAtoms.find(objectId);
                   expanded != graph.fragment.abbreviationAtoms.end()) {
            for (int atom : expanded->second) {
                if (graph.hasNode(atom)) {
                    group.insert(atom);
                }
            }
        }
    }
    return group;
}

Point plus(const Point& point, const Point& step, double times)
{
    return {point.x + times * step.x, point.y + times * step.y};
}

// A node whose position does not parse stays where it is.
void moveNode(CdxmlNode& node, const Point& step, double times)
{
    if (const auto position = parsePosition(node)) {
        node.position = formatPosition(plus(*position, step, times));
    }
}

// The end of a crossing bond inside the group, and the one outside it.
int insideEnd(const std::set<int>& group, const CdxmlBond& bond)
{
    return group.contains(bond.begin) ? bond.begin : bond.end;
}

int outsideEnd(const std::set<int>& group, const CdxmlBond& bond)
{
    return group.contains(bond.begin) ? bond.end : bond.begin;
}

// Expands one repeated group of n >= 2 copies in place.
class GroupExpansion {
public:
    // The original group counts as the first copy, so a repeat count of 3 adds 2 copies.
    GroupExpansion(FragmentGraph& graph, std::set<int> group, std::int64_t repeatCount, ExpansionBudget& budget,
                   const std::string& fragmentName)
        : graph(graph),
          group(std::move(group)),
          extraCopies(repeatCount - 1),
          budget(budget),
          fragmentName(fragmentName)
    {}

    // Every check runs before anything changes: the atom limit, atoms already expanded by an
    // earlier bracket, the crossing bonds, and room for the new ids below INT_MAX. A 4-atom group
    // repeated 3 times adds 2 × 4 = 8 atoms and 8 ids.
    void run(std::unordered_set<int>& expandedAtoms)
    {
        const auto groupSize = static_cast<std::int64_t>(group.size());
        const std::int64_t addedAtoms = extraCopies * groupSize;
        if (std::cmp_greater(budget.atomTotal + addedAtoms, formats_common::kMostImportedAtoms)) {
            throwAtomLimitRefusal(budget.atomTotal + addedAtoms);
        }
        for (int atom : group) {
            // expandedAtoms spans every bracket of this fragment, so an atom in two repeated
            // groups refuses the fragment.
            if (!expandedAtoms.insert(atom).second) {
                refuseCannotFollow();
            }
        }
        findCrossingBonds();
        const std::optional<Point> step = stepBetweenCopies();
        if (budget.nextFreeId > INT_MAX - addedAtoms) {
            refuseCannotFollow();
        }
        budget.atomTotal += addedAtoms;
        makeCopies(step);
    }

private:
    [[noreturn]] void refuseCannotFollow() const
    {
        throw Refusal(fragmentName + " repeats a group in brackets in a way Tessaform cannot follow" +
                      refusalEnding());
    }

    // A crossing bond has exactly one end in the group. No crossings means a free-standing group,
    // and two means a group set in a chain; any other count refuses. crossing[0] and crossing[1],
    // called a and b, follow bond file order.
    void findCrossingBonds()
    {
        for (std::size_t i = 0; i < graph.fragment.bonds.size(); ++i) {
            const CdxmlBond& bond = graph.fragment.bonds[i];
            if (group.contains(bond.begin) != group.contains(bond.end)) {
                crossing.push_back(i);
            }
        }
        if (crossing.size() != 0 && crossing.size() != 2) {
            refuseCannotFollow();
        }
        for (std::size_t bondIndex : crossing) {
            const int outside = outsideEnd(group, graph.fragment.bonds[bondIndex]);
            if (!graph.hasNode(outside)) {
                throw Refusal(fragmentName + " has a bond to " + describeAtom(outside) +
                              ", which is not an atom of the same structure" + refusalEnding());
            }
        }
        if (crossing.empty()) {
            return;
        }
        // The group must hang together by its own bonds: a walk inside it from its smallest id has
        // to reach every member.
        if (graph.reachable(*group.begin(), group, true).size() != group.size()) {
            refuseCannotFollow();
        }
        const CdxmlBond& a = graph.fragment.bonds[crossing[0]];
        const CdxmlBond& b = graph.fragment.bonds[crossing[1]];
        insideA = insideEnd(group, a);
        insideB = insideEnd(group, b);
        const int outsideA = outsideEnd(group, a);
        // farSide is b's outside atom and everything reachable from it without entering the group,
        // which are the atoms that shift after the copies. If a's outside atom is among them, the
        // group lies in a ring.
        farSide = graph.reachable(outsideEnd(group, b), group, false);
        if (farSide.contains(outsideA)) {
            throw Refusal(fragmentName +
                          " repeats a group in brackets inside a ring, which Tessaform cannot lay out" +
                          refusalEnding());
        }
    }

    // Free-standing copies go right by the group's width plus the gap: atoms at x = 10 and 40 give
    // a step of (60, 0). In a chain the step runs from a's inside atom to b's outside atom, so (0,
    // 0) to (45, 10) gives (45, 10) and copy 1's a-end lands where that neighbour stood. A missing
    // position gives no step, and the copies keep the original's positions.
    std::optional<Point> stepBetweenCopies()
    {
        if (crossing.empty()) {
            double minX = INFINITY;
            double maxX = -INFINITY;
            for (int atom : group) {
                const auto position = parsePosition(graph.node(atom));
                if (!position) {
                    return std::nullopt;
                }
                minX = std::min(minX, position->x);
                maxX = std::max(maxX, position->x);
            }
            return Point{maxX - minX + kGapBetweenCopies, 0.0};
        }
        const auto from = parsePosition(graph.node(insideA));
        const auto to = parsePosition(graph.node(outsideEnd(group, graph.fragment.bonds[crossing[1]])));
        if (!from || !to) {
            return std::nullopt;
        }
        return Point{to->x - from->x, to->y - from->y};
    }

    // With n − 1 extra copies, a chain X–A…B–Y becomes X–A…B–A1…B1–…–Y. Each copy's a-end is
    // linked to the previous unit's b-end with b's order, and b moves to the last copy's b-end.
    // Internal bonds are gathered first so the copies are not copied again.
    void makeCopies(const std::optional<Point>& step)
    {
        std::vector<CdxmlBond> internalBonds;
        for (const CdxmlBond& bond : graph.fragment.bonds) {
            if (group.contains(bond.begin) && group.contains(bond.end)) {
                internalBonds.push_back(bond);
            }
        }
        // Copied by value, since pushing bonds below may reallocate the vector that a reference
        // would point into.
        const std::string linkOrder = crossing.empty() ? std::string() : graph.fragment.bonds[crossing[1]].order;
        int previousInsideB = insideB;
        for (std::int64_t copy = 1; copy <= extraCopies; ++copy) {
            std::unordered_map<int, int> copyOf;
            for (int atom : group) {
                // Copied out before addNode's push_back may move it.
                CdxmlNode node = graph.node(atom);
                node.id = static_cast<int>(budget.nextFreeId++);
                budget.fileIds.insert(node.id);
                if (step) {
                    moveNode(node, *step, static_cast<double>(copy));
                }
                copyOf.emplace(atom, node.id);
                graph.addNode(std::move(node));
            }
            for (const CdxmlBond& bond : internalBonds) {
                CdxmlBond copied = bond;
                copied.begin = copyOf.at(bond.begin);
                copied.end = copyOf.at(bond.end);
                graph.fragment.bonds.push_back(std::move(copied));
            }
            if (!crossing.empty()) {
                graph.fragment.bonds.push_back({previousInsideB, copyOf.at(insideA), linkOrder, {}, false});
                previousInsideB = copyOf.at(insideB);
            }
        }
        if (crossing.empty()) {
            return;
        }
        // Looked up again by index, as the pushes may have moved it. The original's b-end is now
        // linked to copy 1, so b's inside end goes to the last copy.
        CdxmlBond& b = graph.fragment.bonds[crossing[1]];
        (b.begin == insideB ? b.begin : b.end) = previousInsideB;
        if (step) {
            for (int atom : farSide) {
                // Moving the far side extraCopies steps keeps bond b's direction and length, since
                // its new inside end moved just as far.
                moveNode(graph.node(atom), *step, static_cast<double>(extraCopies));
            }
        }
    }

    FragmentGraph& graph;
    const std::set<int> group;
    const std::int64_t extraCopies;
    ExpansionBudget& budget;
    const std::string& fragmentName;
    std::vector<std::size_t> crossing;
    int insideA = 0;
    int insideB = 0;
    std::unordered_set<int> farSide;
};

bool allBracketsAreSru(const std::vector<const CdxmlBracket*>& brackets)
{
    return std::all_of(brackets.begin(), brackets.end(),
                       [](const CdxmlBracket* bracket) { return bracket->usage == "SRU"; });
}

// A single bracket is described alone, quoting a repeating unit's SRULabel when it is set. Several
// are counted, and are called repeating units only when every one is SRU.
std::string droppedBracketsNote(const std::vector<const CdxmlBracket*>& dropped, const std::string& fragmentName)
{
    const std::string cannotDraw = ", which Tessaform cannot draw, so ";
    if (dropped.size() == 1) {
        const CdxmlBracket& bracket = *dropped.front();
        std::string what = "part of a structure in brackets";
        if (bracket.usage == "SRU") {
            what = "a repeating unit in brackets";
            if (!bracket.sruLabel.empty()) {
                what += " (" + formats_common::quotedFileText(bracket.sruLabel) + ")";
            }
        }
        return fragmentName + " draws " + what + cannotDraw +
               "it was imported once, as drawn, without the brackets.";
    }
    const std::string units = allBracketsAreSru(dropped) ? " repeating units" : " parts of a structure";
    return fragmentName + " draws " + std::to_string(dropped.size()) + units + " in brackets" + cannotDraw +
           "each was imported once, as drawn, without the brackets.";
}

}  // namespace

// Indices arrive in ascending order, so checking only the last entry records a bracket once per
// object even when it names the object twice.
FileBrackets::FileBrackets(std::vector<CdxmlBracket> fileBrackets)
    : brackets(std::move(fileBrackets)), used(brackets.size(), false)
{
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        for (int objectId : brackets[i].objectIds) {
            std::vector<std::size_t>& naming = bracketsNaming[objectId];
            if (naming.empty() || naming.back() != i) {
                naming.push_back(i);
            }
            largestObjectId = std::max(largestObjectId, objectId);
        }
    }
}

// Tokens that are not whole numbers are skipped; RepeatCount stays raw text until the bracket is
// applied.
CdxmlBracket readBracket(const formats_common::XmlTree& bracketElement)
{
    CdxmlBracket bracket;
    bracket.usage = trimmedAttribute(bracketElement, "BracketUsage").value_or("");
    bracket.repeatCount = formats_common::findAttribute(bracketElement, "RepeatCount");
    bracket.sruLabel = trimmedAttribute(bracketElement, "SRULabel").value_or("");
    const auto objectIds = formats_common::findAttribute(bracketElement, "BracketedObjectIDs");
    for (const std::string& token : formats_common::splitOnWhitespace(objectIds.value_or(""))) {
        if (const auto id = formats_common::parseWholeNumber(token)) {
            bracket.objectIds.push_back(*id);
        }
    }
    return bracket;
}

// Candidates are bracket indices in a std::set, so brackets apply in file order, each seeing the
// graph as earlier expansions left it.
void applyBrackets(CdxmlFragment& fragment, FileBrackets& fileBrackets, ExpansionBudget& budget,
                   const std::string& fragmentName, std::vector<std::string>& notes)
{
    FragmentGraph graph(fragment);
    // Only brackets that name one of this fragment's atoms or abbreviations can
    // concern it; looking them up keeps many brackets and fragments from multiplying.
    std::set<std::size_t> candidates;
    const auto collect = [&](int id) {
        if (const auto naming = fileBrackets.bracketsNaming.find(id);
            naming != fileBrackets.bracketsNaming.end()) {
            candidates.insert(naming->second.begin(), naming->second.end());
        }
    };
    for (const CdxmlNode& node : fragment.nodes) {
        collect(node.id);
    }
    for (const auto& [abbreviationId, atoms] : fragment.abbreviationAtoms) {
        collect(abbreviationId);
    }
    std::vector<const CdxmlBracket*> dropped;
    std::unordered_set<int> expandedAtoms;
    for (std::size_t bracketIndex : candidates) {
        const CdxmlBracket& bracket = fileBrackets.brackets[bracketIndex];
        std::set<int> group = groupOf(bracket, graph);
        // A bracket naming none of these atoms is not marked used.
        if (group.empty()) {
            continue;
        }
        fileBrackets.used[bracketIndex] = true;
        if (bracket.usage != "MultipleGroup") {
            dropped.push_back(&bracket);
            continue;
        }
        const std::optional<int> repeatCount =
            formats_common::parseWholeNumber(bracket.repeatCount.value_or(std::string()));
        // An absent, non-numeric, zero or negative count refuses; a count of 1 leaves the group as
        // drawn.
        if (!bracket.repeatCount || !repeatCount || *repeatCount <= 0) {
            throw Refusal(fragmentName + " repeats a group in brackets without saying a whole number of times" +
                          refusalEnding());
        }
        if (*repeatCount > 1) {
            GroupExpansion(graph, std::move(group), *repeatCount, budget, fragmentName).run(expandedAtoms);
        }
    }
    if (!dropped.empty()) {
        notes.push_back(droppedBracketsNote(dropped, fragmentName));
    }
}

}  // namespace formats_cdxml

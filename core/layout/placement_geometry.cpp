/*
 * Works out bounding boxes and where new bonds and fused rings should go on the canvas. Every
 * query rereads the structure and finds neighbours by scanning all bonds, so nothing is cached
 * between calls. suggestedBondDirections chooses by neighbour count. For crowded atoms it ranks
 * the free angle gaps, using shortestPathAvoiding to drop gaps that open into a ring.
 * chooseRingSide and isRingSpaceFree both weigh the hexagon corners from ringFusionPoints.
 */
#include "core/layout/placement_geometry.h"

#include "core/document/parsed_structure.h"
#include "core/model/scene_units.h"
#include "core/model/structure.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace core {

namespace {

// Neighbours whose angles differ by less than this leave no gap, so duplicate directions give no
// candidate.
constexpr double kNarrowestGap = 1e-6;
// Rounding removes float noise, so gaps that look equal tie and are then ordered by their start
// angle.
constexpr double kGapResolution = 1000000.0;   // gaps compare in millionths of a degree
// A bond of 1.5 gives a clearance of 0.375 around each hexagon corner.
constexpr double kRingCornerClearance = 0.25;  // of the bond length

struct GapCandidate {
    double gap = 0.0;
    double start = 0.0;
    double bisector = 0.0;
};

double normalisedDegrees(double degrees)
{
    // fmod keeps the argument's sign, so -30 is still -30 here and becomes 330.
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0.0) {
        reduced += 360.0;
    }
    return reduced;
}

double directionBetween(const AtomRecord& from, const AtomRecord& to)
{
    return normalisedDegrees(degreesFromRadians(std::atan2(to.y - from.y, to.x - from.x)));
}

bool samePosition(const AtomRecord& a, const AtomRecord& b)
{
    // Compares differences rather than values, so two atoms both at an infinite coordinate give
    // NaN and do not count as coinciding.
    return a.x - b.x == 0.0 && a.y - b.y == 0.0;
}

template <typename Positions>
BoundingBox boundingBoxOf(const Positions& positions)
{
    BoundingBox box;
    for (const auto& position : positions) {
        const double x = position.x;
        const double y = position.y;
        // Non-finite points are skipped; with no finite point the box stays invalid.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            continue;
        }
        if (!box.valid) {
            box = {x, y, x, y, true};
            continue;
        }
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}

// The other atom of every bond of the atom, in bond table order, and the type of
// the last of those bonds.
struct Neighbourhood {
    std::vector<AtomId> neighbours;
    BondType lastBondType = BondType::Single;
};

Neighbourhood neighbourhoodOf(const Structure& structure, AtomId atom)
{
    Neighbourhood found;
    for (const auto& [id, bond] : structure.bonds) {
        if (bond.begin == atom || bond.end == atom) {
            found.neighbours.push_back(bond.begin == atom ? bond.end : bond.begin);
            found.lastBondType = bond.type;
        }
    }
    return found;
}

// True when the gap's bisector points towards the middle of a ring that closes
// through the atom between the gap's two neighbours.
bool pointsIntoRing(const Structure& structure, const AtomRecord& atom, AtomId from, AtomId to, double bisector)
{
    // The path starts with the atom itself, so the centroid below is that of the whole ring closed
    // through it; no path means no ring.
    const std::vector<AtomId> path = shortestPathAvoiding(structure, atom.id, from, to);
    double sumX = 0.0;
    double sumY = 0.0;
    int counted = 0;
    for (const AtomId id : path) {
        if (const AtomRecord* member = structure.findAtom(id)) {
            sumX += member->x;
            sumY += member->y;
            ++counted;
        }
    }
    if (counted == 0) {
        return false;
    }
    const double dx = sumX / counted - atom.x;
    const double dy = sumY / counted - atom.y;
    if (dx == 0.0 && dy == 0.0) {
        return false;
    }
    const double radians = radiansFromDegrees(bisector);
    // A positive dot product means the bisector leans towards the ring's centroid, so the gap lies
    // inside the ring.
    return std::cos(radians) * dx + std::sin(radians) * dy > 0.0;
}

std::vector<double> bothSidesOf(double direction)
{
    return {normalisedDegrees(direction + 120.0), normalisedDegrees(direction - 120.0)};
}

}  // namespace

BoundingBox parsedStructureBoundingBox(const ParsedStructure& parsed)
{
    return boundingBoxOf(parsed.atoms);
}

BoundingBox structureBoundingBox(const Structure& structure)
{
    std::vector<ScenePoint> positions;
    positions.reserve(structure.atoms.size());
    for (const auto& [id, atom] : structure.atoms) {
        positions.push_back({atom.x, atom.y});
    }
    return boundingBoxOf(positions);
}

std::vector<double> defaultBondDirections()
{
    return {15.0, 75.0, 135.0, 195.0, 255.0, 315.0};
}

NeighbourAngles neighbourAngles(const Structure& structure, const AtomRecord& atom)
{
    NeighbourAngles result;
    // neighbourCount includes recorded neighbours sitting on the atom; angles holds only those at
    // distinct positions, each with its id.
    for (const AtomId id : neighbourhoodOf(structure, atom.id).neighbours) {
        const AtomRecord* neighbour = structure.findAtom(id);
        if (!neighbour) {
            continue;
        }
        ++result.neighbourCount;
        if (!samePosition(*neighbour, atom)) {
            result.angles.emplace_back(directionBetween(atom, *neighbour), id);
        }
    }
    return result;
}

std::vector<AtomId> shortestPathAvoiding(const Structure& structure, AtomId avoid, AtomId start, AtomId end)
{
    if (start == end || avoid == start || avoid == end) {
        return {};
    }
    std::unordered_map<AtomId, std::vector<AtomId>> adjacent;
    for (const auto& [id, bond] : structure.bonds) {
        adjacent[bond.begin].push_back(bond.end);
        adjacent[bond.end].push_back(bond.begin);
    }
    // Breadth-first, so end is first reached along a fewest-bond path; the avoided atom is never
    // entered, and an unreachable end gives an empty path.
    std::unordered_map<AtomId, AtomId> reachedFrom{{start, start}};
    std::deque<AtomId> frontier{start};
    while (!frontier.empty() && !reachedFrom.contains(end)) {
        const AtomId current = frontier.front();
        frontier.pop_front();
        for (const AtomId next : adjacent[current]) {
            if (next != avoid && reachedFrom.emplace(next, current).second) {
                frontier.push_back(next);
            }
        }
    }
    if (!reachedFrom.contains(end)) {
        return {};
    }
    // Built backwards from end and prefixed with the avoided atom, giving the ring through it:
    // ring a-b-c-d-e-f, avoiding a from b to f, yields a, f, e, d, c, b.
    std::vector<AtomId> path{avoid};
    for (AtomId step = end; step != start; step = reachedFrom.at(step)) {
        path.push_back(step);
    }
    path.push_back(start);
    return path;
}

std::vector<double> directionsInAngleGaps(const Structure& structure, const AtomRecord& atom,
                                          const std::vector<std::pair<double, AtomId>>& angles)
{
    std::vector<std::pair<double, AtomId>> sorted = angles;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GapCandidate> candidates;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool last = i + 1 == sorted.size();
        const auto& [start, from] = sorted[i];
        const auto& [next, to] = sorted[last ? 0 : i + 1];
        // Each angle pairs with the next, and the last wraps past 360: angles 30 and 150 give gaps
        // of 120 (bisector 90) and 240 (bisector 270).
        const double gap = (last ? next + 360.0 : next) - start;
        if (gap < kNarrowestGap) {
            continue;
        }
        const double bisector = normalisedDegrees(start + gap * 0.5);
        // Gaps opening into a ring through both bounding neighbours are dropped, so an atom whose
        // every gap is inside rings gets no directions.
        if (pointsIntoRing(structure, atom, from, to, bisector)) {
            continue;
        }
        candidates.push_back({gap, start, bisector});
    }
    // Widest first, and equal rounded widths go to the smaller start, so the 240 gap above
    // precedes the 120 one.
    std::stable_sort(candidates.begin(), candidates.end(), [](const GapCandidate& a, const GapCandidate& b) {
        const long long widthA = std::llround(a.gap * kGapResolution);
        const long long widthB = std::llround(b.gap * kGapResolution);
        return widthA != widthB ? widthA > widthB : a.start < b.start;
    });
    std::vector<double> directions;
    for (const GapCandidate& candidate : candidates) {
        directions.push_back(candidate.bisector);
    }
    return directions;
}

std::vector<double> suggestedBondDirections(const Structure& structure, AtomId atomId, BondType type)
{
    const AtomRecord* atom = structure.findAtom(atomId);
    if (!atom) {
        return {};
    }
    const Neighbourhood neighbourhood = neighbourhoodOf(structure, atomId);
    if (neighbourhood.neighbours.empty()) {
        return defaultBondDirections();
    }
    if (neighbourhood.neighbours.size() == 1) {
        const AtomRecord* neighbour = structure.findAtom(neighbourhood.neighbours.front());
        if (!neighbour) {
            return {};
        }
        if (samePosition(*neighbour, *atom)) {
            return defaultBondDirections();
        }
        // With one bond, lastBondType is that bond's type, so either the existing or the new bond
        // being triple gives the straight continuation: a neighbour at 0 degrees gives 180,
        // otherwise 120 and 240.
        const double towards = directionBetween(*atom, *neighbour);
        // A triple bond keeps its atoms in a straight line.
        if (type == BondType::Triple || neighbourhood.lastBondType == BondType::Triple) {
            return {normalisedDegrees(towards + 180.0)};
        }
        return bothSidesOf(towards);
    }
    // Several bonds: unrecorded neighbours are ignored. With none recorded nothing is suggested,
    // with all on the atom the defaults apply, and one distinct direction is treated as a lone
    // neighbour.
    const NeighbourAngles around = neighbourAngles(structure, *atom);
    if (around.neighbourCount == 0) {
        return {};
    }
    if (around.angles.empty()) {
        return defaultBondDirections();
    }
    if (around.angles.size() == 1) {
        return bothSidesOf(around.angles.front().first);
    }
    return directionsInAngleGaps(structure, *atom, around.angles);
}

std::optional<double> firstSuggestedBondDirection(const Structure& structure, AtomId atomId)
{
    const AtomRecord* atom = structure.findAtom(atomId);
    if (!atom) {
        return std::nullopt;
    }
    // Unlike suggestedBondDirections, which falls back to the defaults, this gives no direction
    // when every recorded neighbour sits exactly on the atom.
    bool anyNeighbour = false;
    bool allOnTop = true;
    for (const AtomId id : neighbourhoodOf(structure, atomId).neighbours) {
        if (const AtomRecord* neighbour = structure.findAtom(id)) {
            anyNeighbour = true;
            allOnTop = allOnTop && samePosition(*neighbour, *atom);
        }
    }
    if (anyNeighbour && allOnTop) {
        return std::nullopt;
    }
    // Asked as for a single bond, so a triple only matters when it already exists at a lone
    // neighbour; an isolated atom yields 15.
    const std::vector<double> directions = suggestedBondDirections(structure, atomId, BondType::Single);
    if (directions.empty()) {
        return std::nullopt;
    }
    return directions.front();
}

std::vector<ScenePoint> ringFusionPoints(const Structure& structure, AtomId a, AtomId b, int side)
{
    const AtomRecord* first = structure.findAtom(a);
    const AtomRecord* second = structure.findAtom(b);
    if (!first || !second) {
        return {};
    }
    const double length = std::hypot(second->x - first->x, second->y - first->y);
    // A zero or NaN length fails this test and gives no corners.
    if (!(length > 0.0)) {
        return {};
    }
    const double bondDirection = std::atan2(second->y - first->y, second->x - first->x);
    const double turn = (side < 0 ? -1.0 : 1.0) * std::numbers::pi / 3.0;
    std::vector<ScenePoint> corners;
    ScenePoint corner{second->x, second->y};
    // Walks from b round a regular hexagon on the bond, turning 60 degrees a step: a at (0,0), b
    // at (1,0) and side 1 give (1.5, 0.866), (1, 1.732), (0, 1.732), (-0.5, 0.866).
    for (int i = 1; i <= 4; ++i) {
        const double direction = bondDirection + i * turn;
        corner = {corner.x + length * std::cos(direction), corner.y + length * std::sin(direction)};
        corners.push_back(corner);
    }
    return corners;
}

int chooseRingSide(const Structure& structure, AtomId a, AtomId b)
{
    const AtomRecord* first = structure.findAtom(a);
    const AtomRecord* second = structure.findAtom(b);
    if (!first || !second || samePosition(*first, *second)) {
        return 1;
    }
    std::vector<AtomId> neighbours;
    std::unordered_set<AtomId> seen;
    // Neighbours of both ends, each once and excluding the pair, so a neighbour shared by a and b
    // counts one time.
    for (const AtomId end : {a, b}) {
        for (const AtomId id : neighbourhoodOf(structure, end).neighbours) {
            if (id != a && id != b && seen.insert(id).second) {
                neighbours.push_back(id);
            }
        }
    }
    int negative = 0;
    int positive = 0;
    for (const AtomId id : neighbours) {
        const AtomRecord* p = structure.findAtom(id);
        if (!p) {
            continue;
        }
        // Positive on the side that ringFusionPoints fills for side 1: with a at (0,0) and b at
        // (1,0) this is the neighbour's y. Points on the bond's line count for neither side.
        const double cross =
            (p->y - first->y) * (second->x - first->x) - (p->x - first->x) * (second->y - first->y);
        if (cross < 0.0) {
            ++negative;
        } else if (cross > 0.0) {
            ++positive;
        }
    }
    // More neighbours on the positive side give -1 and the reverse gives 1, so the ring goes where
    // fewer neighbours are.
    if (negative != positive) {
        return negative < positive ? -1 : 1;
    }
    // On a tie, a side whose hexagon corners are clear wins; if both or neither are clear, 1.
    const bool positiveFree = isRingSpaceFree(structure, a, b, 1);
    const bool negativeFree = isRingSpaceFree(structure, a, b, -1);
    if (positiveFree != negativeFree) {
        return positiveFree ? 1 : -1;
    }
    return 1;
}

bool isRingSpaceFree(const Structure& structure, AtomId a, AtomId b, int side)
{
    const std::vector<ScenePoint> corners = ringFusionPoints(structure, a, b, side);
    if (corners.empty()) {
        return true;
    }
    const AtomRecord& first = structure.atoms.at(a);
    const AtomRecord& second = structure.atoms.at(b);
    const double clearance = kRingCornerClearance * std::hypot(second.x - first.x, second.y - first.y);
    for (const auto& [id, atom] : structure.atoms) {
        if (id == a || id == b) {
            continue;
        }
        for (const ScenePoint& corner : corners) {
            if (std::hypot(atom.x - corner.x, atom.y - corner.y) < clearance) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace core

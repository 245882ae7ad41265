#pragma once

#include "core/model/structure_types.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace core {

struct Structure;
struct ParsedStructure;

// Bounds of the finite positions; invalid (all zero) when there are none.
struct BoundingBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool valid = false;

    bool operator==(const BoundingBox&) const = default;
};

// Directions from an atom to its bonded neighbours, in degrees in [0, 360) with y
// down. A neighbour on top of the atom is counted but has no angle.
struct NeighbourAngles {
    std::int32_t neighbourCount = 0;
    std::vector<std::pair<double, AtomId>> angles;
};

struct ScenePoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const ScenePoint&) const = default;
};

BoundingBox parsedStructureBoundingBox(const ParsedStructure& parsed);
BoundingBox structureBoundingBox(const Structure& structure);

// Where bonds go from an atom with nothing around it: 15, 75, ..., 315 degrees.
std::vector<double> defaultBondDirections();

NeighbourAngles neighbourAngles(const Structure& structure, const AtomRecord& atom);

// Bisectors of the gaps between the given neighbour directions, widest gap first,
// leaving out gaps that point into a ring through the atom.
std::vector<double> directionsInAngleGaps(const Structure& structure, const AtomRecord& atom,
                                          const std::vector<std::pair<double, AtomId>>& angles);

// Breadth-first path from start to end that never enters the avoided atom, listed
// as: avoided atom, end, ..., start. Empty when there is none.
std::vector<AtomId> shortestPathAvoiding(const Structure& structure, AtomId avoid, AtomId start, AtomId end);

// Directions in degrees for a new bond of the given type from the atom, best first.
std::vector<double> suggestedBondDirections(const Structure& structure, AtomId atom, BondType type);

// The best direction for a new single bond; absent when every neighbour sits on the atom.
std::optional<double> firstSuggestedBondDirection(const Structure& structure, AtomId atom);

// The four other corners of a regular hexagon on the bond a-b, from b's side round
// to a's, on the given side (+1 or -1). Empty when a or b is missing or they coincide.
std::vector<ScenePoint> ringFusionPoints(const Structure& structure, AtomId a, AtomId b, int side);

// The side of a-b for a fused ring: the one with fewer neighbours, else the free one, else +1.
int chooseRingSide(const Structure& structure, AtomId a, AtomId b);

// False when another atom lies within a quarter bond length of a new ring corner.
bool isRingSpaceFree(const Structure& structure, AtomId a, AtomId b, int side);

}  // namespace core

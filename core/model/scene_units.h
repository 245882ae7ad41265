#pragma once

#include <numbers>

// The drawing's units and angles, shared by the core, the canvas and the shell so
// that a bond drawn by hand, grown from an atom, placed in a ring or pasted from a
// layout all come out the same length.
namespace core {

// A bond as drawn on the canvas, in scene units.
inline constexpr double kSceneBondLength = 70.0;

// A bond as the chemistry library lays it out, in its own units.
inline constexpr double kLayoutBondLength = 1.5;

// Layout units to scene units.
inline constexpr double kLayoutToSceneScale = kSceneBondLength / kLayoutBondLength;

// Angles in degrees, y growing downwards: straight up is -90.
inline constexpr double kStraightUpDegrees = -90.0;
inline constexpr double kHalfTurnDegrees = 180.0;
inline constexpr double kFullTurnDegrees = 360.0;
// From one corner of a regular hexagon to the next, seen from its centre.
inline constexpr double kHexagonCornerStepDegrees = 60.0;

constexpr double radiansFromDegrees(double degrees)
{
    return degrees * std::numbers::pi / kHalfTurnDegrees;
}

constexpr double degreesFromRadians(double radians)
{
    return radians * kHalfTurnDegrees / std::numbers::pi;
}

}  // namespace core

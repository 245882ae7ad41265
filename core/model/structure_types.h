#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace core {

// Stable ids of atoms and bonds. Counters start at 1 and only grow; 0 names nothing.
using AtomId = std::uint64_t;
using BondId = std::uint64_t;

// The largest 64-bit value names nothing either: the native file refuses it, and a
// counter that reached it has no id left to hand out.
inline constexpr std::uint64_t kExhaustedId = std::numeric_limits<std::uint64_t>::max();

// A drawn bond. Wedge and Hash are single bonds whose stereo mark starts at the
// bond's begin atom.
enum class BondType : std::int32_t {
    Single = 0,
    Double = 1,
    Triple = 2,
    Aromatic = 3,
    Wedge = 4,
    Hash = 5,
};

// Per-atom properties set by the user; an absent value means "automatic".
struct AtomPropertyOverrides {
    std::optional<std::int32_t> charge;            // valid -128..127
    std::optional<std::int32_t> radicalElectrons;  // valid 0..255
    std::optional<std::uint32_t> implicitHCount;   // valid 0..255
    std::optional<std::uint32_t> isotope;          // mass number, valid 1..65535

    bool operator==(const AtomPropertyOverrides&) const = default;
};

// An atom as the canvas shows it: y grows downwards.
struct AtomRecord {
    AtomId id = 0;
    std::string symbol;
    double x = 0.0;
    double y = 0.0;
    AtomPropertyOverrides overrides;

    bool operator==(const AtomRecord&) const = default;
};

struct BondRecord {
    BondId id = 0;
    AtomId begin = 0;
    AtomId end = 0;
    BondType type = BondType::Single;

    bool operator==(const BondRecord&) const = default;
};

// For bonds perceived aromatic: the non-aromatic type to draw and to count.
using KekuleTypeMap = std::unordered_map<BondId, BondType>;

// Hydrogens that aromaticity perception fixes on ring atoms (always 1 per atom).
using HydrogenCountMap = std::unordered_map<AtomId, std::uint32_t>;

}  // namespace core

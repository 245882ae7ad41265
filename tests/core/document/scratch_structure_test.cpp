/*
 * Checks core::editorFormsEveryAromaticRing against rings from aromaticRing. Each ring puts its
 * atoms on a circle of radius 1.3 and joins each atom to the next by an aromatic bond, and the
 * first atom's implicit hydrogen count can be fixed. Each case pairs a ring with the expected
 * answer, and the scoped trace names a failing case.
 */
#include "core/document/scratch_structure.h"

#include "core/document/parsed_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// A regular ring of the given atoms, every bond aromatic; the first atom may carry
// a hydrogen count set by hand.
core::ParsedStructure aromaticRing(const std::vector<std::string>& symbols,
                                   std::optional<std::uint32_t> firstAtomHydrogens = std::nullopt)
{
    core::ParsedStructure ring;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Spaces the atoms evenly around the circle; with six atoms, i = 1 gives an angle of pi/3.
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(symbols.size());
        core::AtomPropertyOverrides overrides;
        if (i == 0) {
            // Left as nullopt the count stays unset, which is not the same as an explicit 0: the
            // two pyrrole cases expect true and false.
            overrides.implicitHCount = firstAtomHydrogens;
        }
        ring.atoms.push_back({symbols[i], 1.3 * std::cos(angle), 1.3 * std::sin(angle), overrides});
        // The modulo closes the ring: with five atoms, i = 4 bonds atom 4 back to atom 0.
        ring.bonds.push_back({i, (i + 1) % symbols.size(), core::BondType::Aromatic});
    }
    return ring;
}

TEST(ScratchStructure, TheEditorFormsAnAromaticRingWhereItsOwnHydrogensGiveOne)
{
    struct Case {
        const char* name;
        core::ParsedStructure parsed;
        bool formed;
    };
    const Case cases[] = {
        {"benzene", aromaticRing({"C", "C", "C", "C", "C", "C"}), true},
        {"pyrrole without its NH", aromaticRing({"N", "C", "C", "C", "C"}), true},
        {"pyrrole with its NH set by hand", aromaticRing({"N", "C", "C", "C", "C"}, 1), true},
        {"pyrrole whose nitrogen is set to no hydrogen", aromaticRing({"N", "C", "C", "C", "C"}, 0), false},
        {"cyclopentadienyl", aromaticRing({"C", "C", "C", "C", "C"}), false},
        {"an element the editor cannot draw", aromaticRing({"Xx", "C", "C", "C", "C"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::editorFormsEveryAromaticRing(c.parsed), c.formed);
    }
}

}  // namespace

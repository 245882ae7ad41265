/*
 * Drives a Document through a fixed series of commands so that its journal records each kind of
 * edit. Atoms are placed singly and then as a six-atom ring inside one composite command. Later
 * commands refer to atoms 1 and 2 by id, so the document is expected to start empty.
 */
#pragma once

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"

#include <array>
#include <memory>

namespace test_support {

// A short drawing session that writes every kind of journal record: placements,
// a bond, a benzene ring as one composite, a move, a relabel, overrides, and an
// undo followed by a redo.
inline void drawSampleSession(core::Document& document)
{
    core::Structure* structure = &document.structure;
    document.execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 0.0, 0.0));
    document.execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 70.0, 0.0));
    // Expects the two placements above to have received ids 1 and 2.
    document.execute(std::make_unique<core::PlaceBondCommand>(structure, 1, 2, core::BondType::Single));

    auto ring = std::make_unique<core::CompositeCommand>(structure);
    // A hexagon of side 70 centred at (270, 0): 60.6 is 70 times sin 60 degrees.
    constexpr std::array<std::array<double, 2>, 6> corners = {
        {{200, 0}, {235, 60.6}, {305, 60.6}, {340, 0}, {305, -60.6}, {235, -60.6}}};
    std::array<core::PlaceAtomCommand*, 6> placements{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        auto placement = std::make_unique<core::PlaceAtomCommand>(structure, "C", corners[i][0], corners[i][1]);
        // Each pointer is kept before ownership moves into the composite, so the bond commands
        // below can name the placements.
        placements[i] = placement.get();
        ring->add(std::move(placement));
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // Even i gives double bonds 0-1, 2-3 and 4-5, alternating around the ring.
        const core::BondType type = i % 2 == 0 ? core::BondType::Double : core::BondType::Single;
        ring->add(
            std::make_unique<core::PlaceBondCommand>(structure, placements[i], placements[(i + 1) % 6], type));
    }
    document.execute(std::move(ring));

    document.execute(std::make_unique<core::MoveAtomCommand>(structure, 2, 5.0, -12.5));
    document.execute(std::make_unique<core::RelabelAtomCommand>(structure, 2, "O"));
    core::AtomPropertyOverrides charged;
    charged.charge = -1;
    document.execute(std::make_unique<core::SetAtomPropertiesCommand>(structure, 2, charged));
    // Undo takes back the charge override and redo applies it again, so both steps reach the
    // journal.
    document.undo();
    document.redo();
}

}  // namespace test_support

/*
 * Drives a seeded, random series of edits on a core::Document: each step either builds one command
 * (placing atoms, drawing bonds, moving, relabelling, retyping, setting overrides, deleting) or
 * calls undo or redo. step records the undo and redo stack sizes and the next sequence number
 * before and after runStep, so the caller learns whether the history changed. Every choice comes
 * from the one mt19937 seeded in the constructor, and ids are sorted before being picked, so a
 * seed and a starting document fix the whole series.
 */
#pragma once

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace test_support {

// A reproducible editing session driven by a seed: placing atoms, drawing bonds
// and grown bonds, moving atoms and selections, relabelling, retyping bonds,
// setting overrides, deleting, undo and redo. Like the shell, it tests
// preconditions before it builds a command, so the same seed gives the same
// steps in every process.
class ScriptedSession {
public:
    ScriptedSession(core::Document& document, unsigned seed) : document_(document), random_(seed) {}

    // Runs one step; true when it reached the history, i.e. when it wrote one
    // journal record.
    bool step()
    {
        const auto before = historyMark();
        // Only invalid_argument is caught; any other exception reaches the caller.
        try {
            runStep();
        } catch (const std::invalid_argument&) {
            // A refused edit leaves the history as it was.
        }
        // A step that changes none of the three counters returns false, for example a bond skipped
        // because its atoms were already bonded.
        return historyMark() != before;
    }

private:
    using Mark = std::array<std::uint64_t, 3>;

    Mark historyMark() const
    {
        // Three counters rather than one, so that moving a command between the stacks and
        // executing a new one both change the mark.
        return {document_.undoStack.size(), document_.redoStack.size(), document_.nextSequenceNumber};
    }

    core::Structure& structure() { return document_.structure; }

    // Returns 0 to below - 1. below must be positive, which is why callers check for empty id
    // lists first.
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    const char* someSymbol()
    {
        static constexpr std::array<const char*, 7> kSymbols = {"C", "C", "C", "N", "O", "S", "Cl"};
        return kSymbols[static_cast<std::size_t>(roll(static_cast<int>(kSymbols.size())))];
    }

    // Casts 0 to 5 straight to the enum, so it depends on the order of the first six BondType
    // enumerators.
    core::BondType someBondType() { return static_cast<core::BondType>(roll(6)); }

    std::vector<core::AtomId> atomIds() const
    {
        std::vector<core::AtomId> ids;
        for (const auto& [id, atom] : document_.structure.atoms)
            ids.push_back(id);
        // Sorting removes any dependence on the map's iteration order, so the same roll picks the
        // same id in every run.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<core::BondId> bondIds() const
    {
        std::vector<core::BondId> ids;
        for (const auto& [id, bond] : document_.structure.bonds)
            ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    template <typename Id>
    Id pick(const std::vector<Id>& ids)
    {
        return ids[static_cast<std::size_t>(roll(static_cast<int>(ids.size())))];
    }

    bool bonded(core::AtomId a, core::AtomId b) const
    {
        return std::any_of(document_.structure.bonds.begin(), document_.structure.bonds.end(),
                           [&](const auto& entry) {
                               const auto& bond = entry.second;
                               // Both orders are checked because a bond stored from b to a also
                               // joins a and b.
                               return (bond.begin == a && bond.end == b) || (bond.begin == b && bond.end == a);
                           });
    }

    core::AtomPropertyOverrides someOverrides()
    {
        core::AtomPropertyOverrides overrides;
        if (roll(2) == 0)
            overrides.charge = roll(5) - 2;
        if (roll(4) == 0)
            overrides.radicalElectrons = roll(3);
        if (roll(3) == 0)
            overrides.implicitHCount = static_cast<std::uint32_t>(roll(4));
        if (roll(4) == 0)
            overrides.isotope = static_cast<std::uint32_t>(12 + roll(5));
        return overrides;
    }

    void execute(std::unique_ptr<core::Command> command) { document_.execute(std::move(command)); }

    void runStep()
    {
        core::Structure* s = &structure();
        const auto atoms = atomIds();
        // Below three atoms only placement runs. Otherwise the 100 rolls split into place 18, grow
        // 14, bond 14, move 8, selection move 4, relabel 6, retype 6, overrides 5, remove 4,
        // remove two 2, undo 12 and redo 7.
        const int kind = atoms.size() < 3 ? 0 : roll(100);
        if (kind < 18) {
            execute(std::make_unique<core::PlaceAtomCommand>(s, someSymbol(), real(-400, 400), real(-400, 400)));
        } else if (kind < 32) {
            // Grow a bond from an atom to a new one, as the bond tool does.
            const auto from = pick(atoms);
            auto composite = std::make_unique<core::CompositeCommand>(s);
            auto placed =
                std::make_unique<core::PlaceAtomCommand>(s, someSymbol(), real(-400, 400), real(-400, 400));
            // placed.get() is read before placed is moved into the composite, so the bond command
            // gets the placing command's address while it is still held.
            auto bond = std::make_unique<core::PlaceBondCommand>(s, from, placed.get(), someBondType());
            composite->add(std::move(placed));
            composite->add(std::move(bond));
            execute(std::move(composite));
        } else if (kind < 46) {
            const auto a = pick(atoms);
            const auto b = pick(atoms);
            // An existing bond or a self-bond means no command is built, so step reports no
            // change.
            if (a != b && !bonded(a, b))
                execute(std::make_unique<core::PlaceBondCommand>(s, a, b, someBondType()));
        } else if (kind < 54) {
            execute(std::make_unique<core::MoveAtomCommand>(s, pick(atoms), real(-50, 50), real(-50, 50)));
        } else if (kind < 58) {
            // Move a selection of distinct atoms as one step.
            auto composite = std::make_unique<core::CompositeCommand>(s);
            const double dx = real(-30, 30);
            const double dy = real(-30, 30);
            // Strides of 1 to 4 give an ascending set of distinct atoms that always includes
            // atoms[0].
            for (std::size_t i = 0; i < atoms.size(); i += 1 + static_cast<std::size_t>(roll(4)))
                composite->add(std::make_unique<core::MoveAtomCommand>(s, atoms[i], dx, dy));
            execute(std::move(composite));
        } else if (kind < 64) {
            execute(std::make_unique<core::RelabelAtomCommand>(s, pick(atoms), someSymbol()));
        } else if (kind < 70) {
            const auto bonds = bondIds();
            if (!bonds.empty())
                execute(std::make_unique<core::ChangeBondTypeCommand>(s, pick(bonds), someBondType()));
        } else if (kind < 75) {
            execute(std::make_unique<core::SetAtomPropertiesCommand>(s, pick(atoms), someOverrides()));
        } else if (kind < 79) {
            execute(std::make_unique<core::RemoveAtomCommand>(s, pick(atoms)));
        } else if (kind < 81) {
            // Delete a selection of two atoms as one step.
            const auto a = pick(atoms);
            const auto b = pick(atoms);
            auto composite = std::make_unique<core::CompositeCommand>(s);
            composite->add(std::make_unique<core::RemoveAtomCommand>(s, a));
            // When both picks hit the same atom, only one removal is added, so the atom is not
            // removed twice.
            if (b != a)
                composite->add(std::make_unique<core::RemoveAtomCommand>(s, b));
            execute(std::move(composite));
        } else if (kind < 93) {
            document_.undo();
        } else {
            document_.redo();
        }
    }

    core::Document& document_;
    std::mt19937 random_;
};

}  // namespace test_support

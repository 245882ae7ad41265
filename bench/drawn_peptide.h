#pragma once

// A large structure as a user would draw it: a chain of units of six atoms, each
// with a stereocentre whose methyl group is wedged. A mirrored unit has its
// hydroxyl drawn on the inner side of the chain, which inverts the centre; the
// library lays every unit out the same way, so a clean-up has to flip the wedge of
// every mirrored unit to keep its label.

#include "core/model/structure.h"

namespace bench {

constexpr int kPeptideUnits = 167;  // 1002 atoms
constexpr int kPeptideAtomsPerUnit = 6;

// One unit: an alpha carbon (with a hydroxyl and a wedged methyl), a carbonyl
// carbon with its oxygen, and the nitrogen that leads to the next unit. The chain
// zigzags along x; substituents point away from it. Every mirrorEvery-th unit is
// mirrored; 0 mirrors none.
inline core::Structure drawnPeptide(int mirrorEvery = 0, int units = kPeptideUnits)
{
    using enum core::BondType;
    constexpr double kStep = 60.0;
    constexpr double kRise = 35.0;
    constexpr double kReach = 60.0;
    constexpr double kSpread = 35.0;
    core::Structure structure;
    core::AtomId previous = 0;
    int position = 0;
    struct Backbone {
        core::AtomId atom;
        double x;
        double y;
        double away;  // the y offset of a substituent on the outer side
    };
    auto addBackbone = [&](const char* symbol) {
        const double x = kStep * position;
        const double y = position % 2 == 0 ? 0.0 : kRise;
        const double away = position % 2 == 0 ? -kReach : kReach;
        ++position;
        const core::AtomId atom = structure.addAtom(symbol, x, y);
        if (previous != 0) {
            structure.addBond(previous, atom, Single);
        }
        previous = atom;
        return Backbone{atom, x, y, away};
    };
    for (int unit = 0; unit < units; ++unit) {
        const Backbone alpha = addBackbone("C");
        const bool mirrored = mirrorEvery > 0 && unit % mirrorEvery == 0;
        const core::AtomId methyl =
            structure.addAtom("C", mirrored ? alpha.x : alpha.x + kSpread, alpha.y + alpha.away);
        structure.addBond(alpha.atom, methyl, Wedge);
        const core::AtomId hydroxyl = mirrored ? structure.addAtom("O", alpha.x, alpha.y - alpha.away)
                                               : structure.addAtom("O", alpha.x - kSpread, alpha.y + alpha.away);
        structure.addBond(alpha.atom, hydroxyl, Single);

        const Backbone carbonyl = addBackbone("C");
        const core::AtomId oxygen = structure.addAtom("O", carbonyl.x, carbonyl.y + carbonyl.away);
        structure.addBond(carbonyl.atom, oxygen, Double);

        addBackbone("N");
    }
    return structure;
}

// About the given number of atoms (whole units).
inline core::Structure drawnPeptideOfSize(int atoms, int mirrorEvery = 0)
{
    return drawnPeptide(mirrorEvery, atoms / kPeptideAtomsPerUnit);
}

}  // namespace bench

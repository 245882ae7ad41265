#pragma once

// Random molecules for the ring-search tests: rings of 3 to 8 atoms, fused, bridged,
// spiro, chains, cages and lone atoms, and the edits the editor makes to them.

#include <GraphMol/RWMol.h>

#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace test_support {

// Builds and edits random molecules; states are kept as an undo history.
class RandomMolecules {
public:
    explicit RandomMolecules(std::uint32_t seed) : random(seed) {}

    RDKit::RWMol start()
    {
        RDKit::RWMol molecule;
        const int fragments = 2 + pick(3);
        for (int f = 0; f < fragments; ++f) {
            const unsigned first = molecule.getNumAtoms();
            addRing(molecule, std::nullopt, 3 + pick(6));
            for (int grow = pick(5); grow > 0; --grow) {
                growFrom(molecule, first + static_cast<unsigned>(pick(molecule.getNumAtoms() - first)));
            }
        }
        if (pick(4) == 0) {
            addCage(molecule, 4 + pick(2));
        }
        for (int lone = pick(3); lone > 0; --lone) {
            molecule.addAtom(new RDKit::Atom(6), false, true);
        }
        return molecule;
    }

    // One edit of the kinds the editor makes; a retype moves the bond to the end of
    // the bond list, as the editor's command does.
    void edit(RDKit::RWMol& molecule)
    {
        const unsigned atoms = molecule.getNumAtoms();
        const unsigned bonds = molecule.getNumBonds();
        const int kind = atoms < 2 ? 0 : pick(9);
        if (kind == 0) {
            addRing(molecule, std::nullopt, 3 + pick(6));
        } else if (kind == 1) {
            growFrom(molecule, static_cast<unsigned>(pick(atoms)));
        } else if (kind <= 3) {
            const auto a = static_cast<unsigned>(pick(atoms));
            const auto b = static_cast<unsigned>(pick(atoms));
            if (a != b && molecule.getBondBetweenAtoms(a, b) == nullptr) {
                molecule.addBond(a, b, RDKit::Bond::SINGLE);
            }
        } else if (kind == 4 && bonds > 0) {
            const RDKit::Bond* bond = molecule.getBondWithIdx(static_cast<unsigned>(pick(bonds)));
            molecule.removeBond(bond->getBeginAtomIdx(), bond->getEndAtomIdx());
        } else if (kind == 5) {
            molecule.removeAtom(static_cast<unsigned>(pick(atoms)));
        } else if (kind == 6) {
            molecule.addAtom(new RDKit::Atom(8), false, true);
        } else if (kind == 7 && bonds > 0) {
            retype(molecule);
        } else if (kind == 8 && bonds > 0) {
            // Retyped where it stands: only a zero-order bond changes the search.
            molecule.getBondWithIdx(static_cast<unsigned>(pick(bonds)))->setBondType(bondType());
        }
    }

    // A ring-rich molecule of one fragment with trees on it: substituents, branched
    // chains and, now and then, a cage that makes the library take its repair step.
    RDKit::RWMol startConnected()
    {
        RDKit::RWMol molecule;
        addRing(molecule, std::nullopt, 3 + pick(6));
        for (int grow = 2 + pick(6); grow > 0; --grow) {
            growFrom(molecule, static_cast<unsigned>(pick(molecule.getNumAtoms())));
        }
        if (pick(4) == 0) {
            const unsigned first = molecule.getNumAtoms();
            addCage(molecule, 4 + pick(2));
            molecule.addBond(static_cast<unsigned>(pick(first)), first, RDKit::Bond::SINGLE);
        }
        for (int branch = 1 + pick(6); branch > 0; --branch) {
            unsigned at = static_cast<unsigned>(pick(molecule.getNumAtoms()));
            for (int length = 1 + pick(3); length > 0; --length) {
                const unsigned next = addAtom(molecule);
                molecule.addBond(at, next, RDKit::Bond::SINGLE);
                at = pick(2) == 0 ? next : at;
            }
        }
        return molecule;
    }

    // The editor's retype: the bond taken out and added again at the end of the bond
    // list, with its ends in their order.
    // With `drawnOnly`, only to the types the editor draws.
    void retype(RDKit::RWMol& molecule, bool drawnOnly = false)
    {
        const RDKit::Bond* bond = molecule.getBondWithIdx(static_cast<unsigned>(pick(molecule.getNumBonds())));
        const unsigned a = bond->getBeginAtomIdx();
        const unsigned b = bond->getEndAtomIdx();
        molecule.removeBond(a, b);
        molecule.addBond(a, b, bondType(drawnOnly ? 4 : 6));
    }

    // A new atom bonded to a random one, as drawing a bond into empty space does.
    void addBondedAtom(RDKit::RWMol& molecule)
    {
        const auto anchor = static_cast<unsigned>(pick(molecule.getNumAtoms()));
        molecule.addBond(anchor, addAtom(molecule), RDKit::Bond::SINGLE);
    }

    // A ring fused, bridged or spiro-joined at a random atom, or a chain on it.
    void grow(RDKit::RWMol& molecule) { growFrom(molecule, static_cast<unsigned>(pick(molecule.getNumAtoms()))); }

    int pick(std::size_t count) { return static_cast<int>(random() % count); }

    // Every atom bonded to every other: with five atoms the library's main pass
    // finds no ring and it takes its repair step.
    static void addCage(RDKit::RWMol& molecule, unsigned size)
    {
        const unsigned first = molecule.getNumAtoms();
        for (unsigned i = 0; i < size; ++i) {
            molecule.addAtom(new RDKit::Atom(6), false, true);
        }
        for (unsigned a = 0; a < size; ++a) {
            for (unsigned b = a + 1; b < size; ++b) {
                molecule.addBond(first + a, first + b, RDKit::Bond::SINGLE);
            }
        }
    }

    // The bonds of a cube, between its corners 0 to 7.
    static const std::vector<std::pair<unsigned, unsigned>>& cubeEdges()
    {
        static const std::vector<std::pair<unsigned, unsigned>> edges{
            {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        return edges;
    }

    // A cube of new atoms: its search finds six rings, one more than its cycle count.
    static void addCube(RDKit::RWMol& molecule)
    {
        const unsigned first = molecule.getNumAtoms();
        for (int i = 0; i < 8; ++i) {
            molecule.addAtom(new RDKit::Atom(6), false, true);
        }
        for (const auto& [a, b] : cubeEdges()) {
            molecule.addBond(first + a, first + b, RDKit::Bond::SINGLE);
        }
    }

private:
    // One of the first `among` types: the first four are the types the editor draws.
    RDKit::Bond::BondType bondType(std::size_t among = 6)
    {
        static const std::vector<RDKit::Bond::BondType> types{
            RDKit::Bond::SINGLE, RDKit::Bond::DOUBLE, RDKit::Bond::AROMATIC,
            RDKit::Bond::TRIPLE, RDKit::Bond::ZERO,   RDKit::Bond::DATIVE,
        };
        return types[static_cast<std::size_t>(pick(among))];
    }

    unsigned addAtom(RDKit::RWMol& molecule) { return molecule.addAtom(new RDKit::Atom(6), false, true); }

    // A path of new atoms from `from` to `to`, bonded at both ends.
    void addPath(RDKit::RWMol& molecule, unsigned from, unsigned to, int newAtoms)
    {
        unsigned at = from;
        for (int i = 0; i < newAtoms; ++i) {
            const unsigned next = addAtom(molecule);
            molecule.addBond(at, next, RDKit::Bond::SINGLE);
            at = next;
        }
        if (at != to && molecule.getBondBetweenAtoms(at, to) == nullptr) {
            molecule.addBond(at, to, RDKit::Bond::SINGLE);
        }
    }

    // A new ring, alone or through one atom (spiro).
    void addRing(RDKit::RWMol& molecule, std::optional<unsigned> through, int size)
    {
        const unsigned first = through ? *through : addAtom(molecule);
        addPath(molecule, first, first, size - 1);
    }

    // Fused along a bond, bridged across the fragment, spiro, or a chain.
    void growFrom(RDKit::RWMol& molecule, unsigned atom)
    {
        const int how = pick(4);
        if (how == 0 && molecule.getAtomWithIdx(atom)->getDegree() > 0) {
            const RDKit::Bond* bond = *molecule.atomBonds(molecule.getAtomWithIdx(atom)).begin();
            addPath(molecule, bond->getBeginAtomIdx(), bond->getEndAtomIdx(), 1 + pick(6));
        } else if (how == 1) {
            const auto other = static_cast<unsigned>(pick(molecule.getNumAtoms()));
            if (other != atom) {
                addPath(molecule, atom, other, pick(4));
            }
        } else if (how == 2) {
            addRing(molecule, atom, 3 + pick(6));
        } else {
            unsigned at = atom;
            for (int length = 1 + pick(3); length > 0; --length) {
                const unsigned next = addAtom(molecule);
                molecule.addBond(at, next, RDKit::Bond::SINGLE);
                at = next;
            }
        }
    }

    std::mt19937 random;
};

}  // namespace test_support

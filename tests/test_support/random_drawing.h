#pragma once

// Random drawings made the way a chemist makes them: every edit goes through the
// commands the edit handlers build, so a drawing holds only what the editor lets a
// user draw. The choices come from a function, so that a fixed seed and a fuzzer's
// bytes drive the same edits.

#include "app/edit_commands.h"
#include "app/ring_templates.h"
#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/model/element_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A choice among `count` possibilities, answered with 0 to count - 1. No call
// makes two choices among its arguments: their order would be the compiler's, and
// the same answers must make the same edits in every build that replays them.
using Chooser = std::function<std::size_t(std::size_t count)>;

class RandomDrawing {
public:
    RandomDrawing(core::Document& document, Chooser choose) : document(document), choose(std::move(choose)) {}

    // One edit of a kind a user makes; an edit the structure refuses changes nothing.
    void edit()
    {
        static constexpr std::size_t kKinds = 14;
        const std::size_t kind = structure().atoms.empty() ? 0 : choose(kKinds);
        switch (kind) {
        case 0:
            placeAtom();
            break;
        case 1:
        case 2:
            growBond();
            break;
        case 3:
            bondBetween();
            break;
        case 4:
            setProperties();
            break;
        case 5:
            relabel();
            break;
        case 6:
            retypeBond();
            break;
        case 7:
            ring();
            break;
        case 8:
            removeSome();
            break;
        case 9:
            duplicateFragment();
            break;
        case 10:
            moveSome();
            break;
        case 11:
            denseCage();
            break;
        case 12:
            document.undo();
            break;
        default:
            document.redo();
            break;
        }
    }

private:
    core::Structure& structure() { return document.structure; }

    // A command the document refuses (past a limit, or one the structure cannot
    // take) leaves the drawing as it was, as the edit handlers' notices say.
    void run(std::unique_ptr<core::Command> command)
    {
        if (!command) {
            return;
        }
        try {
            document.execute(std::move(command));
        } catch (const std::invalid_argument&) {
        }
    }

    // Mostly the elements of organic chemistry, now and then any element at all.
    std::string element()
    {
        static const std::array<const char*, 10> kCommon = {"C", "C", "C", "N", "O", "S", "P", "F", "Cl", "B"};
        if (choose(4) != 0) {
            return kCommon[choose(kCommon.size())];
        }
        const auto& table = core::elementTable();
        return table[choose(table.size())].symbol;
    }

    core::BondType bondType()
    {
        static const std::array<core::BondType, 8> kTypes = {
            core::BondType::Single,   core::BondType::Single, core::BondType::Double, core::BondType::Triple,
            core::BondType::Aromatic, core::BondType::Wedge,  core::BondType::Hash,   core::BondType::Single};
        return kTypes[choose(kTypes.size())];
    }

    core::AtomId anyAtom()
    {
        auto it = structure().atoms.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(choose(structure().atoms.size())));
        return it->first;
    }

    core::BondId anyBond()
    {
        auto it = structure().bonds.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(choose(structure().bonds.size())));
        return it->first;
    }

    double coordinate() { return static_cast<double>(choose(2401)) - 1200.0; }

    void placeAtom()
    {
        const std::string symbol = element();
        const double x = coordinate();
        const double y = coordinate();
        run(std::make_unique<core::PlaceAtomCommand>(&structure(), symbol, x, y));
    }

    void growBond()
    {
        const core::AtomId from = anyAtom();
        const core::BondType type = bondType();
        const std::vector<core::ScenePoint> room = app::ghostCandidatePoints(structure(), from, type);
        if (!room.empty()) {
            run(app::makeGrowBondCommand(structure(), from, element(), room.front(), type));
        }
    }

    void bondBetween()
    {
        const core::AtomId a = anyAtom();
        const core::AtomId b = anyAtom();
        if (a != b) {
            run(app::makeBondBetweenCommand(structure(), a, b, bondType()));
        }
    }

    void setProperties()
    {
        core::AtomPropertyOverrides overrides;
        if (choose(2) == 0) {
            overrides.charge = static_cast<int>(choose(7)) - 3;
        }
        if (choose(5) == 0) {
            overrides.radicalElectrons = static_cast<int>(choose(4));
        }
        if (choose(5) == 0) {
            overrides.implicitHCount = static_cast<int>(choose(5));
        }
        if (choose(4) == 0) {
            overrides.isotope = static_cast<unsigned>(1 + choose(300));
        }
        run(std::make_unique<core::SetAtomPropertiesCommand>(&structure(), anyAtom(), overrides));
    }

    void relabel()
    {
        const core::AtomId atom = anyAtom();
        run(std::make_unique<core::RelabelAtomCommand>(&structure(), atom, element()));
    }

    void retypeBond()
    {
        if (!structure().bonds.empty()) {
            const core::BondRecord bond = *structure().findBond(anyBond());
            run(app::makeBondBetweenCommand(structure(), bond.begin, bond.end, bondType()));
        }
    }

    void ring()
    {
        const std::size_t where = choose(3);
        if (where == 0) {
            const double x = coordinate();
            run(app::makeRingAtPointCommand(structure(), x, coordinate()));
        } else if (where == 1) {
            run(app::makeRingOnAtomCommand(structure(), anyAtom()).command);
        } else if (!structure().bonds.empty()) {
            run(app::makeFusedRingCommand(structure(), anyBond()).command);
        }
    }

    std::vector<core::AtomId> someAtoms()
    {
        std::vector<core::AtomId> atoms = structure().fragmentAtomIds(anyAtom());
        atoms.resize(1 + choose(atoms.size()));
        return atoms;
    }

    void removeSome() { run(app::makeRemoveAtomsCommand(structure(), someAtoms())); }

    void duplicateFragment()
    {
        run(app::makeDuplicateCommand(structure(), structure().fragmentAtomIds(anyAtom())));
    }

    void moveSome()
    {
        const std::vector<core::AtomId> atoms = someAtoms();
        const double dx = coordinate() / 10.0;
        run(app::makeMoveAtomsCommand(structure(), atoms, dx, coordinate() / 10.0));
    }

    // Cages denser than any ring system: five atoms bonded each to each, or the
    // icosahedral skeleton of a borane.
    void denseCage()
    {
        const bool icosahedron = choose(2) == 0;
        const int size = icosahedron ? 12 : 5;
        const std::string symbol = icosahedron ? "B" : element();
        const double x = coordinate();
        const double y = coordinate();
        auto cage = std::make_unique<core::CompositeCommand>(&structure());
        std::vector<core::PlaceAtomCommand*> corners;
        for (int i = 0; i < size; ++i) {
            const double angle = 2.0 * 3.141592653589793 * i / size;
            auto corner = std::make_unique<core::PlaceAtomCommand>(
                &structure(), symbol, x + 70.0 * std::cos(angle), y + 70.0 * std::sin(angle));
            corners.push_back(corner.get());
            cage->add(std::move(corner));
        }
        for (const auto& [a, b] : icosahedron ? icosahedronEdges() : completeGraphEdges(size)) {
            cage->add(std::make_unique<core::PlaceBondCommand>(&structure(), corners[a], corners[b],
                                                               core::BondType::Single));
        }
        run(std::move(cage));
    }

    static std::vector<std::pair<int, int>> completeGraphEdges(int size)
    {
        std::vector<std::pair<int, int>> edges;
        for (int a = 0; a < size; ++a) {
            for (int b = a + 1; b < size; ++b) {
                edges.emplace_back(a, b);
            }
        }
        return edges;
    }

    // Vertex 0 on top, 1 to 5 the upper ring, 6 to 10 the lower ring, 11 below.
    static std::vector<std::pair<int, int>> icosahedronEdges()
    {
        std::vector<std::pair<int, int>> edges;
        for (int i = 0; i < 5; ++i) {
            const int upper = 1 + i;
            const int nextUpper = 1 + (i + 1) % 5;
            const int lower = 6 + i;
            const int nextLower = 6 + (i + 1) % 5;
            edges.insert(edges.end(), {{0, upper},
                                       {upper, nextUpper},
                                       {upper, lower},
                                       {upper, nextLower},
                                       {lower, nextLower},
                                       {lower, 11}});
        }
        return edges;
    }

    core::Document& document;
    Chooser choose;
};

}  // namespace test_support

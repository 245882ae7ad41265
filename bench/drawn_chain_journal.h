#pragma once

// A carbon chain as a journal records it when it is drawn one atom and one bond at
// a time, and the same chain built by the chemistry library alone: the floor of
// restoring that journal.

#include "core/model/scene_units.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/RWMol.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace bench {

// A zigzag along the x axis, one bond length per step.
inline double chainX(int id)
{
    return id * core::kSceneBondLength * 0.866;
}

inline double chainY(int id)
{
    return id % 2 == 0 ? 0.0 : core::kSceneBondLength * 0.5;
}

inline void writeChainJournal(const std::filesystem::path& path, int atoms)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int id = 1; id <= atoms; ++id) {
        out << "PLACE_ATOM C " << chainX(id) << ' ' << chainY(id) << ' ' << id << '\n';
        if (id > 1)
            out << "PLACE_BOND " << id - 1 << ' ' << id << " SINGLE\n";
    }
}

inline std::unique_ptr<RDKit::RWMol> libraryChain(int atoms)
{
    auto molecule = std::make_unique<RDKit::RWMol>();
    auto conformer = std::make_unique<RDKit::Conformer>(static_cast<unsigned>(atoms));
    for (int index = 0; index < atoms; ++index) {
        molecule->addAtom(new RDKit::Atom(6), true, true);
        if (index > 0)
            molecule->addBond(static_cast<unsigned>(index - 1), static_cast<unsigned>(index), RDKit::Bond::SINGLE);
        conformer->setAtomPos(static_cast<unsigned>(index),
                              RDGeom::Point3D(chainX(index + 1), -chainY(index + 1), 0.0));
    }
    molecule->addConformer(conformer.release(), true);
    return molecule;
}

}  // namespace bench

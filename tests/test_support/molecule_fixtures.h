#pragma once

// Small molecules with 2D positions, built in code for the plug-in tests.

#include <GraphMol/Conformer.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formats_test {

// Gives the molecule a 2D conformer with the positions, in atom order.
inline void setPlanarPositions(RDKit::RWMol& molecule, const std::vector<std::pair<double, double>>& positions)
{
    auto conformer = std::make_unique<RDKit::Conformer>(molecule.getNumAtoms());
    conformer->set3D(false);
    for (unsigned int i = 0; i < positions.size(); ++i) {
        conformer->setAtomPos(i, RDGeom::Point3D(positions[i].first, positions[i].second, 0.0));
    }
    molecule.clearConformers();
    molecule.addConformer(conformer.release(), true);
}

// A molecule from SMILES (sanitised), laid out at the given positions.
inline std::unique_ptr<RDKit::RWMol> moleculeAt(const std::string& smiles,
                                                const std::vector<std::pair<double, double>>& positions)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    setPlanarPositions(*molecule, positions);
    return molecule;
}

}  // namespace formats_test

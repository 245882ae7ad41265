#pragma once

#include "formats/cml/cml_records.h"

#include <GraphMol/Bond.h>
#include <GraphMol/RWMol.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// Building one collected CML molecule into a sanitised library molecule.
namespace formats_cml {

struct BuiltMolecule {
    std::unique_ptr<RDKit::RWMol> molecule;
    // Unpaired electrons the molecule declares but does not place on an atom.
    std::int64_t unplacedUnpairedElectrons = 0;
    std::int64_t placedUnpairedElectrons = 0;
    // Given only in 3D, so drawn afresh in 2D.
    bool laidOutAfresh = false;
};

// Turns one collected molecule into a sanitised library molecule with 2D positions,
// stereochemistry and the file's hydrogen counts. Every value is checked: a value
// the file gets wrong throws a Refusal naming the molecule and atom; other library
// failures pass on for the reader to explain.
BuiltMolecule buildMolecule(const CmlMolecule& molecule, std::size_t index, std::size_t moleculeCount);

// The bond type a CML order stands for; an aromatic order also sets the flag.
std::optional<RDKit::Bond::BondType> bondTypeFromOrder(std::string_view order, bool& aromatic);

}  // namespace formats_cml

#pragma once

// Aromatic drawings as the perception tests hand them over.

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <memory>
#include <string>

namespace test_support {

// A molecule as the library reads the SMILES without sanitising: ring atoms without
// the hydrogens a Kekulé form needs, bracket atoms with none at all; its property
// caches are filled without valence checks.
inline std::unique_ptr<RDKit::RWMol> unsanitisedMolecule(const std::string& smiles)
{
    RDKit::SmilesParserParams params;
    params.sanitize = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, params));
    molecule->updatePropertyCache(false);
    return molecule;
}

}  // namespace test_support

#pragma once

// For the export tests: structures as a SMILES file brings them in, put on a
// canvas through the editor's own commands (parsed_documents.h), so that a writer
// sees what a user drew, not a molecule handed straight to it.

#include "core/document/parsed_structure.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace formats_test {

// The structure a SMILES file brings in, laid out as an import lays it out.
inline core::ParsedStructure parsedFromSmiles(const std::string& smiles)
{
    const core::ImportResult imported = formats_smiles::SmilesFormatPlugin().importStructure(smiles);
    EXPECT_TRUE(core::succeeded(imported.status)) << smiles << ": " << imported.message;
    return imported.structures.empty() ? core::ParsedStructure{} : imported.structures.front();
}

// The smallest distance between two atoms of the structure; infinite with fewer
// than two.
inline double closestAtomDistance(const core::ParsedStructure& parsed)
{
    double closest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < parsed.atoms.size(); ++i) {
        for (std::size_t j = i + 1; j < parsed.atoms.size(); ++j) {
            closest = std::min(
                closest, std::hypot(parsed.atoms[i].x - parsed.atoms[j].x, parsed.atoms[i].y - parsed.atoms[j].y));
        }
    }
    return closest;
}

// The library's canonical form of a SMILES, to compare SMILES written by anyone.
inline std::string canonicalSmiles(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    return molecule ? RDKit::MolToSmiles(*molecule) : "unreadable: " + smiles;
}

}  // namespace formats_test

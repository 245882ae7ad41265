#pragma once

// Real molecules as the paste path brings them in, and a few atoms of a structure
// changed as the property popover and relabelling change them: many of the
// results are over-valent or have no Kekulé form.

#include <algorithm>
#include <array>
#include <fstream>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <gtest/gtest.h>

#include "core/layout/layout_job.h"
#include "core/model/structure.h"
#include "core/perception/structure_perception.h"
#include "tests/test_support/parsed_documents.h"

namespace test_support {

constexpr const char* kRealMolecules = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// Calls `visit` with the SMILES of each line of the file.
inline void forEachRealSmiles(const std::function<void(const std::string&)>& visit)
{
    std::ifstream file(kRealMolecules);
    EXPECT_TRUE(file) << kRealMolecules;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string smiles;
        fields >> smiles;
        visit(smiles);
    }
}

// Calls `visit` with each molecule of the file as the library reads and sanitises
// its SMILES, and the SMILES; lines the library refuses are passed over.
inline void forEachRealMolecule(const std::function<void(RDKit::RWMol&, const std::string&)>& visit)
{
    forEachRealSmiles([&](const std::string& smiles) {
        std::unique_ptr<RDKit::RWMol> molecule;
        try {
            molecule.reset(RDKit::SmilesToMol(smiles));
        } catch (const std::exception&) {
            return;
        }
        if (molecule) {
            visit(*molecule, smiles);
        }
    });
}

// Calls `visit` with each molecule of the file that the paste path accepts, and
// its SMILES; returns how many there were.
inline int forEachPastedRealMolecule(const std::function<void(core::Structure&, const std::string&)>& visit)
{
    int visited = 0;
    forEachRealSmiles([&](const std::string& smiles) {
        // A few of the file's lines are refused by the paste path itself.
        core::LayoutJob job = smilesLayoutJob(smiles);
        if (!job.molecule) {
            return;
        }
        auto document = documentFromParsed(core::runLayoutJob(std::move(job), core::makeCancellationFlag()));
        if (document->structure.atoms.empty()) {
            return;
        }
        visit(document->structure, smiles);
        ++visited;
    });
    return visited;
}

// Gives three random atoms another charge, radical count, hydrogen count, isotope
// or element, then perceives.
inline void changeSomeAtoms(core::Structure& structure, std::mt19937& random)
{
    static const std::array<const char*, 9> kElements{"N", "O", "S", "P", "I", "Cl", "B", "Se", "C"};
    std::vector<core::AtomId> ids;
    for (const auto& [id, record] : structure.atoms) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    const auto anyAtom = [&] { return ids[random() % ids.size()]; };
    for (int change = 0; change < 3; ++change) {
        const core::AtomId id = anyAtom();
        core::AtomPropertyOverrides overrides = structure.atomPropertyOverrides(id);
        switch (random() % 5) {
        case 0:
            overrides.charge = static_cast<int>(random() % 5) - 2;
            break;
        case 1:
            overrides.radicalElectrons = static_cast<int>(random() % 3);
            break;
        case 2:
            overrides.implicitHCount = static_cast<unsigned>(random() % 4);
            break;
        case 3:
            overrides.isotope = random() % 3 == 0 ? 2U : 13U + static_cast<unsigned>(random() % 3);
            break;
        default:
            structure.relabelAtom(id, kElements[random() % kElements.size()]);
            continue;
        }
        structure.applyAtomPropertyOverrides(id, overrides);
    }
    core::perceiveAromaticity(structure);
}

// Expects `disagreement` (empty when two paths agree on a structure) to stay empty
// for every pasted real molecule, and again after a few of its atoms changed.
inline void expectAgreementAsPastedAndChanged(const std::function<std::string(core::Structure&)>& disagreement,
                                              std::mt19937::result_type seed)
{
    std::mt19937 random(seed);
    const int compared = forEachPastedRealMolecule([&](core::Structure& structure, const std::string& smiles) {
        SCOPED_TRACE(smiles);
        EXPECT_EQ(disagreement(structure), "");
        changeSomeAtoms(structure, random);
        EXPECT_EQ(disagreement(structure), "");
    });
    EXPECT_GT(compared, 4900);
}

}  // namespace test_support

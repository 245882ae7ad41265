#pragma once

// Structures put on a canvas the way a paste or an import puts them there: SMILES
// laid out in 2D, then placed at the canvas's scale by one composite command, so
// perception has run on them as on any drawing.

#include "core/cancellation.h"
#include "core/composite_command.h"
#include "core/document.h"
#include "core/layout_job.h"
#include "core/parsed_structure_commands.h"
#include "core/scene_units.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace formats_test {

// A molecule with something for a CDXML file to carry: charges, isotopes, radicals,
// pinned hydrogens, aromatic rings, stereocentres, several fragments.
inline constexpr const char* kCdxmlTableSmiles[] = {
    "CCO",
    "c1ccccc1",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "c1cc[nH]c1",
    "C[C@H](N)C(=O)O",
    "C[C@@H]1CCCC[C@H]1O",
    "F[C@](Cl)(Br)I",
    "C/C=C/C(=O)O",
    "O=[N+]([O-])c1ccccc1",
    "[NH4+].[Cl-]",
    "CC(=O)[O-].[Na+]",
    "[13CH3]C#N",
    "C[CH2]",
    "[CH2].C1=CC=CC1",
    "[O-][Fe+3]([O-])[O-]",
    "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O",
};

inline std::unique_ptr<core::Document> drawnFromSmiles(const std::string& smiles)
{
    auto job = core::layoutJobFromSmiles(smiles);
    if (!job) {
        throw std::invalid_argument("unreadable test SMILES " + smiles);
    }
    const core::ParsedStructure parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
    auto document = std::make_unique<core::Document>();
    auto composite = std::make_unique<core::CompositeCommand>(&document->structure);
    core::addParsedStructureCommands(parsed, {core::kLayoutToSceneScale, 0.0, 0.0}, *composite);
    document->execute(std::move(composite));
    return document;
}

}  // namespace formats_test

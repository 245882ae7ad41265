#pragma once

// Documents built the way an import or a paste builds them: parsed structures
// placed by one composite command, so perception has run on them as on any
// drawing.

#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure.h"
#include "core/document/parsed_structure_commands.h"
#include "core/layout/layout_job.h"
#include "core/model/cancellation.h"
#include "core/model/scene_units.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

// Layout units scaled to the canvas's, as an import or a paste places them.
inline constexpr core::ParsedPlacement kAtCanvasScale{core::kLayoutToSceneScale, 0.0, 0.0};

// A document holding the parsed structures in order, unscaled unless a placement
// is given.
inline std::unique_ptr<core::Document> documentFromParsed(const std::vector<core::ParsedStructure>& structures,
                                                          const core::ParsedPlacement& placement = {})
{
    auto document = std::make_unique<core::Document>();
    auto composite = std::make_unique<core::CompositeCommand>(&document->structure);
    for (const core::ParsedStructure& parsed : structures) {
        core::addParsedStructureCommands(parsed, placement, *composite);
    }
    document->execute(std::move(composite));
    return document;
}

inline std::unique_ptr<core::Document> documentFromParsed(const core::ParsedStructure& parsed,
                                                          const core::ParsedPlacement& placement = {})
{
    return documentFromParsed(std::vector<core::ParsedStructure>{parsed}, placement);
}

// The library's sanitised molecule of the SMILES, as the SMILES reader and a paste
// read it, waiting for its layout; without a molecule where the library cannot
// read it. The core's tests build their fixtures without the format plug-ins.
inline core::LayoutJob smilesLayoutJob(const std::string& smiles)
{
    try {
        return core::LayoutJob{std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles))};
    } catch (const std::exception&) {
        return {};
    }
}

// The SMILES laid out as a paste lays it out, wedges and hashes included.
inline core::ParsedStructure smilesAsPasted(const std::string& smiles)
{
    core::LayoutJob job = smilesLayoutJob(smiles);
    if (!job.molecule) {
        throw std::invalid_argument("unreadable test SMILES " + smiles);
    }
    return core::runLayoutJob(std::move(job), core::makeCancellationFlag());
}

inline std::unique_ptr<core::Document> documentFromPastedSmiles(const std::string& smiles,
                                                                const core::ParsedPlacement& placement = {})
{
    return documentFromParsed(smilesAsPasted(smiles), placement);
}

}  // namespace test_support

#pragma once

// core/layout: 2D layouts of new molecules and clean-up of drawn ones on worker
// threads, and the geometry that places a structure on the canvas. Builds on
// document/ (parsed structures), perception/ and model/.

#include "core/document/parsed_structure.h"
#include "core/model/cancellation.h"

// Whoever holds a job destroys the molecule it owns.
#include <GraphMol/RWMol.h>

#include <memory>

namespace core {

// A molecule waiting for its 2D layout. It owns the molecule outright, so it can be
// handed to a worker thread.
struct LayoutJob {
    std::unique_ptr<RDKit::RWMol> molecule;
};

// Lays the molecule out in 2D as a paste is laid out, replacing its conformers, and
// marks wedges and hashes from the new coordinates. Raises what the library raises.
void layOutWithWedges(RDKit::RWMol& molecule);

// Lays the molecule out, marks wedges and hashes from the new coordinates and
// converts it. The flag is read once, before anything starts; a run never raises
// and gives an empty structure on any failure and for a job without a molecule.
ParsedStructure runLayoutJob(LayoutJob job, CancellationFlag flag);

}  // namespace core

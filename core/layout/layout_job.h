#pragma once

// core/layout: 2D layouts of new molecules and clean-up of drawn ones on worker
// threads, and the geometry that places a structure on the canvas. Builds on
// document/ (parsed structures), inchi/, perception/ and model/.

#include "core/document/parsed_structure.h"
#include "core/model/cancellation.h"

#include <memory>
#include <optional>
#include <string>

namespace RDKit {
class RWMol;
}

namespace core {

// A molecule waiting for its 2D layout. It owns the molecule outright, so it can be
// handed to a worker thread. A job without a molecule may hold SMILES text that
// its run parses first.
struct LayoutJob {
    std::unique_ptr<RDKit::RWMol> molecule;
    std::string smiles{};
};

// Parses the whole text as SMILES (sanitised); none when the library cannot read it.
std::optional<LayoutJob> layoutJobFromSmiles(const std::string& text);

// A job that parses the text as SMILES when it runs. The library's stereo
// perception while parsing grows steeply with the size (minutes for a long
// peptide), so a paste leaves the parsing to the worker; text it cannot read
// gives the empty result.
LayoutJob unparsedSmilesLayoutJob(std::string text);

// Reads an InChI string ("InChI=..." only), its mobile hydrogens where a chemist
// draws them (usualTautomer); none when the library cannot read it. The InChI
// library is not re-entrant: GUI thread only.
std::optional<LayoutJob> layoutJobFromInchi(const std::string& text);

// Clears each atom's pinned hydrogen settings where the library computes the same
// count by itself, so that only the counts that matter travel as overrides.
void dropRedundantHydrogenSettings(RDKit::RWMol& molecule);

// Lays the molecule out in 2D as a paste is laid out, replacing its conformers, and
// marks wedges and hashes from the new coordinates. Raises what the library raises.
void layOutWithWedges(RDKit::RWMol& molecule);

// Lays the molecule out (parsing its SMILES first where it has only text), marks wedges and hashes from the new coordinates and
// converts it. The flag is read once, before anything starts; a run never raises
// and gives an empty structure on any failure.
ParsedStructure runLayoutJob(LayoutJob job, CancellationFlag flag);

}  // namespace core

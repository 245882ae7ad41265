/*
 * Runs layout jobs: fragment-wise layout, wedges from the new coordinates, then conversion;
 * cancellation or any exception gives an empty structure.
 */
#include "core/layout/layout_job.h"

#include "core/layout/fragmentwise_layout.h"

#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/RWMol.h>

namespace core {

void layOutWithWedges(RDKit::RWMol& molecule)
{
    layOutFragmentwise(molecule);
    // Wedges come from the conformer the layout just installed, so this step must follow it.
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
}

ParsedStructure runLayoutJob(LayoutJob job, CancellationFlag flag)
{
    if (isCancellationRequested(flag) || !job.molecule) {
        return {};
    }
    try {
        layOutWithWedges(*job.molecule);
        return moleculeToParsedStructure(*job.molecule);
    } catch (...) {
        return {};
    }
}

}  // namespace core

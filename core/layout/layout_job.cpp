#include "core/layout/layout_job.h"

#include "core/inchi/inchi_bridge.h"
#include "core/inchi/inchi_text.h"
#include "core/inchi/usual_tautomer.h"
#include "core/layout/fragmentwise_layout.h"

#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>

namespace core {

std::optional<LayoutJob> layoutJobFromSmiles(const std::string& text)
{
    try {
        std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(text));
        if (!molecule) {
            return std::nullopt;
        }
        return LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LayoutJob unparsedSmilesLayoutJob(std::string text)
{
    return LayoutJob{nullptr, std::move(text)};
}

std::optional<LayoutJob> layoutJobFromInchi(const std::string& text)
{
    if (!startsWithInchiPrefix(text)) {
        return std::nullopt;
    }
    try {
        std::unique_ptr<RDKit::RWMol> molecule = usualTautomer(moleculeFromInchi(text), text);
        if (!molecule) {
            return std::nullopt;
        }
        dropRedundantHydrogenSettings(*molecule);
        return LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void dropRedundantHydrogenSettings(RDKit::RWMol& molecule)
{
    for (RDKit::Atom* atom : molecule.atoms()) {
        const bool noImplicit = atom->getNoImplicit();
        const unsigned explicitHydrogens = atom->getNumExplicitHs();
        if (!noImplicit && explicitHydrogens == 0) {
            continue;
        }
        const unsigned totalHydrogens = atom->getTotalNumHs();
        atom->setNoImplicit(false);
        atom->setNumExplicitHs(0);
        try {
            atom->updatePropertyCache(false);
            if (atom->getTotalNumHs() == totalHydrogens) {
                continue;
            }
        } catch (const std::exception&) {
            // A count the library cannot work out by itself stays pinned.
        }
        atom->setNoImplicit(noImplicit);
        atom->setNumExplicitHs(explicitHydrogens);
        try {
            atom->updatePropertyCache(false);
        } catch (const std::exception&) {
            // The restored settings are what the molecule had; nothing more to do.
        }
    }
}

void layOutWithWedges(RDKit::RWMol& molecule)
{
    layOutFragmentwise(molecule);
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
}

ParsedStructure runLayoutJob(LayoutJob job, CancellationFlag flag)
{
    if (isCancellationRequested(flag)) {
        return {};
    }
    if (!job.molecule && !job.smiles.empty()) {
        std::optional<LayoutJob> parsed = layoutJobFromSmiles(job.smiles);
        if (parsed) {
            job.molecule = std::move(parsed->molecule);
        }
    }
    if (!job.molecule) {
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

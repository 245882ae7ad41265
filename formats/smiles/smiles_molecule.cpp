#include "formats/smiles/smiles_molecule.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>
#include <memory>

namespace formats_smiles {

std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles)
{
    try {
        std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
        if (!molecule) {
            return std::nullopt;
        }
        return core::LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace formats_smiles

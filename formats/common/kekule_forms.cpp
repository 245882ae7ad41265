#include "formats/common/kekule_forms.h"

#include "core/model/structure.h"
#include "formats/common/read_back_refusal.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

namespace formats_common {

std::optional<std::string> missingKekuleFormRefusal(const core::Structure& structure, std::string_view formatName)
{
    // The rings found afresh, as a reader finds them in the molecule it builds.
    RDKit::RWMol copy(structure.molecule);
    copy.updatePropertyCache(false);
    RDKit::MolOps::findSSSR(copy);
    try {
        RDKit::MolOps::Kekulize(copy);
    } catch (const RDKit::MolSanitizeException& failure) {
        // A ring with no form, or an aromatic atom in no ring at all, which a canvas
        // keeps when the aromatic bond drawn to it has not been perceived away.
        return readBackRefusal(structure, copy, failure, formatName);
    }
    return std::nullopt;
}

}  // namespace formats_common

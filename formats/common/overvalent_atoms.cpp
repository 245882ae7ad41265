#include "formats/common/overvalent_atoms.h"

#include "core/model/structure.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/read_back_refusal.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <exception>

namespace formats_common {

std::optional<std::string> overvalentAtomRefusal(const core::Structure& structure, std::string_view formatName)
{
    // The readers' own sanitisation, so that a writer refuses what they refuse; every
    // other failure is the writer's to handle as it always has. A neutral nitrogen
    // with four bonds counts as over its valence: the SMILES reader refuses it, and
    // the other readers would bring it back charged, as another molecule.
    RDKit::RWMol copy(structure.molecule);
    try {
        sanitizeWithOperations(copy, kSanitizeAllButRadicalsAndKekulize);
    } catch (const RDKit::AtomValenceException& failure) {
        return readBackRefusal(structure, copy, failure, formatName);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace formats_common

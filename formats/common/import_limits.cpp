/*
 * Builds the sentence that refuses a whole file over the atom limit, quoting its atom count and
 * kMostImportedAtoms.
 */
#include "formats/common/import_limits.h"

namespace formats_common {

std::string atomLimitSentence(std::uint64_t atoms)
{
    return "This file describes " + std::to_string(atoms) + " atoms. Tessaform draws structures of up to " +
           std::to_string(kMostImportedAtoms) + " atoms, so none of it was imported.";
}

}  // namespace formats_common

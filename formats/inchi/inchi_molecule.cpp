/*
 * Turns one InChI string into a layout job: a prefix check, the library's read, the usual
 * tautomer, then the hydrogen settings trimmed. Any failure or exception becomes an empty result,
 * never an error.
 */
#include "formats/inchi/inchi_molecule.h"

#include "core/inchi/inchi_bridge.h"
#include "core/inchi/inchi_text.h"
#include "core/inchi/usual_tautomer.h"
#include "formats/common/hydrogen_counts.h"

#include <GraphMol/RWMol.h>

#include <exception>
#include <memory>

namespace formats_inchi {

std::optional<core::LayoutJob> layoutJobFromInchi(const std::string& inchi)
{
    if (!core::startsWithInchiPrefix(inchi)) {
        return std::nullopt;
    }
    try {
        // A null molecule from this chain means the text could not be read, and ends in none just
        // as a throw does.
        std::unique_ptr<RDKit::RWMol> molecule = core::usualTautomer(core::moleculeFromInchi(inchi), inchi);
        if (!molecule) {
            return std::nullopt;
        }
        formats_common::dropRedundantHydrogenSettings(*molecule);
        return core::LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace formats_inchi

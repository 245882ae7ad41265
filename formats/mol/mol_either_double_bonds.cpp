/*
 * Clears the either-cis-or-trans mark from double bonds and builds the note that reports how many
 * were cleared. The reader clears each record's bonds before sanitising and adds the note only
 * when the count is above zero.
 */
#include "formats/mol/mol_either_double_bonds.h"

#include "formats/common/counted_phrases.h"

#include <GraphMol/RWMol.h>

namespace formats_mol {

unsigned int clearEitherDoubleBonds(RDKit::RWMol& molecule)
{
    unsigned int cleared = 0;
    for (RDKit::Bond* bond : molecule.bonds()) {
        // Either mark alone is enough: an EITHERDOUBLE direction or a STEREOANY stereo flag.
        const bool markedEither =
            bond->getBondDir() == RDKit::Bond::EITHERDOUBLE || bond->getStereo() == RDKit::Bond::STEREOANY;
        // A bond that is not double keeps its marks, even an EITHERDOUBLE direction.
        if (bond->getBondType() != RDKit::Bond::DOUBLE || !markedEither) {
            continue;
        }
        // Both marks are reset together, so no part of the either state is left on the bond.
        bond->setBondDir(RDKit::Bond::NONE);
        bond->setStereo(RDKit::Bond::STEREONONE);
        ++cleared;
    }
    return cleared;
}

std::string eitherDoubleBondNote(int recordNumber, unsigned int count)
{
    // A count of 1 ends with "it was drawn…"; a count of 3 ends with "each was drawn…".
    const bool one = count == 1;
    return "Record " + std::to_string(recordNumber) + " of this file marks " +
           formats_common::countedPhrase(count, "double bond", "double bonds") +
           " as either cis or trans, which a drawing cannot show, so " +
           (one ? "it was drawn as its coordinates place it." : "each was drawn as its coordinates place it.");
}

}  // namespace formats_mol

#include "formats/inchi/inchi_of_structure.h"

#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/shortcuts/perception_memory.h"

#include <GraphMol/RWMol.h>

#include <exception>

namespace formats_inchi {

namespace {

core::InchiOutput standardInchiOf(const core::Structure& structure)
{
    // The bridge works on its own copy and updates that copy's property cache
    // without strict checks, so an over-valent drawing still gets its InChI.
    return core::moleculeToInchi(structure.molecule);
}

bool wantsInchi(const InchiOutputCheck& check, InchiFor purpose)
{
    return purpose == InchiFor::Key ? !check.nothingDrawn : !check.refusesExport();
}

std::string keyOf(const core::InchiOutput& output)
{
    return output.inchi.empty() ? std::string() : core::inchiToInchiKey(output.inchi);
}

}  // namespace

CheckedInchi checkedStandardInchiOf(const core::Structure& structure, InchiFor purpose)
{
    CheckedInchi result;
    if (!structure.memory->shortcuts || structure.atoms.empty()) {
        result.check = checkInchiOutput(structure);
        if (wantsInchi(result.check, purpose)) {
            result.output = standardInchiOf(structure);
        }
        return result;
    }
    RDKit::RWMol working(structure.molecule);
    // A labelling that raised may have left the copy half changed, so the InChI
    // then starts from a copy of its own.
    bool labellingRaised = false;
    result.check.leftOut = countUnrecordedFeatures(structure, [&] {
        try {
            return core::labelsAnyAtomOnCopy(working);
        } catch (const std::exception&) {
            labellingRaised = true;
            return false;
        }
    });
    if (wantsInchi(result.check, purpose)) {
        result.output =
            labellingRaised ? standardInchiOf(structure) : core::labelledCopyToInchi(working, structure.molecule);
    }
    return result;
}

CheckedInchiKey checkedInchiKeyOf(const core::Structure& structure)
{
    CheckedInchi checked = checkedStandardInchiOf(structure, InchiFor::Key);
    CheckedInchiKey result{checked.check, {}};
    if (checked.output) {
        result.key = keyOf(*checked.output);
    }
    return result;
}

}  // namespace formats_inchi

// Pasted InChI text: the syntax check, the InChI library behind it, and what the
// program does next with the molecule it gets (SMILES, a fresh InChI, a key).

#include "core/inchi/inchi_bridge.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const core::InchiParseResult parsed = core::parseInchi(text);
    if (parsed.molecule) {
        RDKit::MolToSmiles(*parsed.molecule);
        core::moleculeToInchi(*parsed.molecule);
    }
    core::inchiToInchiKey(text);
    return 0;
}

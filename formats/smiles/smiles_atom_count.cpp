#include "formats/smiles/smiles_atom_count.h"

namespace formats_smiles {

std::uint64_t countWrittenAtoms(std::string_view smiles)
{
    // "Cl" and "Br" count once: their second letters are not atoms of their own.
    constexpr std::string_view kAtomLetters = "BCNOPSFIbcnops*";
    std::uint64_t atoms = 0;
    for (std::size_t i = 0; i < smiles.size(); ++i) {
        const char c = smiles[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            break;
        }
        if (c == '[') {
            ++atoms;
            i = smiles.find(']', i);
            if (i == std::string_view::npos) {
                break;
            }
        } else if (kAtomLetters.find(c) != std::string_view::npos) {
            ++atoms;
        }
    }
    return atoms;
}

}  // namespace formats_smiles

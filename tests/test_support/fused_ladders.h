#pragma once

// Carbazole units fused in a row through their benzene rings (indolocarbazole
// ladders): ring systems that need a hydrogen on every bridging nitrogen when drawn
// without them, the search for hydrogens' hardest common case.

#include <string>

namespace test_support {

// `links` five-membered rings, each bridged by the given atom: "[nH]" for the
// ladder as written with its hydrogens, "n" for it drawn without them, "C" for the
// all-carbon ladder of the same shape.
inline std::string ladderSmiles(int links, const std::string& bridge)
{
    std::string smiles = "c1ccc2c(c1)";
    int open = 2;
    for (int link = 1; link < links; ++link) {
        const int next = open == 2 ? 3 : 2;
        smiles += bridge + "c1cc" + std::to_string(next) + "c(cc1" + std::to_string(open) + ")";
        open = next;
    }
    return smiles + bridge + "c1ccccc1" + std::to_string(open);
}

}  // namespace test_support

#pragma once

#include <string>
#include <vector>

namespace core {

struct ElementTableEntry {
    std::string symbol;
    std::string name;
};

// One row per atomic number from 1 upwards (row i is atomic number i + 1), taken
// from the chemistry library's periodic table on first use.
const std::vector<ElementTableEntry>& elementTable();

// True when the periodic table gives the symbol (case-sensitive) an atomic number
// above 0. Never raises.
bool isKnownElementSymbol(const std::string& symbol);

// True when some element's symbol begins with the text (case-sensitive) and is
// longer than it: "Z" begins Zn and Zr. Never raises.
bool beginsLongerElementSymbol(const std::string& text);

}  // namespace core

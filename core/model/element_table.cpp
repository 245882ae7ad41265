/*
 * Builds the element list once from the library's periodic table and answers symbol questions from
 * it. The list is built in a function-local static, so it is filled on first use.
 * isKnownElementSymbol asks the library directly, while beginsLongerElementSymbol scans the list.
 */
#include "core/model/element_table.h"

#include <GraphMol/PeriodicTable.h>
#include <GraphMol/atomic_data.h>

#include <algorithm>
#include <exception>

namespace core {

const std::vector<ElementTableEntry>& elementTable()
{
    // Debian's RDKit exposes no element count; its element-name list has one entry
    // per atomic number, the dummy element 0 included.
    static const std::vector<ElementTableEntry> table = [] {
        const auto* periodicTable = RDKit::PeriodicTable::getTable();
        std::vector<ElementTableEntry> rows;
        for (unsigned number = 1; number < RDKit::elementNames.size(); ++number) {
            rows.push_back({periodicTable->getElementSymbol(number), periodicTable->getElementName(number)});
        }
        return rows;
    }();
    return table;
}

bool isKnownElementSymbol(const std::string& symbol)
{
    try {
        // A symbol the library lacks makes it raise rather than return a number, and the catch
        // turns that into false. The test > 0 also turns away the dummy element.
        return RDKit::PeriodicTable::getTable()->getAtomicNumber(symbol) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool beginsLongerElementSymbol(const std::string& text)
{
    const auto& table = elementTable();
    // A symbol equal to the text is not longer than it, so "Zn" alone counts only if some longer
    // symbol starts with "Zn".
    return std::any_of(table.begin(), table.end(), [&text](const ElementTableEntry& entry) {
        return entry.symbol.size() > text.size() && entry.symbol.starts_with(text);
    });
}

}  // namespace core

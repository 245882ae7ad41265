#include "app/canvas_population.h"

#include "core/document/document.h"
#include "core/perception/display_bonds.h"
#include "core/perception/valence.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/implicit_hydrogen_label.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace app {

namespace {

QPointF positionOf(const core::AtomRecord& atom)
{
    return QPointF(atom.x, atom.y);
}

// The entries of a map of records in ascending id order, so that items stack the
// same way whatever the hash map's order, and the canvas keeps the items of what
// did not change. Ids are sorted alone, which moves far less than whole drawings.
template <typename Id, typename Record>
std::vector<std::pair<Id, const Record*>> inIdOrder(const std::unordered_map<Id, Record>& records)
{
    std::vector<std::pair<Id, const Record*>> entries;
    entries.reserve(records.size());
    for (const auto& [id, record] : records) {
        entries.emplace_back(id, &record);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// Element symbols as canvas text; a drawing holds few elements, each converted once.
class SymbolTexts {
public:
    const QString& of(const std::string& symbol)
    {
        auto text = texts.find(symbol);
        if (text == texts.end()) {
            text = texts.emplace(symbol, QString::fromStdString(symbol)).first;
        }
        return text->second;
    }

private:
    std::unordered_map<std::string, QString> texts;
};

}  // namespace

void populateCanvas(const core::Document& document, ui_qt::DrawingCanvas& canvas, bool implicitHydrogensShown)
{
    const core::Structure& structure = document.structure;
    const auto overValent = core::atomsWithValenceProblems(structure);
    const auto hydrogenLabels = ui_qt::implicitHydrogenLabelCounts(structure, implicitHydrogensShown);
    SymbolTexts symbols;
    QList<ui_qt::AtomDrawing> atoms;
    atoms.reserve(static_cast<qsizetype>(structure.atoms.size()));
    for (const auto& [id, atom] : inIdOrder(structure.atoms)) {
        const auto hydrogens = hydrogenLabels.find(id);
        atoms.append({id, symbols.of(atom->symbol), positionOf(*atom), atom->overrides,
                      hydrogens == hydrogenLabels.end() ? std::nullopt : std::optional<int>(hydrogens->second),
                      overValent.contains(id)});
    }

    const auto displayTypes = core::displayBondTypes(structure, structure.kekuleTypes);
    QList<ui_qt::BondDrawing> bonds;
    bonds.reserve(static_cast<qsizetype>(structure.bonds.size()));
    for (const auto& [id, bond] : inIdOrder(structure.bonds)) {
        const auto shown = displayTypes.find(id);
        bonds.append({id, positionOf(*structure.findAtom(bond->begin)), positionOf(*structure.findAtom(bond->end)),
                      shown != displayTypes.end() ? shown->second : bond->type});
    }
    canvas.updateScene(atoms, bonds);
}

std::vector<core::AtomId> selectedOrTargetAtoms(const ui_qt::DrawingCanvas& canvas)
{
    std::vector<core::AtomId> atoms(canvas.selectedAtoms().cbegin(), canvas.selectedAtoms().cend());
    if (atoms.empty() && canvas.relabelTarget())
        atoms.push_back(*canvas.relabelTarget());
    std::sort(atoms.begin(), atoms.end());
    return atoms;
}

}  // namespace app

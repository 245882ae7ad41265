#include "app/canvas_population.h"

#include "core/document/document.h"
#include "core/perception/valence.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/implicit_hydrogen_label.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>

namespace app {

namespace {

QPointF positionOf(const core::AtomRecord& atom)
{
    return QPointF(atom.x, atom.y);
}

}  // namespace

void populateCanvas(const core::Document& document, ui_qt::DrawingCanvas& canvas, bool implicitHydrogensShown)
{
    const core::Structure& structure = document.structure;
    const auto overValent = core::atomsWithValenceProblems(structure);
    const auto hydrogenLabels = ui_qt::implicitHydrogenLabelCounts(structure, implicitHydrogensShown);
    // In id order, so that items stack the same way whatever the hash maps' order,
    // and the canvas keeps the items of what did not change.
    QList<ui_qt::AtomDrawing> atoms;
    atoms.reserve(static_cast<qsizetype>(structure.atoms.size()));
    for (const auto& [id, atom] : structure.atoms) {
        const auto hydrogens = hydrogenLabels.find(id);
        atoms.append({id, QString::fromStdString(atom.symbol), positionOf(atom), atom.overrides,
                      hydrogens == hydrogenLabels.end() ? std::nullopt : std::optional<int>(hydrogens->second),
                      overValent.contains(id)});
    }
    std::sort(atoms.begin(), atoms.end(), [](const auto& a, const auto& b) { return a.id < b.id; });

    const auto displayTypes = structure.displayBondTypes(structure.kekuleTypes);
    QList<ui_qt::BondDrawing> bonds;
    bonds.reserve(static_cast<qsizetype>(structure.bonds.size()));
    for (const auto& [id, bond] : structure.bonds) {
        const auto shown = displayTypes.find(id);
        bonds.append({id, positionOf(*structure.findAtom(bond.begin)), positionOf(*structure.findAtom(bond.end)),
                      shown != displayTypes.end() ? shown->second : bond.type});
    }
    std::sort(bonds.begin(), bonds.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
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

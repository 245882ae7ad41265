#include "app/canvas_population.h"

#include "core/document.h"
#include "core/valence.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/implicit_hydrogen_label.h"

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
    canvas.clearScene();
    const auto overValent = core::atomsWithValenceProblems(structure);
    const auto hydrogenLabels = ui_qt::implicitHydrogenLabelCounts(structure, implicitHydrogensShown);
    for (const auto& [id, atom] : structure.atoms) {
        const auto hydrogens = hydrogenLabels.find(id);
        canvas.addAtom(id, QString::fromStdString(atom.symbol), positionOf(atom), atom.overrides,
                       hydrogens == hydrogenLabels.end() ? std::nullopt : std::optional<int>(hydrogens->second),
                       overValent.contains(id));
    }
    const auto displayTypes = structure.displayBondTypes(structure.kekuleTypes);
    for (const auto& [id, bond] : structure.bonds) {
        const auto shown = displayTypes.find(id);
        const core::BondType type = shown != displayTypes.end() ? shown->second : bond.type;
        canvas.addBond(id, positionOf(*structure.findAtom(bond.begin)), positionOf(*structure.findAtom(bond.end)),
                       type);
    }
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

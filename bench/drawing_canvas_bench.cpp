// Filling a canvas afresh (clear, add every atom, add every bond), and updating it
// in place after one atom was relabelled, the way the shell rebuilds it after an
// edit. Goal: a drawing of 1000 atoms and about 1100 bonds within one frame (16 ms).
#include <QCoreApplication>
#include <QList>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/model/scene_units.h"
#include "ui_qt/drawing_canvas.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kRungEvery = 6;  // a vertical bond every sixth column
constexpr qreal kSpacing = core::kSceneBondLength;
constexpr qreal kOrigin = -1400.0;

struct Atom {
    core::AtomId id;
    QString symbol;
    QPointF position;
    core::AtomPropertyOverrides overrides;
    std::optional<int> hydrogens;
};

struct Bond {
    core::BondId id;
    QPointF begin;
    QPointF end;
    core::BondType type;
};

// A lattice of mostly carbons with some heteroatoms, charges and every bond type.
struct Drawing {
    Drawing()
    {
        const std::array<QString, 5> symbols{"C", "C", "N", "C", "O"};
        const std::array<core::BondType, 6> types{core::BondType::Single,   core::BondType::Double,
                                                  core::BondType::Aromatic, core::BondType::Single,
                                                  core::BondType::Wedge,    core::BondType::Hash};
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int index = row * kColumns + column;
                Atom atom{static_cast<core::AtomId>(index + 1),
                          symbols[index % symbols.size()],
                          QPointF(kOrigin + column * kSpacing, kOrigin + row * kSpacing),
                          {},
                          index % 3};
                if (index % 17 == 0) {
                    atom.overrides.charge = 1;
                }
                atoms.push_back(atom);
            }
        }
        const auto at = [&](int row, int column) {
            return atoms[static_cast<std::size_t>(row * kColumns + column)].position;
        };
        const auto addBond = [&](const QPointF& begin, const QPointF& end) {
            const auto id = static_cast<core::BondId>(bonds.size() + 1);
            bonds.push_back({id, begin, end, types[bonds.size() % types.size()]});
        };
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column + 1 < kColumns; ++column) {
                addBond(at(row, column), at(row, column + 1));
            }
        }
        for (int row = 0; row + 1 < kRows; ++row) {
            for (int column = 0; column < kColumns; column += kRungEvery) {
                addBond(at(row, column), at(row + 1, column));
            }
        }
    }

    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
};

void fillCanvas(benchmark::State& state)
{
    const Drawing drawing;
    ui_qt::DrawingCanvas canvas;
    canvas.resize(1200, 800);
    canvas.show();
    for (auto _ : state) {
        // Between two rebuilds the event loop paints and settles the scene.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        canvas.clearScene();
        for (const Atom& atom : drawing.atoms) {
            canvas.addAtom(atom.id, atom.symbol, atom.position, atom.overrides, atom.hydrogens, false);
        }
        for (const Bond& bond : drawing.bonds) {
            canvas.addBond(bond.id, bond.begin, bond.end, bond.type);
        }
    }
    state.counters["atoms"] = static_cast<double>(drawing.atoms.size());
    state.counters["bonds"] = static_cast<double>(drawing.bonds.size());
}

// The same drawing handed over whole after each edit, one atom turning from carbon
// to nitrogen and back: only that atom's label and the bonds at it change.
void updateCanvasAfterOneRelabel(benchmark::State& state)
{
    const Drawing drawing;
    QList<ui_qt::AtomDrawing> atoms;
    for (const Atom& atom : drawing.atoms) {
        atoms.append({atom.id, atom.symbol, atom.position, atom.overrides, atom.hydrogens, false});
    }
    QList<ui_qt::BondDrawing> bonds;
    for (const Bond& bond : drawing.bonds) {
        bonds.append({bond.id, bond.begin, bond.end, bond.type});
    }
    ui_qt::DrawingCanvas canvas;
    canvas.resize(1200, 800);
    canvas.show();
    canvas.updateScene(atoms, bonds);
    constexpr qsizetype kEditedAtom = 41;  // a carbon inside the lattice, with four bonds
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        atoms[kEditedAtom].symbol = atoms[kEditedAtom].symbol == "C" ? QStringLiteral("N") : QStringLiteral("C");
        state.ResumeTiming();
        canvas.updateScene(atoms, bonds);
    }
    state.counters["atoms"] = static_cast<double>(atoms.size());
    state.counters["bonds"] = static_cast<double>(bonds.size());
}

BENCHMARK(fillCanvas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(updateCanvasAfterOneRelabel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// One edit inside a graphene-like sheet of 1,000 to 20,000 atoms drawn in a Kekulé
// form: an inner carbon turned into a nitrogen, or given a +1 charge, leaves the
// whole sheet without a Kekulé form. Each edit is timed on a freshly opened sheet,
// as a restored journal meets it, beside the floor: the library's sanitisation of
// the same edited molecule.
// Goal: the edit within 2x of its floor at every size.

#include <memory>

#include <benchmark/benchmark.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include "core/commands/atom_commands.h"
#include "core/document/document.h"
#include "core/model/structure.h"
#include "core/perception/structure_perception.h"
#include "tests/test_support/honeycomb_sheets.h"

namespace {

using core::Document;

// Arguments: the sheet's atom count, and the edit: 0 the nitrogen, 1 the charge.
enum class SheetEdit {
    Nitrogen,
    Cation
};

SheetEdit editOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? SheetEdit::Nitrogen : SheetEdit::Cation;
}

std::unique_ptr<core::Command> editCommand(core::Structure& structure, core::AtomId atom, SheetEdit edit)
{
    if (edit == SheetEdit::Nitrogen) {
        return std::make_unique<core::RelabelAtomCommand>(&structure, atom, "N");
    }
    core::AtomPropertyOverrides charged;
    charged.charge = 1;
    return std::make_unique<core::SetAtomPropertiesCommand>(&structure, atom, charged);
}

// The sheet as it opens: drawn, then perceived once.
core::AtomId openSheet(Document& document, int atomCount)
{
    const test_support::HoneycombSheet sheet = test_support::drawHoneycombSheet(document.structure, atomCount);
    core::perceiveAromaticity(document.structure);
    return sheet.innerAtom;
}

void BM_EditInHoneycomb(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        const core::AtomId inner = openSheet(*document, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        document->execute(editCommand(document->structure, inner, editOf(state)));
        state.PauseTiming();
        benchmark::DoNotOptimize(document->structure.kekuleTypes.size());
        document.reset();
        state.ResumeTiming();
    }
}

// The floor: the library copies the same sheet, with the same edit, and sanitises
// it (it gives up where the sheet has no Kekulé form).
void BM_FloorLibrarySanitizesEditedHoneycomb(benchmark::State& state)
{
    Document document;
    const core::AtomId inner = openSheet(document, static_cast<int>(state.range(0)));
    RDKit::RWMol edited(document.structure.molecule);
    RDKit::Atom* atom = edited.getAtomWithIdx(document.structure.atomIndexById.at(inner));
    if (editOf(state) == SheetEdit::Nitrogen) {
        atom->setAtomicNum(7);
    } else {
        atom->setFormalCharge(1);
    }
    for (auto _ : state) {
        RDKit::RWMol molecule(edited);
        try {
            RDKit::MolOps::sanitizeMol(molecule);
        } catch (const RDKit::MolSanitizeException&) {
        }
        benchmark::DoNotOptimize(molecule.getNumAtoms());
    }
}

void sheetSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"atoms", "cation"});
    for (const int atoms : {1000, 2500, 5000, 10000, 20000}) {
        for (const int edit : {0, 1}) {
            benchmark->Args({atoms, edit});
        }
    }
}

BENCHMARK(BM_FloorLibrarySanitizesEditedHoneycomb)->Apply(sheetSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditInHoneycomb)->Apply(sheetSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

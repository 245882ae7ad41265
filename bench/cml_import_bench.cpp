// CML import of drug-sized molecules, as many as the 1000-atom import limit lets one
// file hold, written the way Open Babel writes CML (a hydrogen count on every atom,
// Kekulé bond orders, wedges). Timed as a whole process beside Open Babel turning
// the same file into SMILES, and in process beside the bare XML parse of the text.
// The goal: the import process takes at most 0.8 times the peer's.

#include "drug_molecules.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/common/import_limits.h"
#include "formats/common/plugin_results.h"
#include "formats/common/xml_reading.h"
#include "whole_process.h"

#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every type other than double and triple, aromatic included, is written as "1", so the molecule
// must already be kekulized, as cmlMolecule does before writing bonds.
std::string bondOrder(const RDKit::Bond& bond)
{
    switch (bond.getBondType()) {
    case RDKit::Bond::DOUBLE:
        return "2";
    case RDKit::Bond::TRIPLE:
        return "3";
    default:
        return "1";
    }
}

std::string cmlMolecule(RDKit::RWMol& molecule, int record)
{
    // The BondDir values set here from the 2D conformer are read back below to write bondStereo.
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
    RDKit::MolOps::Kekulize(molecule);
    const RDKit::Conformer& conformer = molecule.getConformer();
    // Ids are one-based: RDKit index 0 becomes "a1", the same ids that atomRefs2 uses.
    const auto atomId = [](unsigned index) { return "a" + std::to_string(index + 1); };
    std::string text = "<molecule id=\"m" + std::to_string(record + 1) + "\">\n <atomArray>\n";
    for (const RDKit::Atom* atom : molecule.atoms()) {
        const RDGeom::Point3D& position = conformer.getAtomPos(atom->getIdx());
        text += "  <atom id=\"" + atomId(atom->getIdx()) + "\" elementType=\"" + atom->getSymbol() +
                "\" hydrogenCount=\"" + std::to_string(atom->getTotalNumHs()) + "\"";
        // A charge is written only when it is nonzero.
        if (atom->getFormalCharge() != 0) {
            text += " formalCharge=\"" + std::to_string(atom->getFormalCharge()) + "\"";
        }
        // std::to_string writes six decimals, so 1.5 becomes "1.500000".
        text += " x2=\"" + std::to_string(position.x) + "\" y2=\"" + std::to_string(position.y) + "\"/>\n";
    }
    text += " </atomArray>\n <bondArray>\n";
    for (const RDKit::Bond* bond : molecule.bonds()) {
        const std::string ends = atomId(bond->getBeginAtomIdx()) + " " + atomId(bond->getEndAtomIdx());
        text += "  <bond atomRefs2=\"" + ends + "\" order=\"" + bondOrder(*bond) + "\"";
        const RDKit::Bond::BondDir direction = bond->getBondDir();
        // Only bonds that begin with a wedge or a dash get a bondStereo child, "W" or "H"; every
        // other bond is closed as an empty element.
        if (direction == RDKit::Bond::BEGINWEDGE || direction == RDKit::Bond::BEGINDASH) {
            text += "><bondStereo atomRefs2=\"" + ends + "\">" +
                    (direction == RDKit::Bond::BEGINWEDGE ? "W" : "H") + "</bondStereo></bond>\n";
        } else {
            text += "/>\n";
        }
    }
    return text + " </bondArray>\n</molecule>\n";
}

const std::string& cmlFileText()
{
    // Built once on the first call and reused by every benchmark in this file.
    static const std::string text = [] {
        std::string molecules;
        std::size_t atoms = 0;
        // Molecules are added until the next one would push the total past kMostImportedAtoms;
        // that molecule is left out, so the file holds at most that many atoms.
        for (int record = 0;; ++record) {
            const std::unique_ptr<RDKit::RWMol> molecule = bench::drugMoleculeIn2d(record);
            atoms += molecule->getNumAtoms();
            if (atoms > formats_common::kMostImportedAtoms) {
                break;
            }
            molecules += cmlMolecule(*molecule, record);
        }
        return "<?xml version=\"1.0\"?>\n<cml xmlns=\"http://www.xml-cml.org/schema\">\n" + molecules + "</cml>\n";
    }();
    return text;
}

void BM_CmlImportProcess(benchmark::State& state)
{
    bench::timeImportProcess(state, cmlFileText(), "cml");
}
// Manual time, because timeImportProcess reports the timing itself, and a single iteration because
// each run is a whole process.
BENCHMARK(BM_CmlImportProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenBabelCmlToSmilesProcess(benchmark::State& state)
{
    bench::timeOpenBabelToSmiles(state, cmlFileText(), "cml");
}
BENCHMARK(BM_OpenBabelCmlToSmilesProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CmlImport(benchmark::State& state)
{
    const formats_cml::CmlFormatPlugin plugin;
    std::size_t structures = 0;
    for (auto _ : state) {
        const core::ImportResult result = plugin.importStructure(cmlFileText());
        // The count from the last iteration is kept for the counter.
        structures = result.structures.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["structures"] = static_cast<double>(structures);
}
BENCHMARK(BM_CmlImport)->Unit(benchmark::kMillisecond);

// The XML parse alone, the floor under the in-process import.
void BM_CmlXmlParse(benchmark::State& state)
{
    for (auto _ : state) {
        // Only the XML parse is timed here, with no structures built, as the floor under
        // BM_CmlImport.
        benchmark::DoNotOptimize(formats_common::readXmlDocument(cmlFileText(), formats_common::kUnreadableFile));
    }
}
BENCHMARK(BM_CmlXmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once

// The library's aromatic electron-donor types: how many pi electrons an atom gives
// the rings it is in, as the aromaticity perception of the pinned library series
// counts them. The aromaticity mirror and the hydrogen search's pairing model both
// count with this one copy.

#include <cstdint>

#include <GraphMol/Atom.h>

namespace core {

// The library's ElectronDonorType, without the ranges only dummy atoms take.
enum class ElectronDonorType : std::uint8_t {
    Vacant,  // an empty orbital: no electron, but the atom may be aromatic
    One,
    Two,     // a lone pair
    NoDonor  // the atom keeps every ring it is in from being aromatic
};

// What the library's donor type reads of an atom's bonds.
struct DonorBonds {
    // The other atom of its first double or triple bond outside every ring
    // (incidentNonCyclicMultipleBond); null where it has none.
    const RDKit::Atom* exocyclicPartner = nullptr;
    // Whether it has a double or triple bond in a ring (incidentCyclicMultipleBond).
    bool cyclicMultipleBond = false;
    // Whether its explicit valence exceeds its bonds and explicit hydrogens
    // (incidentMultipleBond).
    bool multipleBond = false;
};

// The library's getAtomDonorTypeArom in its default model, where an exocyclic
// multiple bond to a more electronegative atom takes an electron away. `electrons`
// is MolOps::countAtomElec of the atom.
ElectronDonorType getAtomDonorTypeArom(const RDKit::Atom& atom, int electrons, const DonorBonds& bonds);

// The pi electrons a donor type gives a ring (getMinMaxAtomElecs); none for NoDonor.
int electronsOf(ElectronDonorType type);

}  // namespace core

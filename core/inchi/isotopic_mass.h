#pragma once

namespace core {

// The InChI library records an isotope as its mass number's difference from the
// element's whole-number average atomic mass, and records differences of up to
// this many units either way; past them it writes another isotope or none without
// a word (fluorine-255 comes out as fluorine of mass 0).
inline constexpr int kMostInchiMassShift = 100;

// The InChI library's whole-number average atomic mass of the element.
int inchiAverageMass(int atomicNumber);

// True when an InChI records this mass number for an atom of the element.
bool inchiRecordsMassNumber(int atomicNumber, unsigned massNumber);

}  // namespace core

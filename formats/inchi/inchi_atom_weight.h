#pragma once

#include <cstddef>
#include <string_view>

namespace formats_inchi {

// The most atoms the InChI library and the reading after it can build from an
// InChI, counted from its text before the library reads it:
// - the atoms other than hydrogen of its formula (a component of hydrogen alone,
//   such as H2, is one atom), components such as "2C2H4O2" counted as often as
//   their multiplier says;
// - every proton the "/p" layer adds, since a proton with no atom to take it
//   becomes an atom of its own ("/p+22000" on methane builds 22001 atoms);
// - every isotopic hydrogen the isotopic layers name ("/i1D3" is three atoms),
//   since the reading keeps isotopic hydrogens as atoms.
// The library builds either the structure of the main layers or that of the
// reconnected layer ("/r", with a formula and layers of its own), so the answer
// is the heavier of the two. The weight of a formula of an unusual shape is 0:
// such text never reaches the library (core::isWellFormedInchi). Absurd counts
// saturate rather than wrap round to a small number.
std::size_t atomsBuiltFromInchi(std::string_view inchi);

}  // namespace formats_inchi

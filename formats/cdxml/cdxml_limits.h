#pragma once

// The largest atom properties a CDXML file may carry into Tessaform. The reader
// refuses a file that goes beyond them, and the writer refuses to write one: a file
// Tessaform writes must read back.
namespace formats_cdxml {

// Charges are read from -kLargestCharge to +kLargestCharge.
inline constexpr int kLargestCharge = 99;
// Mass numbers run up to kLargestMassNumber; 0 means no isotope.
inline constexpr int kLargestMassNumber = 999;
// The largest hydrogen count a node may state.
inline constexpr int kMostHydrogens = 99;

}  // namespace formats_cdxml

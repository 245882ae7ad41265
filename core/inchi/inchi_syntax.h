#pragma once

#include <string_view>

namespace core {

// The InChI library takes structures of fewer than 1024 atoms.
inline constexpr unsigned kMaxInchiAtoms = 1023;

// True when the text is laid out as an InChI of version 1: the prefix, a formula
// of known elements and at most kMaxInchiAtoms atoms, then layers that each begin
// with a known letter, come in the library's order, none twice, and hold only
// what that layer holds, with no more components than the formula has. The
// connection, hydrogen, charge and stereo parts must also fit their component:
// connections that name every atom and no other, bond no pair twice and give no
// atom more than 20 bonds; mobile hydrogen groups of two atoms or more. The InChI
// library's reader writes outside its memory on some text that breaks these
// rules, so text must pass this test before it reaches the library. Passing says
// nothing about the chemistry.
bool isWellFormedInchi(std::string_view text);

}  // namespace core

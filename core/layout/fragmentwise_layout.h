#pragma once

namespace RDKit {
class RWMol;
}

namespace core {

// The library's 2D layout with its default settings (the molecule's conformers
// replaced by the new one), done for a molecule of several fragments one fragment
// at a time. The library's layout keeps a table of bond counts between every two
// atoms of the whole molecule, which for thousands of atoms takes gigabytes,
// although fragments never look at each other's entries. Here each fragment is
// laid out as a molecule of its own, with its own table, and the fragments are
// then set side by side exactly as the library sets them: in the order in which
// its layout of the whole molecule would finish them, each shifted right or down
// past the ones before. The coordinates are the library's own, bit for bit.
// A molecule this cannot follow is laid out whole: atoms with square-planar,
// trigonal-bipyramidal or octahedral stereo, so many atoms that the library's atom
// ranks wrap around, or a fragment whose rings the library completes differently
// alone than beside the others; and every molecule when the library is not of the
// pinned series, whose order and arrangement these are.
void layOutFragmentwise(RDKit::RWMol& molecule);

}  // namespace core

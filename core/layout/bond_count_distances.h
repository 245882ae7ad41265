#pragma once

namespace RDKit {
class ROMol;
}

namespace core {

// Hands the library's 2D layout the matrix of bond-count distances between all
// atoms that it would otherwise find itself, over every triple of atoms, and keep
// on the molecule under the same name. A breadth-first search from each atom
// gives the same values (whole numbers, 0 on the diagonal, the library's 1e8
// between fragments) in a fraction of the time: at 1000 atoms the library's search
// is about three quarters of the layout. A matrix already on the molecule is left
// as it is, since the layout would use that one. With a library of another series
// than the pinned one, whose name and values these are, nothing is handed over.
void rememberBondCountDistances(RDKit::ROMol& molecule);

}  // namespace core

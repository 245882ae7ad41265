#pragma once

namespace RDKit {
class RWMol;
}

namespace core {

// Sanitises the molecule the InChI library rebuilt from an InChI, first moving
// charges the library left where the chemistry library cannot take them. The
// InChI library restores a charged structure from its neutral form and the
// protons it records apart, and it accepts a neutral nitrogen with five bonds: the
// acetylhydrazinium of CC(=O)N[N+](C)(C)C comes back as CC(=O)[NH+]=N(C)(C)C, the
// pyridinium of an oxime with the proton on the oxime's nitrogen, nitrogen's double
// bond still on the ring nitrogen, and a charge-separated perchloric acid with a
// cationic chlorine that keeps two double bonds. Each of these is the same
// molecule as a structure of ordinary valences: one double bond along an
// alternating path from the overfull atom ends as a single bond, the overfull
// atom takes a positive charge and the atom at the path's other end gives one up
// (a cation becomes neutral, a neutral atom an anion). An anion made next to a
// cation that carries a hydrogen takes that hydrogen, which the InChI's proton
// layer places nowhere in particular: the oxime gets back its OH. Of the paths
// whose far atom can take the change, the one chosen leaves the fewest atoms
// charged, then ends on an atom other than carbon (no carbanion ylide where an
// oxyanion will do), then is the shortest. Sanitising is the chemistry library's,
// with all its steps; what it throws when no move helps passes on.
void sanitizeRebuiltStructure(RDKit::RWMol& molecule);

}  // namespace core

#pragma once

namespace core {

struct ParsedStructure;

// How the scratch structure behind the counts is built: with the editing commands
// in a scratch document, as a placement builds it, or by the structure's own
// mutators with one perception run at the end. Both give the same structure; tests
// hold the direct build against the commands.
enum class ScratchBuild {
    ThroughCommands,
    Direct
};

// A hydrogen count that comes in with an atom (a bracket atom in SMILES, a count in
// a file) often only states what the format needs stated. It stays the atom's
// implicitHCount override only where the editor, given the structure without those
// counts, would arrive at another count for the atom; otherwise it is cleared, so
// that the next bond drawn to the atom takes a hydrogen away. A structure the editor
// cannot build keeps its counts as they came; its placement reports the fault.
void releaseRestatedHydrogenCounts(ParsedStructure& parsed, ScratchBuild build = ScratchBuild::Direct);

}  // namespace core

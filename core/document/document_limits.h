#pragma once

#include <cstddef>
#include <cstdint>

// What a native file or a recovery journal may build into one document. Each
// limit lies far above any drawing made by hand (a few thousand atoms, tens of
// thousands at the very most) and low enough that opening or restoring at the
// limit takes seconds and well under a gigabyte. Both readers count against them
// before anything is built, so a hostile or runaway file is refused instead of
// exhausting memory or holding the window for minutes; and a document refuses any
// command that would pass them (document_growth.h), so it never holds what it
// could not open again.
namespace core {

// Atoms in a document, whether read from a native file, placed by a journal or
// drawn. Set from the costliest shapes to open, many separate aromatic rings and one
// fused aromatic sheet (bench/document_limits_bench.cpp), so that opening either at
// the limit stays within ten seconds, a little above the largest drawings the editor
// is known to handle (40,000 atoms).
inline constexpr std::uint64_t kMostDocumentAtoms = 45'000;
// Bonds in a document. A drawing has about as many bonds as atoms, a fused sheet
// one and a half per atom, and the densest cages (a borane's B12 icosahedron, two
// and a half) are a few atoms each; twice the atoms holds any of these drawings.
inline constexpr std::uint64_t kMostDocumentBonds = 2 * kMostDocumentAtoms;
// Metadata lines of a native file; the editor writes none of its own.
inline constexpr std::uint64_t kMostNativeMetadataLines = 100'000;

// Command steps a journal replay runs: every record line it executes (a
// composite's children included), and every line of a command it undoes or redoes
// again, so that a long run of UNDO and REDO over one huge command is counted too.
inline constexpr std::uint64_t kMostJournalSteps = 400'000;
// Bytes of one journal line with its line end. A record the editor writes is
// under a hundred bytes; the source line carries a path, which stays far below.
inline constexpr std::size_t kLongestJournalLine = std::size_t{128} << 10;

}  // namespace core

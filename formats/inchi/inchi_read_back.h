#pragma once

#include "core/document/format_plugin.h"

#include <optional>
#include <string>

namespace core {
struct InchiOutput;
struct Structure;
}  // namespace core

// What the InChI export refuses because Tessaform would not read its InChI back
// as the drawing. The library keeps global state: GUI thread only.
namespace formats_inchi {

// An atom whose mass number the InChI library cannot record: the refusal, naming
// the first such atom by the id the property popover shows; nothing when every
// mass number can be recorded.
std::optional<std::string> unrecordedMassNumberRefusal(const core::Structure& structure);

// The InChI the library wrote for the structure, read back as the InChI reader
// reads it. The library rebuilds charges and unusual valences by its own rules,
// and some it cannot place again (a nitrogen with a charge of -3, a chlorine with
// +2 and a hydrogen): it then rebuilds another structure and the reader refuses
// the InChI. The refusal, with the reason under details; nothing when it reads
// back. Drawings with no charge, of which the library warned of nothing but
// stereo it left out, are rebuilt as written and are not read again.
std::optional<core::ExportResult> unreadableInchiRefusal(const core::Structure& structure,
                                                         const core::InchiOutput& written);

}  // namespace formats_inchi

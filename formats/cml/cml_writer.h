#pragma once

#include "core/document/format_plugin.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core {
struct Structure;
}

// Writing the active structure as one CML molecule, and the pieces its text is made
// of.
namespace formats_cml {

// One molecule with its atoms, bonds and atom parities; an empty structure gives an
// empty text. Never throws.
core::ExportResult writeCml(const core::Structure& structure);

// "a1" for the atom at index 0.
std::string atomIdText(std::size_t atomIndex);

// The text with the five characters XML reserves written as entities.
std::string escapeXml(std::string_view text);

}  // namespace formats_cml

#pragma once

#include "core/document/format_plugin.h"

#include <string>

// Reading a ChemDraw XML file into one parsed structure per drawn fragment, or
// refusing the whole file with one sentence.
namespace formats_cdxml {

// Never throws; every refusal has a sentence.
core::ImportResult readCdxml(const std::string& text);

}  // namespace formats_cdxml

#pragma once

#include "core/document/format_plugin.h"

#include <string>

namespace core {
struct Structure;
}

namespace formats_cdxml {

// The structure as a ChemDraw XML document: one page, one fragment per connected
// part, 30 points per bond. Refuses what the format (or Tessaform reading it back)
// cannot carry; never throws.
core::ExportResult writeCdxml(const core::Structure& structure);

// A coordinate as the writer puts it into a "p" attribute: four decimals, a point
// as separator, and no minus sign on a value that rounds to zero.
std::string formatCoordinate(double value);

}  // namespace formats_cdxml

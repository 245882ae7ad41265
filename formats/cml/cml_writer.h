#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Pieces of the CML writer that its text is made of.
namespace formats_cml {

// "a1" for the atom at index 0.
std::string atomIdText(std::size_t atomIndex);

// The text with the five characters XML reserves written as entities.
std::string escapeXml(std::string_view text);

}  // namespace formats_cml

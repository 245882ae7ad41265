#pragma once

#include <string>

namespace core {

// The version of the chemistry library the program runs with, as it reports itself.
std::string chemistryLibraryVersion();

}  // namespace core

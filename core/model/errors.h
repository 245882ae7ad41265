#pragma once

#include <string_view>

namespace core {

// Misuse of the core is reported as std::invalid_argument whose text starts with
// the operation's name: raiseInvalidArgument("Structure::moveAtom", "unknown atom id")
// raises "Structure::moveAtom: unknown atom id".
[[noreturn]] void raiseInvalidArgument(std::string_view operation, std::string_view problem);

}  // namespace core

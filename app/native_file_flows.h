#pragma once

#include <QString>

namespace app {

// The sentence the Could Not Open box gives for a core::NativeReadStatus value.
QString couldNotOpenReason(int status);

} // namespace app

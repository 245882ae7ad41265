#pragma once

#include <QString>

// Every user-visible text of the shell is translated through one of these two, in
// the context it belongs to: the tab manager's own notices, dialogs and filters
// under the tab manager's class name; the session-restore notices, the ring-tool
// refusals and the reasons of the Could Not Open box in the generic context that
// the prompts use too.
namespace app {

QString tabManagerText(const char* text);
QString genericText(const char* text);

}  // namespace app

#include "app/shell_text.h"

#include <QCoreApplication>

namespace app {

namespace {

constexpr auto kTabManagerContext = "app::TabManager";
// The context QObject::tr gives code outside any class, as the prompts use it.
constexpr auto kGenericContext = "QObject";

}  // namespace

QString tabManagerText(const char* text)
{
    return QCoreApplication::translate(kTabManagerContext, text);
}

QString genericText(const char* text)
{
    return QCoreApplication::translate(kGenericContext, text);
}

}  // namespace app

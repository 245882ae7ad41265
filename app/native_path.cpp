#include "app/native_path.h"

namespace app {

std::filesystem::path toNativePath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace app

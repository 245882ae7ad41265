#include "ui_qt/embedded_fonts.h"

#include "ui_qt/theme.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <array>
#include <utility>

// The resource compiler's registration function lives in the global namespace.
// Naming it here also keeps the bundle's object file, and the static initialiser
// that registers it before main and unregisters it at exit, in the linked program:
// nothing else refers to it, so a static library would drop it.
static void initFontResourceBundle()
{
    Q_INIT_RESOURCE(fonts);
}

namespace ui_qt {
namespace {

constexpr int kFailedFace = -1;
constexpr int kResolvePointSize = 14;

constexpr std::array<const char*, 3> kFacePaths = {
    ":/fonts/Inter-Regular.ttf",
    ":/fonts/Inter-Medium.ttf",
    ":/fonts/Inter-SemiBold.ttf",
};

EmbeddedFontLoader& applicationLoader()
{
    static EmbeddedFontLoader loader([](const QString& path) { return QFontDatabase::addApplicationFont(path); },
                                     [](const QFont& request) { return QFontInfo(request).family(); });
    return loader;
}

}  // namespace

int registerFontResources()
{
    initFontResourceBundle();
    return 1;
}

EmbeddedFontLoader::EmbeddedFontLoader(AddFace addFace, ResolveFamily resolveFamily)
    : addFace_(std::move(addFace)), resolveFamily_(std::move(resolveFamily))
{}

bool EmbeddedFontLoader::load()
{
    if (tried_)
        return loaded_;
    tried_ = true;
    registerFontResources();

    int added = 0;
    for (const char* path : kFacePaths) {
        if (addFace_(QString::fromLatin1(path)) != kFailedFace)
            ++added;
    }
    const QFont request(theme::fontFamily, kResolvePointSize);
    loaded_ = added == static_cast<int>(kFacePaths.size()) && resolveFamily_(request) == theme::fontFamily;
    return loaded_;
}

bool loadEmbeddedFonts()
{
    return applicationLoader().load();
}

bool embeddedFontsLoaded()
{
    return applicationLoader().loaded();
}

}  // namespace ui_qt

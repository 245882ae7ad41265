#pragma once

#include <QFont>
#include <QString>

#include <functional>

namespace ui_qt {

// Registers the compiled-in typeface bundle with the resource system; returns 1.
// Registering again changes nothing.
int registerFontResources();

// Once per run: adds the three compiled-in Inter faces to the application font
// database and checks that the family resolves to Inter. Later calls return the
// first result without adding anything.
bool loadEmbeddedFonts();

// The result of the first loadEmbeddedFonts call; false before it.
bool embeddedFontsLoaded();

// The load-once rule of loadEmbeddedFonts, apart from the font database so that
// a face that fails or a family that resolves elsewhere can be shown.
class EmbeddedFontLoader {
public:
    // Returns the font database id of the added face, or -1.
    using AddFace = std::function<int(const QString& resourcePath)>;
    // Returns the family the toolkit actually uses for the request.
    using ResolveFamily = std::function<QString(const QFont& request)>;

    EmbeddedFontLoader(AddFace addFace, ResolveFamily resolveFamily);

    bool load();
    bool loaded() const { return loaded_; }

private:
    AddFace addFace_;
    ResolveFamily resolveFamily_;
    bool tried_ = false;
    bool loaded_ = false;
};

}  // namespace ui_qt

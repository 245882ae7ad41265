#pragma once

#include <QGraphicsDropShadowEffect>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

namespace ui_qt {

// The toolkit's drop shadow, blurred once and reused while the shape of what casts
// it stays the same or comes back to a recent one. The toolkit blurs the shadow again on every paint, also when
// only the canvas beneath a floating card changed; here its own blur is captured
// the first time and painted back the way the toolkit paints it, so every pixel
// comes out as the toolkit's own effect would draw it.
class CachedDropShadowEffect : public QGraphicsDropShadowEffect {
    Q_OBJECT

public:
    explicit CachedDropShadowEffect(QObject* parent = nullptr);
    ~CachedDropShadowEffect() override;

protected:
    void draw(QPainter* painter) override;

private:
    // One blurred shadow and what it was cast from. The shadow depends on the
    // caster's alpha only, not on its colours.
    struct CastShadow {
        QImage alpha;
        qreal pixelRatio = 0.0;
        qreal blurRadius = 0.0;
        QPointF offset;
        QColor color;
        QImage shadow;
    };
    // The latest shadows, newest first: an edit and its undo switch a card between
    // two sizes.
    QList<CastShadow> recentShadows;
};

}  // namespace ui_qt

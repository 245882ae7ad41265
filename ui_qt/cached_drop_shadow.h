#pragma once

#include <QGraphicsDropShadowEffect>
#include <QImage>

namespace ui_qt {

// The toolkit's drop shadow, blurred once and reused while the shape of what casts
// it stays the same. The toolkit blurs the shadow again on every paint, also when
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
    // The shadow depends on the caster's alpha only, not on its colours.
    QImage castAlpha;
    qreal castPixelRatio = 0.0;
    qreal castBlurRadius = 0.0;
    QPointF castOffset;
    QColor castColor;
    QImage shadow;
};

}  // namespace ui_qt

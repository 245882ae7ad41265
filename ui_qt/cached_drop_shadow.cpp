#include "ui_qt/cached_drop_shadow.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

namespace ui_qt {
namespace {

// The resolution a painter assumes of a device that names none.
constexpr int kDotsPerInch = 72;

// A paint engine that draws nothing and keeps the last image it was given: what the
// toolkit's shadow filter draws first is its blurred shadow, then the source.
class ImageCatcher : public QPaintEngine {
public:
    ImageCatcher() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        if (firstImage.isNull())
            firstImage = image;
    }
    Type type() const override { return QPaintEngine::User; }

    QImage firstImage;
};

class CatchingDevice : public QPaintDevice {
public:
    explicit CatchingDevice(const QSize& size) : size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    QImage caughtImage() const { return engine.firstImage; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDotsPerInch;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size;
    mutable ImageCatcher engine;
};

}  // namespace

CachedDropShadowEffect::CachedDropShadowEffect(QObject* parent) : QGraphicsDropShadowEffect(parent) {}

CachedDropShadowEffect::~CachedDropShadowEffect() = default;

void CachedDropShadowEffect::draw(QPainter* painter)
{
    // Device coordinates and padding as the toolkit's own effect asks for them.
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
    if (source.isNull() || (blurRadius() <= 0.0 && this->offset().isNull())) {
        QGraphicsDropShadowEffect::draw(painter);
        return;
    }
    const QImage alpha = source.toImage().convertToFormat(QImage::Format_Alpha8);
    const bool reusable = !shadow.isNull() && alpha == castAlpha && source.devicePixelRatio() == castPixelRatio &&
                          blurRadius() == castBlurRadius && this->offset() == castOffset && color() == castColor;
    if (!reusable) {
        CatchingDevice catcher(source.size());
        QPainter catching(&catcher);
        QGraphicsDropShadowEffect::draw(&catching);
        catching.end();
        shadow = catcher.caughtImage();
        castAlpha = alpha;
        castPixelRatio = source.devicePixelRatio();
        castBlurRadius = blurRadius();
        castOffset = this->offset();
        castColor = color();
        if (shadow.isNull()) {
            QGraphicsDropShadowEffect::draw(painter);
            return;
        }
    }
    // The toolkit's own order: the shadow, then the source over it, in device space.
    const QTransform restoreTransform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(QPointF(offset), shadow);
    painter->drawPixmap(QPointF(offset), source, QRectF());
    painter->setWorldTransform(restoreTransform);
}

}  // namespace ui_qt

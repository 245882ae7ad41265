#include "ui_qt/cached_drop_shadow.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace ui_qt {
namespace {

// How many recent shadows are kept for reuse.
constexpr qsizetype kKeptShadows = 2;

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
    CastShadow cast{source.toImage().convertToFormat(QImage::Format_Alpha8),
                    source.devicePixelRatio(),
                    blurRadius(),
                    this->offset(),
                    color(),
                    QImage()};
    const auto kept = std::find_if(recentShadows.begin(), recentShadows.end(), [&](const CastShadow& earlier) {
        return earlier.alpha == cast.alpha && earlier.pixelRatio == cast.pixelRatio &&
               earlier.blurRadius == cast.blurRadius && earlier.offset == cast.offset &&
               earlier.color == cast.color;
    });
    if (kept != recentShadows.end()) {
        cast.shadow = kept->shadow;
        recentShadows.erase(kept);
    } else {
        CatchingDevice catcher(source.size());
        QPainter catching(&catcher);
        QGraphicsDropShadowEffect::draw(&catching);
        catching.end();
        cast.shadow = catcher.caughtImage();
        if (cast.shadow.isNull()) {
            QGraphicsDropShadowEffect::draw(painter);
            return;
        }
    }
    const QImage shadow = cast.shadow;
    recentShadows.prepend(std::move(cast));
    if (recentShadows.size() > kKeptShadows) {
        recentShadows.removeLast();
    }
    // The toolkit's own order: the shadow, then the source over it, in device space.
    const QTransform restoreTransform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(QPointF(offset), shadow);
    painter->drawPixmap(QPointF(offset), source, QRectF());
    painter->setWorldTransform(restoreTransform);
}

}  // namespace ui_qt

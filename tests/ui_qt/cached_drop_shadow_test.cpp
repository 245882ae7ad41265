#include "ui_qt/cached_drop_shadow.h"

#include "ui_qt/exact_mass_panel.h"

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A backdrop whose every pixel differs, so that a shadow blended a shade
// differently shows.
class Backdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0.0, QColor(250, 240, 200));
        gradient.setColorAt(0.5, QColor(30, 120, 220));
        gradient.setColorAt(1.0, QColor(200, 40, 60));
        painter.fillRect(rect(), gradient);
    }
};

// One mass panel over a backdrop, with the shadow the cards use or with the
// toolkit's own effect of the same settings.
struct PanelOverBackdrop {
    Backdrop backdrop;
    ui_qt::ExactMassPanel* panel = new ui_qt::ExactMassPanel(&backdrop);

    explicit PanelOverBackdrop(bool toolkitShadow)
    {
        backdrop.resize(640, 420);
        panel->move(120, 90);
        if (toolkitShadow) {
            const auto* cached = qobject_cast<ui_qt::CachedDropShadowEffect*>(panel->graphicsEffect());
            auto* plain = new QGraphicsDropShadowEffect;
            plain->setBlurRadius(cached->blurRadius());
            plain->setOffset(cached->offset());
            plain->setColor(cached->color());
            panel->setGraphicsEffect(plain);
        }
        backdrop.show();
    }

    QImage frame() { return backdrop.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

std::optional<std::string> firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "the frames differ in size";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        }
    }
    return std::nullopt;
}

TEST(CachedDropShadow, TheCardsCastIt)
{
    ui_qt::ExactMassPanel panel;
    EXPECT_NE(qobject_cast<ui_qt::CachedDropShadowEffect*>(panel.graphicsEffect()), nullptr);
}

// Whatever the panel shows, the frame is the toolkit's own, pixel for pixel, also
// when the shadow is reused, comes back from a recent size or has to be blurred
// again for a new size.
TEST(CachedDropShadow, PaintsWhatTheToolkitsEffectPaints)
{
    PanelOverBackdrop cached(false);
    PanelOverBackdrop toolkit(true);
    const std::function<void(ui_qt::ExactMassPanel&)> steps[] = {
        [](ui_qt::ExactMassPanel&) {},
        [](ui_qt::ExactMassPanel&) {},  // drawn again unchanged: the kept shadow
        [](auto& panel) { panel.setContent(QStringLiteral("C6H6"), 78.0470, 78.11); },
        [](auto& panel) { panel.setContent(QStringLiteral("C5H5N"), 79.0422, 79.10); },
        [](auto& panel) {
            panel.setContent(QStringLiteral("C120H242N40O60S12Cl8Br4[13C]2+"), 5000.1234, 5003.55);
        },
        // Back to the earlier size and again to the wider one: both shadows kept.
        [](auto& panel) { panel.setContent(QStringLiteral("C5H5N"), 79.0422, 79.10); },
        [](auto& panel) {
            panel.setContent(QStringLiteral("C120H242N40O60S12Cl8Br4[13C]2+"), 5000.1234, 5003.55);
        },
        [](auto& panel) { panel.move(panel.pos() + QPoint(37, -21)); },
        [](auto& panel) { panel.clear(); },
    };
    const QImage bare = [] {
        Backdrop backdrop;
        backdrop.resize(640, 420);
        return backdrop.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }();
    int step = 0;
    for (const auto& change : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        change(*cached.panel);
        change(*toolkit.panel);
        const QImage shown = cached.frame();
        const auto difference = firstDifference(shown, toolkit.frame());
        EXPECT_FALSE(difference) << *difference;
        // The shadow is there at all: below the card the backdrop is darkened.
        const QPoint belowCard = cached.panel->geometry().bottomLeft() + QPoint(cached.panel->width() / 2, 4);
        EXPECT_NE(shown.pixel(belowCard), bare.pixel(belowCard));
    }
}

// The comparison sees a shadow that is a shade off.
TEST(CachedDropShadow, APlantedDifferenceIsCaught)
{
    PanelOverBackdrop cached(false);
    PanelOverBackdrop toolkit(true);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(toolkit.panel->graphicsEffect());
    QColor darker = shadow->color();
    darker.setAlpha(darker.alpha() + 1);
    shadow->setColor(darker);
    EXPECT_TRUE(firstDifference(cached.frame(), toolkit.frame()));
}

}  // namespace

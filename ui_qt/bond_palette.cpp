/*
 * Paints the tiles of the left-hand tool palette and keeps its tool state. The free functions draw
 * each bond type's picture into the glyph box of a PaletteButton, and each tile class paints its
 * tile first and then its picture in the colour the tile returns. BondSidebar puts the selection
 * tile, one tile per offered bond type and the ring tile into one exclusive QButtonGroup. Its
 * click handlers keep activeBondType_ and ringTemplateMode_ in step with the checked tile: each
 * clears the other tool's state before it emits its signal. A second click on the active bond or
 * ring tile turns it off through uncheckInExclusiveGroup.
 */
#include "ui_qt/bond_palette.h"

#include <array>
#include <cmath>

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/model/scene_units.h"
#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kMargin = 12;
constexpr int kSpacing = 8;
constexpr int kHeadingPointSize = 12;
constexpr int kSeparatorHeight = 1;
constexpr qreal kGlyphPenWidth = 2.0;
constexpr qreal kRingPenWidth = 1.5;
constexpr qreal kDoubleOffset = 3.0;
constexpr qreal kTripleOffset = 5.0;
constexpr int kHashStrokes = 5;
constexpr qreal kHashNarrowest = 0.15;
constexpr qreal kInnerCircleRatio = 0.52;

// Aromatic is drawn by the canvas but never offered as a tool.
constexpr std::array kOfferedBondTypes{core::BondType::Single, core::BondType::Double, core::BondType::Triple,
                                       core::BondType::Wedge, core::BondType::Hash};

void drawHorizontalLines(QPainter& painter, const QRectF& box, std::initializer_list<qreal> offsets)
{
    const qreal middle = box.center().y();
    for (const qreal offset : offsets) {
        painter.drawLine(QPointF(box.left(), middle + offset), QPointF(box.right(), middle + offset));
    }
}

// A filled triangle with its point at the middle of the left edge and its wide end along the right
// edge. The pen is turned off so the 2.0 outline set by drawBondGlyph does not thicken the shape.
void drawWedge(QPainter& painter, const QRectF& box, const QColor& color)
{
    const std::array points{QPointF(box.left(), box.center().y()), box.topRight(), box.bottomRight()};
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(points.data(), static_cast<int>(points.size()));
}

// Strokes widen from the narrow end on the left, as the hashed bond on the canvas.
void drawHash(QPainter& painter, const QRectF& box)
{
    const qreal middle = box.center().y();
    // With 5 strokes the step is 0.25, so strokes sit at 0, 25, 50, 75 and 100 % of the width, and
    // the last one lands on the right edge.
    const qreal step = 1.0 / (kHashStrokes - 1);
    for (int i = 0; i < kHashStrokes; ++i) {
        const qreal x = box.left() + box.width() * step * i;
        // The half-length grows linearly from 0.15 to 1.0 of half the box height. For i = 2 it is
        // 0.15 + 0.85 * 0.5 = 0.575 of it.
        const qreal half = (kHashNarrowest + (1.0 - kHashNarrowest) * step * i) * box.height() / 2.0;
        painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
}

void drawBondGlyph(QPainter& painter, core::BondType type, const QRectF& box, const QColor& color)
{
    // The pen and brush are set here for the line glyphs. drawWedge replaces both with a filled,
    // outline-free shape.
    painter.setPen(palettePen(color, kGlyphPenWidth));
    painter.setBrush(Qt::NoBrush);
    switch (type) {
    case core::BondType::Single:
        drawHorizontalLines(painter, box, {0.0});
        break;
    case core::BondType::Double:
        drawHorizontalLines(painter, box, {-kDoubleOffset, kDoubleOffset});
        break;
    case core::BondType::Triple:
        drawHorizontalLines(painter, box, {-kTripleOffset, 0.0, kTripleOffset});
        break;
    // Never reached from the palette, since Aromatic is not among the offered types, but the case
    // keeps the switch complete.
    case core::BondType::Aromatic:
        painter.drawEllipse(box);
        break;
    case core::BondType::Wedge:
        drawWedge(painter, box, color);
        break;
    case core::BondType::Hash:
        drawHash(painter, box);
        break;
    }
}

}  // namespace

QString bondTypeDisplayName(core::BondType type)
{
    switch (type) {
    case core::BondType::Single:
        return QObject::tr("Single bond");
    case core::BondType::Double:
        return QObject::tr("Double bond");
    case core::BondType::Triple:
        return QObject::tr("Triple bond");
    case core::BondType::Aromatic:
        return QObject::tr("Aromatic bond");
    case core::BondType::Wedge:
        return QObject::tr("Wedge (front)");
    case core::BondType::Hash:
        return QObject::tr("Hash (back)");
    }
    // Reached only when type holds a value outside the six enumerators, and then the name is
    // empty.
    return {};
}

BondIconButton::BondIconButton(core::BondType type, QWidget* parent)
    : PaletteButton(bondTypeDisplayName(type), parent), type_(type)
{}

void BondIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile is painted first, and the glyph uses the colour it returns, so the glyph matches
    // the tile's current look.
    const QColor glyphColor = paintToolTile(painter);
    drawBondGlyph(painter, type_, glyphBox(), glyphColor);
}

void SelectionToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor glyphColor = paintToolTile(painter);
    const QRectF box = glyphBox();
    const qreal l = box.left();
    const qreal t = box.top();
    const qreal w = box.width();
    const qreal h = box.height();
    // Seven corners, given as fractions of the glyph box, with the tip at the top-left corner. In
    // a 20-unit box the tail's far corner is at (8.4, 19.6) from that tip.
    const std::array arrow{QPointF(l, t),
                           QPointF(l, t + 0.8 * h),
                           QPointF(l + 0.24 * w, t + 0.6 * h),
                           QPointF(l + 0.42 * w, t + 0.98 * h),
                           QPointF(l + 0.6 * w, t + 0.9 * h),
                           QPointF(l + 0.42 * w, t + 0.54 * h),
                           QPointF(l + 0.72 * w, t + 0.5 * h)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyphColor);
    painter.drawPolygon(arrow.data(), static_cast<int>(arrow.size()), Qt::OddEvenFill);
}

void RingTemplateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor glyphColor = paintToolTile(painter);
    const QRectF box = glyphBox();
    const QPointF centre = box.center();
    // Half the width, so the hexagon's corners reach the box edges across its width. The inner
    // ring is 0.52 of this radius.
    const qreal radius = box.width() / 2.0;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // The first corner points straight up.
        const qreal angle =
            core::radiansFromDegrees(core::kHexagonCornerStepDegrees * i + core::kStraightUpDegrees);
        hexagon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(palettePen(glyphColor, kRingPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(hexagon);
    const qreal innerRadius = kInnerCircleRatio * radius;
    painter.drawEllipse(centre, innerRadius, innerRadius);
}

BondSidebar::BondSidebar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    buttonGroup_ = new QButtonGroup(this);
    // Checking any tile unchecks the one checked before, so at most one tile shows as on.
    buttonGroup_->setExclusive(true);

    selectionToolButton_ = new SelectionToolButton(tr("Select"), this);
    selectionToolButton_->setObjectName(QStringLiteral("selectionToolButton"));
    // Starts checked to match the initial state: no bond type and no ring mode.
    selectionToolButton_->setChecked(true);
    buttonGroup_->addButton(selectionToolButton_);
    layout->addWidget(selectionToolButton_);
    connect(selectionToolButton_, &QAbstractButton::clicked, this, &BondSidebar::onSelectionToolClicked);

    addSectionHeading(tr("Bonds"));
    for (const core::BondType type : kOfferedBondTypes) {
        auto* button = new BondIconButton(type, this);
        buttonGroup_->addButton(button);
        layout->addWidget(button);
        // The button is captured so that one handler serves every bond tile and can read that
        // tile's type.
        connect(button, &QAbstractButton::clicked, this, [this, button] { onBondButtonClicked(button); });
    }

    addSectionHeading(tr("Templates"));
    ringButton_ = new RingTemplateButton(tr("Benzene ring"), this);
    ringButton_->setObjectName(QStringLiteral("ringTemplateButton"));
    buttonGroup_->addButton(ringButton_);
    layout->addWidget(ringButton_);
    connect(ringButton_, &QAbstractButton::clicked, this, &BondSidebar::onRingButtonClicked);

    // Keeps the tiles packed at the top when the sidebar is taller than they need.
    layout->addStretch();
}

BondSidebar::~BondSidebar() = default;

void BondSidebar::clearRingTemplate()
{
    // activeBondType_ is left as it is, and no signal is sent.
    ringTemplateMode_ = false;
    if (ringButton_->isChecked()) {
        uncheckInExclusiveGroup(*buttonGroup_, *ringButton_);
    }
}

void BondSidebar::setSelectionToolChecked(bool checked)
{
    // Nothing is done when the tile already shows the wanted state.
    if (selectionToolButton_->isChecked() == checked) {
        return;
    }
    if (checked) {
        selectionToolButton_->setChecked(true);
    } else {
        uncheckInExclusiveGroup(*buttonGroup_, *selectionToolButton_);
    }
}

// A separator line, then the heading of the next group of tiles.
void BondSidebar::addSectionHeading(const QString& text)
{
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedHeight(kSeparatorHeight);
    separator->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(borderColorFor(QColor(theme::background)).name()));
    layout()->addWidget(separator);

    auto* heading = new QLabel(text, this);
    setPinnedFont(heading, QFont(theme::fontFamily, kHeadingPointSize, QFont::DemiBold));
    layout()->addWidget(heading);
}

void BondSidebar::onSelectionToolClicked()
{
    activeBondType_.reset();
    ringTemplateMode_ = false;
    // Any other tile still checked is unchecked, so the palette shows only the selection tool as
    // on.
    if (QAbstractButton* checked = buttonGroup_->checkedButton(); checked && checked != selectionToolButton_) {
        uncheckInExclusiveGroup(*buttonGroup_, *checked);
    }
    emit selectionToolChosen();
}

void BondSidebar::onBondButtonClicked(BondIconButton* button)
{
    const core::BondType type = button->bondType();
    // An absent activeBondType_ never compares equal, so the first click on any bond tile always
    // turns it on.
    if (activeBondType_ == type) {
        // A second click on the active bond tool turns it off.
        activeBondType_.reset();
        uncheckInExclusiveGroup(*buttonGroup_, *button);
        emit bondSelectionCleared();
        return;
    }
    // Choosing a bond ends ring mode. The exclusive group has already moved the check to this
    // tile.
    ringTemplateMode_ = false;
    activeBondType_ = type;
    emit bondTypeSelected(type);
}

void BondSidebar::onRingButtonClicked()
{
    // A second click on the ring tile turns ring mode off and leaves no tile checked.
    if (ringTemplateMode_) {
        ringTemplateMode_ = false;
        uncheckInExclusiveGroup(*buttonGroup_, *ringButton_);
        emit ringTemplateCleared();
        return;
    }
    ringTemplateMode_ = true;
    // Clearing the bond type keeps ring mode and a bond tool from ever being on together.
    activeBondType_.reset();
    emit ringTemplateChosen();
}

}  // namespace ui_qt

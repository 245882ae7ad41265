/*
 * Builds the element sidebar: a heading, one tile per quick-pick symbol in an exclusive button
 * group, and a button that opens a search popover. The chosen symbol lives in currentElement_.
 * Tile clicks, search choices and clearElement each change it, then call updateMoreButton to
 * restyle the more button, then emit elementSelected. A symbol from the search that has a tile
 * checks that tile. Any other symbol leaves no tile checked and marks the more button active
 * instead. Each tile paints itself in its element's colour, with a two-line ring while checked.
 */
#include "ui_qt/element_palette.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "ui_qt/element_search.h"
#include "ui_qt/popup_placement.h"
#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kMargin = 12;
constexpr int kSpacing = 8;
constexpr int kHeadingPointSize = 12;
constexpr int kSymbolPointSize = 11;
constexpr int kMoreButtonRadius = 4;
constexpr int kMoreButtonPadding = 8;
// The focused border is a pixel thicker, so the padding gives that pixel back.
constexpr int kMoreButtonFocusPadding = 7;
constexpr qreal kCheckedOuterWidth = 4.0;
constexpr qreal kCheckedInnerWidth = 2.0;
constexpr qreal kCornerRadius = 4.0;

const QColor kWhite{theme::background};
const QColor kInk{theme::ink};
const QColor kAccent{theme::accent};

// Dynamic property that updateMoreButton sets; the stylesheet's [elementActive="true"] selector
// reads it to give the button its active look.
const char* const kElementActiveProperty = "elementActive";

// Builds four rules: plain, focused, active (accent fill), and active while focused. The focus
// rules use a 2px border with 7px padding, which adds up to the same 9px as the plain 1px border
// with 8px padding, so the label does not shift when focus arrives.
QString moreButtonStyleSheet()
{
    const QString focusBorder = QStringLiteral("border-width: 2px; padding: %1px;").arg(kMoreButtonFocusPadding);
    const QString activeSelector = QStringLiteral("QPushButton[elementActive=\"true\"]");
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: %2px; padding: %3px; "
                          "background-color: transparent; color: %4; }")
               .arg(borderColorFor(kWhite).name(), QString::number(kMoreButtonRadius),
                    QString::number(kMoreButtonPadding), QString(theme::ink)) +
           QStringLiteral(" QPushButton:focus { border-color: %1; %2 }")
               .arg(accentColorFor(kWhite).name(), focusBorder) +
           QStringLiteral(" %1 { background-color: %2; color: %3; border-color: %2; }")
               .arg(activeSelector, theme::accent, theme::background) +
           QStringLiteral(" %1:focus { border-color: %2; %3 }")
               .arg(activeSelector, accentColorFor(kAccent).name(), focusBorder);
}

}  // namespace

const QStringList& quickPickElementSymbols()
{
    // A function-local static, built on the first call; its order is the top-to-bottom order of
    // the tiles.
    static const QStringList symbols{"H", "C", "N", "O", "S", "F", "Cl", "Br", "I"};
    return symbols;
}

ElementSwatch::ElementSwatch(const QString& symbol, QWidget* parent)
    : PaletteButton(symbol, parent), symbol_(symbol)
{}

void ElementSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = elementColor(symbol_);
    paintTile(painter, fill, borderColorFor(fill));
    // Both strokes follow the same rounded rectangle. The 2px white pen is drawn second, over the
    // middle of the 4px ink stroke.
    if (isChecked()) {
        // A dark ring with a white line inside reads on light and dark tiles alike.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(palettePen(kInk, kCheckedOuterWidth));
        painter.drawRoundedRect(tileRect(), kCornerRadius, kCornerRadius);
        painter.setPen(palettePen(kWhite, kCheckedInnerWidth));
        painter.drawRoundedRect(tileRect(), kCornerRadius, kCornerRadius);
    }
    // The focus frame comes after the ring so the ring cannot hide it, and the symbol is drawn
    // last so it sits on top of both.
    paintFocusFrame(painter, fill);
    painter.setFont(QFont(theme::fontFamily, kSymbolPointSize, QFont::DemiBold));
    painter.setPen(textColorOnFill(fill));
    painter.drawText(rect(), Qt::AlignCenter, symbol_);
}

ElementSidebar::ElementSidebar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);

    auto* heading = new QLabel(tr("Elements"), this);
    setPinnedFont(heading, QFont(theme::fontFamily, kHeadingPointSize, QFont::DemiBold));
    layout->addWidget(heading);

    buttonGroup_ = new QButtonGroup(this);
    // Exclusive, so checking one tile unchecks the one checked before it.
    buttonGroup_->setExclusive(true);
    for (const QString& symbol : quickPickElementSymbols()) {
        auto* swatch = new ElementSwatch(symbol, this);
        buttonGroup_->addButton(swatch);
        layout->addWidget(swatch);
        // The lambda captures the tile, so one slot can serve every tile and still know which tile
        // was clicked.
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { onSwatchClicked(swatch); });
    }

    moreButton_ = new QPushButton(tr("More elements..."), this);
    moreButton_->setObjectName(QStringLiteral("moreElementsButton"));
    moreButton_->setStyleSheet(moreButtonStyleSheet());
    layout->addWidget(moreButton_);
    connect(moreButton_, &QPushButton::clicked, this, &ElementSidebar::openSearch);
    // Gives the button its inactive property and tooltip before the sidebar is first shown.
    updateMoreButton();

    // The stretch keeps the tiles and the button packed at the top when the sidebar is taller than
    // its contents.
    layout->addStretch();
}

ElementSidebar::~ElementSidebar() = default;

void ElementSidebar::clearElement()
{
    // When no element is set, this returns without emitting, so a repeated clear sends no signal.
    if (currentElement_.isEmpty()) {
        return;
    }
    if (QAbstractButton* checked = buttonGroup_->checkedButton()) {
        uncheckInExclusiveGroup(*buttonGroup_, *checked);
    }
    currentElement_.clear();
    updateMoreButton();
    // Emits the now empty string, which tells listeners the element tool is off.
    emit elementSelected(currentElement_);
}

void ElementSidebar::selectElementFromSearch(const QString& symbol)
{
    ElementSwatch* match = nullptr;
    // Scans every button in the group. The constructor adds only ElementSwatch objects to the
    // group, so the static_cast holds. The comparison is exact and case-sensitive.
    for (QAbstractButton* button : buttonGroup_->buttons()) {
        auto* swatch = static_cast<ElementSwatch*>(button);
        if (swatch->symbol() == symbol) {
            match = swatch;
        }
    }
    if (match) {
        match->setChecked(true);
    } else if (QAbstractButton* checked = buttonGroup_->checkedButton()) {
        uncheckInExclusiveGroup(*buttonGroup_, *checked);
    }
    // Unlike a tile click, this emits even when the symbol equals the current one.
    currentElement_ = symbol;
    updateMoreButton();
    emit elementSelected(currentElement_);
}

void ElementSidebar::onSwatchClicked(ElementSwatch* swatch)
{
    // Example: with C current, a click on the C tile reaches clearElement, which unchecks the tile
    // and emits an empty string.
    if (swatch->symbol() == currentElement_) {
        // A second click on the current element turns the tool off.
        clearElement();
        return;
    }
    currentElement_ = swatch->symbol();
    updateMoreButton();
    emit elementSelected(currentElement_);
}

// The more button stands in for the element tool when the element came from the
// search, so it takes the checked look of a tile then.
void ElementSidebar::updateMoreButton()
{
    // Example: "Fe" gives true, because no tile shows it. "C" gives false, because its tile is
    // checked instead. An empty symbol gives false.
    const bool active = !currentElement_.isEmpty() && !quickPickElementSymbols().contains(currentElement_);
    moreButton_->setProperty(kElementActiveProperty, active);
    const QString description =
        active ? tr("Active element: %1").arg(currentElement_) : tr("Search the full periodic table");
    moreButton_->setToolTip(description);
    moreButton_->setAccessibleDescription(description);
    // Unpolishing and polishing make the style read the new property value again; without this the
    // button keeps its old look.
    moreButton_->style()->unpolish(moreButton_);
    moreButton_->style()->polish(moreButton_);
}

void ElementSidebar::openSearch()
{
    // Each open builds a new popover, parented to the sidebar. The popover deletes itself when it
    // closes.
    auto* popover = new ElementSearchPopover(this);
    connect(popover, &ElementSearchPopover::elementChosen, this, &ElementSidebar::selectElementFromSearch);
    // The size must be final before clamping, since the clamp uses it to keep the whole popover on
    // screen.
    popover->adjustSize();
    // The popover's top-left goes at the button's bottom-left, in global coordinates. If a screen
    // is found, the point is moved so the popover fits that screen's available area.
    QPoint position = moreButton_->mapToGlobal(moreButton_->rect().bottomLeft());
    if (const QScreen* screen = screenForPopup(position, moreButton_->screen())) {
        position = clampIntoArea(position, popover->size(), screen->availableGeometry());
    }
    popover->move(position);
    popover->show();
}

}  // namespace ui_qt

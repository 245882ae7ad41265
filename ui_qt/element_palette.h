#pragma once

#include <QStringList>
#include <QWidget>

#include "ui_qt/palette_button.h"

class QButtonGroup;
class QPushButton;

namespace ui_qt {

// The elements offered as tiles, in palette order: H, C, N, O, S, F, Cl, Br, I.
const QStringList& quickPickElementSymbols();

// One element tile, filled with the element's colour.
class ElementSwatch : public PaletteButton {
    Q_OBJECT

public:
    ElementSwatch(const QString& symbol, QWidget* parent);

    const QString& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

// The right-hand palette: the quick-pick tiles and "More elements...", which
// searches the whole periodic table. Holds the element tool.
class ElementSidebar : public QWidget {
    Q_OBJECT

public:
    explicit ElementSidebar(QWidget* parent = nullptr);
    ~ElementSidebar() override;

    // The element tool's symbol; empty when no element is chosen.
    const QString& currentElement() const { return currentElement_; }

    // Turns the element tool off, announcing it when one was on.
    void clearElement();
    // Makes the symbol chosen in the search the element tool.
    void selectElementFromSearch(const QString& symbol);

signals:
    void elementSelected(const QString& element);

private:
    void onSwatchClicked(ElementSwatch* swatch);
    void updateMoreButton();
    void openSearch();

    QString currentElement_;
    QButtonGroup* buttonGroup_ = nullptr;
    QPushButton* moreButton_ = nullptr;
};

}  // namespace ui_qt

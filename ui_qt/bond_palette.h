#pragma once

#include <optional>

#include <QWidget>

#include "core/model/structure_types.h"
#include "ui_qt/core_meta_types.h"
#include "ui_qt/palette_button.h"

class QButtonGroup;

namespace ui_qt {

// "Single bond", "Double bond", ... for the six bond types; empty for any other value.
QString bondTypeDisplayName(core::BondType type);

// One bond tool of the palette, drawn as a small picture of its bond.
class BondIconButton : public PaletteButton {
    Q_OBJECT

public:
    BondIconButton(core::BondType type, QWidget* parent);

    core::BondType bondType() const { return type_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::BondType type_;
};

// The arrow-pointer tile that turns every drawing tool off.
class SelectionToolButton : public PaletteButton {
public:
    using PaletteButton::PaletteButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The benzene tile of the ring template tool.
class RingTemplateButton : public PaletteButton {
public:
    using PaletteButton::PaletteButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The left-hand palette: the selection tool, the bond tools and the benzene ring.
// At most one of them is on; the checked tile shows which.
class BondSidebar : public QWidget {
    Q_OBJECT

public:
    explicit BondSidebar(QWidget* parent = nullptr);
    ~BondSidebar() override;

    // The bond tool; absent when no bond tool is on.
    std::optional<core::BondType> activeBondType() const { return activeBondType_; }
    bool ringTemplateMode() const { return ringTemplateMode_; }

    // Ring tool off without a signal: choosing an element ends it.
    void clearRingTemplate();
    // Shows the selection tool as on or off without a signal.
    void setSelectionToolChecked(bool checked);

signals:
    void bondTypeSelected(core::BondType type);
    void bondSelectionCleared();
    void selectionToolChosen();
    void ringTemplateChosen();
    void ringTemplateCleared();

private:
    void addSectionHeading(const QString& text);
    void onSelectionToolClicked();
    void onBondButtonClicked(BondIconButton* button);
    void onRingButtonClicked();

    std::optional<core::BondType> activeBondType_;
    bool ringTemplateMode_ = false;
    QButtonGroup* buttonGroup_ = nullptr;
    SelectionToolButton* selectionToolButton_ = nullptr;
    RingTemplateButton* ringButton_ = nullptr;
};

}  // namespace ui_qt

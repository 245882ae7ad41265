#pragma once

// A text item for atom labels that paints from a laid-out, shaped text kept
// between paints and shared by every label of the same look.

#include <QGraphicsSimpleTextItem>

#include <memory>

namespace ui_qt {

struct ShapedText;

// Paints the pixels the toolkit's own item paints. The toolkit's item lays out and
// shapes its text on every paint, and a frame paints every label in view; a drawing
// of thousands of atoms has a handful of distinct labels ("C", "H2", "+") that this
// item shapes once. The shaped text is looked up again whenever the text, font,
// outline or fill differ from those it was made with, through whichever setter.
class ShapedTextItem : public QGraphicsSimpleTextItem {
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
    ~ShapedTextItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const ShapedText& currentShape();

    std::shared_ptr<const ShapedText> shaped;
};

}  // namespace ui_qt
